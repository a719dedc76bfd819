// The seam between the toolkit-neutral layer and a backend (qt/, win32/):
// one peer per control mirrors the control's state in a toolkit widget or
// window and reports the user's changes back. Only the layer and its
// backends include this file.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "gui/Dialogs.h"
#include "gui/Forms.h"
#include "gui/StdCtrls.h"

namespace gui {

// Which part of a control's state changed; the peer reads the new value
// from the control.
enum class Aspect { Bounds, Text, Enabled, Visible, Font, Color, State };

struct TPoint {
  int X = 0, Y = 0;
};

class ControlPeer {
 public:
  explicit ControlPeer(TControl& control) : control_(control) {}
  virtual ~ControlPeer() = default;
  ControlPeer(const ControlPeer&) = delete;
  ControlPeer& operator=(const ControlPeer&) = delete;

  TControl& Control() const { return control_; }

  virtual void Sync(Aspect aspect) = 0;
  virtual void Repaint() = 0;
  virtual bool HasFocus() const = 0;
  virtual void SetFocus() = 0;
  // The value a screen reader reads (gui/Accessibility.h) has changed: the
  // platform's listeners are told.
  virtual void ValueChanged() {}

  // Edits.
  virtual int SelStart() const { return 0; }
  virtual int SelLength() const { return 0; }
  virtual void SetSelection(int /*start*/, int /*length*/) {}
  // Memos: the first line shown.
  virtual int TopLine() const { return 0; }

  // Forms.
  virtual TPoint ScreenPosition() const { return {}; }
  virtual void CenterOnScreen() {}
  virtual void SetModal(bool /*modal*/) {}
  virtual void RunModalLoop() {}
  virtual void EndModalLoop() {}
  virtual void SetIcon(const TBitmap& /*icon*/) {}

 protected:
  // The user's changes, handed to the controls' private state. Handlers
  // that they run go through the application's error display.
  static void UserEditedText(TEdit& edit, const std::string& text);
  static void UserEditedMemo(TMemo& memo, const std::string& text);
  static void UserClicked(TControl& control);
  static void UserSelected(TListBox& list, int index);
  static void UserDoubleClicked(TListBox& list);
  static void UserPicked(TComboBox& combo, int index);
  static void UserClosed(TForm& form);
  static void FocusArrived(TWinControl& control);

 private:
  TControl& control_;
};

// The backend's application: made before any control, it makes the
// controls' peers.
class ApplicationPeer {
 public:
  virtual ~ApplicationPeer() = default;
  virtual std::unique_ptr<ControlPeer> CreateControlPeer(TControl& control) = 0;
  // Dispatches events until Quit.
  virtual void Exec() = 0;
  virtual void Quit() = 0;
  virtual void ProcessEvents() = 0;
  // The system's own message box: the default error display.
  virtual TModalResult ShowMessageBox(const MessageBoxRequest& request) = 0;
  // The application title, where the window system shows it apart from
  // the forms' captions (the task bar).
  virtual void SetTitle(const std::string& /*title*/) {}
  // One program at a time: the running one lets later starts find it (on
  // `channel` where the platform names one), and a later start brings its
  // last active window to the front, restored when minimised, after which
  // the running one calls `arrived`. False when no running program was
  // found.
  virtual void ListenForLaterStarts(const std::string& /*channel*/,
                                    std::function<void()> /*arrived*/) {}
  virtual bool BringRunningProgramForward(const std::string& /*channel*/) { return false; }
  // A picture file (JPEG, PNG, BMP) as 0xAARRGGBB pixels; throws
  // base::Exception when the bytes are no picture it knows.
  virtual TBitmap DecodeImage(std::string_view bytes) = 0;

  // What the layer's message dialogs are built from (MessageForm.cpp).
  // The size of `text` as a label in `font` draws it: lines broken between
  // words to fit `wrapWidth` (0: no breaking), CR, LF and CR LF each
  // starting a line, "&" shown as it stands.
  virtual TPoint TextExtent(const TFont& font, const std::string& text, int wrapWidth) = 0;
  // The system's 32 x 32 icon of a message kind, drawn over `background`.
  virtual TBitmap StockIcon(MessageIcon icon, TColor background) = 0;
  virtual int ScreenWidth() = 0;
};

}  // namespace gui
