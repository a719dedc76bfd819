// The gauge: range, colours and the text it draws; the setter rules are
// base::RangedGauge's, the painting the backend's.
#include "gui/Gauges.h"

#include "gui/Peer.h"

namespace gui {

TGauge::TGauge(TWinControl* parent) : TGraphicControl(parent, ControlKind::Gauge, clBtnFace, true) {
  SetBounds(0, 0, 100, 100);
  CreatePeer();
}

void TGauge::SetForeColor(TColor color) {
  foreColor_ = color;
  Repaint();
}

void TGauge::SetBackColor(TColor color) {
  backColor_ = color;
  Repaint();
}

void TGauge::SetShowText(bool value) {
  showText_ = value;
  Repaint();
}

void TGauge::SetBorderStyle(TGaugeBorderStyle style) {
  borderStyle_ = style;
  Repaint();
}

void TGauge::Repaint() {
  TGraphicControl::Repaint();
  if (PercentDone() == announcedPercent_) return;
  announcedPercent_ = PercentDone();
  if (Peer()) Peer()->ValueChanged();
}

std::string TGauge::PercentText() const { return std::to_string(PercentDone()) + "%"; }

}  // namespace gui
