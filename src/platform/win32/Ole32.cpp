#include "platform/win32/Ole32.h"

#include <string>

namespace platform::win32::ole32 {

namespace {

struct Functions {
  HRESULT loadError = S_OK;
  decltype(&::CoInitializeEx) initialize = nullptr;
  decltype(&::CoUninitialize) uninitialize = nullptr;
  decltype(&::CoCreateInstance) createInstance = nullptr;
};

template <class F>
void Resolve(HMODULE module, const char* name, F& function) {
  function = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

HRESULT LastError() {
  const DWORD error = GetLastError();
  return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

// By its full path: a setup program is often started from a download
// folder, where a planted ole32.dll must not be the one loaded.
Functions Load() {
  Functions functions;
  char folder[MAX_PATH];
  const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    functions.loadError = LastError();
    return functions;
  }
  HMODULE module = LoadLibraryA((std::string(folder, length) + "\\ole32.dll").c_str());
  if (!module) {
    functions.loadError = LastError();
    return functions;
  }
  Resolve(module, "CoInitializeEx", functions.initialize);
  Resolve(module, "CoUninitialize", functions.uninitialize);
  Resolve(module, "CoCreateInstance", functions.createInstance);
  if (!functions.initialize || !functions.uninitialize || !functions.createInstance)
    return {HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND)};
  return functions;
}

const Functions& Get() {
  static const Functions functions = Load();
  return functions;
}

}  // namespace

bool Loaded() { return GetModuleHandleA("ole32.dll") != nullptr; }

HRESULT CoInitializeEx(void* reserved, DWORD model) {
  const Functions& f = Get();
  return f.initialize ? f.initialize(reserved, model) : f.loadError;
}

void CoUninitialize() {
  const Functions& f = Get();
  if (f.uninitialize) f.uninitialize();
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid,
                         void** object) {
  *object = nullptr;
  const Functions& f = Get();
  return f.createInstance ? f.createInstance(clsid, outer, context, iid, object) : f.loadError;
}

}  // namespace platform::win32::ole32
