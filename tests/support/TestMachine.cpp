// What every port's test machine does alike, on what the port gives
// (TestMachine.h).
#include "support/TestMachine.h"

#include <algorithm>

namespace testing_support {

std::vector<std::string> TestMachine::Changes() const {
  const DriveSnapshot now = DriveC();
  std::vector<std::string> changed;
  for (const auto& [name, stamp] : now) {
    auto it = before_.find(name);
    if (it == before_.end() || it->second != stamp) changed.push_back(name);
  }
  for (const auto& [name, stamp] : before_) {
    if (now.find(name) == now.end()) changed.push_back(name);
  }
  std::sort(changed.begin(), changed.end());
  return changed;
}

}  // namespace testing_support
