// COM and the system's shell link object (CLSID_ShellLink) with its real
// IShellLinkA and IPersistFile.
#pragma once
#include <memory>

#include "platform/Shell.h"

namespace platform::win32 {

std::unique_ptr<Shell> MakeShell();

}  // namespace platform::win32
