// Registry helpers of the Win32 test machine: reading a value as a reader
// apart from the host's registry object, putting values back, and keeping
// the current user's hive from changes for a while.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/TestMachine.h"

namespace testing_support::win32 {

// RegOpenKeyExA(KEY_QUERY_VALUE) and RegQueryValueExA; nothing when the key
// or the value is missing.
std::optional<RegValue> ReadValue(const std::string& keyPath, const std::string& name);

// The whole current-user hive as TestMachine::RegistryListing gives it.
std::map<std::string, std::string> HiveListing();

// The names of the subkeys of a key ("" is the hive's root), in the case stored.
std::vector<std::string> SubkeysOf(const std::string& keyPath);

// Sets each value back as it was, or deletes it when it was missing.
void RestoreValues(const std::string& keyPath,
                   const std::map<std::string, std::optional<RegValue>>& values);

// While it lives, every key of HKEY_CURRENT_USER grants reading only, so
// that opening or creating a key for all access, and making a key, are
// refused with ERROR_ACCESS_DENIED; the hive's predefined handle is mapped
// to one opened for reading. Keys opened for all access before keep
// their rights: Windows checks access when a key is opened, never after.
class RegistryGuard {
 public:
  RegistryGuard();
  ~RegistryGuard();
  RegistryGuard(const RegistryGuard&) = delete;
  RegistryGuard& operator=(const RegistryGuard&) = delete;

 private:
  struct Saved {
    std::string path;                 // from the hive's root; "" is the root
    std::vector<unsigned char> dacl;  // the key's security descriptor, self-relative
  };
  std::vector<Saved> saved_;  // outermost first
  bool overridden_ = false;   // HKEY_CURRENT_USER mapped to a read-only handle
};

}  // namespace testing_support::win32
