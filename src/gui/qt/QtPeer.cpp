// What every Qt peer does: own its widget, keep geometry, text, state, font
// and colours in step with the control, count paints and report focus; and
// the choice of peer for a control's kind. The peers themselves are
// grouped as the Win32 backend groups its own: the form (QtForm.cpp), the
// controls Qt has a widget for (QtControls.cpp) and the ones whose widget is
// ours and draws as the system does (QtDrawn.cpp).
#include "gui/qt/QtPeer.h"

#include <QEvent>
#include <QMouseEvent>

#include "gui/Controls.h"
#include "gui/qt/QtSupport.h"

namespace gui::qt {

QWidget* ParentWidgetOf(const TControl& control) {
  if (!control.Parent() || !control.Parent()->Peer()) return nullptr;
  return static_cast<QtPeer*>(control.Parent()->Peer())->Widget();
}

// --- QtPeer ---

QtPeer::QtPeer(TControl& control, QWidget* widget) : ControlPeer(control), widget_(widget) {
  RegisterWidget(widget_, this);
  widget_->installEventFilter(this);
}

QtPeer::~QtPeer() {
  UnregisterWidget(widget_);
  widget_->removeEventFilter(this);
  delete widget_;
}

TWinControl* QtPeer::WinControl() const { return dynamic_cast<TWinControl*>(&Control()); }

void QtPeer::Sync(Aspect aspect) {
  syncing_ = true;
  switch (aspect) {
    case Aspect::Bounds: SyncBounds(); break;
    case Aspect::Text: SyncText(); break;
    case Aspect::Enabled: widget_->setEnabled(Control().Enabled()); break;
    case Aspect::Visible: SyncVisible(); break;
    case Aspect::Font:
      widget_->setFont(ToQFont(Control().Font()));
      SyncColors();
      break;
    case Aspect::Color: SyncColors(); break;
    case Aspect::State: SyncState(); break;
  }
  syncing_ = false;
}

void QtPeer::SyncBounds() {
  const TRect r = Control().BoundsRect();
  widget_->setGeometry(r.Left, r.Top, r.Width(), r.Height());
}

void QtPeer::SyncVisible() { widget_->setVisible(Control().Visible()); }

void QtPeer::SyncText() {}

void QtPeer::SyncColors() { SetBackground(Control().Color(), true); }

// The role a control fills its face with and every text role come from
// the layer, disabled texts in the classic grey as Windows draws them: a
// text role left to the platform's palette (a dark theme's, say) would put
// the theme's light text on the design's light face. The layer's colours
// are the design's and the classic scheme's as ColorToRGB reads them, so a
// text and its background come from one side. A widget that draws a text
// or mark on a second role of its own (a check box's box, a combo box's
// face) gives that role too (`inner`).
void QtPeer::SetPairedColors(QPalette::ColorRole fillRole, TColor fill, TColor text) {
  QPalette palette = widget_->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, fillRole, ToQColor(fill));
    for (const auto& [role, colour] : InnerRoles())
      palette.setColor(group, role, ToQColor(colour));
    const QColor ink = ToQColor(group == QPalette::Disabled ? clGrayText : text);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      palette.setColor(group, role, ink);
  }
  widget_->setPalette(palette);
}

void QtPeer::SetBackground(TColor color, bool fill) {
  SetPairedColors(QPalette::Window, color, Control().Font().Color);
  // Some widgets (check boxes, radio buttons) fill with another role by default.
  widget_->setBackgroundRole(QPalette::Window);
  widget_->setAutoFillBackground(fill);
}

void QtPeer::SetColors(QPalette::ColorRole fillRole) {
  SetPairedColors(fillRole, Control().Color(), Control().Font().Color);
}

void QtPeer::Repaint() { widget_->repaint(); }

bool QtPeer::HasFocus() const { return widget_->window()->focusWidget() == widget_; }

void QtPeer::SetFocus() { widget_->setFocus(Qt::OtherFocusReason); }

bool QtPeer::eventFilter(QObject* watched, QEvent* event) {
  if (watched != widget_) return false;
  switch (event->type()) {
    case QEvent::Paint: ++paints_; break;
    case QEvent::FocusIn:
      if (TWinControl* win = WinControl()) FocusArrived(*win);
      break;
    default: break;
  }
  return false;
}

bool ClickablePeer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Widget() && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton &&
        Widget()->rect().contains(mouse->position().toPoint())) {
      UserClicked(Control());
    }
  }
  return QtPeer::eventFilter(watched, event);
}

// Each group makes the kinds it knows and nothing for the others, so the
// kinds are listed once, beside their peers.
std::unique_ptr<ControlPeer> MakeQtPeer(TControl& control) {
  if (control.WidgetKind() == ControlKind::Form) return MakeFormPeer(static_cast<TForm&>(control));
  if (auto peer = MakeStandardPeer(control)) return peer;
  return MakeDrawnPeer(control);
}

}  // namespace gui::qt
