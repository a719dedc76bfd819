// Setter rules of the progress gauge.
#include "base/GaugeRange.h"

#include <algorithm>
#include <string>

#include "base/Exception.h"

namespace base {

namespace {

[[noreturn]] void OutOfRange(int value) {
  throw Exception("Property value out of range (" + std::to_string(value) + ")");
}

}  // namespace

int GaugeRange::PercentDone() const {
  // The subtraction is done in long long because a range such as -2000000000..2000000000 does not
  // fit in an int.
  const long long span = static_cast<long long>(max_) - min_;
  if (span <= 0) return 0;
  // Division drops the fraction: in a range 1..4, Progress 2 gives 100 / 3 = 33.
  return static_cast<int>((static_cast<long long>(progress_) - min_) * 100 / span);
}

bool GaugeRange::SetProgress(int value) {
  const int clamped = std::clamp(value, min_, std::max(min_, max_));
  if (clamped == progress_) return false;
  // Compared before and after the store: in 0..1000, going from 10 to 15 is kept but returns
  // false, since both are 1%.
  const int before = PercentDone();
  progress_ = clamped;
  return PercentDone() != before;
}

bool GaugeRange::SetMaxValue(int value) {
  if (value == max_) return false;
  if (value < min_) OutOfRange(value);
  max_ = value;
  progress_ = std::min(progress_, max_);
  return true;
}

bool GaugeRange::SetMinValue(int value) {
  if (value == min_) return false;
  if (value > max_) OutOfRange(value);
  min_ = value;
  progress_ = std::max(progress_, min_);
  return true;
}

}  // namespace base
