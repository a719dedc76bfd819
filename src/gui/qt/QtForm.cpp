// The form's peer: a top-level window with the VCL's border styles and
// close box handed to the layer, its own modal loop, and the window kind
// announced to Openbox so that the title bar shows the boxes the form asks
// for.
#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include "gui/Forms.h"
#include "gui/qt/QtPeer.h"
#include "gui/qt/QtSupport.h"
#include "gui/qt/QtWidgets.h"

namespace gui::qt {

namespace {

class FormPeer : public QtPeer {
 public:
  explicit FormPeer(TForm& form)
      : QtPeer(form, new FormWidget([this] { UserClosed(static_cast<TForm&>(Control())); })) {
    Widget()->setAttribute(Qt::WA_QuitOnClose, false);
  }

  TForm& Form() const { return static_cast<TForm&>(Control()); }

  void SyncBounds() override {
    const TRect r = Control().BoundsRect();
    Widget()->setFixedSize(r.Width(), r.Height());
    if (Widget()->pos() != QPoint(r.Left, r.Top)) Widget()->move(r.Left, r.Top);
  }

  void SyncText() override { Widget()->setWindowTitle(ToQ(Control().Caption())); }

  void SyncVisible() override {
    if (!Control().Visible()) {
      Widget()->hide();
      ActivateOwner();
      return;
    }
    AnnounceKind();
    Widget()->show();
    // The offscreen platform (the tests') has no stacking order to change.
    if (QGuiApplication::platformName() != QStringLiteral("offscreen")) Widget()->raise();
    Widget()->activateWindow();
  }

  void SyncState() override {
    const bool wasVisible = Widget()->isVisible();
    Widget()->setWindowFlags(Flags());
    if (!wasVisible) return;
    AnnounceKind();
    Widget()->show();
  }

  TPoint ScreenPosition() const override { return {Widget()->pos().x(), Widget()->pos().y()}; }

  void CenterOnScreen() override {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame(QPoint(0, 0), Widget()->size());
    frame.moveCenter(screen->availableGeometry().center());
    Widget()->move(frame.topLeft());
  }

  // The form that opened a modal one is active again when it goes, with
  // its focused control, whatever the window manager did meanwhile.
  void SetModal(bool modal) override {
    Widget()->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    if (!modal) {
      owner_ = nullptr;
      return;
    }
    QtPeer* active = QApplication::activeWindow() ? PeerOf(QApplication::activeWindow()) : nullptr;
    TForm* activeForm = active && active->Control().WidgetKind() == ControlKind::Form
                            ? static_cast<TForm*>(&active->Control())
                            : nullptr;
    TForm* owner = ModalOwnerForm(activeForm, &Form());
    owner_ = owner && owner->Peer() ? static_cast<QtPeer*>(owner->Peer())->Widget() : nullptr;
  }

  void RunModalLoop() override {
    QEventLoop loop;
    loop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    loop_ = nullptr;
  }

  void EndModalLoop() override {
    if (loop_) loop_->quit();
  }

  void SetIcon(const TBitmap& icon) override {
    // With the pictures made for larger scales, from which Qt takes the
    // one of the size the title bar or task bar asks for.
    QIcon sizes(QPixmap::fromImage(ToQImage(icon)));
    for (int percent : {150, 200}) {
      const TBitmap& made = icon.ForScale(percent);
      if (&made != &icon) sizes.addPixmap(QPixmap::fromImage(ToQImage(made)));
    }
    Widget()->setWindowIcon(sizes);
  }

 private:
  bool HasMinimiseBox() const {
    const TBorderIcons icons = Form().BorderIcons();
    const TFormBorderStyle style = Form().BorderStyle();
    return (style == bsSingle || style == bsSizeable) && (icons & biSystemMenu) &&
           (icons & biMinimize);
  }

  // Openbox takes no notice of the Motif hints for the title-bar buttons
  // and leaves the minimise box off toolbar and menu windows only. There a
  // form without one is announced as a toolbar first, then as what it is.
  void AnnounceKind() {
    static constexpr char kKindProperty[] = "_q_xcb_wm_window_type";  // read by Qt's X11 windows
    static constexpr int kToolbar = 0x8;
    if (Form().BorderStyle() == bsNone || HasMinimiseBox()) return;
    if (QWindow* window = Widget()->windowHandle();
        window && window->property(kKindProperty).isValid())
      return;
    if (WindowManagerName() != "Openbox") return;
    Widget()->winId();  // the native window, not yet mapped
    QWindow* window = Widget()->windowHandle();
    if (!window) return;
    window->setProperty(kKindProperty, kToolbar);
    // The kind is read again whenever the flags change.
    const Qt::WindowFlags flags = window->flags();
    window->setFlags(flags ^ Qt::WindowStaysOnTopHint);
    window->setFlags(flags);
  }

  Qt::WindowFlags Flags() const {
    const TBorderIcons icons = Form().BorderIcons();
    Qt::WindowFlags flags = Qt::CustomizeWindowHint;
    switch (Form().BorderStyle()) {
      case bsNone: return Qt::Window | Qt::FramelessWindowHint;
      case bsToolWindow:
      case bsSizeToolWin: return Qt::Tool | flags | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
      case bsDialog: flags |= Qt::Dialog; break;
      default: flags |= Qt::Window; break;
    }
    flags |= Qt::WindowTitleHint;
    if (icons & biSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (HasMinimiseBox()) flags |= Qt::WindowMinimizeButtonHint;
    return flags;
  }

  void ActivateOwner() {
    if (!owner_ || !owner_->isVisible()) return;
    owner_->activateWindow();
  }

  QEventLoop* loop_ = nullptr;
  QPointer<QWidget> owner_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeFormPeer(TForm& form) { return std::make_unique<FormPeer>(form); }

}  // namespace gui::qt
