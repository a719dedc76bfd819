// Behaviours in which the machine the tests run on differs from Windows as
// the seam describes it. Each port's test support finds them out by trying
// them on the machine (or knows them of its platform) and gives the reason;
// a test skips the part that cannot hold, saying why, and keeps the rest.
#pragma once
#include <optional>
#include <string>

namespace testing_support {

enum class Difference {
  // Overwriting a read-only file through CreateFileA(CREATE_ALWAYS) succeeds.
  ReadOnlyFileOverwritten,
  // A rename to a new spelling of the same name keeps the old spelling.
  CaseOnlyRenameKeepsSpelling,
  // A colon in a name after the drive is not an invalid name.
  ColonInNameAccepted,
  // FormatMessageA's texts are not Windows' English ones.
  OtherSystemTexts,
  // A REG_SZ written without its NUL reads back with one.
  StringGetsNul,
  // A key opened for all access keeps its rights after the hive turns
  // read-only; a key can still be made under a read-only key.
  RegistryRightsFixedAtOpen,
  // Payload blocks lie on 8-byte, not 16-byte, boundaries.
  PayloadAlignedTo8,
};

// The reason the machine differs, or nothing when it behaves as Windows.
std::optional<std::string> KnownDifference(Difference difference);

}  // namespace testing_support
