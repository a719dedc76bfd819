// Input for in-process tests, given to the windows as the system gives a
// user's: key messages through the same dispatch as the loop's (so the
// dialog manager sees them), mouse messages to the control's window, the
// close request through the system menu's command.
#include "gui/win32/Win32Testing.h"

#include <objbase.h>
#include <wincodec.h>

#include <vector>

#include "gui/MakeApplication.h"
#include "gui/Testing.h"
#include "gui/win32/Win32Colors.h"
#include "gui/win32/Win32Peer.h"
#include "gui/win32/Win32Support.h"
#include "platform/win32/Ole32.h"

namespace gui::testing {

namespace {

HWND HandleOf(const TControl& control) {
  return static_cast<win32::Win32Peer*>(control.Peer())->Handle();
}

// The modifier keys as the dialog manager reads them (GetKeyState), held
// for the length of one key.
class HeldModifiers {
 public:
  explicit HeldModifiers(TShiftState shift) {
    GetKeyboardState(saved_);
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_SHIFT] = static_cast<BYTE>((shift & ssShift) ? 0x80 : 0);
    state[VK_MENU] = static_cast<BYTE>((shift & ssAlt) ? 0x80 : 0);
    state[VK_CONTROL] = static_cast<BYTE>((shift & ssCtrl) ? 0x80 : 0);
    SetKeyboardState(state);
  }
  ~HeldModifiers() { SetKeyboardState(saved_); }
  HeldModifiers(const HeldModifiers&) = delete;
  HeldModifiers& operator=(const HeldModifiers&) = delete;

 private:
  BYTE saved_[256];
};

void Deliver(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  MSG m{};
  m.hwnd = hwnd;
  m.message = msg;
  m.wParam = wp;
  m.lParam = lp;
  m.time = GetTickCount();
  win32::DispatchForTest(m);
}

char CharOf(int vk, TShiftState shift) {
  if (vk >= 'A' && vk <= 'Z') return static_cast<char>((shift & ssShift) ? vk : vk - 'A' + 'a');
  if ((vk >= '0' && vk <= '9') || vk == VK_SPACE) return static_cast<char>(vk);
  if (vk == VK_RETURN) return '\r';
  if (vk == VK_ESCAPE) return 0x1B;
  if (vk == VK_TAB) return '\t';
  return 0;
}

}  // namespace

// Windows has no screen nobody sees: the test's forms go to the display
// the test runs on (a private Xvfb under Wine).
std::unique_ptr<TApplication> MakeTestApplication() { return MakeApplication(); }

void PressKey(TForm& form, Key key, TShiftState shift) {
  const int vk = KeyCode(key);
  // The system gives no keys to a disabled window (one under a modal form).
  if (!IsWindowEnabled(HandleOf(form))) return;
  HeldModifiers held(shift);
  HWND target = GetFocus();
  if (!target || GetAncestor(target, GA_ROOT) != HandleOf(form)) target = HandleOf(form);
  const bool alt = (shift & ssAlt) != 0;
  const LPARAM down = 1 | (alt ? (1L << 29) : 0);
  Deliver(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, static_cast<WPARAM>(vk), down);
  // TranslateMessage would make the character from the real keyboard's
  // layout; the test's keys bring their own.
  MSG pending;
  while (PeekMessageA(&pending, nullptr, WM_CHAR, WM_SYSDEADCHAR, PM_REMOVE)) {
  }
  const char ch = CharOf(vk, shift);
  if (ch && !(shift & ssCtrl) && IsWindow(target)) {
    Deliver(target, alt ? WM_SYSCHAR : WM_CHAR, static_cast<unsigned char>(ch), down);
  }
  HWND now = GetFocus() ? GetFocus() : target;
  if (IsWindow(now))
    Deliver(now, alt ? WM_SYSKEYUP : WM_KEYUP, static_cast<WPARAM>(vk), down | (3L << 30));
  ProcessEvents();
}

