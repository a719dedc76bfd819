// The per-user registry hive on POSIX, kept as one REGEDIT4 text file.
#include "platform/posix/RegistryStore.h"

namespace platform::posix {

namespace {

// Placeholder until the file-backed store lands: every call fails cleanly.
class UnavailableRegistry : public Registry {
 public:
  WinError CreateKey(const std::string&, RegAccess, RegKey&) override { return kErrorAccessDenied; }
  WinError OpenKey(const std::string&, RegAccess, RegKey&) override { return kErrorFileNotFound; }
  WinError SetValue(const RegKey&, const std::string&, RegType, const std::string&) override {
    return kErrorAccessDenied;
  }
  WinError QueryValueInfo(const RegKey&, const std::string&, RegType&, std::uint32_t&) override {
    return kErrorFileNotFound;
  }
  WinError QueryValue(const RegKey&, const std::string&, RegType&, std::string&) override {
    return kErrorFileNotFound;
  }
  void CloseKey(RegKey& key) override { key.open = false; }
};

}  // namespace

std::unique_ptr<Registry> MakeRegistryStore(const std::filesystem::path&) {
  return std::make_unique<UnavailableRegistry>();
}

void SeedShellFolders(Registry&, const std::string&, const std::string&) {}

}  // namespace platform::posix
