// The current user's registry hive (HKEY_CURRENT_USER). Keys are named by
// their path from the hive's root ("" is the root itself); key and value
// names compare without regard to case. Results are Windows error codes. An open key is a RegKey,
// which closes itself.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/AnsiText.h"
#include "platform/WinError.h"

namespace platform {

enum class RegType : std::uint32_t {
  None = 0,
  Sz = 1,
  ExpandSz = 2,
  Binary = 3,
  Dword = 4,
  MultiSz = 7,
};

enum class RegAccess { Read, AllAccess };

// The system's side of an open key. A port derives from it where an open
// key holds a system resource (an HKEY on Windows) and releases it in its
// destructor; the POSIX store needs none.
class RegKeyHandle {
 public:
  virtual ~RegKeyHandle() = default;
};

// An open key, owned: it closes when it goes out of scope or is closed.
// Move-only, so exactly one owner closes it.
class RegKey {
 public:
  RegKey() = default;
  RegKey(std::string path, RegAccess access, std::unique_ptr<RegKeyHandle> handle = nullptr)
      : path_(std::move(path)), access_(access), open_(true), handle_(std::move(handle)) {}
  RegKey(RegKey&& other) noexcept { *this = std::move(other); }
  RegKey& operator=(RegKey&& other) noexcept {
    path_ = std::move(other.path_);
    access_ = other.access_;
    open_ = std::exchange(other.open_, false);
    handle_ = std::move(other.handle_);
    other.path_.clear();
    return *this;
  }
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;
  ~RegKey() = default;

  bool IsOpen() const { return open_; }
  // From the hive's root, case as given by the opener.
  const std::string& Path() const { return path_; }
  RegAccess Access() const { return access_; }
  RegKeyHandle* Handle() const { return handle_.get(); }
  // RegCloseKey; closing a closed key does nothing.
  void Close() { *this = RegKey{}; }

 private:
  std::string path_;
  RegAccess access_ = RegAccess::Read;
  bool open_ = false;
  std::unique_ptr<RegKeyHandle> handle_;
};

class Registry {
 public:
  virtual ~Registry() = default;
  // RegCreateKeyExA: opens the key, or creates it with every missing key above.
  virtual WinError CreateKey(const std::string& path, RegAccess access, RegKey& out) = 0;
  // RegOpenKeyExA: never creates.
  virtual WinError OpenKey(const std::string& path, RegAccess access, RegKey& out) = 0;
  // RegSetValueExA: creates or replaces the value whatever its old type.
  virtual WinError SetValue(const RegKey& key, const std::string& name, RegType type,
                            const std::string& data) = 0;
  // RegQueryValueExA without a buffer: the type and the stored size.
  virtual WinError QueryValueInfo(const RegKey& key, const std::string& name, RegType& type,
                                  std::uint32_t& size) = 0;
  // RegQueryValueExA with a buffer: the type and the stored bytes.
  virtual WinError QueryValue(const RegKey& key, const std::string& name, RegType& type,
                              std::string& data) = 0;
  // RegQueryValueExW with a buffer: a string value's text in UTF-16, as the
  // system converts what it stores, so that a text the ANSI code page cannot
  // spell (a profile folder named in another script) comes through whole.
  // A port whose ANSI texts spell everything converts QueryValue's bytes.
  virtual WinError QueryValueWide(const RegKey& key, const std::string& name, RegType& type,
                                  std::u16string& text) {
    std::string data;
    const WinError error = QueryValue(key, name, type, data);
    if (error == kErrorSuccess) text = AnsiToWide(data);
    return error;
  }
};

}  // namespace platform
