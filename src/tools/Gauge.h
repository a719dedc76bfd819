// The progress gauge the unpacking advances. The setter rules are the
// VCL gauge's (base::GaugeRange), so that every gauge (the window's, a
// test's) behaves alike; a subclass only paints. Repaint is called
// synchronously inside the setters, because the installation processes no
// events while it runs.
#pragma once
#include "base/GaugeRange.h"

namespace tools {

class Gauge {
 public:
  virtual ~Gauge() = default;

  int MinValue() const { return range_.MinValue(); }
  int MaxValue() const { return range_.MaxValue(); }
  int Progress() const { return range_.Progress(); }
  // Whole part of 100 * (Progress - MinValue) / (MaxValue - MinValue); 0 when empty.
  int PercentDone() const { return range_.PercentDone(); }

  // Clamped to MinValue..MaxValue; repaints when the percentage changes.
  void SetProgress(int value);
  // Equal: nothing. Below MinValue: throws tools::Exception, gauge unchanged.
  // Otherwise takes the value, lowers Progress to it, repaints.
  void SetMaxValue(int value);
  void SetMinValue(int value);

 protected:
  virtual void Repaint() = 0;

 private:
  base::GaugeRange range_;
};

}  // namespace tools
