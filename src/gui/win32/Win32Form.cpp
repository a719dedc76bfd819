// Forms as top-level windows of the class TForm: client sizes given at 96
// dpi and made at the window's DPI (again when WM_DPICHANGED says the
// window went to a monitor of another scale), the border styles of the VCL, the close box handed to the layer, the
// dialog manager's questions (DM_GETDEFID, WM_NEXTDLGCTL, IDCANCEL)
// answered from the layer's buttons, and modal showings that disable the
// program's other windows, as the VCL's ShowModal does.
#include <algorithm>
#include <vector>

#include "gui/Buttons.h"
#include "gui/Forms.h"
#include "gui/Keyboard.h"
#include "gui/win32/Win32Colors.h"
#include "gui/win32/Win32Dpi.h"
#include "gui/win32/Win32Peer.h"
#include "gui/win32/Win32Support.h"

namespace gui::win32 {

namespace {

// Posted at a form's first paint for what may wait until it is on the
// screen: the application window and the form's own icon.
constexpr UINT kFirstPainted = WM_APP + 0x51;

struct FrameStyle {
  DWORD style;
  DWORD exStyle;
};

FrameStyle FrameOf(const TForm& form) {
  const TBorderIcons icons = form.BorderIcons();
  DWORD style = WS_CLIPCHILDREN;
  DWORD ex = WS_EX_CONTROLPARENT;
  switch (form.BorderStyle()) {
    case bsNone: return {style | WS_POPUP, ex};
    case bsToolWindow: return {style | WS_POPUP | WS_CAPTION | WS_SYSMENU, ex | WS_EX_TOOLWINDOW};
    case bsSizeToolWin:
      return {style | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, ex | WS_EX_TOOLWINDOW};
    case bsDialog:
      style |= WS_POPUP | WS_CAPTION;
      ex |= WS_EX_DLGMODALFRAME;
      break;
    case bsSingle: style |= WS_OVERLAPPED | WS_CAPTION; break;
    case bsSizeable: style |= WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME; break;
  }
  if (icons & biSystemMenu) style |= WS_SYSMENU;
  if (form.BorderStyle() != bsDialog) {
    if (icons & biMinimize) style |= WS_MINIMIZEBOX;
    if (icons & biMaximize) style |= WS_MAXIMIZEBOX;
  }
  return {style, ex};
}

// The window's rectangle around a client area of the form's bounds, the
// client's size scaled to `dpi` (its place is the screen's, not scaled),
// the frame as thick as the system draws it at that DPI.
RECT OuterRect(const TRect& client, DWORD style, DWORD exStyle, int dpi) {
  RECT outer{client.Left, client.Top, client.Left + Scale(client.Width(), dpi),
             client.Top + Scale(client.Height(), dpi)};
  AdjustRectForDpi(outer, style, exStyle, dpi);
  return outer;
}

// A window's outer rectangle of the same size in the middle of the work
// area (the screen without the task bar).
RECT CentredOnWorkArea(const RECT& outer) {
  RECT work;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const int w = outer.right - outer.left, h = outer.bottom - outer.top;
  const int x = work.left + (work.right - work.left - w) / 2;
  const int y = work.top + (work.bottom - work.top - h) / 2;
  return {x, y, x + w, y + h};
}

BOOL CALLBACK CollectEnabled(HWND hwnd, LPARAM lp) {
  auto* list = reinterpret_cast<std::vector<HWND>*>(lp);
  if (IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) list->push_back(hwnd);
  return TRUE;
}

class FormPeer : public Win32Peer {
 public:
  explicit FormPeer(TForm& form) : Win32Peer(form) {}

  // The window is made with its frame, caption, place and enabled state in
  // one call: under Wine each later change to a top-level window is a round
  // trip to the X server, several of them before the first form is seen.
  void CreateHandle() override {
    RegisterWindowClasses();
    const FrameStyle frame = FrameOf(Form());
    const TRect r = Control().BoundsRect();
    const int dpi = SystemDpi();
    RECT outer = OuterRect(r, frame.style, frame.exStyle, dpi);
    if (centre_) outer = CentredOnWorkArea(outer);
    const DWORD style = frame.style | (Control().Enabled() ? 0 : WS_DISABLED);
    HWND hwnd =
        CreateWindowExA(frame.exStyle, kFormClass, Control().Caption().c_str(), style, outer.left,
                        outer.top, outer.right - outer.left, outer.bottom - outer.top,
                        ApplicationWindow(), nullptr, GetModuleHandleA(nullptr), nullptr);
    applied_ = r;
    centre_ = false;
    Adopt(hwnd, false);
    // Made on a monitor of another scale than the system's: laid out for
    // that one before its controls are made.
    dpi_ = WindowDpi(hwnd);
    if (dpi_ != dpi) SyncBounds();
  }

