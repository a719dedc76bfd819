// The few functions of oleacc (and oleaut32's string allocator) that the
// accessible objects of the drawn controls need. Loaded from the system
// folder at the first WM_GETOBJECT, never with the program: a run that no
// screen reader reads never loads them, and a setup program started from a
// download folder must not load a planted copy.
#pragma once
#include "platform/win32/WindowsSupport.h"
// After windows.h: COM, automation and MSAA, which WIN32_LEAN_AND_MEAN leaves out.
#include <ole2.h>
#include <oleacc.h>

namespace gui::win32::oleacc {

// As the system's functions; where the libraries cannot be loaded, they
// fail (E_FAIL, 0, null) and the window is left to the system's own object.
HRESULT CreateStdAccessibleObject(HWND hwnd, LONG objectId, REFIID iid, void** object);
LRESULT LresultFromObject(REFIID iid, WPARAM wp, IUnknown* object);
BSTR SysAllocString(const wchar_t* text);

}  // namespace gui::win32::oleacc
