// What every peer does: make its window, keep position, text, state, font
// and colours in step, and route the messages of its window and the
// notifications of its children. No exception leaves a window procedure:
// the system's code between here and the message loop cannot pass one on.
#include "gui/win32/Win32Peer.h"

#include <exception>

#include "gui/Forms.h"
#include "gui/win32/Win32Accessible.h"
#include "gui/win32/Win32Colors.h"
#include "gui/win32/Win32Dpi.h"
#include "gui/win32/Win32Support.h"

namespace gui::win32 {

namespace {

// Control ids start above the dialog manager's IDOK .. IDHELP, so that
// its WM_COMMAND for Enter and Esc is never taken for a control's.
int NextControlId() {
  static int next = 100;
  return next++;
}

void Report(std::exception_ptr error) {
  try {
    Application().HandleException(error);
  } catch (...) {
    OutputDebugStringA("Setup: an error occurred while an error was being shown\n");
  }
}

}  // namespace

Win32Peer* PeerOf(HWND hwnd) {
  if (!hwnd) return nullptr;
  return reinterpret_cast<Win32Peer*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

// The parent's window, or null where it is not made yet.
HWND AllocatedParentHandle(const TControl& control) {
  if (!control.Parent() || !control.Parent()->Peer()) return nullptr;
  const auto* parent = static_cast<const Win32Peer*>(control.Parent()->Peer());
  return parent->HandleAllocated() ? parent->Handle() : nullptr;
}

HWND ParentHandle(const TControl& control) {
  if (!control.Parent() || !control.Parent()->Peer()) return nullptr;
  return static_cast<Win32Peer*>(control.Parent()->Peer())->Handle();
}

LRESULT CALLBACK PeerWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Win32Peer* peer = PeerOf(hwnd);
  if (!peer) return DefWindowProcA(hwnd, msg, wp, lp);
  try {
    return peer->Dispatch(msg, wp, lp);
  } catch (...) {
    Report(std::current_exception());
    return 0;
  }
}

void RegisterWindowClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSA wc{};
  wc.lpfnWndProc = PeerWindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.style = CS_DBLCLKS;
  wc.lpszClassName = kFormClass;
  wc.hIcon = LoadIconA(wc.hInstance, "MAINICON");
  RegisterClassA(&wc);
  wc.hIcon = nullptr;
  wc.lpszClassName = kContainerClass;
  RegisterClassA(&wc);
  // Drawn controls repaint whole when resized.
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpszClassName = kDrawnClass;
  RegisterClassA(&wc);
}

Win32Peer::~Win32Peer() {
  if (!hwnd_) return;
  SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
  if (original_) SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
  DestroyWindow(hwnd_);
}

void Win32Peer::CreateChild(const char* className, DWORD style, DWORD exStyle, bool subclass) {
  child_ = {className, style, exStyle, subclass};
  if (AllocatedParentHandle(Control())) CreateHandle();
}

// A window made with its form's is made with the control's text, place,
// visibility and enabled state: its form is not shown yet, and each later
// call would be one more round trip to the window server.
void Win32Peer::CreateHandle() {
  if (!child_.className) return;
  RegisterWindowClasses();
  const TRect r = ScaleRect(WindowBounds(), Dpi());
  DWORD style = child_.style | WS_CHILD | WS_CLIPSIBLINGS;
  const char* text = "";
  if (withState_) {
    if (Control().Visible()) style |= WS_VISIBLE;
    if (!Control().Enabled()) style |= WS_DISABLED;
    text = Control().Caption().c_str();
  }
  HWND hwnd = CreateWindowExA(child_.exStyle, child_.className, text, style, r.Left, r.Top,
                              r.Width(), r.Height(), ParentHandle(Control()),
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextControlId())),
                              GetModuleHandleA(nullptr), nullptr);
  Adopt(hwnd, child_.subclass);
}

int Win32Peer::Dpi() const {
  const TControl* root = &Control();
  while (root->Parent()) root = root->Parent();
  const auto* peer = static_cast<const Win32Peer*>(root->Peer());
  return peer ? peer->FormDpi() : SystemDpi();
}

// A control outside any form is laid out where a new form would be.
int Win32Peer::FormDpi() const { return hwnd_ ? WindowDpi(hwnd_) : SystemDpi(); }

