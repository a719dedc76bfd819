// COM's per-thread state and the shell link object of the POSIX port. The
// link is saved as an MS-SHLLINK file through the port's file system.
#pragma once
#include <memory>

#include "platform/FileSystem.h"
#include "platform/Shell.h"

namespace platform::posix {

std::unique_ptr<Shell> MakeShell(FileSystem& files);

}  // namespace platform::posix
