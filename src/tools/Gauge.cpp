// Setter rules of the progress gauge.
#include "tools/Gauge.h"

#include <algorithm>
#include <string>

#include "tools/Exception.h"

namespace tools {

int Gauge::PercentDone() const {
  const long long span = static_cast<long long>(max_) - min_;
  if (span <= 0) return 0;
  return static_cast<int>((static_cast<long long>(progress_) - min_) * 100 / span);
}

void Gauge::SetProgress(int value) {
  const int clamped = std::clamp(value, min_, std::max(min_, max_));
  if (clamped == progress_) return;
  const int before = PercentDone();
  progress_ = clamped;
  if (PercentDone() != before) Repaint();
}

void Gauge::SetMaxValue(int value) {
  if (value == max_) return;
  if (value < min_) {
    throw Exception("Property value out of range (" + std::to_string(value) + ")");
  }
  max_ = value;
  progress_ = std::min(progress_, max_);
  Repaint();
}

void Gauge::SetMinValue(int value) {
  if (value == min_) return;
  if (value > max_) {
    throw Exception("Property value out of range (" + std::to_string(value) + ")");
  }
  min_ = value;
  progress_ = std::max(progress_, min_);
  Repaint();
}

}  // namespace tools
