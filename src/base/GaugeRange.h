// The range and position of a progress gauge with the setter rules of the
// VCL's gauge, kept in one place for the engine's gauge and the window's.
// Each setter tells whether the gauge must be painted again.
#pragma once

namespace base {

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

}  // namespace base
