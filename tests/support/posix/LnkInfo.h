// Reads a shell link file with `lnkinfo` (Debian's liblnk-utils), a reader
// this project did not write, and picks out the fields the program sets.
#pragma once
#include <filesystem>

#include "support/TestMachine.h"

namespace testing_support {

// `parsed`: lnkinfo ran and accepted the file; `report`: its whole standard
// output. A field lnkinfo does not print stays empty (std::nullopt).
LinkFields ReadWithLnkInfo(const std::filesystem::path& linkFile);

}  // namespace testing_support
