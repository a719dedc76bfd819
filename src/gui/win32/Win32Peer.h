// The Win32 peers: one native window per control. Standard controls are the
// system's own classes, subclassed so that focus, keys and colours reach the
// peer; containers, forms and the controls the layer draws are windows of
// the backend's own classes. A peer keeps the window in step with its
// control and hands the user's doings back to the layer.
//
// As in the VCL, a form's windows are made when it is first shown or when
// its handle is first asked for, not when the form is made: the dialogs
// made at start-up and shown later cost the first window nothing. Until
// then the control holds the state, and the windows are made from it.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "gui/Peer.h"
#include "platform/win32/WindowsSupport.h"

namespace gui::win32 {

class Win32Peer : public ControlPeer {
 public:
  explicit Win32Peer(TControl& control) : ControlPeer(control) {}
  ~Win32Peer() override;

  // The window, made first if it is not yet there (with its parent's and
  // its children's).
  HWND Handle() const;
  bool HandleAllocated() const { return hwnd_ != nullptr; }
  void HandleNeeded();

  void Sync(Aspect aspect) override;
  void Repaint() override;
  bool HasFocus() const override { return hwnd_ && GetFocus() == hwnd_; }
  void SetFocus() override;
  // How often the window has been painted since it was made.
  int PaintCount() const { return paints_; }
  // The DPI the control is laid out at: its form's.
  int Dpi() const;
  // A design length at that DPI.
  int Scaled(int value) const;
  // The font the window draws with, at that DPI.
  HFONT Font() const;
  // The extent of the control's caption as its window draws it, and the
  // room its window gives the caption, both in pixels at the control's DPI
  // (for the test that no text is cut).
  virtual SIZE CaptionExtent() const;
  virtual SIZE CaptionRoom() const;
  // Where in the client area the caption starts, and the box its letters
  // take there (a button's glyph left out).
  virtual POINT CaptionOrigin() const { return {0, 0}; }
  virtual RECT TextBox() const;

  // The windowed control behind this peer, or null for a graphic one.
  TWinControl* WinControl() const { return dynamic_cast<TWinControl*>(&Control()); }

  // Messages of the window itself; `handled` false passes them on to the
  // class's own procedure.
  virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp, bool& handled);
  // Notifications a child sends its parent, routed to the child's peer.
  virtual void Command(WORD /*code*/) {}
  virtual void DrawItem(const DRAWITEMSTRUCT& /*item*/) {}
  // Colours of a system control (WM_CTLCOLORxxx); null for the default.
  virtual HBRUSH CtlColor(HDC dc);
  // Push buttons: drawn with the frame of the button Enter presses.
  virtual void SetDefaultLook(bool /*on*/) {}

  // The default procedure: the subclassed control's, or DefWindowProc.
  LRESULT CallDefault(UINT msg, WPARAM wp, LPARAM lp);
  LRESULT Dispatch(UINT msg, WPARAM wp, LPARAM lp);

 protected:
  // The window to be a child of the parent's window; `subclass` for a
  // system class whose procedure the peer wraps. Made now where the
  // parent's window is there, else with the parent's.
  void CreateChild(const char* className, DWORD style, DWORD exStyle, bool subclass);
  // Makes the window itself; forms make theirs otherwise.
  virtual void CreateHandle();
  // The style the window is to be made with, where the control's state
  // decides it and the window is not yet there.
  void SetChildStyle(DWORD style) { child_.style = style; }
  void Adopt(HWND hwnd, bool subclass);
  // Makes the window anew in the same place, with styles that the class
  // fixes at creation (an edit's alignment, wrapping and scroll bars).
  void Recreate(const char* className, DWORD style, DWORD exStyle);

  // Where the window lies in its parent, in design pixels: the control's bounds.
  virtual TRect WindowBounds() const { return Control().BoundsRect(); }
  // A form's DPI; the controls on it ask theirs.
  virtual int FormDpi() const;
  virtual void SyncBounds();
  virtual void SyncText();
  virtual void SyncEnabled();
  virtual void SyncVisible();
  virtual void SyncFont();
  virtual void SyncColors() { InvalidateRect(hwnd_, nullptr, TRUE); }
  virtual void SyncState() {}

