// The standard controls' state and the VCL rules that go with it: a
// button's modal result set before its click handler, check boxes and
// radio buttons clicking when they change, one checked radio per parent.
#include "gui/StdCtrls.h"

#include "gui/Forms.h"
#include "gui/Peer.h"

namespace gui {

namespace {

// Keeps each control's state in the control and has its peer mirror it: a setter stores the value
// first, then SyncState asks the peer to read it back, or does nothing when there is no peer.
// Constructors set the default bounds before they create the peer. The user's input comes the
// other way, through TextEdited, LinesEdited and UserPicked, which update the same state.
void SyncState(TControl& c) {
  if (c.Peer()) c.Peer()->Sync(Aspect::State);
}

}  // namespace

// --- TButton ---

TButton::TButton(TWinControl* parent, ControlKind kind)
    : TWinControl(parent, kind, clBtnFace, false, true) {
  SetBounds(0, 0, 75, 25);
}

// The peer is made here and not in the protected constructor, so a derived class that uses that
// one makes its own peer.
TButton::TButton(TWinControl* parent) : TButton(parent, ControlKind::Button) { CreatePeer(); }

void TButton::Click() {
  // The handler runs second, so a result it sets on the form replaces the button's.
  if (TForm* form = OwnerForm()) form->SetModalResult(modalResult_);
  TControl::Click();
}

// --- TEdit ---

TEdit::TEdit(TWinControl* parent) : TWinControl(parent, ControlKind::Edit, clWindow, false, true) {
  SetBounds(0, 0, 121, 21);
  CreatePeer();
}

const std::string& TEdit::Text() const { return RawText(); }

void TEdit::SetText(const std::string& text) {
  // Setting the same text again is no change, which also stops a handler that sets its own edit's
  // text from recursing forever.
  if (text == RawText()) return;
  TControl::SetText(text);
  if (OnChange) OnChange(this);
}

void TEdit::TextEdited(const std::string& text) {
  StoreText(text);
  if (OnChange) OnChange(this);
}

void TEdit::SetReadOnly(bool value) {
  readOnly_ = value;
  SyncState(*this);
}

// The selection lives in the peer alone: without one, these read 0 and the setters below do
// nothing.
int TEdit::SelStart() const { return Peer() ? Peer()->SelStart() : 0; }
int TEdit::SelLength() const { return Peer() ? Peer()->SelLength() : 0; }
void TEdit::SetSelStart(int start) {
  if (Peer()) Peer()->SetSelection(start, 0);
}
// The start must be set first, because SetSelStart drops the length. Start 3, then length 4,
// selects bytes 3 to 6.
void TEdit::SetSelLength(int length) {
  if (Peer()) Peer()->SetSelection(SelStart(), length);
}
void TEdit::SelectAll() {
  if (Peer()) Peer()->SetSelection(0, static_cast<int>(RawText().size()));
}

// --- TMemo ---

TMemo::TMemo(TWinControl* parent) : TWinControl(parent, ControlKind::Memo, clWindow, false, true) {
  SetBounds(0, 0, 185, 89);
  CreatePeer();
  lines_.OnChange = [this] { SyncState(*this); };
}

// The handler captures this, so it is cleared before the memo is torn down.
TMemo::~TMemo() { lines_.OnChange = nullptr; }

const std::string& TMemo::Text() const {
  // The reference returned is to this cache, which the next call overwrites.
  textCache_ = lines_.Text();
  return textCache_;
}

void TMemo::LinesEdited(const std::string& text) {
  // The handler is held aside while the lines are replaced, so the user's typing is not synced
  // back to the widget it came from.
  auto notify = std::move(lines_.OnChange);
  lines_.SetText(text);
  lines_.OnChange = std::move(notify);
}

void TMemo::SetAlignment(TAlignment value) {
  alignment_ = value;
  SyncState(*this);
}
void TMemo::SetReadOnly(bool value) {
  readOnly_ = value;
  SyncState(*this);
}
void TMemo::SetScrollBars(TScrollStyle value) {
  scrollBars_ = value;
  SyncState(*this);
}
void TMemo::SetWordWrap(bool value) {
  wordWrap_ = value;
  SyncState(*this);
}
int TMemo::TopLine() const { return Peer() ? Peer()->TopLine() : 0; }

// --- TLabel ---

TLabel::TLabel(TWinControl* parent) : TGraphicControl(parent, ControlKind::Label, clBtnFace, true) {
  SetBounds(0, 0, 65, 13);
  CreatePeer();
}

void TLabel::SetFocusControl(TWinControl* control) {
  focusControl_ = control;
  SyncState(*this);
}

void TLabel::SetAlignment(TAlignment value) {
  alignment_ = value;
  SyncState(*this);
}
void TLabel::SetTransparent(bool value) {
  transparent_ = value;
  SyncState(*this);
}
void TLabel::SetWordWrap(bool value) {
  wordWrap_ = value;
  SyncState(*this);
}
void TLabel::SetShowAccelChar(bool value) {
  showAccelChar_ = value;
  SyncState(*this);
}

// --- TGroupBox ---

TGroupBox::TGroupBox(TWinControl* parent)
    : TWinControl(parent, ControlKind::GroupBox, clBtnFace, true, false) {
  SetBounds(0, 0, 185, 105);
  CreatePeer();
}

// With the default 185 x 105 box and a font 13 pixels high this gives 2, 17, 183, 103.
TRect TGroupBox::ClientRect() const {
  // Below the caption line, inside the two-pixel etched frame.
  return {2, Font().PixelHeight() + 4, Width() - 2, Height() - 2};
}

// --- TCheckBox ---

TCheckBox::TCheckBox(TWinControl* parent)
    : TWinControl(parent, ControlKind::CheckBox, clBtnFace, true, true) {
  SetBounds(0, 0, 97, 17);
  CreatePeer();
}

void TCheckBox::SetChecked(bool value) {
  if (value == checked_) return;
  checked_ = value;
  SyncState(*this);
  // The base method is named outright: the virtual Click would toggle the box again and recurse.
  TControl::Click();
}

void TCheckBox::Click() { SetChecked(!checked_); }

// --- TRadioButton ---

TRadioButton::TRadioButton(TWinControl* parent)
    : TWinControl(parent, ControlKind::RadioButton, clBtnFace, true, false) {
  SetBounds(0, 0, 113, 17);
  CreatePeer();
}

void TRadioButton::SetChecked(bool value) {
  if (value == checked_) return;
  checked_ = value;
  SetTabStop(value);
  SyncState(*this);
  // A button being cleared stops here, so it runs no OnClick and does not touch its siblings.
  if (!value) return;
  if (Parent()) {
    for (TControl* sibling : Parent()->Controls()) {
      auto* radio = dynamic_cast<TRadioButton*>(sibling);
      if (radio && radio != this) radio->SetChecked(false);
    }
  }
  // Comes last, so the handler finds the rest of the group already cleared.
  TControl::Click();
}

void TRadioButton::Click() { SetChecked(true); }

// --- TCustomListControl ---

TCustomListControl::TCustomListControl(TWinControl* parent, ControlKind kind)
    : TWinControl(parent, kind, clWindow, false, true) {
  items_.OnChange = [this] { ItemsChanged(); };
}

TCustomListControl::~TCustomListControl() { items_.OnChange = nullptr; }

void TCustomListControl::ItemsChanged() {
  // With five lines and index 4, dropping to four lines gives -1.
  if (itemIndex_ >= items_.Count()) itemIndex_ = -1;
  SyncState(*this);
}

void TCustomListControl::SetItemIndex(int index) {
  itemIndex_ = (index >= 0 && index < items_.Count()) ? index : -1;
  // Runs before the sync, so a combo box's text already matches the index when the peer reads the
  // state.
  ItemIndexTaken();
  SyncState(*this);
}

// --- TListBox ---

TListBox::TListBox(TWinControl* parent) : TCustomListControl(parent, ControlKind::ListBox) {
  SetBounds(0, 0, 121, 97);
  CreatePeer();
}

// --- TComboBox ---

TComboBox::TComboBox(TWinControl* parent) : TCustomListControl(parent, ControlKind::ComboBox) {
  SetBounds(0, 0, 145, 21);
  CreatePeer();
}

void TComboBox::ItemIndexTaken() {
  StoreText(ItemIndex() >= 0 ? Items()[ItemIndex()] : std::string());
}

void TComboBox::SetStyle(TComboBoxStyle style) {
  style_ = style;
  SyncState(*this);
}

void TComboBox::UserPicked(int index) {
  // Picking the current item again runs no OnChange.
  if (index == ItemIndex()) return;
  SetItemIndex(index);
  if (OnChange) OnChange(this);
}

}  // namespace gui
