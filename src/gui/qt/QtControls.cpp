// The controls Qt has a widget for: push buttons (with a TBitBtn's glyph),
// single-line edits, memos (with the classic scroll bars), labels, check
// boxes, radio buttons, list boxes and combo boxes. Qt widgets do the
// drawing and the mouse; what a control holds (checked, item index, text)
// stays the layer's, and a widget is set from it after every change.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <string>

#include "gui/Buttons.h"
#include "gui/StdCtrls.h"
#include "gui/qt/QtPeer.h"
#include "gui/qt/QtSupport.h"

namespace gui::qt {

namespace {

// Serves both TButton and TBitBtn. A click goes to the layer through UserClicked; the caption,
// default mark and glyph come back through the Sync methods.
class ButtonPeer : public QtPeer {
 public:
  explicit ButtonPeer(TButton& button) : QtPeer(button, new QPushButton(ParentWidgetOf(button))) {
    // In a dialog Qt would make an auto-default button the default one as it gets the focus. With
    // this off, the default mark comes from SyncState alone.
    Push()->setAutoDefault(false);
    Push()->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(Push(), &QPushButton::clicked, this, [this] { UserClicked(Control()); });
  }

  QPushButton* Push() const { return static_cast<QPushButton*>(Widget()); }

  void SyncText() override { Push()->setText(ToQ(Control().Caption())); }

  void SyncColors() override { SetColors(QPalette::Button); }

  void SyncState() override {
    auto& button = static_cast<TButton&>(Control());
    Push()->setDefault(button.Default());
    auto* bitBtn = dynamic_cast<TBitBtn*>(&button);
    // The icon is cleared rather than left alone, so that a glyph taken away from the button also
    // goes from the widget.
    if (!bitBtn || bitBtn->Glyph().Empty()) {
      Push()->setIcon(QIcon());
      return;
    }
    // The glyph is a strip of count pictures side by side, so count is a divisor below and must
    // not be zero.
    const int count = bitBtn->NumGlyphs();
    // The glyph made for the screen's scale, given with its own ratio.
    const qreal ratio = Push()->devicePixelRatioF();
    QIcon icon(QPixmap::fromImage(GlyphImage(bitBtn->Glyph(), 0, count, ratio)));
    // Picture 1 is the disabled look. With a single picture Qt makes a greyed one from the normal
    // picture itself.
    if (count >= 2)
      icon.addPixmap(QPixmap::fromImage(GlyphImage(bitBtn->Glyph(), 1, count, ratio)),
                     QIcon::Disabled);
    Push()->setIcon(icon);
    // The size is in design units, not screen pixels: a 32 x 16 glyph with 2 pictures gives a 16 x
    // 16 icon at every ratio.
    Push()->setIconSize(QSize(bitBtn->Glyph().Width() / count, bitBtn->Glyph().Height()));
  }
};

// --- text controls ---

class EditPeer : public QtPeer {
 public:
  explicit EditPeer(TEdit& edit) : QtPeer(edit, new QLineEdit(ParentWidgetOf(edit))) {
    Line()->setFocusPolicy(Qt::StrongFocus);
    // textEdited is sent for the user's typing but not for setText, so SyncText cannot come back
    // as an edit and no syncing_ test is needed.
    QObject::connect(Line(), &QLineEdit::textEdited, this, [this](const QString& text) {
      UserEditedText(static_cast<TEdit&>(Control()), FromQ(text));
    });
  }

  QLineEdit* Line() const { return static_cast<QLineEdit*>(Widget()); }

  void SyncText() override {
    const QString text = ToQ(Control().Text());
    // setText moves the cursor to the end and drops the selection and undo history. The test
    // spares them when the widget already shows the text, as after the user's own typing.
    if (Line()->text() != text) Line()->setText(text);
  }
  void SyncState() override { Line()->setReadOnly(static_cast<TEdit&>(Control()).ReadOnly()); }
  void SyncColors() override { SetColors(QPalette::Base); }