// Mouse messages at the middle of the control's window: presses and
// releases, with a double click between them when asked for. The system
// routes no mouse input to a disabled window; the control's own window
// procedure would take it all the same, so the click stops here, as the
// user's would (and as Qt drops a disabled widget's mouse events).
void Mouse(TControl& control, bool twice) {
  HWND hwnd = HandleOf(control);
  if (!IsWindowEnabled(hwnd)) {
    ProcessEvents();
    return;
  }
  RECT r;
  GetClientRect(hwnd, &r);
  const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
  SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  if (twice && IsWindow(hwnd)) {
    SendMessageA(hwnd, WM_LBUTTONUP, 0, at);
    SendMessageA(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  }
  if (IsWindow(hwnd)) SendMessageA(hwnd, WM_LBUTTONUP, 0, at);
  ProcessEvents();
}

void ClickAt(TControl& control) { Mouse(control, false); }

void DoubleClickAt(TControl& control) { Mouse(control, true); }

// A click on the item: the list box selects it and tells its parent, as
// for the user's own click.
void ChooseItem(TListBox& list, int index) {
  HWND hwnd = HandleOf(list);
  RECT item{};
  if (SendMessageA(hwnd, LB_GETITEMRECT, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(&item)) == LB_ERR)
    return;
  const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
  SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(hwnd, WM_LBUTTONUP, 0, at);
  ProcessEvents();
}

// A choice in the drop-down list: the selection, then the notification
// the combo box sends its parent.
void ChooseItem(TComboBox& combo, int index) {
  HWND hwnd = HandleOf(combo);
  SendMessageA(hwnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageA(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(hwnd));
  ProcessEvents();
}

void SelectAsUser(TEdit& edit, int start, int length) {
  SendMessageA(HandleOf(edit), EM_SETSEL, static_cast<WPARAM>(start),
               static_cast<LPARAM>(start + length));
}

std::string SelectedText(TEdit& edit) {
  HWND hwnd = HandleOf(edit);
  DWORD from = 0, to = 0;
  SendMessageA(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
  return from < to && to <= text.size() ? text.substr(from, to - from) : std::string();
}

void CloseBox(TForm& form) { SendMessageA(HandleOf(form), WM_SYSCOMMAND, SC_CLOSE, 0); }

void Post(std::function<void()> action) { win32::PostToLoop(std::move(action)); }

void ProcessEvents() { Application().ProcessMessages(); }

TBitmap DecodeWithBackend(std::string_view bytes) {
  return Application().Peer().DecodeImage(bytes);
}

TWinControl* FocusedControl(TForm& form) {
  HWND focus = GetFocus();
  if (!focus || GetAncestor(focus, GA_ROOT) != HandleOf(form)) return nullptr;
  for (HWND h = focus; h; h = GetParent(h)) {
    if (win32::Win32Peer* peer = win32::PeerOf(h)) return peer->WinControl();
  }
  return nullptr;
}

TForm* ActiveForm() {
  win32::Win32Peer* peer = win32::PeerOf(GetActiveWindow());
  if (!peer || peer->Control().WidgetKind() != ControlKind::Form) return nullptr;
  return static_cast<TForm*>(&peer->Control());
}

void LeaveForAnotherProgram() {
  SetActiveWindow(nullptr);
  ProcessEvents();
}

namespace {

namespace ole32 = platform::win32::ole32;
using gui::win32::DrawnPixels;

// The client area as the window holds it, read back from its own device
// context (what it painted, whatever covers it on the screen).
std::vector<std::uint32_t> Grab(HWND hwnd, int& width, int& height) {
  RECT r;
  GetClientRect(hwnd, &r);
  width = r.right;
  height = r.bottom;
  RedrawWindow(hwnd, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  HDC window = GetDC(hwnd);
  std::vector<std::uint32_t> pixels = DrawnPixels(window, width, height, [&](HDC memory) {
    BitBlt(memory, 0, 0, width, height, window, 0, 0, SRCCOPY);
  });
  ReleaseDC(hwnd, window);
  return pixels;
}

bool WritePng(const std::vector<std::uint32_t>& pixels, int width, int height,
              const std::string& path) {
  IWICImagingFactory* factory = nullptr;
  IWICStream* stream = nullptr;
  IWICBitmapEncoder* encoder = nullptr;
  IWICBitmapFrameEncode* frame = nullptr;
  const HRESULT init = ole32::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::wstring wide(path.begin(), path.end());
  WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
  bool ok = SUCCEEDED(ole32::CoCreateInstance(CLSID_WICImagingFactory, nullptr,
                                              CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                              reinterpret_cast<void**>(&factory))) &&
            SUCCEEDED(factory->CreateStream(&stream)) &&
            SUCCEEDED(stream->InitializeFromFilename(wide.c_str(), GENERIC_WRITE)) &&
            SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) &&
            SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
            SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) &&
            SUCCEEDED(frame->Initialize(nullptr)) &&
            SUCCEEDED(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height))) &&
            SUCCEEDED(frame->SetPixelFormat(&format)) &&
            SUCCEEDED(frame->WritePixels(
                static_cast<UINT>(height), static_cast<UINT>(width) * 4,
                static_cast<UINT>(pixels.size() * 4),
                reinterpret_cast<BYTE*>(const_cast<std::uint32_t*>(pixels.data())))) &&
            SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
  if (frame) frame->Release();
  if (encoder) encoder->Release();
  if (stream) stream->Release();
  if (factory) factory->Release();
  if (SUCCEEDED(init)) ole32::CoUninitialize();
  return ok;
}

}  // namespace

