// The POSIX port: a Windows machine stood in by one per-user folder, the
// machine root. Drive c: is <root>/drive_c, z: is the host's "/".
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/Host.h"

namespace platform::posix {

// $XDG_DATA_HOME/tovra-setup, or ~/.local/share/tovra-setup.
std::filesystem::path DefaultMachineRoot();

// Makes the root and the folders a Windows user has (c:\windows\system32,
// the desktop and Start-menu folders) when they are missing, and seeds the
// shell-folder values in the registry store at first use. Throws
// std::runtime_error naming the root and the reason when the root or its
// drive c: cannot be made (a read-only home, a file in their place).
void PrepareMachineRoot(const std::filesystem::path& root);

// The host with the port's file system, registry store, shell links and
// system queries on `root`, prepared first (and throwing as that does). The
// resources are the caller's: main passes the store embedded in the
// executable, a test the one it wants.
Host MakeHost(const std::filesystem::path& root, std::unique_ptr<ResourceStore> resources);

// The host path a Windows path names on this machine root (for tests and
// the README's tour); nothing when it lies on a drive the machine lacks.
std::optional<std::filesystem::path> HostPathOf(const std::filesystem::path& root,
                                                const std::string& windowsPath);

}  // namespace platform::posix