  // The layer counts bytes of its UTF-8 text, Qt counts UTF-16 units.
  int SelStart() const override {
    // Without a selection selectionStart() is -1, so the cursor's place stands in for it.
    const int start =
        Line()->hasSelectedText() ? Line()->selectionStart() : Line()->cursorPosition();
    return FromQPosition(Line()->text(), start);
  }
  int SelLength() const override {
    if (!Line()->hasSelectedText()) return 0;
    const QString text = Line()->text();
    // Both ends are converted and then subtracted, since a length alone does not say which
    // characters it covers. In "aé" with the "é" selected, Qt's 1 and 2 become bytes 1 and 3, a
    // length of 2.
    return FromQPosition(text, Line()->selectionEnd()) -
           FromQPosition(text, Line()->selectionStart());
  }
  void SetSelection(int start, int length) override {
    // Positions are measured in the layer's text, so the widget must already show that same text
    // for them to fit.
    const std::string& text = Control().Text();
    const int from = ToQPosition(text, start);
    // A length of zero or less just places the cursor, which also removes any selection. In the
    // other branch the sum is made in long long, so that a very large length cannot overflow int.
    if (length > 0) {
      Line()->setSelection(from,
                           ToQPosition(text, static_cast<long long>(start) + length, true) - from);
    } else {
      Line()->setCursorPosition(from);
    }
  }
};

// The classic Windows look of a scroll bar: raised grey arrow buttons and
// thumb on a dotted track. Fusion draws them nearly white, and beside a
// coloured text area they cannot be seen.
QStyle* ClassicScrollBarStyle() {
  // One style is shared by all the bars. QPointer goes back to null when the application object
  // deletes the style, so a later call makes a new one instead of using a dead pointer.
  static QPointer<QStyle> style;
  if (!style) {
    style = QStyleFactory::create(QStringLiteral("Windows"));
    // QWidget::setStyle does not take ownership, so the application is made the owner.
    if (style) style->setParent(qApp);
  }
  return style;
}

void MakeClassic(QScrollBar* bar) {
  // If Qt has no style of that name the bar keeps its own, and just the colours below are changed.
  if (QStyle* style = ClassicScrollBarStyle()) bar->setStyle(style);
  QPalette palette = bar->palette();
  // Qt picks colours by group, so each of the three is set; otherwise the bar would change its
  // look when the window loses the focus or the memo is disabled.
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Button, ToQColor(clBtnFace));
    palette.setColor(group, QPalette::Window, ToQColor(clBtnFace));
    palette.setColor(group, QPalette::Light, ToQColor(clBtnHighlight));
    palette.setColor(group, QPalette::Midlight, ToQColor(clBtnFace));
    palette.setColor(group, QPalette::Dark, ToQColor(clBtnShadow));
    palette.setColor(group, QPalette::Mid, ToQColor(clBtnShadow));
    palette.setColor(group, QPalette::Shadow, QColor(64, 64, 64));  // the 3-D dark shadow
    palette.setColor(group, QPalette::ButtonText,
                     ToQColor(group == QPalette::Disabled ? clGrayText : clBtnText));
    palette.setColor(group, QPalette::WindowText,
                     ToQColor(group == QPalette::Disabled ? clGrayText : clBtnText));
  }
  bar->setPalette(palette);
}

// Typing reaches the layer as the whole text, through UserEditedMemo. SyncState goes the other way
// and builds the text from the layer's lines.
class MemoPeer : public QtPeer {
 public:
  explicit MemoPeer(TMemo& memo) : QtPeer(memo, new QTextEdit(ParentWidgetOf(memo))) {
    MakeClassic(Text()->verticalScrollBar());
    MakeClassic(Text()->horizontalScrollBar());
    Text()->setAcceptRichText(false);
    Text()->setFocusPolicy(Qt::StrongFocus);
    Text()->setTabChangesFocus(true);
    QObject::connect(Text(), &QTextEdit::textChanged, this, [this] {
      // Unlike a line edit's textEdited, textChanged is also sent for setPlainText. Without the
      // syncing_ test a sync would be reported as the user's edit.
      if (!syncing_) UserEditedMemo(Memo(), FromQ(Text()->toPlainText()));
    });
  }