int Win32Peer::Scaled(int value) const { return Scale(value, Dpi()); }

HFONT Win32Peer::Font() const { return FontOf(Control().Font(), Dpi()); }

SIZE Win32Peer::CaptionExtent() const {
  if (Control().Caption().empty()) return {0, 0};
  HDC dc = GetDC(hwnd_);
  const SIZE size = TextExtent(dc, Font(), Control().Caption());
  ReleaseDC(hwnd_, dc);
  return size;
}

RECT Win32Peer::TextBox() const {
  const POINT origin = CaptionOrigin();
  const SIZE extent = CaptionExtent();
  return {origin.x, origin.y, origin.x + extent.cx, origin.y + extent.cy};
}

SIZE Win32Peer::CaptionRoom() const {
  RECT r{};
  if (hwnd_) GetClientRect(hwnd_, &r);
  return {r.right - r.left, r.bottom - r.top};
}

HWND Win32Peer::Handle() const {
  if (!hwnd_) const_cast<Win32Peer*>(this)->HandleNeeded();
  return hwnd_;
}

// A parent's window is made before its children's, and they in the order
// of the layer's children, as they would have been made with the controls:
// the same stacking, the same painting. The window takes the control's
// state as a new control's peer does, and a form is shown only once its
// children are there.
void Win32Peer::HandleNeeded() {
  if (hwnd_) return;
  const bool form = !Control().Parent();
  // Making the parent's window makes this one too.
  if (!form && (!ParentHandle(Control()) || hwnd_)) return;
  withState_ = !form;
  CreateHandle();
  withState_ = false;
  if (!hwnd_) return;
  if (form) {
    // Made with its frame, caption, place and enabled state; new and
    // hidden, it needs no repainting.
    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
  } else {
    SyncMadeWithState();
  }
  if (const TWinControl* container = WinControl()) {
    for (TControl* child : container->Controls()) {
      if (child->Peer()) static_cast<Win32Peer*>(child->Peer())->HandleNeeded();
    }
  }
  if (!form) return;
  if (TForm* owner = Control().OwnerForm()) UpdateDefaultButton(*owner);
  // A new window is hidden already.
  if (Control().Visible()) Sync(Aspect::Visible);
}

// What the window of a control was not made with: its font (nothing is
// drawn yet, so nothing is redrawn) and what its kind keeps of its own.
void Win32Peer::SyncMadeWithState() {
  syncing_ = true;
  SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
  SyncState();
  syncing_ = false;
}

void Win32Peer::Adopt(HWND hwnd, bool subclass) {
  hwnd_ = hwnd;
  SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  if (subclass) {
    original_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PeerWindowProc)));
  }
}

