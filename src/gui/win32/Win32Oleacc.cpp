/*
 * Forwards three accessibility calls to system functions looked up at run time, through one table
 * that the first call fills and later calls share.
 */
#include "gui/win32/Win32Oleacc.h"

#include "platform/win32/SystemLibrary.h"

namespace gui::win32::oleacc {

namespace {

using platform::win32::LoadSystemLibrary;
using platform::win32::ResolveFunction;

// decltype only names the SDK's declarations, so the pointer types match them without importing
// the functions; the leading :: skips this namespace's wrappers of the same names.
struct Functions {
  decltype(&::CreateStdAccessibleObject) createStd = nullptr;
  decltype(&::LresultFromObject) lresultFromObject = nullptr;
  decltype(&::SysAllocString) sysAllocString = nullptr;
};

Functions Load() {
  Functions functions;
  HMODULE oleacc = LoadSystemLibrary("oleacc.dll");
  ResolveFunction(oleacc, "CreateStdAccessibleObject", functions.createStd);
  ResolveFunction(oleacc, "LresultFromObject", functions.lresultFromObject);
  ResolveFunction(LoadSystemLibrary("oleaut32.dll"), "SysAllocString", functions.sysAllocString);
  // All or nothing: if only SysAllocString is missing, createStd is dropped too and
  // CreateStdAccessibleObject gives E_FAIL.
  if (!functions.createStd || !functions.lresultFromObject || !functions.sysAllocString) return {};
  return functions;
}

const Functions& Get() {
  // Runs Load once, even with several threads; a failed load is kept, not retried.
  static const Functions functions = Load();
  return functions;
}

}  // namespace

HRESULT CreateStdAccessibleObject(HWND hwnd, LONG objectId, REFIID iid, void** object) {
  *object = nullptr;
  const Functions& f = Get();
  return f.createStd ? f.createStd(hwnd, objectId, iid, object) : E_FAIL;
}

LRESULT LresultFromObject(REFIID iid, WPARAM wp, IUnknown* object) {
  const Functions& f = Get();
  return f.lresultFromObject ? f.lresultFromObject(iid, wp, object) : 0;
}

// Null can also mean a null text or no memory.
BSTR SysAllocString(const wchar_t* text) {
  const Functions& f = Get();
  return f.sysAllocString ? f.sysAllocString(text) : nullptr;
}

}  // namespace gui::win32::oleacc