  QTextEdit* Text() const { return static_cast<QTextEdit*>(Widget()); }
  TMemo& Memo() const { return static_cast<TMemo&>(Control()); }

  void SyncState() override {
    const TMemo& memo = Memo();
    QString text;
    for (int i = 0; i < memo.Lines().Count(); ++i) {
      // The break goes between lines, not after the last: "a" and "b" give "a\nb". A trailing one
      // would show as an extra empty line and count as a difference below.
      if (i) text += QChar('\n');
      text += ToQ(memo.Lines()[i]);
    }
    // setPlainText loses the cursor, selection and undo history, so a text that is already shown
    // is left alone. With no lines there is no place in the text to lose.
    if (Text()->toPlainText() != text || memo.Lines().Count() == 0) Text()->setPlainText(text);
    QTextOption option = Text()->document()->defaultTextOption();
    option.setAlignment(memo.Alignment() == taCenter         ? Qt::AlignHCenter
                        : memo.Alignment() == taRightJustify ? Qt::AlignRight
                                                             : Qt::AlignLeft);
    // This mode says where a line may break: between words, or inside a word too wide for the
    // memo. The widget's own wrap mode below sets the width it wraps to.
    option.setWrapMode(memo.WordWrap() ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                       : QTextOption::NoWrap);
    Text()->document()->setDefaultTextOption(option);
    Text()->setLineWrapMode(memo.WordWrap() ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    Text()->setReadOnly(memo.ReadOnly());
    if (memo.ReadOnly()) {
      // setReadOnly replaces the interaction flags, so this must come after it. It adds selecting
      // by keyboard; setReadOnly(false) brings the editing flags back.
      Text()->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    const bool vertical = memo.ScrollBars() == ssVertical || memo.ScrollBars() == ssBoth;
    const bool horizontal = memo.ScrollBars() == ssHorizontal || memo.ScrollBars() == ssBoth;
    Text()->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    Text()->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn
                                                    : Qt::ScrollBarAlwaysOff);
  }

  void SyncColors() override { SetColors(QPalette::Base); }

  int TopLine() const override { return Text()->cursorForPosition(QPoint(0, 0)).blockNumber(); }
};

class LabelPeer : public ClickablePeer {
 public:
  explicit LabelPeer(TLabel& label) : ClickablePeer(label, new QLabel(ParentWidgetOf(label))) {
    // Left to itself QLabel guesses the format, and a caption such as "<b>x</b>" would lose its
    // tags.
    Label()->setTextFormat(Qt::PlainText);
  }

  QLabel* Label() const { return static_cast<QLabel*>(Widget()); }
  TLabel& Owner() const { return static_cast<TLabel&>(Control()); }

  // QLabel underlines access keys only with a buddy; without one the
  // marks are taken out here, as the system's label shows them.
  void SyncText() override {
    const std::string& caption = Owner().Caption();
    if (!Owner().ShowAccelChar()) {
      Label()->setText(WithWindowsLineBreaks(ToQ(caption)));
      return;
    }
    // With a FocusControl the marks stay for QLabel to read: "&Name" shows an underlined N, and
    // Alt+N moves the focus to the buddy.
    Label()->setText(
        WithWindowsLineBreaks(Owner().FocusControl() ? ToQ(caption) : WithoutAccessMarks(caption)));
  }

