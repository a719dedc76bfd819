// The interface made for the forms, the drawn widgets and the radio
// buttons, on Qt's QAccessibleWidget (geometry, children, focus, the
// window's place); the factory that hands it out.
#include "gui/qt/QtAccessible.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include "gui/Accessibility.h"
#include "gui/Gauges.h"
#include "gui/StdCtrls.h"
#include "gui/qt/QtPeer.h"
#include "gui/qt/QtSupport.h"

namespace gui::qt {

namespace {

QAccessible::Role QtRole(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::Frame: return QAccessible::Window;  // AT-SPI: frame
    case AccessibleRole::Dialog: return QAccessible::Dialog;
    case AccessibleRole::PushButton: return QAccessible::Button;
    case AccessibleRole::CheckBox: return QAccessible::CheckBox;
    case AccessibleRole::RadioButton: return QAccessible::RadioButton;
    case AccessibleRole::Text: return QAccessible::EditableText;
    case AccessibleRole::Label: return QAccessible::StaticText;
    case AccessibleRole::Grouping: return QAccessible::Grouping;
    case AccessibleRole::Pane: return QAccessible::Pane;
    case AccessibleRole::Graphic: return QAccessible::Graphic;
    case AccessibleRole::List: return QAccessible::List;
    case AccessibleRole::ComboBox: return QAccessible::ComboBox;
    case AccessibleRole::ProgressBar: return QAccessible::ProgressBar;
  }
  return QAccessible::Client;
}

class ControlAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  ControlAccessible(QWidget* widget, const TControl& control)
      : QAccessibleWidget(widget, QtRole(AccessibleRoleOf(control))), control_(control) {}

  // A form is a dialog while shown modally, so the role is asked each time.
  QAccessible::Role role() const override { return QtRole(AccessibleRoleOf(control_)); }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return ToQ(AccessibleNameOf(control_));
    if (t == QAccessible::Value && HasValue()) return ToQ(AccessibleValueOf(control_));
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    if (AccessibleModal(control_)) s.modal = true;
    if (HasValue()) s.readOnly = true;
    if (const auto* button = Button()) {
      s.checkable = true;
      s.checked = button->isChecked();
    }
    return s;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface && HasValue())
      return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // A radio button is chosen as a click chooses it.
  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (Button()) names.prepend(pressAction());
    return names;
  }
  void doAction(const QString& name) override {
    if (auto* button = Button(); button && name == pressAction()) {
      button->click();
      return;
    }
    QAccessibleWidget::doAction(name);
  }

  // The gauge's percentage, whole numbers from 0 to 100.
  QVariant currentValue() const override {
    return static_cast<const TGauge&>(control_).PercentDone();
  }
  void setCurrentValue(const QVariant&) override {}
  QVariant maximumValue() const override { return 100; }
  QVariant minimumValue() const override { return 0; }
  QVariant minimumStepSize() const override { return 1; }

 private:
  bool HasValue() const { return AccessibleTraitsOf(control_.WidgetKind()).hasValue; }
  QAbstractButton* Button() const {
    return control_.WidgetKind() == ControlKind::RadioButton
               ? static_cast<QAbstractButton*>(widget())
               : nullptr;
  }

  const TControl& control_;
};

bool AnswersItself(ControlKind kind) {
  switch (kind) {
    case ControlKind::Form:
    case ControlKind::Panel:
    case ControlKind::Image:
    case ControlKind::Gauge:
    case ControlKind::RadioButton: return true;
    default: return false;
  }
}

// Asked for each class of the object, most derived first; the first
// answer is kept for the object's life.
QAccessibleInterface* Factory(const QString&, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  QtPeer* peer = PeerOf(widget);
  if (!peer || peer->Widget() != widget || !AnswersItself(peer->Control().WidgetKind()))
    return nullptr;
  return new ControlAccessible(widget, peer->Control());
}

}  // namespace

void InstallAccessibleFactory() { QAccessible::installFactory(Factory); }

}  // namespace gui::qt