  int FormDpi() const override { return HandleAllocated() ? dpi_ : SystemDpi(); }

  TForm& Form() const { return static_cast<TForm&>(Control()); }

  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp, bool& handled) override {
    switch (msg) {
      case WM_CLOSE: UserClosed(Form()); return 0;
      case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(Handle(), &r);
        FillRect(reinterpret_cast<HDC>(wp), &r, BrushOf(Form().Color()));
        return 1;
      }
      case DM_GETDEFID: {
        TButton* button = FindRoleButton(Form(), true);
        if (!button || !button->Peer()) return 0;
        const HWND h = static_cast<Win32Peer*>(button->Peer())->Handle();
        return MAKELRESULT(GetDlgCtrlID(h), DC_HASDEFID);
      }
      case DM_SETDEFID: return TRUE;  // the layer's Default property decides
      case WM_NEXTDLGCTL: NextControl(wp, lp); return 0;
      case WM_COMMAND:
        if (lp == 0 || !PeerOf(reinterpret_cast<HWND>(lp))) {
          CommandWithoutControl(LOWORD(wp));
          return 0;
        }
        break;
      case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE && RestoreFocus()) return 0;
        break;
      case WM_SETFOCUS: RestoreFocus(); return 0;
      // The user switched high contrast or the scheme: every colour is
      // resolved again at the next paint.
      case WM_SETTINGCHANGE:
      case WM_SYSCOLORCHANGE:
        RefreshHighContrast();
        RedrawWindow(Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
        break;
      case WM_DPICHANGED:
        DpiChanged(LOWORD(wp), *reinterpret_cast<const RECT*>(lp));
        return 0;
      case WM_PAINT: PostFirstPainted(); break;
      case kFirstPainted: FirstPainted(); return 0;
      default: break;
    }
    return Win32Peer::WindowProc(msg, wp, lp, handled);
  }

  void SyncBounds() override {
    const TRect r = Control().BoundsRect();
    const RECT outer = OuterRect(r, Style(), ExStyle(), dpi_);
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    // A form the user or the centring moved stays where it is until the
    // layer itself names another place.
    if (r.Left == applied_.Left && r.Top == applied_.Top) flags |= SWP_NOMOVE;
    SetWindowPos(Handle(), nullptr, outer.left, outer.top, outer.right - outer.left,
                 outer.bottom - outer.top, flags);
    applied_ = r;
  }

