// The engine's gauge: the range's rules, then a repaint where they ask for one.
#include "tools/Gauge.h"

namespace tools {

void Gauge::SetProgress(int value) {
  if (range_.SetProgress(value)) Repaint();
}

void Gauge::SetMaxValue(int value) {
  if (range_.SetMaxValue(value)) Repaint();
}

void Gauge::SetMinValue(int value) {
  if (range_.SetMinValue(value)) Repaint();
}

}  // namespace tools
