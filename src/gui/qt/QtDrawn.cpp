// The controls whose widget is ours (QtWidgets.h) and draws as the system
// does: the group box (etched frame, caption in its top line), the panel
// (bevels), the picture and the gauge. None of them has a click of its
// own, so each takes a left-button release inside it as one. The gauge
// tells a screen reader of each change of its value.
#include <QAccessible>
#include <QGroupBox>
#include <cmath>

#include "gui/ExtCtrls.h"
#include "gui/Gauges.h"
#include "gui/StdCtrls.h"
#include "gui/qt/QtPeer.h"
#include "gui/qt/QtSupport.h"
#include "gui/qt/QtWidgets.h"

namespace gui::qt {

namespace {

class GroupBoxPeer : public ClickablePeer {
 public:
  explicit GroupBoxPeer(TGroupBox& box)
      : ClickablePeer(box, new GroupBoxWidget(ParentWidgetOf(box))) {}
  void SyncText() override {
    static_cast<QGroupBox*>(Widget())->setTitle(ToQ(Control().Caption()));
  }
};

class PanelPeer : public ClickablePeer {
 public:
  explicit PanelPeer(TPanel& panel)
      : ClickablePeer(panel, new PanelWidget(ParentWidgetOf(panel), panel)) {}
  void SyncText() override { Widget()->update(); }
  void SyncState() override { Widget()->update(); }
  void SyncColors() override { Widget()->update(); }
};

class ImagePeer : public ClickablePeer {
 public:
  explicit ImagePeer(TImage& image)
      : ClickablePeer(image, new ImageWidget(ParentWidgetOf(image), image)) {}
  // The picture made for the nearest scale at or above the screen's device
  // pixel ratio, given to Qt with its own ratio, so that it is drawn at the
  // design's size: pixel for pixel where it was made for the ratio, else
  // smoothed down.
  void SyncState() override {
    const TBitmap& design = static_cast<TImage&>(Control()).Picture();
    const qreal ratio = Widget()->devicePixelRatioF();
    const TBitmap& made = design.ForScale(static_cast<int>(std::lround(ratio * 100)));
    QImage image = ToQImage(made);
    if (!design.Empty()) image.setDevicePixelRatio(qreal(made.Width()) / design.Width());
    static_cast<ImageWidget*>(Widget())->SetImage(image);
  }
  void SyncColors() override {}
};

class GaugePeer : public ClickablePeer {
 public:
  explicit GaugePeer(TGauge& gauge)
      : ClickablePeer(gauge, new GaugeWidget(ParentWidgetOf(gauge), gauge)) {}
  void SyncColors() override { Widget()->update(); }
  // Without a screen reader there is no one to tell.
  void ValueChanged() override {
    if (!QAccessible::isActive()) return;
    QAccessibleValueChangeEvent event(Widget(), static_cast<TGauge&>(Control()).PercentDone());
    QAccessible::updateAccessibility(&event);
  }
};

}  // namespace

std::unique_ptr<ControlPeer> MakeDrawnPeer(TControl& control) {
  switch (control.WidgetKind()) {
    case ControlKind::GroupBox:
      return std::make_unique<GroupBoxPeer>(static_cast<TGroupBox&>(control));
    case ControlKind::Panel: return std::make_unique<PanelPeer>(static_cast<TPanel&>(control));
    case ControlKind::Image: return std::make_unique<ImagePeer>(static_cast<TImage&>(control));
    case ControlKind::Gauge: return std::make_unique<GaugePeer>(static_cast<TGauge&>(control));
    default: return nullptr;
  }
}

}  // namespace gui::qt