  void SyncState() override {
    TWinControl* buddy = Owner().FocusControl();
    // A focus control that has no peer yet gives no buddy; a later SyncState sets it once the peer
    // exists.
    Label()->setBuddy(buddy && buddy->Peer() ? static_cast<QtPeer*>(buddy->Peer())->Widget()
                                             : nullptr);
    // The text depends on ShowAccelChar and FocusControl, and the background on Transparent, so a
    // change of state has to renew both, not just the alignment.
    SyncText();
    const TAlignment a = Owner().Alignment();
    Label()->setAlignment(Qt::AlignTop | (a == taCenter         ? Qt::AlignHCenter
                                          : a == taRightJustify ? Qt::AlignRight
                                                                : Qt::AlignLeft));
    Label()->setWordWrap(Owner().WordWrap());
    SyncColors();
  }

  void SyncColors() override {
    SetBackground(Control().Color(), !Owner().Transparent());
  }
};
// A Windows check box or radio button answers a click anywhere in its
// window, not only on its mark and text as Qt's do.
template <class Base>
class WholeAreaButton : public Base {
 public:
  using Base::Base;

 protected:
  bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

class CheckBoxPeer : public QtPeer {
 public:
  explicit CheckBoxPeer(TCheckBox& box)
      : QtPeer(box, new WholeAreaButton<QCheckBox>(ParentWidgetOf(box))) {
    Widget()->setFocusPolicy(Qt::StrongFocus);
    // clicked is sent for the user's click but not for setChecked, so SyncState does not loop back
    // here. Qt has already flipped the mark by then; SyncState puts it to what the layer holds.
    QObject::connect(Box(), &QCheckBox::clicked, this, [this] { UserClicked(Control()); });
  }
  QCheckBox* Box() const { return static_cast<QCheckBox*>(Widget()); }
  void SyncText() override { Box()->setText(ToQ(Control().Caption())); }
  void SyncState() override { Box()->setChecked(static_cast<TCheckBox&>(Control()).Checked()); }
  // The box and its mark are drawn on the base role, in the text role.
  std::vector<std::pair<QPalette::ColorRole, TColor>> InnerRoles() const override {
    return {{QPalette::Base, clWindow}};
  }
};

class RadioPeer : public QtPeer {
 public:
  explicit RadioPeer(TRadioButton& radio)
      : QtPeer(radio, new WholeAreaButton<QRadioButton>(ParentWidgetOf(radio))) {
    // Qt also refuses to uncheck the checked button of an exclusive group, so SyncState could not
    // clear one with setChecked(false).
    Radio()->setAutoExclusive(false);  // the layer keeps one checked per parent
    Widget()->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(Radio(), &QRadioButton::clicked, this, [this] { UserClicked(Control()); });
  }
  QRadioButton* Radio() const { return static_cast<QRadioButton*>(Widget()); }
  void SyncText() override { Radio()->setText(ToQ(Control().Caption())); }
  void SyncState() override {
    Radio()->setChecked(static_cast<TRadioButton&>(Control()).Checked());
  }
  // The circle and its dot are drawn on the base role, in the text role.
  std::vector<std::pair<QPalette::ColorRole, TColor>> InnerRoles() const override {
    return {{QPalette::Base, clWindow}};
  }
};

QStringList ToQList(const TStrings& items) {
  QStringList list;
  for (const auto& item : items.Lines()) list << ToQ(item);
  return list;
}

// Refills a list or combo box only when its items differ, so that a sync
// that changes nothing keeps its scroll position.
template <class ItemView, class TextAt>
void SyncItems(ItemView* view, const TStrings& items, TextAt textAt) {
  const QStringList list = ToQList(items);
  // The counts are compared first, so textAt is never asked for a row the view lacks. For a list
  // box such a row has no item to read.
  bool same = view->count() == list.size();
  for (int i = 0; same && i < list.size(); ++i) same = textAt(i) == list[i];
  if (!same) {
    view->clear();
    view->addItems(list);
  }
}

class ListBoxPeer : public QtPeer {
 public:
  explicit ListBoxPeer(TListBox& list) : QtPeer(list, new QListWidget(ParentWidgetOf(list))) {
    View()->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(View(), &QListWidget::currentRowChanged, this, [this](int row) {
      // currentRowChanged is also sent when a sync refills the list or sets the row, and syncing_
      // keeps those from counting as the user's choice. The row is -1 when none is current.
      if (!syncing_) UserSelected(Owner(), row);
    });
    // A list box's double click counts anywhere in it, not only on an item.
    View()->viewport()->installEventFilter(this);
  }
  // Runs before the base class's destructor, so no event of the viewport reaches eventFilter while
  // the rest is torn down.
  ~ListBoxPeer() override { View()->viewport()->removeEventFilter(this); }
  QListWidget* View() const { return static_cast<QListWidget*>(Widget()); }
  TListBox& Owner() const { return static_cast<TListBox&>(Control()); }

