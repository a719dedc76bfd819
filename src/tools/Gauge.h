// The progress gauge the unpacking advances. The setter rules are the
// VCL gauge's (base::RangedGauge), so that every gauge (the window's, a
// test's) behaves alike; a subclass only paints. Repaint is called
// synchronously inside the setters, because the installation processes no
// events while it runs.
#pragma once
#include "base/GaugeRange.h"

namespace tools {

class Gauge : public base::RangedGauge<Gauge> {
 public:
  virtual ~Gauge();
  // The engine waits on a busy file: nothing of the gauge changes, but a
  // gauge on a window paints what it shows, so the window does not stand
  // blank or frozen meanwhile.
  virtual void KeepPainted() {}

 protected:
  virtual void Repaint() = 0;

 private:
  friend class base::RangedGauge<Gauge>;
};

}  // namespace tools
