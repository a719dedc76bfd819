// Windows: DLLs loaded by name come from System32 only. SetDefaultDllDirectories
// exists from Windows 8 (and on Vista and 7 with update KB2533623), so it is
// looked up rather than imported; without it the current folder at least
// leaves the search (SetDllDirectoryA with an empty string), while the
// program's own folder stays in it.
#include "platform/DllSearch.h"

#include "platform/win32/SystemLibrary.h"

namespace platform {

void LimitDllSearchToSystemFolder() {
  BOOL(WINAPI * limit)(DWORD) = nullptr;
  win32::ResolveFunction(GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories", limit);
  if (limit && limit(LOAD_LIBRARY_SEARCH_SYSTEM32)) return;
  SetDllDirectoryA("");
}

}  // namespace platform
