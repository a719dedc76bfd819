// Assembles the POSIX port's host on a machine root, and makes the root
// look like a Windows user's machine on first use.
#include "platform/posix/Host.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/posix/FileSystem.h"
#include "platform/posix/System.h"
#include "platform/posix/Registry.h"
#include "platform/posix/Shell.h"

namespace platform::posix {

namespace {

constexpr char kRootFolderName[] = "tovra-setup";
constexpr char kRegistryFileName[] = "HKEY_CURRENT_USER.reg";

const passwd* CurrentUser() { return ::getpwuid(::getuid()); }

std::string LoginName() {
  const passwd* user = CurrentUser();
  return user != nullptr && user->pw_name != nullptr && *user->pw_name != '\0' ? user->pw_name
                                                                                : "user";
}

std::filesystem::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  const passwd* user = CurrentUser();
  return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "/";
}

// Makes every missing folder of a Windows path through the port's own file
// system, so that a folder that exists in another letter case is reused.
void MakeFolders(FileSystem& files, const std::string& windowsPath) {
  std::string::size_type next = windowsPath.find('\\', 3);
  while (true) {
    files.CreateFolder(windowsPath.substr(0, next));
    if (next == std::string::npos) break;
    next = windowsPath.find('\\', next + 1);
  }
}

}  // namespace

std::filesystem::path DefaultMachineRoot() {
  // XDG asks that a relative XDG_DATA_HOME be ignored.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && *dataHome == '/') return std::filesystem::path(dataHome) / kRootFolderName;
  return HomeFolder() / ".local" / "share" / kRootFolderName;
}

void PrepareMachineRoot(const std::filesystem::path& root) {
  std::error_code ec;
  std::filesystem::create_directories(root / "drive_c", ec);
  PosixFileSystem files(root);
  const std::string profile = "c:\\users\\" + LoginName();
  const std::string desktop = profile + "\\Desktop";
  const std::string programs = profile + "\\Start Menu\\Programs";
  MakeFolders(files, kSystemFolder);
  MakeFolders(files, desktop);
  MakeFolders(files, programs);
  auto registry = MakeRegistryStore(root / kRegistryFileName);
  SeedShellFolders(*registry, desktop, programs);
}

Host MakeHost(const std::filesystem::path& root, std::unique_ptr<ResourceStore> resources) {
  PrepareMachineRoot(root);
  Host host;
  host.resources = std::move(resources);
  host.files = std::make_unique<PosixFileSystem>(root);
  host.registry = MakeRegistryStore(root / kRegistryFileName);
  host.shell = MakeShell(*host.files);
  host.system = std::make_unique<PosixSystem>(root);
  return host;
}

std::optional<std::filesystem::path> HostPathOf(const std::filesystem::path& root,
                                                const std::string& windowsPath) {
  auto host = PosixFileSystem(root).HostPathOf(windowsPath);
  if (!host) return std::nullopt;
  return std::filesystem::path(*host);
}

}  // namespace platform::posix
