// The Qt peers: one Qt widget per control, kept in step with the control
// and reporting the user's clicks, edits, choices and close requests. The
// makers below split them as the Win32 backend splits its peers.
#pragma once
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

#include "gui/Peer.h"

class QEventLoop;

namespace gui::qt {

class QtPeer : public QObject, public ControlPeer {
 public:
  QtPeer(TControl& control, QWidget* widget);
  ~QtPeer() override;

  QWidget* Widget() const { return widget_; }

  void Sync(Aspect aspect) override;
  void Repaint() override;
  bool HasFocus() const override;
  void SetFocus() override;
  // How often Qt has painted the widget (for tests).
  int PaintCount() const { return paints_; }

  // The windowed control behind this peer, or null for a graphic one.
  TWinControl* WinControl() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  virtual void SyncText();
  virtual void SyncState() {}
  virtual void SyncColors();
  virtual void SyncBounds();
  virtual void SyncVisible();
  // Windows give their background to the controls that show through.
  void SetBackground(TColor color, bool fill);
  void SetPairedColors(QPalette::ColorRole fillRole, TColor fill, TColor text);
  // Further roles the widget draws texts or marks on, with their colours.
  virtual std::vector<std::pair<QPalette::ColorRole, TColor>> InnerRoles() const { return {}; }
  // The control's colour in the role the widget fills its face with
  // (Button, Base), and its font's colour for the text.
  void SetColors(QPalette::ColorRole fillRole);

  // For handing the user's doings to the layer from the subclasses.
  using ControlPeer::FocusArrived;
  using ControlPeer::UserClicked;
  using ControlPeer::UserClosed;
  using ControlPeer::UserDoubleClicked;
  using ControlPeer::UserEditedMemo;
  using ControlPeer::UserEditedText;
  using ControlPeer::UserPicked;
  using ControlPeer::UserSelected;

  bool syncing_ = false;  // a change made by the layer, not by the user

 private:
  QWidget* widget_;
  int paints_ = 0;
};

// Controls drawn by the layer or by a plain Qt widget that has no click of
// its own: a left-button release inside them is their click.
class ClickablePeer : public QtPeer {
 public:
  using QtPeer::QtPeer;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

QWidget* ParentWidgetOf(const TControl& control);
// The peer of the control's kind.
std::unique_ptr<ControlPeer> MakeQtPeer(TControl& control);
// The peers' makers, one per group of controls.
std::unique_ptr<ControlPeer> MakeFormPeer(TForm& form);
std::unique_ptr<ControlPeer> MakeStandardPeer(TControl& control);
std::unique_ptr<ControlPeer> MakeDrawnPeer(TControl& control);

}  // namespace gui::qt
