// The COM functions of ole32, for the Win32 port and the widget layer's
// Win32 backend. ole32 is loaded from the system folder when one of them is
// first called, not with the program: loading it, with the libraries it
// needs (combase, rpcrt4), was about a twentieth of the time to the first
// window under Wine, and the first window needs no COM.
#pragma once
#include "platform/win32/WindowsSupport.h"
// After windows.h: the COM declarations, which WIN32_LEAN_AND_MEAN leaves out.
#include <objbase.h>

namespace platform::win32::ole32 {

// Whether ole32 is in the process, loaded by this program or by a library
// it uses: until it is, no thread can have initialised COM.
bool Loaded();

// As the system's functions; where ole32 cannot be loaded, the
// initialisation and the object fail with the loader's error.
HRESULT CoInitializeEx(void* reserved, DWORD model);
void CoUninitialize();
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);

}  // namespace platform::win32::ole32
