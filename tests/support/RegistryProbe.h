// A registry that passes every call on to a real one, counts the keys it
// opened and closed, and fails the calls a test asks it to fail: the faults
// the real store cannot show (a value whose data cannot be read).
#pragma once
#include <memory>
#include <string>
#include <utility>

#include "platform/Registry.h"

namespace testing_support {

class RegistryProbe : public platform::Registry {
 public:
  explicit RegistryProbe(platform::Registry& real) : real_(real) {}

  platform::WinError failCreateKey = platform::kErrorSuccess;
  platform::WinError failQueryValue = platform::kErrorSuccess;
  int opened = 0;
  int closed = 0;
  std::string lastOpened;  // the path of the last OpenKey call

  platform::WinError CreateKey(const std::string& path, platform::RegAccess access,
                               platform::RegKey& out) override {
    if (failCreateKey != platform::kErrorSuccess) return failCreateKey;
    platform::RegKey real;
    const platform::WinError result = real_.CreateKey(path, access, real);
    return Counted(result, real, out);
  }
  platform::WinError OpenKey(const std::string& path, platform::RegAccess access,
                             platform::RegKey& out) override {
    lastOpened = path;
    platform::RegKey real;
    const platform::WinError result = real_.OpenKey(path, access, real);
    return Counted(result, real, out);
  }
  platform::WinError SetValue(const platform::RegKey& key, const std::string& name,
                              platform::RegType type, const std::string& data) override {
    return real_.SetValue(Real(key), name, type, data);
  }
  platform::WinError QueryValueInfo(const platform::RegKey& key, const std::string& name,
                                    platform::RegType& type, std::uint32_t& size) override {
    return real_.QueryValueInfo(Real(key), name, type, size);
  }
  platform::WinError QueryValue(const platform::RegKey& key, const std::string& name,
                                platform::RegType& type, std::string& data) override {
    if (failQueryValue != platform::kErrorSuccess) return failQueryValue;
    return real_.QueryValue(Real(key), name, type, data);
  }

 private:
  // The real registry's key inside the probe's; closing the probe's key
  // closes the real one and counts.
  struct Handle : platform::RegKeyHandle {
    Handle(platform::RegKey key, int& closeCount) : real(std::move(key)), closed(closeCount) {}
    ~Handle() override { ++closed; }
    platform::RegKey real;
    int& closed;
  };

  static const platform::RegKey& Real(const platform::RegKey& key) {
    static const platform::RegKey kClosed;
    auto* handle = static_cast<Handle*>(key.Handle());
    return handle ? handle->real : kClosed;
  }

  platform::WinError Counted(platform::WinError result, platform::RegKey& real,
                             platform::RegKey& out) {
    if (result != platform::kErrorSuccess) return result;
    ++opened;
    std::string path = real.Path();
    platform::RegAccess access = real.Access();
    out = platform::RegKey(std::move(path), access,
                           std::make_unique<Handle>(std::move(real), closed));
    return result;
  }

  platform::Registry& real_;
};

}  // namespace testing_support
