/*
 * Puts the system folder in front of the DLL's name and loads that full path; without a folder
 * nothing is loaded.
 */
#include "platform/win32/SystemLibrary.h"

#include <string>

namespace platform::win32 {

HMODULE LoadSystemLibrary(const char* name) {
  char folder[MAX_PATH];
  const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  if (length == 0) return nullptr;
  // A return this large is the size needed, not a folder; the error is set by hand to go with the
  // null.
  if (length >= MAX_PATH) {
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return nullptr;
  }
  return LoadLibraryA((std::string(folder, length) + "\\" + name).c_str());
}

}  // namespace platform::win32
