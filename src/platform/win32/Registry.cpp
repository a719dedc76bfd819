// HKEY_CURRENT_USER as Windows keeps it. An open key's HKEY lives in the
// RegKey's handle, which closes it with RegCloseKey when the key goes.
#include "platform/win32/Registry.h"

#include "platform/win32/WindowsSupport.h"

namespace platform::win32 {

namespace {

// Sole owner of one open HKEY; a copy would close the same key twice.
class KeyHandle : public RegKeyHandle {
 public:
  explicit KeyHandle(HKEY key) : key_(key) {}
  ~KeyHandle() override { RegCloseKey(key_); }
  KeyHandle(const KeyHandle&) = delete;
  KeyHandle& operator=(const KeyHandle&) = delete;
  HKEY Get() const { return key_; }

 private:
  HKEY key_;
};

// A key opened with KEY_READ lacks the right to set values, so SetValue on it comes back with the
// system's error.
REGSAM Sam(RegAccess access) { return access == RegAccess::AllAccess ? KEY_ALL_ACCESS : KEY_READ; }

// The HKEY of an open key; nullptr for a closed one or one of another port.
HKEY Hkey(const RegKey& key) {
  // The cast also gives null for a null pointer, so a key without a handle needs no test before
  // it.
  const auto* handle = dynamic_cast<const KeyHandle*>(key.Handle());
  return key.IsOpen() && handle != nullptr ? handle->Get() : nullptr;
}

const BYTE* Bytes(const std::string& data) { return reinterpret_cast<const BYTE*>(data.data()); }

class Win32Registry : public Registry {
 public:
  // `owned`: a key of its own to close at the end, not a predefined one.
  Win32Registry(HKEY root, bool owned) : root_(root), owned_(owned) {}
  ~Win32Registry() override {
    if (owned_) RegCloseKey(root_);
  }
  Win32Registry(const Win32Registry&) = delete;
  Win32Registry& operator=(const Win32Registry&) = delete;

  // A key that is already there is opened with its values kept, and missing parents in the path
  // are made as well. The caller is not told which of the two happened.
  WinError CreateKey(const std::string& path, RegAccess access, RegKey& out) override {
    HKEY key = nullptr;
    const LSTATUS status = RegCreateKeyExA(root_, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                           Sam(access), nullptr, &key, nullptr);
    return Opened(status, key, path, access, out);
  }

  WinError OpenKey(const std::string& path, RegAccess access, RegKey& out) override {
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExA(root_, path.c_str(), 0, Sam(access), &key);
    return Opened(status, key, path, access, out);
  }

  WinError SetValue(const RegKey& key, const std::string& name, RegType type,
                    const std::string& data) override {
    HKEY hkey = Hkey(key);
    if (hkey == nullptr) return kErrorInvalidHandle;
    // The size goes to the system as a DWORD: without this test 4294967297 bytes would be cast to
    // 1 and a single byte stored.
    if (data.size() > MAXDWORD) return kErrorInvalidParameter;
    return static_cast<WinError>(RegSetValueExA(hkey, name.c_str(), 0, static_cast<DWORD>(type),
                                                Bytes(data), static_cast<DWORD>(data.size())));
  }

  WinError QueryValueInfo(const RegKey& key, const std::string& name, RegType& type,
                          std::uint32_t& size) override {
    HKEY hkey = Hkey(key);
    if (hkey == nullptr) return kErrorInvalidHandle;
    DWORD kind = 0, bytes = 0;
    // With no data buffer the call reports just the type and the size. The caller's variables are
    // written on success alone.
    const LSTATUS status = RegQueryValueExA(hkey, name.c_str(), nullptr, &kind, nullptr, &bytes);
    if (status != ERROR_SUCCESS) return static_cast<WinError>(status);
    type = static_cast<RegType>(kind);
    size = bytes;
    return kErrorSuccess;
  }

  WinError QueryValue(const RegKey& key, const std::string& name, RegType& type,
                      std::string& data) override {
    HKEY hkey = Hkey(key);
    if (hkey == nullptr) return kErrorInvalidHandle;
    // The value may grow between asking its size and reading it: ask again.
    DWORD kind = 0, bytes = 0;
    LSTATUS status = RegQueryValueExA(hkey, name.c_str(), nullptr, &kind, nullptr, &bytes);
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
      std::string buffer(bytes, '\0');
      DWORD got = bytes;
      // The buffer's pointer is not null even at 0 bytes, so an empty value is read here and not
      // merely measured again.
      status = RegQueryValueExA(hkey, name.c_str(), nullptr, &kind,
                                reinterpret_cast<BYTE*>(buffer.data()), &got);
      if (status == ERROR_SUCCESS) {
        // The value may have shrunk since it was measured; the text keeps only the bytes this read
        // delivered.
        buffer.resize(got);
        type = static_cast<RegType>(kind);
        data = std::move(buffer);
        return kErrorSuccess;
      }
      // If 10 bytes were measured and the value has grown to 14, the read fails with
      // ERROR_MORE_DATA and leaves 14 in got, the size of the next buffer.
      bytes = got;
    }
    return static_cast<WinError>(status);
  }

  WinError QueryValueWide(const RegKey& key, const std::string& name, RegType& type,
                          std::u16string& text) override {
    HKEY hkey = Hkey(key);
    if (hkey == nullptr) return kErrorInvalidHandle;
    const std::u16string wide = AnsiToWide(name);
    const auto* valueName = reinterpret_cast<const wchar_t*>(wide.c_str());
    DWORD kind = 0, bytes = 0;
    LSTATUS status = RegQueryValueExW(hkey, valueName, nullptr, &kind, nullptr, &bytes);
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
      std::u16string buffer((bytes + 1) / 2, u'\0');
      DWORD got = static_cast<DWORD>(buffer.size() * 2);
      status = RegQueryValueExW(hkey, valueName, nullptr, &kind,
                                reinterpret_cast<BYTE*>(buffer.data()), &got);
      if (status == ERROR_SUCCESS) {
        buffer.resize(got / 2);
        type = static_cast<RegType>(kind);
        text = std::move(buffer);
        return kErrorSuccess;
      }
      bytes = got;
    }
    return static_cast<WinError>(status);
  }

 private:
  // Shared end of CreateKey and OpenKey: a failure leaves out as it was, a success hands the HKEY
  // to a KeyHandle.
  static WinError Opened(LSTATUS status, HKEY key, const std::string& path, RegAccess access,
                         RegKey& out) {
    if (status != ERROR_SUCCESS) return static_cast<WinError>(status);
    out = RegKey(path, access, std::make_unique<KeyHandle>(key));
    return kErrorSuccess;
  }

  HKEY root_;
  bool owned_;
};

}  // namespace

std::unique_ptr<Registry> MakeRegistry() {
  return std::make_unique<Win32Registry>(HKEY_CURRENT_USER, false);
}

// Takes over root, which is closed with the registry; the caller must not close it too.
std::unique_ptr<Registry> MakeRegistryOn(HKEY root) {
  return std::make_unique<Win32Registry>(root, true);
}

}  // namespace platform::win32
