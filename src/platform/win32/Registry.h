// The current user's registry hive through RegCreateKeyExA, RegOpenKeyExA,
// RegSetValueExA, RegQueryValueExA and RegCloseKey.
#pragma once
#include <memory>

#include "platform/Registry.h"

namespace platform::win32 {

std::unique_ptr<Registry> MakeRegistry();

}  // namespace platform::win32
