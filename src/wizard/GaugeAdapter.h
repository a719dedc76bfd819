// The engine's gauge shown on a window's TGauge: the engine decides range
// and position by its rules, the face shows what it decided and paints.
#pragma once
#include "gui/Gauges.h"
#include "tools/Gauge.h"

namespace wizard {

class GaugeAdapter : public tools::Gauge {
 public:
  // Starts where the face stands, so that a second run on the same window
  // goes on from what the first one left.
  explicit GaugeAdapter(gui::TGauge& face);
  void KeepPainted() override;

 protected:
  void Repaint() override;

 private:
  gui::TGauge& face_;
  bool showing_ = false;  // not while it takes the face's position
};

}  // namespace wizard
