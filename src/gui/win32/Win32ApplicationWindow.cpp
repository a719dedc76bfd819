// The application window: a visible window of no size that owns every form
// and carries the application title. The system gives a task-bar entry
// (and a place in Alt+Tab) to visible windows that have no owner, so the
// entry reads the title ("Setup" for SETUP.V2.EXE) while the main window
// keeps its own caption ("SETUP.V2"), and the forms, all owned, get none of
// their own. This is the shape of the VCL's TApplication window.
#include <string>

#include "gui/win32/Win32Peer.h"

namespace gui::win32 {

namespace {

constexpr const char* kApplicationClass = "TApplication";

// The window the user last worked in: a form, or a box over it.
HWND LastActivePopup(HWND application) {
  HWND popup = GetLastActivePopup(application);
  if (popup == application || !IsWindowVisible(popup) || !IsWindowEnabled(popup)) return nullptr;
  return popup;
}

// The entry is the program's handle for the user: choosing it brings back
// the window last worked in, and closing it closes that window.
LRESULT CALLBACK ApplicationProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ACTIVATE:
      if (LOWORD(wp) != WA_INACTIVE) {
        if (HWND popup = LastActivePopup(hwnd)) SetActiveWindow(popup);
      }
      return 0;
    case WM_CLOSE:
      if (HWND popup = LastActivePopup(hwnd)) PostMessageA(popup, WM_CLOSE, 0, 0);
      return 0;
    default: return DefWindowProcA(hwnd, msg, wp, lp);
  }
}

HWND MakeApplicationWindow() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = ApplicationProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hIcon = LoadIconA(wc.hInstance, "MAINICON");
  wc.lpszClassName = kApplicationClass;
  RegisterClassA(&wc);
  // In the middle of the screen, as the VCL puts it: a window of no size
  // off the screen would not be shown at all by some window systems.
  return CreateWindowExA(0, kApplicationClass, "",
                         WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                         GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                         nullptr, nullptr, wc.hInstance, nullptr);
}

}  // namespace

HWND ApplicationWindow() {
  static HWND window = MakeApplicationWindow();
  return window;
}

void SetApplicationTitle(const std::string& title) {
  SetWindowTextA(ApplicationWindow(), title.c_str());
}

void ShowApplicationWindow() {
  HWND window = ApplicationWindow();
  if (!IsWindowVisible(window)) ShowWindow(window, SW_SHOWNA);
}

}  // namespace gui::win32
