// The POSIX port makes every behaviour the seam describes itself.
#include "support/KnownDifferences.h"

namespace testing_support {

std::optional<std::string> KnownDifference(Difference) { return std::nullopt; }

}  // namespace testing_support
