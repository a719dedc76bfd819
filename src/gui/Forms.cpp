// Forms and the application object: showing, modal loops and results,
// closing, the title and the default error display.
#include "gui/Forms.h"

#include <algorithm>
#include <cctype>

#include "base/Exception.h"
#include "gui/Keyboard.h"
#include "gui/Peer.h"
#include "platform/CaseFold.h"

namespace gui {

// --- TForm ---

TForm::TForm() : TWinControl(nullptr, ControlKind::Form, clBtnFace, false, false) {
  // Called with its class name, so that the override below, which goes through Hide and OnHide, is
  // not used. It runs before CreatePeer, so the flag is already false when the peer is made.
  TControl::SetVisible(false);
  SetBounds(0, 0, 320, 240);
  CreatePeer();
}

TForm::~TForm() {
  // OnDestroy runs while the children and the peer still exist. The guard matters because an
  // exception leaving a destructor would end the process.
  if (OnDestroy) Application().Guard([this] { OnDestroy(this); });
  activeControl_ = nullptr;
  DestroyChildren();
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
  borderStyle_ = style;
  if (Peer()) Peer()->Sync(Aspect::State);
}

void TForm::SetBorderIcons(TBorderIcons icons) {
  borderIcons_ = icons;
  if (Peer()) Peer()->Sync(Aspect::State);
}

void TForm::SetIcon(const TBitmap& icon) {
  if (Peer()) Peer()->SetIcon(icon);
}

void TForm::SetVisible(bool visible) {
  if (visible) {
    Show();
  } else {
    Hide();
  }
}

void TForm::Show() {
  if (TControl::Visible()) return;
  Application().Guard([this] {
    if (OnShow) OnShow(this);
  });
  // Centred after OnShow, so a size set in that handler counts, and only at the first showing: a
  // form hidden and shown again stays where it was.
  if (position_ == poScreenCenter && !shownBefore_ && Peer()) Peer()->CenterOnScreen();
  shownBefore_ = true;
  TControl::SetVisible(true);
  // Must follow the change to visible, as SetActiveControl passes the focus on only for a visible
  // form.
  FocusFirst();
}

void TForm::FocusFirst() {
  TWinControl* target = activeControl_;
  if (!target || !target->CanFocus()) target = FirstTabStop(*this);
  if (target) SetActiveControl(target);
}

void TForm::Hide() {
  if (!TControl::Visible()) return;
  TControl::SetVisible(false);
  Application().Guard([this] {
    if (OnHide) OnHide(this);
  });
}

TModalResult TForm::ShowModal() {
  if (TControl::Visible() || modal_) throw base::Exception("Cannot make a visible window modal");
  TApplication& app = Application();
  // Cleared before Show, so a result set in OnShow is kept: with mrOk set there, RunModal finds it
  // and never enters the peer's loop.
  modalResult_ = mrNone;
  modal_ = true;
  // On the stack before Show, so that Terminate can end this form's loop too.
  app.modalStack_.push_back(this);
  if (Peer()) Peer()->SetModal(true);
  Show();
  const TModalResult result = RunModal();
  Hide();
  if (Peer()) Peer()->SetModal(false);
  app.modalStack_.erase(std::remove(app.modalStack_.begin(), app.modalStack_.end(), this),
                        app.modalStack_.end());
  modal_ = false;
  return result;
}

TModalResult TForm::RunModal() {
  TApplication& app = Application();
  // Each pass waits for a result, then lets OnClose decide. With caNone the result is dropped and
  // the wait begins again. If OnClose throws before changing the action, caHide stands and the
  // form closes.
  for (;;) {
    while (modalResult_ == mrNone && !app.Terminated() && Peer()) Peer()->RunModalLoop();
    if (modalResult_ == mrNone) modalResult_ = mrCancel;  // the application is ending
    TCloseAction action = caHide;
    app.Guard([&] {
      if (OnClose) OnClose(this, action);
    });
    // Once the application is terminated, caNone can no longer keep the form open.
    if (action != caNone || app.Terminated()) return modalResult_;
    modalResult_ = mrNone;
  }
}

void TForm::Close() {
  // Only sets the result here; RunModal asks OnClose afterwards, so the handler is not run twice
  // for one close.
  if (modal_) {
    SetModalResult(mrCancel);
    return;
  }
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  Hide();
  if (this == Application().MainForm()) Application().Terminate();
}

void TForm::UserClose() { Close(); }

void TForm::SetModalResult(TModalResult result) {
  modalResult_ = result;
  // mrNone is stored without ending the loop, since RunModal reads it as no answer yet.
  if (modal_ && result != mrNone && Peer()) Peer()->EndModalLoop();
}

TWinControl* TForm::ActiveControl() const { return activeControl_; }

void TForm::SetActiveControl(TWinControl* control) {
  // Remembered even while the form is hidden; FocusFirst uses it when the form is shown.
  activeControl_ = control;
  if (control && TControl::Visible() && control->CanFocus() && control->Peer())
    control->Peer()->SetFocus();
}

void TForm::DoCreate() {
  Application().Guard([this] {
    if (OnCreate) OnCreate(this);
  });
}

TForm* ModalOwnerForm(TForm* active, const TForm* opening) {
  if (active && active != opening && active->Visible()) return active;
  TApplication& app = Application();
  const std::vector<TForm*>& modal = app.ModalForms();
  // Searched from the newest modal form back. ShowModal puts a form on the stack before showing
  // it, so the opening form may be found here and has to be skipped.
  for (auto form = modal.rbegin(); form != modal.rend(); ++form) {
    if (*form != opening && (*form)->Visible()) return *form;
  }
  TForm* main = app.MainForm();
  return main && main != opening && main->Visible() ? main : nullptr;
}

// --- the title and the error text ---

std::string TitleFromModuleFileName(const std::string& moduleFileName) {
  const std::size_t slash = moduleFileName.find_last_of("\\/");
  std::string name = slash == std::string::npos ? moduleFileName : moduleFileName.substr(slash + 1);
  // Cuts at the first dot, not the last: "my.setup.exe" gives "my".
  name = name.substr(0, name.find('.'));
  name = platform::LowerCaseAfterFirst(name);
  return name;
}

std::string ErrorDisplayText(const std::string& message) {
  // Compares byte values: "failed" gains a full stop, and so does "Sure?", while "Done!" and
  // "(none)" stay as they are, "!" and ")" coming before ".". Unsigned, so that a UTF-8 byte above
  // 127 counts as greater.
  if (!message.empty() &&
      static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) {
    return message + ".";
  }
  return message;
}

// --- TApplication ---

namespace {
TApplication* g_application = nullptr;
}

TApplication& Application() {
  if (!g_application) throw base::Exception("The application object has not been made");
  return *g_application;
}

TApplication::TApplication(const PeerMaker& makePeer) {
  if (g_application) throw base::Exception("The application object exists already");
  // Set before makePeer runs, so that code called from there can already use Application().
  g_application = this;
  peer_ = makePeer(*this);
}

TApplication::~TApplication() {
  // Forms go first because their destructors call Application() and may use the peer.
  DestroyForms();
  peer_.reset();
  g_application = nullptr;
}

void TApplication::Initialize(const std::string& moduleFileName) {
  SetTitle(TitleFromModuleFileName(moduleFileName));
}

void TApplication::SetTitle(const std::string& title) {
  title_ = title;
  peer_->SetTitle(title);
}

void TApplication::ListenForLaterStarts(const std::string& channel) {
  peer_->ListenForLaterStarts(channel, [this] {
    if (OnLaterStart) Guard([this] { OnLaterStart(this); });
  });
}

bool TApplication::BringRunningProgramForward(const std::string& channel) {
  return peer_->BringRunningProgramForward(channel);
}

void TApplication::Adopt(std::unique_ptr<TForm> form) {
  if (!mainForm_) mainForm_ = form.get();
  forms_.push_back(std::move(form));
}

void TApplication::DestroyForms() {
  while (!forms_.empty()) forms_.pop_back();
  mainForm_ = nullptr;
  terminated_ = false;
}

void TApplication::Run() {
  // Each run starts afresh, so that one process (the tests) may run the
  // start-up more than once.
  terminated_ = false;
  if (!mainForm_) return;
  mainForm_->Show();
  // OnShow may have called Terminate; the event loop is then not entered at all.
  if (!terminated_) peer_->Exec();
}

void TApplication::Terminate() {
  // Set before the loops are ended, because RunModal tests it to turn a missing result into
  // mrCancel.
  terminated_ = true;
  for (TForm* form : modalStack_) {
    if (form->Peer()) form->Peer()->EndModalLoop();
  }
  peer_->Quit();
}

void TApplication::ProcessMessages() { peer_->ProcessEvents(); }

void TApplication::HandleException(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    ShowException(e.what());
  } catch (...) {
    ShowException("Unknown exception");
  }
}

