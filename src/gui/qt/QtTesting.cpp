// Input for in-process tests, delivered through QApplication::notify like
// the window system's, so that the keyboard rules and the error display
// act on it as on a user's.
#include "gui/qt/QtTesting.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <QtGlobal>
#include <cstdlib>

#include "gui/MakeApplication.h"
#include "gui/Testing.h"
#include "gui/qt/QtPeer.h"
#include "gui/qt/QtSupport.h"

namespace gui::testing {

namespace {

QWidget* WidgetOf(const TControl& control) {
  return static_cast<qt::QtPeer*>(control.Peer())->Widget();
}

template <class W>
W* WidgetOf(const TControl& control) {
  return static_cast<W*>(WidgetOf(control));
}

QtMessageHandler g_qtDefault = nullptr;

// The offscreen platform has no stacking order, and Qt says so each time a
// tool window is shown; every other message goes out as usual.
void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message == QStringLiteral("This plugin does not support raise()")) return;
  g_qtDefault(type, context, message);
}

Qt::Key QtKeyOf(Key key, TShiftState shift) {
  switch (key) {
    case Key::Return: return Qt::Key_Return;
    case Key::Escape: return Qt::Key_Escape;
    case Key::Tab: return (shift & ssShift) ? Qt::Key_Backtab : Qt::Key_Tab;
    case Key::Space: return Qt::Key_Space;
    case Key::Left: return Qt::Key_Left;
    case Key::Right: return Qt::Key_Right;
    case Key::Up: return Qt::Key_Up;
    case Key::Down: return Qt::Key_Down;
    case Key::F4: return Qt::Key_F4;
    default: return static_cast<Qt::Key>(KeyCode(key));
  }
}

Qt::KeyboardModifiers ModifiersOf(TShiftState shift) {
  Qt::KeyboardModifiers m;
  if (shift & ssShift) m |= Qt::ShiftModifier;
  if (shift & ssAlt) m |= Qt::AltModifier;
  if (shift & ssCtrl) m |= Qt::ControlModifier;
  return m;
}

QString KeyText(Key key, TShiftState shift) {
  if (shift & (ssAlt | ssCtrl)) return {};
  if (key == Key::Space) return QStringLiteral(" ");
  if (key == Key::Return) return QStringLiteral("\r");
  if (key == Key::Escape) return QString(QChar(0x1B));
  const int vk = KeyCode(key);
  if ((vk >= 'A' && vk <= 'Z')) return QString(QChar((shift & ssShift) ? vk : vk - 'A' + 'a'));
  if (vk >= '0' && vk <= '9') return QString(QChar(vk));
  return {};
}

void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButtons buttons) {
  const QPointF local(w->width() / 2.0, w->height() / 2.0);
  QMouseEvent event(type, local, w->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

}  // namespace

// Qt's offscreen platform: no display needed, and sizes are those of 96 dpi.
std::unique_ptr<TApplication> MakeTestApplication() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  g_qtDefault = qInstallMessageHandler(QuietOffscreen);
  return MakeApplication();
}

void PressKey(TForm& form, Key key, TShiftState shift) {
  QWidget* window = WidgetOf(form);
  QWidget* target = window->focusWidget() ? window->focusWidget() : window;
  const Qt::Key qtKey = QtKeyOf(key, shift);
  const Qt::KeyboardModifiers mods = ModifiersOf(shift);
  const QString text = KeyText(key, shift);
  QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
  QApplication::sendEvent(target, &press);
  // The press may have closed or hidden the window or moved the focus.
  QWidget* now = window->focusWidget() ? window->focusWidget() : window;
  QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
  QApplication::sendEvent(now, &release);
}

// Qt gives the focus on a click only for events from the window system;
// these are the test's own, so the focus is given here as Qt would.
void FocusAsClicked(QWidget* w) {
  if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) w->setFocus(Qt::MouseFocusReason);
}

void ClickAt(TControl& control) {
  QWidget* w = WidgetOf(control);
  FocusAsClicked(w);
  SendMouse(w, QEvent::MouseButtonPress, Qt::LeftButton);
  SendMouse(w, QEvent::MouseButtonRelease, Qt::NoButton);
}

void DoubleClickAt(TControl& control) {
  QWidget* w = WidgetOf(control);
  FocusAsClicked(w);
  if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) w = area->viewport();
  SendMouse(w, QEvent::MouseButtonPress, Qt::LeftButton);
  SendMouse(w, QEvent::MouseButtonRelease, Qt::NoButton);
  SendMouse(w, QEvent::MouseButtonDblClick, Qt::LeftButton);
  SendMouse(w, QEvent::MouseButtonRelease, Qt::NoButton);
}

void ChooseItem(TListBox& list, int index) { WidgetOf<QListWidget>(list)->setCurrentRow(index); }

// Qt's own order for a choice in the drop-down list: the index, then the signal.
void ChooseItem(TComboBox& combo, int index) {
  auto* box = WidgetOf<QComboBox>(combo);
  box->setCurrentIndex(index);
  emit box->activated(index);
}

void SelectAsUser(TEdit& edit, int start, int length) {
  auto* line = WidgetOf<QLineEdit>(edit);
  const int from = qt::ToQPosition(edit.Text(), start);
  if (length == 0) {
    line->setCursorPosition(from);
  } else {
    line->setSelection(from,
                       qt::ToQPosition(edit.Text(), static_cast<long long>(start) + length) - from);
  }
}

std::string SelectedText(TEdit& edit) {
  return qt::FromQ(WidgetOf<QLineEdit>(edit)->selectedText());
}

void CloseBox(TForm& form) {
  QCloseEvent event;
  QApplication::sendEvent(WidgetOf(form), &event);
}

void Post(std::function<void()> action) {
  QTimer::singleShot(0, qApp, [action = std::move(action)] { Application().Guard(action); });
}

void ProcessEvents() { Application().ProcessMessages(); }

TBitmap DecodeWithBackend(std::string_view bytes) {
  return Application().Peer().DecodeImage(bytes);
}

TWinControl* FocusedControl(TForm& form) {
  QWidget* focus = WidgetOf(form)->focusWidget();
  qt::QtPeer* peer = focus ? qt::PeerOf(focus) : nullptr;
  return peer ? peer->WinControl() : nullptr;
}

TForm* ActiveForm() {
  QWidget* window = QApplication::activeWindow();
  qt::QtPeer* peer = window ? qt::PeerOf(window) : nullptr;
  if (!peer || peer->Control().WidgetKind() != ControlKind::Form) return nullptr;
  return static_cast<TForm*>(&peer->Control());
}

void LeaveForAnotherProgram() {
  QApplication::setActiveWindow(nullptr);
  ProcessEvents();
}

bool SaveScreenshot(TForm& form, const std::string& pngPath) {
  return WidgetOf(form)->grab().save(qt::ToQ(pngPath), "PNG");
}

TColor PixelAt(TControl& control, int x, int y) {
  const QImage image = WidgetOf(control)->grab().toImage();
  return qt::FromQColor(image.pixelColor(x, y));
}

int PaintCount(const TControl& control) {
  return control.Peer() ? static_cast<const qt::QtPeer*>(control.Peer())->PaintCount() : 0;
}

}  // namespace gui::testing

namespace gui::qt::testing {

void PretendWindowManager(const std::string& name) {
  PretendWindowManagerName(name.empty() ? std::nullopt : std::optional<std::string>(name));
}

}  // namespace gui::qt::testing
