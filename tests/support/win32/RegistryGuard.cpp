// The Win32 test machine's registry helpers, on the real calls.
#include "support/win32/RegistryGuard.h"

#include <memory>

#include "platform/CaseFold.h"
#include "platform/win32/WindowsSupport.h"
// After windows.h: security descriptors from SDDL text.
#include <sddl.h>

namespace testing_support::win32 {

namespace {

// Closes an HKEY this file opened.
struct KeyCloser {
  void operator()(HKEY key) const { RegCloseKey(key); }
};
using UniqueKey = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

// Opens a key below the hive's root, "" being the root itself. Null covers a missing key and a
// refused right alike, so callers cannot tell the two apart.
UniqueKey Open(const std::string& path, REGSAM access) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, access, &key) != ERROR_SUCCESS)
    return nullptr;
  return UniqueKey(key);
}

// Every key of the hive, outermost first, as paths from its root.
void CollectKeys(const std::string& path, std::vector<std::string>& out) {
  // A key goes in before its subkeys: "", then "Software", then "Software\Probe". The guard's
  // saved list takes its order from here.
  out.push_back(path);
  for (const std::string& name : SubkeysOf(path)) {
    CollectKeys(path.empty() ? name : path + "\\" + name, out);
  }
}

// Everyone may read, query and enumerate; nobody may do more. The owner can
// still read and change this list, which is how it comes off again.
constexpr char kReadOnlyDacl[] = "D:P(A;;KR;;;WD)";

}  // namespace

std::vector<std::string> SubkeysOf(const std::string& keyPath) {
  std::vector<std::string> names;
  UniqueKey key = Open(keyPath, KEY_ENUMERATE_SUB_KEYS);
  if (!key) return names;
  // Key names have at most 255 characters, which leaves room for the NUL. RegEnumKeyExA takes the
  // buffer's size in length and gives the name's length back there, so it is set anew for every
  // index.
  char name[256];
  for (DWORD index = 0;; ++index) {
    DWORD length = sizeof name;
    if (RegEnumKeyExA(key.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    names.emplace_back(name, length);
  }
  return names;
}

std::optional<RegValue> ReadValue(const std::string& keyPath, const std::string& name) {
  UniqueKey key = Open(keyPath, KEY_QUERY_VALUE);
  if (!key) return std::nullopt;
  DWORD type = 0, size = 0;
  // Asked without a buffer, for the type and size; the second call fetches that many bytes. The
  // data stay raw, a string's NUL included if one is stored.
  if (RegQueryValueExA(key.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  RegValue value{static_cast<platform::RegType>(type), std::string(size, '\0')};
  if (RegQueryValueExA(key.get(), name.c_str(), nullptr, &type,
                       reinterpret_cast<BYTE*>(value.data.data()), &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  value.data.resize(size);
  return value;
}

std::map<std::string, std::string> HiveListing() {
  std::vector<std::string> keys;
  CollectKeys("", keys);
  std::map<std::string, std::string> listing;
  for (const std::string& path : keys) {
    const std::string folded = platform::FoldCase(path);
    // A key has its own entry, so one without values still shows when two listings are compared. A
    // value of type 1 with the bytes "ab" is listed as "1:ab" under its key's folded path and its
    // own folded name.
    listing[folded] = "<key>";
    UniqueKey key = Open(path, KEY_QUERY_VALUE);
    if (!key) continue;
    char name[16384];
    std::vector<BYTE> data(1 << 16);
    for (DWORD index = 0;; ++index) {
      DWORD nameLength = sizeof name, type = 0, size = static_cast<DWORD>(data.size());
      const LONG status =
          RegEnumValueA(key.get(), index, name, &nameLength, nullptr, &type, data.data(), &size);
      if (status == ERROR_MORE_DATA) {
        data.resize(size);
        // The loop's ++index undoes this step, so the same value is read again into the larger
        // buffer; at index 0 the DWORD wraps round and comes back to 0.
        --index;
        continue;
      }
      if (status != ERROR_SUCCESS) break;
      listing[folded + "\\" + platform::FoldCase(std::string(name, nameLength))] =
          std::to_string(type) + ":" + std::string(data.begin(), data.begin() + size);
    }
  }
  return listing;
}

void RestoreValues(const std::string& keyPath,
                   const std::map<std::string, std::optional<RegValue>>& values) {
  HKEY raw = nullptr;
  // Creates the key should the test have deleted it. Values not named in the map are left alone.
  if (RegCreateKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_SET_VALUE, nullptr, &raw, nullptr) != ERROR_SUCCESS) {
    return;
  }
  UniqueKey key(raw);
  for (const auto& [name, value] : values) {
    if (value) {
      RegSetValueExA(key.get(), name.c_str(), 0, static_cast<DWORD>(value->type),
                     reinterpret_cast<const BYTE*>(value->data.data()),
                     static_cast<DWORD>(value->data.size()));
    } else {
      RegDeleteValueA(key.get(), name.c_str());
    }
  }
}

RegistryGuard::RegistryGuard() {
  PSECURITY_DESCRIPTOR readOnly = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(kReadOnlyDacl, SDDL_REVISION_1,
                                                            &readOnly, nullptr)) {
    return;
  }
  std::vector<std::string> keys;
  CollectKeys("", keys);
  for (const std::string& path : keys) {
    // Keys that refuse these rights are passed over and keep their own list.
    UniqueKey key = Open(path, READ_CONTROL | WRITE_DAC);
    if (!key) continue;
    DWORD size = 0;
    RegGetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, nullptr, &size);
    std::vector<unsigned char> dacl(size);
    if (size == 0 || RegGetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, dacl.data(), &size) !=
                         ERROR_SUCCESS) {
      continue;
    }
    if (RegSetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, readOnly) == ERROR_SUCCESS) {
      // Recorded after the new list is in place, so the destructor puts back just the keys that
      // were changed.
      saved_.push_back(Saved{path, std::move(dacl)});
    }
  }
  LocalFree(readOnly);
  // The process's HKEY_CURRENT_USER is a handle opened at its first use,
  // with the rights of then: keys made below it would pass. It is mapped to
  // a handle opened now, for reading, until the guard goes.
  if (UniqueKey root = Open("", KEY_READ)) {
    // The system keeps its own reference to the mapped key, so root may close at the end of this
    // block.
    overridden_ = RegOverridePredefKey(HKEY_CURRENT_USER, root.get()) == ERROR_SUCCESS;
  }
}

RegistryGuard::~RegistryGuard() {
  // The mapping goes first, so that the keys below are opened through the real hive. WRITE_DAC is
  // asked for alone, as the list in force grants no writing of values.
  if (overridden_) RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    UniqueKey key = Open(it->path, WRITE_DAC);
    if (key) RegSetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, it->dacl.data());
  }
}

}  // namespace testing_support::win32
