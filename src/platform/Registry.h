// The current user's registry hive (HKEY_CURRENT_USER). Keys are named by
// their path from the hive's root ("" is the root itself); key and value
// names compare without regard to case. Results are Windows error codes.
#pragma once
#include <cstdint>
#include <string>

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

// An open key. Holds no system resource on POSIX; on Windows it owns an HKEY.
struct RegKey {
  std::string path;  // from the hive's root, case as given by the opener
  RegAccess access = RegAccess::Read;
  bool open = false;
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
  // RegCloseKey.
  virtual void CloseKey(RegKey& key) = 0;
};

}  // namespace platform
