// Message boxes in MessageDlg's shape: an icon kind, a set of buttons,
// the modal result of the button pressed. MessageDlg shows a form the
// layer builds, as the VCL does, the same on every backend; only the
// default error display is the system's own box.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "gui/StdCtrls.h"

namespace gui {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

using TMsgDlgButtons = unsigned;
inline constexpr TMsgDlgButtons mbYes = 1u << 0;
inline constexpr TMsgDlgButtons mbNo = 1u << 1;
inline constexpr TMsgDlgButtons mbOK = 1u << 2;
inline constexpr TMsgDlgButtons mbCancel = 1u << 3;
inline constexpr TMsgDlgButtons mbAbort = 1u << 4;
inline constexpr TMsgDlgButtons mbRetry = 1u << 5;
inline constexpr TMsgDlgButtons mbIgnore = 1u << 6;
inline constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
inline constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;

// The icon a box shows. The error display uses Stop.
enum class MessageIcon { None, Stop, Warning, Information, Question };

struct MessageBoxRequest {
  std::string title;
  std::string text;  // a CR or LF starts a new line
  MessageIcon icon = MessageIcon::None;
  TMsgDlgButtons buttons = mbOK;
  // The buttons that Enter and Esc press (each one of `buttons`).
  TMsgDlgButtons defaultButton = mbOK;
  TMsgDlgButtons escapeButton = mbOK;
  // The system's own box (the default error display), not a form.
  bool systemBox = false;
};

// Shows the request modally; returns the modal result of the button
// pressed (Esc and the close box give the escape button's).
using MessageBoxPresenter = std::function<TModalResult(const MessageBoxRequest&)>;

// The box title of a type: "Warning", "Error", "Information", "Confirm",
// the application title for mtCustom.
std::string MessageDlgCaption(TMsgDlgType type);
// Button texts: "&Yes", "&No", "OK", "Cancel", "&Abort", "&Retry", "&Ignore".
std::string MessageButtonCaption(TMsgDlgButtons button);
TModalResult MessageButtonResult(TMsgDlgButtons button);

// The VCL's MessageDlg: the first of OK/Yes is the default button; Cancel,
// else No, else OK, is pressed by Esc. Goes through the application's
// presenter, else shows the form CreateMessageDialog builds and gives the
// result of the button pressed; Esc, the close box and Alt+F4 give the
// escape button's.
TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                        int helpContext = 0);

class TForm;
// The form MessageDlg shows, hidden: the icon of the kind at the left, the
// text beside it, broken between words at half the screen's width, the
// buttons in a row centred below in the order Yes, No, OK, Cancel, Abort,
// Retry, Ignore, the first of them focused; captioned as the kind says, a dialog frame, centred on
// the screen, sized from its text and buttons in pixels at 96 dpi as the VCL sizes it.
std::unique_ptr<TForm> CreateMessageDialog(const MessageBoxRequest& request);
// Shows that form modally; Esc, the close box and Alt+F4 give the escape
// button's result.
TModalResult ShowMessageDialog(const MessageBoxRequest& request);

}  // namespace gui