  void SyncState() override {
    const FrameStyle frame = FrameOf(Form());
    const bool visible = IsWindowVisible(Handle());
    SetWindowLongPtrA(Handle(), GWL_STYLE,
                      static_cast<LONG_PTR>(frame.style | (visible ? WS_VISIBLE : 0)));
    SetWindowLongPtrA(Handle(), GWL_EXSTYLE, static_cast<LONG_PTR>(frame.exStyle));
    const RECT outer = OuterRect(Control().BoundsRect(), frame.style, frame.exStyle, dpi_);
    SetWindowPos(Handle(), nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }

  void SyncVisible() override {
    if (!Control().Visible()) {
      // The owner takes input again before the dialog goes, so that the
      // system hands the activation back to it and not to another program.
      EnableOthers();
      ShowWindow(Handle(), SW_HIDE);
      ActivateAfterModal(owner_);
      return;
    }
    ArrangeTabOrder(Form());
    ShowWindow(Handle(), SW_SHOW);
    SetForegroundWindow(Handle());
  }

  void SyncColors() override { InvalidateRect(Handle(), nullptr, TRUE); }

  // Where the layer put the form, until its window is there to say.
  TPoint ScreenPosition() const override {
    if (!HandleAllocated()) return {Control().BoundsRect().Left, Control().BoundsRect().Top};
    POINT p{0, 0};
    ClientToScreen(Handle(), &p);
    return {p.x, p.y};
  }

  // A form whose window is not made yet is made in the middle.
  void CenterOnScreen() override {
    if (!HandleAllocated()) {
      centre_ = true;
      return;
    }
    RECT outer;
    GetWindowRect(Handle(), &outer);
    outer = CentredOnWorkArea(outer);
    SetWindowPos(Handle(), nullptr, outer.left, outer.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  // A modal form is owned by the window that opened it (ModalOwner), so
  // that it stays above it and hands the activation back to it, and every
  // other window of the program takes no input; the
  // application window stays enabled, so that its task-bar entry still
  // brings the dialog up.
  void SetModal(bool modal) override {
    if (!modal) {
      EnableOthers();
      owner_ = nullptr;
      return;
    }
    owner_ = ModalOwner(Handle());
    SetWindowLongPtrA(Handle(), GWLP_HWNDPARENT,
                      reinterpret_cast<LONG_PTR>(owner_ ? owner_ : ApplicationWindow()));
    disabled_.clear();
    EnumThreadWindows(GetCurrentThreadId(), CollectEnabled, reinterpret_cast<LPARAM>(&disabled_));
    for (HWND keep : {Handle(), ApplicationWindow()})
      disabled_.erase(std::remove(disabled_.begin(), disabled_.end(), keep), disabled_.end());
    for (HWND hwnd : disabled_) EnableWindow(hwnd, FALSE);
  }

  void RunModalLoop() override;
  void EndModalLoop() override {
    ended_ = true;
    PostMessageA(Handle(), WM_NULL, 0, 0);
  }

  void SetIcon(const TBitmap& icon) override;
  // The icon made for the nearest scale at or above the window's DPI, made
  // anew when the DPI changes; the title bar's small one is the system's
  // reduction of it.
  void ApplyIcon();

 private:
  DWORD Style() const { return static_cast<DWORD>(GetWindowLongPtrA(Handle(), GWL_STYLE)); }
  DWORD ExStyle() const { return static_cast<DWORD>(GetWindowLongPtrA(Handle(), GWL_EXSTYLE)); }

  void EnableOthers() {
    for (HWND hwnd : disabled_) EnableWindow(hwnd, TRUE);
    disabled_.clear();
  }

  // The application window carries the task-bar entry and the place in
  // Alt+Tab. Showing it is a second top-level window for the window
  // manager, tens of milliseconds under Wine, so it waits until the first
  // form has painted; a posted message comes before any input, so the entry
  // is there before anything the user does can start a run that holds the
  // thread (a timer's message would wait for an idle queue). The form's
  // icon waits with it: until then the window shows its class's icon, the
  // program's own, and setting an icon costs a window manager under Wine a
  // few milliseconds of converting it.
  void PostFirstPainted() {
    if (painted_) return;
    painted_ = true;
    PostMessageA(Handle(), kFirstPainted, 0, 0);
  }

  void FirstPainted() {
    if (!picture_.Empty()) ApplyIcon();
    ShowApplicationWindow();
  }

  bool RestoreFocus() {
    TWinControl* target = Form().ActiveControl();
    if (!target || !target->CanFocus() || !target->Peer()) return false;
    ::SetFocus(static_cast<Win32Peer*>(target->Peer())->Handle());
    return true;
  }

  // Esc arrives as IDCANCEL: the cancel button, when one may act. Enter
  // without a default button arrives as IDOK and does nothing.
  void CommandWithoutControl(WORD id) {
    if (id != IDCANCEL) return;
    if (TButton* button = FindRoleButton(Form(), false)) {
      Application().Guard([button] { button->Click(); });
    }
  }

  void NextControl(WPARAM wp, LPARAM lp);
  TWinControl* AccessKeyTarget(Win32Peer* peer);
  void DpiChanged(int dpi, const RECT& suggested);

  HWND owner_ = nullptr;
  bool painted_ = false;  // the first paint has posted kFirstPainted
  std::vector<HWND> disabled_;
  bool ended_ = false;
  bool skipNext_ = false;
  TRect applied_;        // the bounds the window was last made or placed with
  bool centre_ = false;  // to be made in the middle of the work area
  TBitmap picture_;  // the icon as the design gives it, with its scales
  HICON icon_ = nullptr;
  int dpi_ = kDesignDpi;  // the DPI the window and its controls are laid out at
};

}  // namespace

std::unique_ptr<ControlPeer> MakeFormPeer(TForm& form) { return std::make_unique<FormPeer>(form); }

}  // namespace gui::win32

namespace gui::win32 {

namespace {

// The window of a control whose window is made, or null.
Win32Peer* AllocatedPeer(const TControl* control) {
  auto* peer = control ? static_cast<Win32Peer*>(control->Peer()) : nullptr;
  return peer && peer->HandleAllocated() ? peer : nullptr;
}

HWND HandleOf(const TControl* control) {
  Win32Peer* peer = AllocatedPeer(control);
  return peer ? peer->Handle() : nullptr;
}

void SetStyle(HWND hwnd, DWORD bits, bool on) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE));
  const DWORD next = on ? (style | bits) : (style & ~bits);
  if (next != style) SetWindowLongPtrA(hwnd, GWL_STYLE, static_cast<LONG_PTR>(next));
}

}  // namespace

