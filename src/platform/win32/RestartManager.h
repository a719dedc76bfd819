// The Restart Manager (Windows Vista and later), asked which programs hold
// a set of files. rstrtmgr.dll is loaded from the system folder when first
// asked and never imported, so that the program still starts where it is
// missing and no planted copy beside the program is ever loaded.
#pragma once
#include <string>
#include <vector>

namespace platform::win32 {

// The names the Restart Manager gives the programs that hold any of the
// files (ANSI paths), as it gives them (a program's description, else its
// file name), each once; empty where it is missing, fails or names none.
std::vector<std::string> ProgramsHolding(const std::vector<std::string>& paths);

}  // namespace platform::win32
