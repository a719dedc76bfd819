// MessageDlg: captions, icons and the Enter/Esc buttons the VCL gives
// each kind of box.
#include "gui/Dialogs.h"

#include <memory>

#include "gui/Forms.h"

namespace gui {

// Turns a text, a kind and a set of buttons into a message box and gives back the modal result of
// the answer. MessageDlg fills a request and hands it to the application, which passes it to an
// installed presenter or, as systemBox stays false, to ShowMessageDialog. That builds the form,
// runs it modally and translates a close without a button.
std::string MessageDlgCaption(TMsgDlgType type) {
  switch (type) {
    case mtWarning: return "Warning";
    case mtError: return "Error";
    case mtInformation: return "Information";
    case mtConfirmation: return "Confirm";
    case mtCustom: break;
  }
  return Application().Title();
}

// Expects one flag, not a set: mbYesNo is 1 | 2 = 3, which matches no case and gives an empty
// text.
std::string MessageButtonCaption(TMsgDlgButtons button) {
  switch (button) {
    case mbYes: return "&Yes";
    case mbNo: return "&No";
    case mbOK: return "OK";
    case mbCancel: return "Cancel";
    case mbAbort: return "&Abort";
    case mbRetry: return "&Retry";
    case mbIgnore: return "&Ignore";
    default: return "";
  }
}

TModalResult MessageButtonResult(TMsgDlgButtons button) {
  switch (button) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    default: return mrNone;
  }
}

namespace {

MessageIcon IconOf(TMsgDlgType type) {
  switch (type) {
    case mtWarning: return MessageIcon::Warning;
    case mtError: return MessageIcon::Stop;
    case mtInformation: return MessageIcon::Information;
    case mtConfirmation: return MessageIcon::Question;
    case mtCustom: break;
  }
  return MessageIcon::None;
}

}  // namespace

TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int) {
  MessageBoxRequest request;
  request.title = MessageDlgCaption(type);
  request.text = text;
  request.icon = IconOf(type);
  request.buttons = buttons;
  // With Yes, No and Cancel (1 | 2 | 8 = 11) the OK bit is clear, so Enter gets Yes and Esc gets
  // Cancel.
  request.defaultButton = (buttons & mbOK) ? mbOK : (buttons & mbYes) ? mbYes : mbRetry;
  request.escapeButton = (buttons & mbCancel) ? mbCancel : (buttons & mbNo) ? mbNo : mbOK;
  return Application().PresentMessageBox(request);
}

TModalResult ShowMessageDialog(const MessageBoxRequest& request) {
  const std::unique_ptr<TForm> form = CreateMessageDialog(request);
  // Closing a Yes/No box by its close box leaves mrCancel here, which becomes mrNo below.
  const TModalResult result = form->ShowModal();
  // A close without a button (the close box, Alt+F4) answers as Esc does.
  if (result == mrCancel && !(request.buttons & mbCancel))
    return MessageButtonResult(request.escapeButton);
  return result;
}

}  // namespace gui
