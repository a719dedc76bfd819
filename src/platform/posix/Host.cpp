// Assembles the POSIX port's host on a machine root, and makes the root
// look like a Windows user's machine on first use.
#include "platform/posix/Host.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/posix/FileSystem.h"
#include "platform/posix/Registry.h"
#include "platform/posix/Shell.h"
#include "platform/posix/System.h"

namespace platform::posix {

namespace {

constexpr char kRootFolderName[] = "tovra-setup";
constexpr char kRegistryFileName[] = "HKEY_CURRENT_USER.reg";

// The user's entry in the password database, read with the reentrant call:
// main makes the host on a thread of its own.
struct UserEntry {
  std::string name;
  std::string home;
};

UserEntry CurrentUser() {
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) {
    return {};
  }
  return {found->pw_name ? found->pw_name : "", found->pw_dir ? found->pw_dir : ""};
}

std::string LoginName() {
  std::string name = CurrentUser().name;
  return name.empty() ? "user" : name;
}

std::filesystem::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  std::string home = CurrentUser().home;
  return home.empty() ? "/" : home;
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

// The root and its drive c: as folders, or an error that names the root and
// says why: a later step would only report paths not found.
void MakeRootFolders(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::error_code ec, statusError;
  const fs::path driveC = root / "drive_c";
  fs::create_directories(driveC, ec);
  if (fs::is_directory(driveC, statusError)) return;
  std::string reason = ec ? ec.message() : "it is not a folder";
  // A file where a folder must be: say which, the message of ENOTDIR or
  // EEXIST alone does not.
  for (fs::path level = driveC; level.has_relative_path(); level = level.parent_path()) {
    const fs::file_status status = fs::symlink_status(level, statusError);
    if (fs::exists(status) && !fs::is_directory(fs::status(level, statusError))) {
      reason = "a file stands in the place of the folder " + level.string();
      break;
    }
  }
  throw std::runtime_error("Cannot make the folder of the Windows machine " + root.string() + ": " +
                           reason);
}

}  // namespace

std::filesystem::path DefaultMachineRoot() {
  // XDG asks that a relative XDG_DATA_HOME be ignored.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && *dataHome == '/')
    return std::filesystem::path(dataHome) / kRootFolderName;
  return HomeFolder() / ".local" / "share" / kRootFolderName;
}

void PrepareMachineRoot(const std::filesystem::path& root) {
  MakeRootFolders(root);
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
