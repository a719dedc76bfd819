// A registry that passes every call on to a real one, counts the keys it
// opened and closed, and fails the calls a test asks it to fail: the faults
// the real store cannot show (a value whose data cannot be read).
#pragma once
#include <string>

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
    return Counted(real_.CreateKey(path, access, out));
  }
  platform::WinError OpenKey(const std::string& path, platform::RegAccess access,
                             platform::RegKey& out) override {
    lastOpened = path;
    return Counted(real_.OpenKey(path, access, out));
  }
  platform::WinError SetValue(const platform::RegKey& key, const std::string& name,
                              platform::RegType type, const std::string& data) override {
    return real_.SetValue(key, name, type, data);
  }
  platform::WinError QueryValueInfo(const platform::RegKey& key, const std::string& name,
                                    platform::RegType& type, std::uint32_t& size) override {
    return real_.QueryValueInfo(key, name, type, size);
  }
  platform::WinError QueryValue(const platform::RegKey& key, const std::string& name,
                                platform::RegType& type, std::string& data) override {
    if (failQueryValue != platform::kErrorSuccess) return failQueryValue;
    return real_.QueryValue(key, name, type, data);
  }
  void CloseKey(platform::RegKey& key) override {
    ++closed;
    real_.CloseKey(key);
  }

 private:
  platform::WinError Counted(platform::WinError result) {
    if (result == platform::kErrorSuccess) ++opened;
    return result;
  }

  platform::Registry& real_;
};

}  // namespace testing_support
