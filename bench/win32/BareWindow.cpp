// The references for the wizard's start-up time under Wine: the least a
// Win32 program does to put a window on the screen. One class, one
// overlapped window of the main window's client size, the message loop;
// the close box ends it. Built a second time with TOVRA_WITH_TEXT, it also
// shows one line of text in "MS Sans Serif", the wizard's font: what any
// window with text pays for fonts, the reference the wizard is held to.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

#ifdef TOVRA_WITH_TEXT
constexpr char kTitle[] = "Text";
#else
constexpr char kTitle[] = "Bare";
#endif

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

#ifdef TOVRA_WITH_TEXT
// A label as the wizard's are made: a STATIC control given the font.
void AddLine(HWND window, HINSTANCE instance) {
  HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
  HWND label = CreateWindowExA(0, "STATIC", "Welcome to the setup of the program.",
                               WS_CHILD | WS_VISIBLE, 16, 16, 400, 16, window, nullptr, instance,
                               nullptr);
  SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}
#endif

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "BareWindow";
  RegisterClassA(&wc);
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  RECT r{0, 0, 555, 316};
  AdjustWindowRect(&r, style, FALSE);
  HWND hwnd =
      CreateWindowExA(0, wc.lpszClassName, kTitle, style, CW_USEDEFAULT, CW_USEDEFAULT,
                      r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance, nullptr);
#ifdef TOVRA_WITH_TEXT
  AddLine(hwnd, instance);
#endif
  ShowWindow(hwnd, show);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return static_cast<int>(msg.wParam);
}
