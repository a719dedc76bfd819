// Reads a link file back through the system's own shell link object
// (IPersistFile::Load, then the IShellLinkA getters), a reader apart from
// the port's writer.
#pragma once
#include <string>

#include "support/TestMachine.h"

namespace testing_support::win32 {

LinkFields ReadShellLink(const std::string& windowsPath);

}  // namespace testing_support::win32