void UpdateDefaultButton(TForm& form) {
  const std::vector<TControl*> all = AllControls(form);
  TControl* target = nullptr;
  for (TControl* c : all) {
    if (IsPushButton(*c) && c->Peer() && c->Peer()->HasFocus()) target = c;
  }
  if (!target) target = FindRoleButton(form, true);
  // A button whose window is still to be made takes its look when it is.
  for (TControl* c : all) {
    if (Win32Peer* peer = AllocatedPeer(c); peer && IsPushButton(*c))
      peer->SetDefaultLook(c == target);
  }
}

void ArrangeTabOrder(TWinControl& container) {
  HWND after = HWND_TOP;
  bool inRadioRun = false;
  for (TWinControl* child : container.TabList()) {
    HWND hwnd = HandleOf(child);
    if (!hwnd) continue;
    SetWindowPos(hwnd, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    after = hwnd;
    const bool radio = child->WidgetKind() == ControlKind::RadioButton;
    SetStyle(hwnd, WS_GROUP, !radio || !inRadioRun);
    inRadioRun = radio;
    SetStyle(hwnd, WS_TABSTOP, child->TabStop());
    ArrangeTabOrder(*child);
  }
}

void FormPeer::RunModalLoop() {
  ended_ = false;
  while (!ended_ && PumpOneMessage()) {
  }
}

// The dialog manager asks for a control by handle (an access key on a
// label: its FocusControl, and the step after it is left out) or for the
// next or previous Tab stop.
void FormPeer::NextControl(WPARAM wp, LPARAM lp) {
  if (LOWORD(lp)) {
    Win32Peer* peer = PeerOf(reinterpret_cast<HWND>(wp));
    if (TWinControl* target = AccessKeyTarget(peer)) {
      skipNext_ = true;
      if (target->CanFocus()) Application().Guard([target] { target->SetFocus(); });
      return;
    }
    if (peer && peer->Control().WidgetKind() == ControlKind::Label) {
      skipNext_ = true;
      return;
    }
    ::SetFocus(reinterpret_cast<HWND>(wp));
    return;
  }
  if (skipNext_) {
    skipNext_ = false;
    return;
  }
  if (HWND next = GetNextDlgTabItem(Handle(), GetFocus(), wp != 0)) ::SetFocus(next);
}

// Where an access key on a label or a group box leads: the label's
// FocusControl, the first Tab stop inside the group box.
TWinControl* FormPeer::AccessKeyTarget(Win32Peer* peer) {
  if (!peer) return nullptr;
  TControl& control = peer->Control();
  if (control.WidgetKind() == ControlKind::Label)
    return static_cast<TLabel&>(control).FocusControl();
  if (control.WidgetKind() != ControlKind::GroupBox) return nullptr;
  auto& box = static_cast<TWinControl&>(control);
  TWinControl* next = NextTabStop(Form(), &box, true);
  for (TControl* c = next; c; c = c->Parent()) {
    if (c == &box) return next;
  }
  return nullptr;
}

// The window takes the rectangle the system suggests (it keeps the window
// where the user dragged it, at the new size), and every control its design
// at the new DPI: the fonts first, since a combo box sizes itself to its
// font. The windows stay the same, so the focus and the texts stay too.
void FormPeer::DpiChanged(int dpi, const RECT& suggested) {
  dpi_ = dpi;
  SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  for (TControl* control : AllControls(Form())) {
    Win32Peer* peer = AllocatedPeer(control);
    if (!peer || peer == this) continue;
    peer->Sync(Aspect::Font);
    peer->Sync(Aspect::Bounds);
  }
  if (painted_ && !picture_.Empty()) ApplyIcon();
  RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void FormPeer::SetIcon(const TBitmap& icon) {
  if (icon.Empty()) return;
  picture_ = icon;
  if (painted_) ApplyIcon();
}

namespace {

// An icon of the picture's own pixels and transparency.
HICON IconOf(const TBitmap& icon) {
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof(header);
  header.bV5Width = icon.Width();
  header.bV5Height = -icon.Height();
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP color = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS,
                                   &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (!color) return nullptr;
  std::copy(icon.Pixels().begin(), icon.Pixels().end(), static_cast<std::uint32_t*>(bits));
  HBITMAP mask = CreateBitmap(icon.Width(), icon.Height(), 1, 1, nullptr);
  ICONINFO info{TRUE, 0, 0, mask, color};
  HICON made = CreateIconIndirect(&info);
  DeleteObject(mask);
  DeleteObject(color);
  return made;
}

}  // namespace

void FormPeer::ApplyIcon() {
  HICON made = IconOf(picture_.ForScale(Scale(100, dpi_)));
  if (!made) return;
  SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(made));
  SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(made));
  if (icon_) DestroyIcon(icon_);
  icon_ = made;
}

}  // namespace gui::win32