  void SyncState() override {
    SyncItems(View(), Owner().Items(), [this](int i) { return View()->item(i)->text(); });
    // Set after the items, since a refill loses the current row. An ItemIndex of -1 leaves no row
    // selected.
    View()->setCurrentRow(Owner().ItemIndex());
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == View()->viewport() && event->type() == QEvent::MouseButtonDblClick) {
      UserDoubleClicked(Owner());
    }
    // The double click is reported but not swallowed, so the list still handles it as usual.
    return QtPeer::eventFilter(watched, event);
  }

  void SyncColors() override { SetColors(QPalette::Base); }
};

class ComboBoxPeer : public QtPeer {
 public:
  explicit ComboBoxPeer(TComboBox& combo) : QtPeer(combo, new QComboBox(ParentWidgetOf(combo))) {
    Widget()->setFocusPolicy(Qt::StrongFocus);
    // activated is sent when the user picks an item, even the one already chosen, and not for
    // setCurrentIndex, so no syncing_ test is needed.
    QObject::connect(Combo(), &QComboBox::activated, this,
                     [this](int index) { UserPicked(Owner(), index); });
  }
  QComboBox* Combo() const { return static_cast<QComboBox*>(Widget()); }
  TComboBox& Owner() const { return static_cast<TComboBox&>(Control()); }

  void SyncState() override {
    Combo()->setEditable(Owner().Style() == csDropDown);
    SyncItems(Combo(), Owner().Items(), [this](int i) { return Combo()->itemText(i); });
    // Must come last: a combo box filled from empty makes its first item current by itself, which
    // would show a choice where ItemIndex is -1.
    Combo()->setCurrentIndex(Owner().ItemIndex());
  }
  void SyncColors() override { SetColors(QPalette::Base); }
  // A drop-down list's closed face is drawn as a button.
  std::vector<std::pair<QPalette::ColorRole, TColor>> InnerRoles() const override {
    return {{QPalette::Button, clBtnFace}};
  }
};

}  // namespace

// The casts are unchecked, so WidgetKind() must agree with the control's real class. A null result
// means the kind is not one of these, and the caller has to test for it.
std::unique_ptr<ControlPeer> MakeStandardPeer(TControl& control) {
  switch (control.WidgetKind()) {
    case ControlKind::Button:
    case ControlKind::BitBtn: return std::make_unique<ButtonPeer>(static_cast<TButton&>(control));
    case ControlKind::Edit: return std::make_unique<EditPeer>(static_cast<TEdit&>(control));
    case ControlKind::Memo: return std::make_unique<MemoPeer>(static_cast<TMemo&>(control));
    case ControlKind::Label: return std::make_unique<LabelPeer>(static_cast<TLabel&>(control));
    case ControlKind::CheckBox:
      return std::make_unique<CheckBoxPeer>(static_cast<TCheckBox&>(control));
    case ControlKind::RadioButton:
      return std::make_unique<RadioPeer>(static_cast<TRadioButton&>(control));
    case ControlKind::ListBox:
      return std::make_unique<ListBoxPeer>(static_cast<TListBox&>(control));
    case ControlKind::ComboBox:
      return std::make_unique<ComboBoxPeer>(static_cast<TComboBox&>(control));
    default: return nullptr;
  }
}

}  // namespace gui::qt