void TApplication::ShowException(const std::string& message) {
  MessageBoxRequest request;
  request.title = title_;
  request.text = ErrorDisplayText(message);
  request.icon = MessageIcon::Stop;
  request.buttons = request.defaultButton = request.escapeButton = mbOK;
  request.systemBox = true;
  PresentMessageBox(request);
}

bool TApplication::Guard(const std::function<void()>& action) {
  try {
    action();
    return true;
  } catch (...) {
    HandleException(std::current_exception());
    return false;
  }
}

MessageBoxPresenter TApplication::SetMessageBoxPresenter(MessageBoxPresenter presenter) {
  // The swap hands back the previous presenter, so a caller can restore it later.
  std::swap(presenter, presenter_);
  return presenter;
}

TApplication::ImageDecoder TApplication::SetImageDecoder(ImageDecoder decoder) {
  std::swap(decoder, decoder_);
  return decoder;
}

TBitmap TApplication::DecodeImage(std::string_view bytes) {
  return decoder_ ? decoder_(bytes) : peer_->DecodeImage(bytes);
}

TModalResult TApplication::PresentMessageBox(const MessageBoxRequest& request) {
  // An installed presenter takes every request, system boxes included.
  if (presenter_) return presenter_(request);
  return request.systemBox ? peer_->ShowMessageBox(request) : ShowMessageDialog(request);
}

}  // namespace gui
