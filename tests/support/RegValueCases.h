// Values of every kind a registry must keep byte for byte: each type, texts
// with and without their NUL, empty data, odd type numbers, awkward names.
#pragma once
#include <string>
#include <vector>

#include "platform/Registry.h"

namespace testing_support {

struct RegValueCase {
  std::string name;
  platform::RegType type;
  std::string data;
};

const std::vector<RegValueCase>& RegValueCases();

}  // namespace testing_support
