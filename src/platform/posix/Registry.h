// The per-user registry hive kept as one REGEDIT4 text file,
// <root>/HKEY_CURRENT_USER.reg.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Registry.h"

namespace platform::posix {

std::unique_ptr<Registry> MakeRegistryStore(const std::filesystem::path& storeFile);

// Writes the "Shell Folders" values a Windows user has (Desktop, Programs)
// when they are missing; leaves values that exist alone.
void SeedShellFolders(Registry& registry, const std::string& desktop, const std::string& programs);

}  // namespace platform::posix
