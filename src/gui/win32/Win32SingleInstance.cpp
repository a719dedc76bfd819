// The running program, as a later start finds it: its application window
// carries a property of this program's own, since the class name
// ("TApplication") is every VCL program's. The later start, which as the
// program the user has just started may hand the foreground on, allows the
// running one to take it and posts it a message; the running one then does
// what a click on its task-bar entry does: it restores a minimised program
// and activates the window last worked in.
#include <functional>
#include <string>
#include <utility>

#include "gui/win32/Win32Peer.h"

namespace gui::win32 {

namespace {

constexpr const char* kRunningProperty = "Tovra VANTIRA Setup";

std::function<void()>& Arrived() {
  static std::function<void()> arrived;
  return arrived;
}

BOOL CALLBACK FindMarked(HWND hwnd, LPARAM lp) {
  char name[32] = {};
  if (GetClassNameA(hwnd, name, sizeof name) == 0 || std::string(name) != "TApplication") {
    return TRUE;
  }
  if (GetPropA(hwnd, kRunningProperty) == nullptr) return TRUE;
  *reinterpret_cast<HWND*>(lp) = hwnd;
  return FALSE;
}

}  // namespace

UINT LaterStartMessage() {
  static const UINT message = RegisterWindowMessageA(kRunningProperty);
  return message;
}

void MarkRunningProgram(std::function<void()> arrived) {
  Arrived() = std::move(arrived);
  SetPropA(ApplicationWindow(), kRunningProperty, reinterpret_cast<HANDLE>(1));
}

bool BringRunningProgramForward() {
  HWND running = nullptr;
  EnumWindows(FindMarked, reinterpret_cast<LPARAM>(&running));
  if (running == nullptr) return false;
  DWORD process = 0;
  GetWindowThreadProcessId(running, &process);
  AllowSetForegroundWindow(process);
  return PostMessageA(running, LaterStartMessage(), 0, 0) != FALSE;
}

void TakeLaterStart(HWND application) {
  if (IsIconic(application)) SendMessageA(application, WM_SYSCOMMAND, SC_RESTORE, 0);
  SetForegroundWindow(GetLastActivePopup(application));
  if (Arrived()) Arrived()();
}

}  // namespace gui::win32
