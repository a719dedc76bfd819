// Forms and the application: windows shown modelessly or modally with a
// modal result, the message loop, the application title and the default
// error display that no exception gets past.
#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gui/Buttons.h"
#include "gui/Controls.h"
#include "gui/Dialogs.h"
#include "gui/StdCtrls.h"

namespace gui {

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

using TBorderIcons = unsigned;
inline constexpr TBorderIcons biSystemMenu = 1u << 0;
inline constexpr TBorderIcons biMinimize = 1u << 1;
inline constexpr TBorderIcons biMaximize = 1u << 2;
inline constexpr TBorderIcons biHelp = 1u << 3;

enum TPosition { poDesigned, poDefault, poScreenCenter };

enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;

// A top-level window. Sizes are client sizes in pixels at 96 dpi; the
// window cannot be resized by the user. Made hidden.
class TForm : public TWinControl {
 public:
  TForm();
  ~TForm() override;

  int ClientWidth() const { return Width(); }
  int ClientHeight() const { return Height(); }
  void SetClientWidth(int w) { SetWidth(w); }
  void SetClientHeight(int h) { SetHeight(h); }
  // Left and Top are the client area's place on the screen; a move by the
  // user shows in them.

  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle style);
  TBorderIcons BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TBorderIcons icons);
  // poScreenCenter centres the window at its first showing; later showings
  // put it where it was last.
  TPosition Position() const { return position_; }
  void SetPosition(TPosition position) { position_ = position; }
  void SetIcon(const TBitmap& icon);

  // Runs OnShow, then makes the window visible and focuses ActiveControl
  // (or the first tab stop). Errors of OnShow go to the error display.
  void Show();
  void Hide();
  void SetVisible(bool visible) override;
  // Shows the window application-modal and runs a nested message loop
  // until ModalResult is set (a button with a modal result, Close, the
  // close box, Alt+F4); hides it and returns the result.
  TModalResult ShowModal();
  bool Modal() const { return modal_; }
  // Modal: ModalResult becomes mrCancel. Otherwise OnClose decides (caHide
  // by default); closing the main form ends the application's loop.
  void Close();

  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult result);

  // The control that holds the focus while the window is active, or will
  // get it when it is shown.
  TWinControl* ActiveControl() const;
  void SetActiveControl(TWinControl* control);

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TCloseEvent OnClose;
  TNotifyEvent OnDestroy;

  // Runs OnCreate under the error display; the creation helpers call it
  // once, after the derived form's constructor has built its controls.
  void DoCreate();

 private:
  friend class ControlPeer;
  friend class TApplication;
  void UserClose();  // the close box or Alt+F4
  void FocusFirst();
  TModalResult RunModal();

  TFormBorderStyle borderStyle_ = bsSizeable;
  TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
  TPosition position_ = poDesigned;
  TModalResult modalResult_ = mrNone;
  bool modal_ = false;
  bool shownBefore_ = false;
  TWinControl* activeControl_ = nullptr;
};

// The title the platform gives the application: the module's file name
// without its folder, cut before its first full stop, every letter after
// the first in lower case ("C:\x\SETUP.V2.EXE" -> "Setup").
std::string TitleFromModuleFileName(const std::string& moduleFileName);

// The text the error display shows: a full stop is added when the code of
// the last character (unsigned) is greater than that of '.'.
std::string ErrorDisplayText(const std::string& message);

class ApplicationPeer;  // the backend's application object

class TApplication : public TObject {
 public:
  // One per process, before any form; made by the backend's
  // MakeApplication (gui/MakeApplication.h), which hands in how to make its
  // side of the application.
  using PeerMaker = std::function<std::unique_ptr<ApplicationPeer>(TApplication&)>;
  explicit TApplication(const PeerMaker& makePeer);
  ~TApplication() override;

  // The title from the program's file name (TitleFromModuleFileName).
  void Initialize(const std::string& moduleFileName);
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title);
  // The single instance's two halves (ApplicationPeer says how). A later
  // start's call, once its window is in front, runs OnLaterStart.
  void ListenForLaterStarts(const std::string& channel);
  bool BringRunningProgramForward(const std::string& channel);
  TNotifyEvent OnLaterStart;

  // Makes a form, runs its OnCreate under the error display, keeps it until
  // the application ends (or DestroyForms). The first one is the main form.
  // A constructor that throws is shown and gives nullptr.
  template <class T, class... Args>
  T* CreateForm(Args&&... args);
  TForm* MainForm() const { return mainForm_; }
  // Destroys the forms made by CreateForm, last made first.
  void DestroyForms();

  // Shows the main form and dispatches events until Terminate (closing the
  // main form terminates). Terminated is cleared when it starts.
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }
  void ProcessMessages();

  // The default error display: the system's message box with the stop
  // icon, one "OK", the title as caption and ErrorDisplayText of the
  // message; then on.
  void HandleException(std::exception_ptr error);
  void ShowException(const std::string& message);
  // Runs `action`; an escaping exception goes to HandleException.
  // Returns false when one did.
  bool Guard(const std::function<void()>& action);

  // Every message box goes through the presenter; tests put in one that
  // records and answers. Returns the one it replaces.
  MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter);
  TModalResult PresentMessageBox(const MessageBoxRequest& request);

  // Pictures are decoded by the backend, or by the decoder put in here
  // (tests bring one that fails). Returns the one it replaces.
  using ImageDecoder = std::function<TBitmap(std::string_view bytes)>;
  ImageDecoder SetImageDecoder(ImageDecoder decoder);
  TBitmap DecodeImage(std::string_view bytes);

  ApplicationPeer& Peer() { return *peer_; }
  // The innermost form shown modally, or null: only it takes input.
  TForm* ModalForm() const { return modalStack_.empty() ? nullptr : modalStack_.back(); }
  // Every form shown modally now, the first opened first.
  const std::vector<TForm*>& ModalForms() const { return modalStack_; }

 private:
  friend class TForm;
  void Adopt(std::unique_ptr<TForm> form);

  std::unique_ptr<ApplicationPeer> peer_;
  std::string title_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  MessageBoxPresenter presenter_;
  ImageDecoder decoder_;
  std::vector<TForm*> modalStack_;
};

// The one application object (made by main or the test main).
TApplication& Application();

// The form a modal form or box opened now belongs to, and hands the
// activation back to when it goes: `active` (the form whose window is
// active, or null), else the innermost modal form shown other than
// `opening`, else the main form when shown; null when none is. So the
// activation never falls to a window that takes no keys, also when the
// user was in another program as the box opened.
TForm* ModalOwnerForm(TForm* active, const TForm* opening);

// Makes a form outside the application's list (tests, short-lived
// windows): OnCreate runs under the error display.
template <class T, class... Args>
std::unique_ptr<T> MakeForm(Args&&... args) {
  auto form = std::make_unique<T>(std::forward<Args>(args)...);
  form->DoCreate();
  return form;
}

template <class T, class... Args>
T* TApplication::CreateForm(Args&&... args) {
  std::unique_ptr<T> form;
  if (!Guard([&] { form = std::make_unique<T>(std::forward<Args>(args)...); })) return nullptr;
  T* raw = form.get();
  Adopt(std::move(form));
  raw->DoCreate();
  return raw;
}

}  // namespace gui
