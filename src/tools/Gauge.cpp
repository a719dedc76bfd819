// The engine's gauge: its rules are base::RangedGauge's; here is only the
// class's one out-of-line member, which anchors its virtual table.
#include "tools/Gauge.h"

namespace tools {

Gauge::~Gauge() = default;

}  // namespace tools
