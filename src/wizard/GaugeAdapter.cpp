// Copies a gauge's range and position to another. Both follow the same
// rules, so each step is taken in the order the rules accept: the bound
// that widens the range first, then the other, then the position.
#include "wizard/GaugeAdapter.h"

namespace wizard {

namespace {

template <class From, class To>
void CopyPosition(const From& from, To& to) {
  if (from.MinValue() <= to.MaxValue()) {
    to.SetMinValue(from.MinValue());
    to.SetMaxValue(from.MaxValue());
  } else {
    to.SetMaxValue(from.MaxValue());
    to.SetMinValue(from.MinValue());
  }
  to.SetProgress(from.Progress());
}

}  // namespace

GaugeAdapter::GaugeAdapter(gui::TGauge& face) : face_(face) {
  CopyPosition(face_, *this);
  showing_ = true;
}

void GaugeAdapter::KeepPainted() { face_.Repaint(); }

void GaugeAdapter::Repaint() {
  if (showing_) CopyPosition(*this, face_);
}

}  // namespace wizard