void Win32Peer::Recreate(const char* className, DWORD style, DWORD exStyle) {
  HWND old = hwnd_;
  HWND above = GetWindow(old, GW_HWNDPREV);
  const bool subclass = original_ != nullptr;
  const bool focused = GetFocus() == old;
  SetWindowLongPtrA(old, GWLP_USERDATA, 0);
  if (original_) SetWindowLongPtrA(old, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
  original_ = nullptr;
  const TRect r = ScaleRect(WindowBounds(), Dpi());
  HWND hwnd = CreateWindowExA(exStyle, className, "", style, r.Left, r.Top, r.Width(), r.Height(),
                              GetParent(old),
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(GetDlgCtrlID(old))),
                              GetModuleHandleA(nullptr), nullptr);
  DestroyWindow(old);
  Adopt(hwnd, subclass);
  SetWindowPos(hwnd, above ? above : HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
  if (focused) ::SetFocus(hwnd);
}

LRESULT Win32Peer::CallDefault(UINT msg, WPARAM wp, LPARAM lp) {
  if (original_) return CallWindowProcA(original_, hwnd_, msg, wp, lp);
  return DefWindowProcA(hwnd_, msg, wp, lp);
}

LRESULT Win32Peer::Dispatch(UINT msg, WPARAM wp, LPARAM lp) {
  bool handled = true;
  const LRESULT result = WindowProc(msg, wp, lp, handled);
  return handled ? result : CallDefault(msg, wp, lp);
}

LRESULT Win32Peer::WindowProc(UINT msg, WPARAM wp, LPARAM lp, bool& handled) {
  switch (msg) {
    case WM_COMMAND:
      if (Win32Peer* child = PeerOf(reinterpret_cast<HWND>(lp)); child && child != this) {
        child->Command(HIWORD(wp));
        return 0;
      }
      break;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      if (Win32Peer* child = PeerOf(item->hwndItem)) {
        child->DrawItem(*item);
        return TRUE;
      }
      break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
      if (Win32Peer* child = PeerOf(reinterpret_cast<HWND>(lp))) {
        if (HBRUSH brush = child->CtlColor(reinterpret_cast<HDC>(wp)))
          return reinterpret_cast<LRESULT>(brush);
      }
      break;
    case WM_SETFOCUS:
      if (TWinControl* win = WinControl(); win && win->WidgetKind() != ControlKind::Form) {
        FocusArrived(*win);
        if (TForm* form = win->OwnerForm()) UpdateDefaultButton(*form);
      }
      break;
    case WM_PAINT: ++paints_; break;
    case WM_GETOBJECT:
      if (const LRESULT object = AnswerGetObject(*this, wp, lp)) return object;
      break;
    default: break;
  }
  handled = false;
  return 0;
}

HBRUSH Win32Peer::CtlColor(HDC dc) {
  SetTextColor(dc, TextColorOf(Control().Font().Color, Control().Color()));
  SetBkColor(dc, BackColorOf(Control().Color()));
  return BrushOf(Control().Color());
}

void Win32Peer::Sync(Aspect aspect) {
  if (!hwnd_) {
    // A form's windows are made when it is first shown; a control of a
    // form not yet made takes its state when they are.
    if (aspect == Aspect::Visible && !Control().Parent() && Control().Visible()) HandleNeeded();
    return;
  }
  syncing_ = true;
  switch (aspect) {
    case Aspect::Bounds: SyncBounds(); break;
    case Aspect::Text: SyncText(); break;
    case Aspect::Enabled: SyncEnabled(); break;
    case Aspect::Visible: SyncVisible(); break;
    case Aspect::Font: SyncFont(); break;
    case Aspect::Color: SyncColors(); break;
    case Aspect::State: SyncState(); break;
  }
  syncing_ = false;
}

void Win32Peer::SyncBounds() {
  const TRect r = ScaleRect(WindowBounds(), Dpi());
  SetWindowPos(hwnd_, nullptr, r.Left, r.Top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Peer::SyncText() { SetWindowTextFromControl(Control().Caption()); }

void Win32Peer::SetWindowTextFromControl(const std::string& text) {
  SetWindowTextA(hwnd_, text.c_str());
}

std::string Win32Peer::WindowText() const {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd_)) + 1, '\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextA(hwnd_, text.data(), static_cast<int>(text.size()))));
  return text;
}

void Win32Peer::SyncEnabled() {
  EnableWindow(hwnd_, Control().Enabled());
  if (TForm* form = Control().OwnerForm()) UpdateDefaultButton(*form);
}

void Win32Peer::SyncVisible() {
  ShowWindow(hwnd_, Control().Visible() ? SW_SHOWNA : SW_HIDE);
  if (TForm* form = Control().OwnerForm()) UpdateDefaultButton(*form);
}

void Win32Peer::SyncFont() {
  SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), TRUE);
  SyncColors();
}

void Win32Peer::SetStyleBits(DWORD bits, bool on) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(hwnd_, GWL_STYLE));
  const DWORD next = on ? (style | bits) : (style & ~bits);
  if (next != style) SetWindowLongPtrA(hwnd_, GWL_STYLE, static_cast<LONG_PTR>(next));
}

// Painted and on the screen before this returns: the installation holds
// the thread, and no WM_PAINT would be handled until it ends.
void Win32Peer::Repaint() {
  if (hwnd_)
    RedrawWindow(hwnd_, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void Win32Peer::SetFocus() {
  if (hwnd_) ::SetFocus(hwnd_);
}

}  // namespace gui::win32

namespace gui::win32 {

// Each group makes the kinds it knows and nothing for the others, so the
// kinds are listed once, beside their peers.
std::unique_ptr<ControlPeer> MakeControlPeer(TControl& control) {
  if (control.WidgetKind() == ControlKind::Form) return MakeFormPeer(static_cast<TForm&>(control));
  if (auto peer = MakeStandardPeer(control)) return peer;
  return MakeDrawnPeer(control);
}

}  // namespace gui::win32
