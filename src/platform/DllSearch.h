// Where the program's process looks for a DLL loaded by name while it runs:
// made as narrow as the system allows, first thing in main. A setup program
// is usually started from a download folder, where a planted DLL of a
// system name is the classic attack on installers; the DLLs the program
// imports are the system's known DLLs, which never come from there, but
// the system's own DLLs load further ones by name later (the shell, the
// imaging component, themes). Each port defines it.
#pragma once

namespace platform {

void LimitDllSearchToSystemFolder();

}  // namespace platform
