// The DPI calls of Windows 10 (1607 and later) are looked up in user32 at
// run time: the program also runs on systems that lack them, where the
// system's DPI is the only one and the plain calls give its metrics.
#include "gui/win32/Win32Dpi.h"

#include "platform/win32/SystemLibrary.h"

namespace gui::win32 {

namespace {

using platform::win32::ResolveFunction;

struct DpiFunctions {
  UINT(WINAPI* forWindow)(HWND) = nullptr;
  UINT(WINAPI* forSystem)() = nullptr;
  int(WINAPI* metricForDpi)(int, UINT) = nullptr;
  BOOL(WINAPI* adjustForDpi)(LPRECT, DWORD, BOOL, DWORD, UINT) = nullptr;
};

// user32 is imported, so it is loaded already and from the system folder.
const DpiFunctions& Functions() {
  static const DpiFunctions functions = [] {
    DpiFunctions f;
    HMODULE user32 = GetModuleHandleA("user32.dll");
    ResolveFunction(user32, "GetDpiForWindow", f.forWindow);
    ResolveFunction(user32, "GetDpiForSystem", f.forSystem);
    ResolveFunction(user32, "GetSystemMetricsForDpi", f.metricForDpi);
    ResolveFunction(user32, "AdjustWindowRectExForDpi", f.adjustForDpi);
    return f;
  }();
  return functions;
}

}  // namespace

int Scale(int value, int dpi) {
  const long long product = static_cast<long long>(value) * dpi;
  const long long half = kDesignDpi / 2;
  return static_cast<int>(product >= 0 ? (product + half) / kDesignDpi
                                       : -((-product + half) / kDesignDpi));
}

int Unscale(int value, int dpi) {
  if (dpi <= 0) return value;
  const long long product = static_cast<long long>(value) * kDesignDpi;
  return static_cast<int>(product >= 0 ? (product + dpi - 1) / dpi : -(-product / dpi));
}

TRect ScaleRect(const TRect& r, int dpi) {
  if (dpi == kDesignDpi) return r;
  const int left = Scale(r.Left, dpi), top = Scale(r.Top, dpi);
  return {left, top, left + Scale(r.Width(), dpi), top + Scale(r.Height(), dpi)};
}

int SystemDpi() {
  if (Functions().forSystem) return static_cast<int>(Functions().forSystem());
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : kDesignDpi;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kDesignDpi;
}

int WindowDpi(HWND hwnd) {
  if (hwnd && Functions().forWindow) {
    if (const UINT dpi = Functions().forWindow(hwnd)) return static_cast<int>(dpi);
  }
  return SystemDpi();
}

int MetricForDpi(int index, int dpi) {
  if (Functions().metricForDpi) return Functions().metricForDpi(index, static_cast<UINT>(dpi));
  return GetSystemMetrics(index);
}

void AdjustRectForDpi(RECT& rect, DWORD style, DWORD exStyle, int dpi) {
  if (Functions().adjustForDpi) {
    Functions().adjustForDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi));
  } else {
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  }
}

}  // namespace gui::win32
