// Loading a system DLL by its full path in the system folder. A setup
// program is usually started from a download folder, where a planted copy
// of a DLL it loads on demand must never be the one loaded; the path
// settles that on every Windows, also where the DLL search cannot be
// limited to the system folder.
#pragma once
#include "platform/win32/WindowsSupport.h"

namespace platform::win32 {

// LoadLibraryA of `<system folder>\name`; null with the loader's error
// (GetLastError) when it cannot be loaded.
HMODULE LoadSystemLibrary(const char* name);

// The function `name` of a loaded module, into a pointer of its own type;
// null when the module is null or lacks it.
template <class F>
void ResolveFunction(HMODULE module, const char* name, F& function) {
  function =
      module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace platform::win32
