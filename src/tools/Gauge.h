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

 protected:
  virtual void Repaint() = 0;

 private:
  friend class base::RangedGauge<Gauge>;
};

}  // namespace tools