bool SaveScreenshot(TForm& form, const std::string& pngPath) {
  int width = 0, height = 0;
  const std::vector<std::uint32_t> pixels = Grab(HandleOf(form), width, height);
  return width > 0 && height > 0 && WritePng(pixels, width, height, pngPath);
}

TColor PixelAt(TControl& control, int x, int y) {
  int width = 0, height = 0;
  const std::vector<std::uint32_t> pixels = Grab(HandleOf(control), width, height);
  if (x < 0 || y < 0 || x >= width || y >= height) return clBlack;
  const std::uint32_t p = pixels[static_cast<std::size_t>(y * width + x)];
  return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
}

int PaintCount(const TControl& control) {
  return control.Peer() ? static_cast<const win32::Win32Peer*>(control.Peer())->PaintCount() : 0;
}

}  // namespace gui::testing

namespace gui::win32::testing {

void* WindowOf(const TControl& control) {
  return control.Peer() ? static_cast<const Win32Peer*>(control.Peer())->Handle() : nullptr;
}

bool WindowMade(const TControl& control) {
  return control.Peer() && static_cast<const Win32Peer*>(control.Peer())->HandleAllocated();
}

void* ApplicationWindowHandle() { return ApplicationWindow(); }

int DpiOf(const TControl& control) {
  return static_cast<const Win32Peer*>(control.Peer())->Dpi();
}

namespace {

BOOL CALLBACK TellSettingChanged(HWND hwnd, LPARAM) {
  SendMessageA(hwnd, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
  return TRUE;
}

}  // namespace

void SetHighContrast(bool on) {
  SetHighContrastForTest(on ? std::optional<bool>(true) : std::nullopt);
  EnumThreadWindows(GetCurrentThreadId(), TellSettingChanged, 0);
  gui::testing::ProcessEvents();
}

CaptionFit MeasureCaption(const TControl& control) {
  const auto* peer = static_cast<const Win32Peer*>(control.Peer());
  peer->Handle();
  const SIZE text = peer->CaptionExtent();
  const SIZE room = peer->CaptionRoom();
  const POINT origin = peer->CaptionOrigin();
  const RECT box = peer->TextBox();
  return {static_cast<int>(text.cx),   static_cast<int>(text.cy),   static_cast<int>(room.cx),
          static_cast<int>(room.cy),   static_cast<int>(origin.x),  static_cast<int>(origin.y),
          static_cast<int>(box.left),  static_cast<int>(box.top),   static_cast<int>(box.right),
          static_cast<int>(box.bottom)};
}

}  // namespace gui::win32::testing
