// The Win32 port's host: the machine's own file system, registry, shell
// and system queries; the resources are the caller's (the program's own
// module for main, a store of its own for a test).
#pragma once
#include <memory>

#include "platform/Host.h"

namespace platform::win32 {

Host MakeHost(std::unique_ptr<ResourceStore> resources);

}  // namespace platform::win32
