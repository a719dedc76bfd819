/*
 * Forwards three COM calls to ole32 through function pointers looked up on the first call and kept
 * from then on. Get runs Load, which yields either all three pointers or none and an error code,
 * and each wrapper tests its pointer before it calls.
 */
#include "platform/win32/Ole32.h"

#include "platform/win32/SystemLibrary.h"

namespace platform::win32::ole32 {

namespace {

struct Functions {
  HRESULT loadError = S_OK;
  decltype(&::CoInitializeEx) initialize = nullptr;
  decltype(&::CoUninitialize) uninitialize = nullptr;
  decltype(&::CoCreateInstance) createInstance = nullptr;
};

// HRESULT_FROM_WIN32(0) is S_OK, which would pass a failed load off as success; E_FAIL takes its
// place.
HRESULT LastError() {
  const DWORD error = GetLastError();
  return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

Functions Load() {
  Functions functions;
  HMODULE module = LoadSystemLibrary("ole32.dll");
  if (!module) {
    functions.loadError = LastError();
    return functions;
  }
  ResolveFunction(module, "CoInitializeEx", functions.initialize);
  ResolveFunction(module, "CoUninitialize", functions.uninitialize);
  ResolveFunction(module, "CoCreateInstance", functions.createInstance);
  if (!functions.initialize || !functions.uninitialize || !functions.createInstance)
    return {HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND)};
  return functions;
}

const Functions& Get() {
  // Initialised once, even with several threads calling; a failed load is kept too and not tried
  // again.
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
