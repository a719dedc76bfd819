// What a user looking at the screen sees of the program under test, asked
// of the window system from another process in the same Wine session: the
// active window's title and the control that holds its keyboard focus. The
// keyboard installations wait on it before they type into a window, since
// inside a Wine desktop window no X window tells either.
//
//   window_probe wait TITLE [FOCUS] [SECONDS]
//     Waits until the active window is captioned TITLE and, with FOCUS, its
//     focused control is FOCUS: the control's caption ("Next", "OK"), or
//     "#" and its window class ("#Edit"), or both as "#Edit=C:\Data" (for
//     an edit, its text), case-insensitive. Prints what it saw last; exit
//     status 0 once seen, 1 when SECONDS (default 60) pass.
//   window_probe show
//     Prints the active window and its focus once.
//   window_probe caption TITLE [SECONDS]
//     Waits until a visible window captioned TITLE is shown and prints the
//     middle of its caption bar in screen coordinates ("x y"), where a user
//     clicks to bring it forward; exit status 1 when SECONDS pass.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/win32/WindowsSupport.h"
// After <windows.h>, which it needs.
#include <shellapi.h>

namespace {

std::string Utf8(const wchar_t* text) {
  int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? size - 1 : 0, '\0');
  if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  return out;
}

std::string TextOf(HWND hwnd) {
  wchar_t text[256] = {};
  // A message to another process's window: a hung program must not hang the probe.
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(hwnd, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 1000,
                      &ignored);
  text[255] = L'\0';
  return Utf8(text);
}

std::string ClassOf(HWND hwnd) {
  wchar_t name[128] = {};
  GetClassNameW(hwnd, name, 128);
  return Utf8(name);
}

struct Seen {
  std::string title;
  std::string focusClass;
  std::string focusText;
};

Seen Look() {
  Seen seen;
  HWND active = GetForegroundWindow();
  if (active == nullptr) return seen;
  seen.title = TextOf(active);
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (GetGUIThreadInfo(GetWindowThreadProcessId(active, nullptr), &info) && info.hwndFocus != nullptr) {
    seen.focusClass = ClassOf(info.hwndFocus);
    seen.focusText = TextOf(info.hwndFocus);
  }
  return seen;
}

bool SameText(const std::string& a, const std::string& b) {
  return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_EQUAL;
}

bool Matches(const Seen& seen, const std::string& title, const std::string& focus) {
  if (seen.title != title) return false;
  if (focus.empty()) return true;
  if (focus[0] != '#') return SameText(seen.focusText, focus);
  std::size_t equals = focus.find('=');
  if (!SameText(seen.focusClass, focus.substr(1, equals == std::string::npos ? equals : equals - 1))) return false;
  return equals == std::string::npos || SameText(seen.focusText, focus.substr(equals + 1));
}

void Print(const Seen& seen) {
  // A text area's text may be long; its start tells enough.
  std::printf("active \"%s\", focus %s \"%.60s\"\n", seen.title.c_str(), seen.focusClass.c_str(),
              seen.focusText.c_str());
  std::fflush(stdout);
}

int Wait(const std::string& title, const std::string& focus, double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  Seen seen = Look();
  while (!Matches(seen, title, focus)) {
    if (std::chrono::steady_clock::now() > deadline) {
      std::printf("timed out waiting for \"%s\" (focus \"%s\"): ", title.c_str(), focus.c_str());
      Print(seen);
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    seen = Look();
  }
  Print(seen);
  return 0;
}

struct Captioned {
  std::wstring title;
  HWND found = nullptr;
};

BOOL CALLBACK FindCaptioned(HWND hwnd, LPARAM param) {
  auto* wanted = reinterpret_cast<Captioned*>(param);
  // The hidden application window may share the title; only a shown window
  // with a caption bar is one a user can click.
  if (!IsWindowVisible(hwnd) || (GetWindowLongW(hwnd, GWL_STYLE) & WS_CAPTION) != WS_CAPTION) return TRUE;
  wchar_t text[256] = {};
  GetWindowTextW(hwnd, text, 256);
  if (wanted->title != text) return TRUE;
  wanted->found = hwnd;
  return FALSE;
}

int Caption(const std::wstring& title, double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  Captioned wanted{title};
  RECT frame{};
  for (;;) {
    wanted.found = nullptr;
    EnumWindows(FindCaptioned, reinterpret_cast<LPARAM>(&wanted));
    if (wanted.found != nullptr && GetWindowRect(wanted.found, &frame)) break;
    if (std::chrono::steady_clock::now() > deadline) {
      std::printf("timed out waiting for a window captioned \"%s\"\n", Utf8(title.c_str()).c_str());
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const int border = GetSystemMetrics(SM_CYFRAME);
  std::printf("%ld %ld\n", (frame.left + frame.right) / 2,
              frame.top + border + GetSystemMetrics(SM_CYCAPTION) / 2);
  return 0;
}

// The command line as UTF-8: titles may hold any letter.
std::string Argument(wchar_t** argv, int index, int argc) {
  return index < argc ? Utf8(argv[index]) : std::string();
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::string verb = Argument(argv, 1, argc);
  if (verb == "show") {
    Print(Look());
    return 0;
  }
  if (verb == "caption" && argc >= 3) {
    std::string seconds = Argument(argv, 3, argc);
    return Caption(argv[2], seconds.empty() ? 60.0 : std::stod(seconds));
  }
  if (verb == "wait" && argc >= 3) {
    std::string seconds = Argument(argv, 4, argc);
    return Wait(Argument(argv, 2, argc), Argument(argv, 3, argc), seconds.empty() ? 60.0 : std::stod(seconds));
  }
  std::fprintf(stderr, "usage: window_probe wait TITLE [FOCUS] [SECONDS] | show | caption TITLE [SECONDS]\n");
  return 2;
}