  void SetStyleBits(DWORD bits, bool on);
  void SetWindowTextFromControl(const std::string& text);
  std::string WindowText() const;

  // Handing the user's doings to the layer.
  using ControlPeer::FocusArrived;
  using ControlPeer::UserClicked;
  using ControlPeer::UserClosed;
  using ControlPeer::UserDoubleClicked;
  using ControlPeer::UserEditedMemo;
  using ControlPeer::UserEditedText;
  using ControlPeer::UserPicked;
  using ControlPeer::UserSelected;

  bool syncing_ = false;  // a change made by the layer, not by the user
  int paints_ = 0;

 private:
  struct ChildWindow {
    const char* className = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    bool subclass = false;
  };

  void SyncMadeWithState();

  HWND hwnd_ = nullptr;
  WNDPROC original_ = nullptr;
  ChildWindow child_;
  bool withState_ = false;  // the window being made takes the control's state
};

// The peer of a window of this backend, or null.
Win32Peer* PeerOf(HWND hwnd);
// The window of a control's parent (null for a form).
HWND ParentHandle(const TControl& control);

// The application window (Win32ApplicationWindow.cpp): the owner of every
// form, shown with the first form shown, titled with the application title.
HWND ApplicationWindow();
void SetApplicationTitle(const std::string& title);
void ShowApplicationWindow();

// One program at a time (Win32SingleInstance.cpp): the running program's
// application window is marked, and a later start finds it and posts it
// LaterStartMessage (false when there is none), which the application
// window hands to TakeLaterStart: the program forward, then `arrived`.
void MarkRunningProgram(std::function<void()> arrived);
bool BringRunningProgramForward();
UINT LaterStartMessage();
void TakeLaterStart(HWND application);

// The window a modal form or box opened now belongs to: the active window
// when it is one of the program's (other than `except`), else the innermost
// modal form shown, else the main form; null when none is shown.
HWND ModalOwner(HWND except);
// After a modal form or box has gone: `owner` is active again and its
// focused control has the focus.
void ActivateAfterModal(HWND owner);

// Window classes of the backend, registered once.
inline constexpr const char* kFormClass = "TForm";
inline constexpr const char* kContainerClass = "TTovraContainer";
inline constexpr const char* kDrawnClass = "TTovraDrawn";
void RegisterWindowClasses();

// The procedure of every window of the backend's classes and of every
// subclassed system control.
LRESULT CALLBACK PeerWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// The peer of a control, made for the application peer.
std::unique_ptr<ControlPeer> MakeControlPeer(TControl& control);
// The peers' makers, one per group of controls.
std::unique_ptr<ControlPeer> MakeFormPeer(TForm& form);
std::unique_ptr<ControlPeer> MakeStandardPeer(TControl& control);
std::unique_ptr<ControlPeer> MakeDrawnPeer(TControl& control);

// Puts the windowed children in the layer's Tab order (z-order is the
// dialog manager's Tab order), with WS_TABSTOP and WS_GROUP as the layer's
// tab stops and radio groups say.
void ArrangeTabOrder(TWinControl& container);
// Waits for one message and dispatches it, dialog keys first; false once
// the loop should end (WM_QUIT).
bool PumpOneMessage();
// Dispatches a message as the loop does (dialog keys first); for tests.
void DispatchForTest(MSG& msg);
// Runs `action` from the message loop, under the error display.
void PostToLoop(std::function<void()> action);
// MessageBoxA for the default error display: the request's title, text
// and icon, one "OK".
TModalResult ShowSystemMessageBox(const MessageBoxRequest& request, HWND owner);
// The parts of the layer's message dialogs (Win32MessageParts.cpp).
TPoint MessageTextExtent(const TFont& font, const std::string& text, int wrapWidth);
TBitmap StockMessageIcon(MessageIcon icon, TColor background);
int ScreenWidth();
// JPEG, PNG or BMP through the system's imaging component (WIC). Throws
// base::Exception when the bytes are no picture it knows.
TBitmap DecodePicture(std::string_view bytes);

// Pushes the default-button frame to the button that Enter would press now:
// the focused button, else the form's default button.
void UpdateDefaultButton(TForm& form);

}  // namespace gui::win32
