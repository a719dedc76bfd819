// The standard controls: push button, edit, memo, label, group box, check
// box, radio button, list box and combo box.
#pragma once
#include <string>

#include "gui/Controls.h"

namespace gui {

// Modal results, as the VCL numbers them.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;

class TButton : public TWinControl {
 public:
  explicit TButton(TWinControl* parent);

  // Enter presses the default button from a control that is not a button.
  bool Default() const { return default_; }
  void SetDefault(bool value) { default_ = value; }
  // Esc presses the cancel button.
  bool Cancel() const { return cancel_; }
  void SetCancel(bool value) { cancel_ = value; }
  // Set on the form before OnClick runs; ends a modal showing afterwards.
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult value) { modalResult_ = value; }

  void Click() override;

 protected:
  TButton(TWinControl* parent, ControlKind kind);

 private:
  bool default_ = false;
  bool cancel_ = false;
  TModalResult modalResult_ = mrNone;
};

class TEdit : public TWinControl {
 public:
  explicit TEdit(TWinControl* parent);

  const std::string& Text() const override;
  void SetText(const std::string& text) override;
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value);

  // Positions and lengths count bytes of Text(), as every string of the
  // layer does (UTF-8 here), not characters. A position inside a character
  // stands for that character's start; a selection that ends inside one
  // takes the whole character.
  int SelStart() const;
  int SelLength() const;
  void SetSelStart(int start);
  void SetSelLength(int length);
  void SelectAll();

  // After every change of the text, by the user or by SetText.
  TNotifyEvent OnChange;

 private:
  friend class ControlPeer;
  void TextEdited(const std::string& text);
  bool readOnly_ = false;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A multi-line text area. It keeps Enter and Esc for itself: neither acts
// on the form's buttons while it has the focus.
class TMemo : public TWinControl {
 public:
  explicit TMemo(TWinControl* parent);
  ~TMemo() override;

  TStrings& Lines() { return lines_; }
  const TStrings& Lines() const { return lines_; }
  const std::string& Text() const override;
  void SetText(const std::string& text) override { lines_.SetText(text); }

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  // The VCL's default, which no form here changes.
  bool WantReturns() const { return true; }

  // The first line shown (the scroll position), kept between showings.
  int TopLine() const;

 private:
  friend class ControlPeer;
  void LinesEdited(const std::string& text);
  TStrings lines_;
  mutable std::string textCache_;
  TAlignment alignment_ = taLeftJustify;
  bool readOnly_ = false;
  TScrollStyle scrollBars_ = ssNone;
  bool wordWrap_ = true;
};

// Text on the form; "&" marks an access key that focuses FocusControl
// ("&&" is one "&"). With ShowAccelChar off the caption is shown as it is,
// as a path or a name must be.
class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TWinControl* parent);

  TWinControl* FocusControl() const { return focusControl_; }
  void SetFocusControl(TWinControl* control);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  bool ShowAccelChar() const { return showAccelChar_; }
  void SetShowAccelChar(bool value);

 private:
  TWinControl* focusControl_ = nullptr;
  bool showAccelChar_ = true;
  TAlignment alignment_ = taLeftJustify;
  bool transparent_ = false;
  bool wordWrap_ = false;
};

// A framed box with a caption; radio buttons in it form one group.
class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TWinControl* parent);
  TRect ClientRect() const override;
};

class TCheckBox : public TWinControl {
 public:
  explicit TCheckBox(TWinControl* parent);

  bool Checked() const { return checked_; }
  // Runs OnClick when the state changes, as the VCL does.
  void SetChecked(bool value);
  // Toggles, as a mouse click does (and so runs OnClick).
  void Click() override;

 private:
  friend class ControlPeer;
  bool checked_ = false;
};

// Radio buttons with the same parent form one group: checking one clears
// the others. OnClick runs when a button becomes checked, and only then.
class TRadioButton : public TWinControl {
 public:
  explicit TRadioButton(TWinControl* parent);

  bool Checked() const { return checked_; }
  // The checked button of a group is its one Tab stop.
  void SetChecked(bool value);
  // Checks it, as a mouse click does.
  void Click() override;

 private:
  friend class ControlPeer;
  bool checked_ = false;
};

// What list boxes and combo boxes share: their lines and the chosen one.
class TCustomListControl : public TWinControl {
 public:
  ~TCustomListControl() override;

  TStrings& Items() { return items_; }
  const TStrings& Items() const { return items_; }
  // -1 when nothing is chosen; an index out of range chooses nothing, as
  // the controls do. A change of the lines that removes the chosen one
  // leaves none chosen.
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);

 protected:
  TCustomListControl(TWinControl* parent, ControlKind kind);
  // After SetItemIndex has taken the index, before the peer shows it.
  virtual void ItemIndexTaken() {}

 private:
  friend class ControlPeer;
  void ItemsChanged();
  TStrings items_;
  int itemIndex_ = -1;
};

class TListBox : public TCustomListControl {
 public:
  explicit TListBox(TWinControl* parent);

  TNotifyEvent OnDblClick;
};

enum TComboBoxStyle { csDropDown, csDropDownList };

class TComboBox : public TCustomListControl {
 public:
  explicit TComboBox(TWinControl* parent);

  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle style);

  // When the user picks another item (not when the program sets ItemIndex).
  TNotifyEvent OnChange;

 private:
  friend class ControlPeer;
  void ItemIndexTaken() override;  // the text becomes the chosen line
  void UserPicked(int index);
  TComboBoxStyle style_ = csDropDownList;
};

}  // namespace gui
