// The application window: a visible window of no size that owns every form
// and carries the application title. The system gives a task-bar entry
// (and a place in Alt+Tab) to visible windows that have no owner, so the
// entry reads the title ("Setup" for SETUP.V2.EXE) while the main window
// keeps its own caption ("SETUP.V2"), and the forms, all owned, get none of
// their own. This is the shape of the VCL's TApplication window, and like
// it the window minimises and restores the whole program.
#include <string>
#include <utility>
#include <vector>

#include "gui/win32/Win32Peer.h"

namespace gui::win32 {

namespace {

constexpr const char* kApplicationClass = "TApplication";

// The window the user last worked in: a form, or a box over it; else the
// modal form, else the main form, so that the activation never stays with
// a window that shows nothing and takes no keys.
HWND LastActivePopup(HWND application) {
  HWND popup = GetLastActivePopup(application);
  if (popup != application && IsWindowVisible(popup) && IsWindowEnabled(popup)) return popup;
  return ModalOwner(application);
}

// Minimised and restored as one, as the VCL's Application.Minimize and
// Restore do: the system hides only the windows the application window
// owns itself, while a dialog is owned by the form that opened it.
struct Minimised {
  std::vector<HWND> hidden;  // top first
  HWND active = nullptr;
};
Minimised g_minimised;

BOOL CALLBACK CollectShown(HWND hwnd, LPARAM lp) {
  if (hwnd != ApplicationWindow() && IsWindowVisible(hwnd))
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
  return TRUE;
}

void MinimiseAll(HWND application) {
  if (IsIconic(application)) return;
  HWND active = GetActiveWindow();
  g_minimised.active = active && active != application ? active : LastActivePopup(application);
  g_minimised.hidden.clear();
  EnumThreadWindows(GetCurrentThreadId(), CollectShown,
                    reinterpret_cast<LPARAM>(&g_minimised.hidden));
  for (HWND hwnd : g_minimised.hidden) ShowWindow(hwnd, SW_HIDE);
  ShowWindow(application, SW_MINIMIZE);
}

void RestoreAll(HWND application) {
  ShowWindow(application, SW_RESTORE);
  const std::vector<HWND> hidden = std::exchange(g_minimised.hidden, {});
  for (auto hwnd = hidden.rbegin(); hwnd != hidden.rend(); ++hwnd) {
    if (IsWindow(*hwnd)) ShowWindow(*hwnd, SW_SHOWNA);
  }
  ActivateAfterModal(std::exchange(g_minimised.active, nullptr));
}

// The entry is the program's handle for the user: choosing it brings back
// the window last worked in, closing it closes that window, and minimising
// or restoring it does so to the whole program.
LRESULT CALLBACK ApplicationProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ACTIVATE:
      if (LOWORD(wp) != WA_INACTIVE && !IsIconic(hwnd)) {
        if (HWND popup = LastActivePopup(hwnd)) SetActiveWindow(popup);
      }
      return 0;
    case WM_CLOSE:
      if (HWND popup = LastActivePopup(hwnd)) PostMessageA(popup, WM_CLOSE, 0, 0);
      return 0;
    case WM_SYSCOMMAND:
      if ((wp & 0xFFF0) == SC_MINIMIZE) {
        MinimiseAll(hwnd);
        return 0;
      }
      if ((wp & 0xFFF0) == SC_RESTORE) {
        RestoreAll(hwnd);
        return 0;
      }
      return DefWindowProcA(hwnd, msg, wp, lp);
    default:
      if (msg == LaterStartMessage()) {
        TakeLaterStart(hwnd);
        return 0;
      }
      return DefWindowProcA(hwnd, msg, wp, lp);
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
