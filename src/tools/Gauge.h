// The progress gauge the unpacking advances. The setter rules live here so
// that every gauge (the window's, a test's) behaves alike; a subclass only
// paints. Repaint is called synchronously inside the setters, because the
// installation processes no events while it runs.
#pragma once

namespace tools {

class Gauge {
 public:
  virtual ~Gauge() = default;

  int MinValue() const { return min_; }
  int MaxValue() const { return max_; }
  int Progress() const { return progress_; }
  // Whole part of 100 * (Progress - MinValue) / (MaxValue - MinValue); 0 when empty.
  int PercentDone() const;

  // Clamped to MinValue..MaxValue; repaints when the percentage changes.
  void SetProgress(int value);
  // Equal: nothing. Below MinValue: throws tools::Exception, gauge unchanged.
  // Otherwise takes the value, lowers Progress to it, repaints.
  void SetMaxValue(int value);
  void SetMinValue(int value);

 protected:
  virtual void Repaint() = 0;

 private:
  int min_ = 0;
  int max_ = 100;
  int progress_ = 0;
};

}  // namespace tools
