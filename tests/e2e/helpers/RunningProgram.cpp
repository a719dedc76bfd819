// An earlier installation's RuvodO while it runs, as the keyboard
// installations under Wine meet it: its program file mapped as an image and
// its two language modules loaded, which Windows (and Wine) let another
// program rename but neither write nor delete, and a window of its own that
// the user may have been working in.
//
//   running_program SIGNAL STOP
//     Loads RuvodO.dll and SorbiX.dll from its own folder and shows a window
//     captioned "RuvodO"; then writes SIGNAL, so that a test waits on the
//     file rather than on time. Ends with status 0 once STOP exists, with 1
//     when a module cannot be loaded (SIGNAL then says which).
#include <cstdio>
#include <string>

#include "platform/win32/WindowsSupport.h"

namespace {

constexpr UINT_PTR kStopCheck = 1;
constexpr UINT kStopCheckMilliseconds = 50;

std::string OwnFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string text(path);
  return text.substr(0, text.find_last_of('\\'));
}

void WriteText(const char* path, const std::string& text) {
  if (FILE* file = std::fopen(path, "wb")) {
    std::fputs(text.c_str(), file);
    std::fclose(file);
  }
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

HWND ShowWindowOfItsOwn() {
  WNDCLASSA type{};
  type.lpfnWndProc = WindowProc;
  type.hInstance = GetModuleHandleA(nullptr);
  type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  type.lpszClassName = "RuvodOStandIn";
  RegisterClassA(&type);
  HWND window = CreateWindowExA(0, type.lpszClassName, "RuvodO", WS_OVERLAPPEDWINDOW, 40, 40, 320,
                                200, nullptr, nullptr, type.hInstance, nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  return window;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: running_program SIGNAL STOP\n");
    return 2;
  }
  const std::string folder = OwnFolder();
  for (const char* name : {"\\RuvodO.dll", "\\SorbiX.dll"}) {
    if (LoadLibraryA((folder + name).c_str()) == nullptr) {
      WriteText(argv[1], "cannot load " + folder + name + "\n");
      return 1;
    }
  }
  HWND window = ShowWindowOfItsOwn();
  SetTimer(window, kStopCheck, kStopCheckMilliseconds, nullptr);
  WriteText(argv[1], "running\n");
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && GetFileAttributesA(argv[2]) != INVALID_FILE_ATTRIBUTES) {
      DestroyWindow(window);
      continue;
    }
    DispatchMessageA(&msg);
  }
  return 0;
}
