// The range and position of a progress gauge with the setter rules of the
// VCL's gauge, kept in one place for the engine's gauge and the window's.
#pragma once

namespace base {

// The rules. Each setter tells whether the gauge must be painted again.
class GaugeRange {
 public:
  int MinValue() const { return min_; }
  int MaxValue() const { return max_; }
  int Progress() const { return progress_; }
  // Whole part of 100 * (Progress - MinValue) / (MaxValue - MinValue); 0 when empty.
  int PercentDone() const;

  // Clamped to MinValue..MaxValue; true when the percentage changed.
  bool SetProgress(int value);
  // Equal: nothing (false). Below MinValue: throws base::Exception, range
  // unchanged. Otherwise takes the value, lowers Progress to it (true).
  bool SetMaxValue(int value);
  // The same, mirrored.
  bool SetMinValue(int value);

 private:
  int min_ = 0;
  int max_ = 100;
  int progress_ = 0;
};

// A gauge's properties on those rules, for the class Face that derives
// from it and paints itself in its Repaint(), called synchronously inside
// the setters whenever the rules ask for it.
template <class Face>
class RangedGauge {
 public:
  int MinValue() const { return range_.MinValue(); }
  int MaxValue() const { return range_.MaxValue(); }
  int Progress() const { return range_.Progress(); }
  int PercentDone() const { return range_.PercentDone(); }

  // Clamped to MinValue..MaxValue; repaints when the percentage changes.
  void SetProgress(int value) { PaintIf(range_.SetProgress(value)); }
  // Equal: nothing. Below MinValue: throws base::Exception, gauge unchanged.
  // Otherwise takes the value, lowers Progress to it, repaints.
  void SetMaxValue(int value) { PaintIf(range_.SetMaxValue(value)); }
  void SetMinValue(int value) { PaintIf(range_.SetMinValue(value)); }

 private:
  void PaintIf(bool changed) {
    if (changed) static_cast<Face&>(*this).Repaint();
  }
  GaugeRange range_;
};

}  // namespace base
