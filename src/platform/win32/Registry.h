// The current user's registry hive through RegCreateKeyExA, RegOpenKeyExA,
// RegSetValueExA, RegQueryValueExA and RegCloseKey.
#pragma once
#include <memory>

#include "platform/Registry.h"
#include "platform/win32/WindowsSupport.h"

namespace platform::win32 {

std::unique_ptr<Registry> MakeRegistry();
// The same on an open key taken as the hive's root, which the registry
// closes when it goes (a test's stand-in for a hive of its own).
std::unique_ptr<Registry> MakeRegistryOn(HKEY root);

}  // namespace platform::win32
