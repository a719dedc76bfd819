#include "gui/win32/Win32Oleacc.h"

#include <string>

namespace gui::win32::oleacc {

namespace {

struct Functions {
  decltype(&::CreateStdAccessibleObject) createStd = nullptr;
  decltype(&::LresultFromObject) lresultFromObject = nullptr;
  decltype(&::SysAllocString) sysAllocString = nullptr;
};

HMODULE LoadSystemLibrary(const char* name) {
  char folder[MAX_PATH];
  const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  return LoadLibraryA((std::string(folder, length) + "\\" + name).c_str());
}

template <class F>
void Resolve(HMODULE module, const char* name, F& function) {
  if (module) function = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

Functions Load() {
  Functions functions;
  HMODULE oleacc = LoadSystemLibrary("oleacc.dll");
  Resolve(oleacc, "CreateStdAccessibleObject", functions.createStd);
  Resolve(oleacc, "LresultFromObject", functions.lresultFromObject);
  Resolve(LoadSystemLibrary("oleaut32.dll"), "SysAllocString", functions.sysAllocString);
  if (!functions.createStd || !functions.lresultFromObject || !functions.sysAllocString) return {};
  return functions;
}

const Functions& Get() {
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

BSTR SysAllocString(const wchar_t* text) {
  const Functions& f = Get();
  return f.sysAllocString ? f.sysAllocString(text) : nullptr;
}

}  // namespace gui::win32::oleacc
