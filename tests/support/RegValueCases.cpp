/*
 * Holds one constant table of registry values, built on the first call and shared by all callers,
 * so that tests can loop over it.
 */
#include "support/RegValueCases.h"

namespace testing_support {

using platform::RegType;
using namespace std::string_literals;

const std::vector<RegValueCase>& RegValueCases() {
  // The s suffix counts the NULs in: "abc\0"s holds 4 bytes, while the same literal without it
  // would be read as a C string and end after 3. Rows without s hold no NUL at all.
  static const std::vector<RegValueCase> cases = {
      {"plain", RegType::Sz, "abc\0"s},
      {"escapes", RegType::Sz, "c:\\dir\\\"q\"\0"s},
      {"empty", RegType::Sz, "\0"s},
      {"accents", RegType::Sz, "\xC3\xA9t\xC3\xA9\0"s},
      {"no NUL", RegType::Sz, "ab"},
      {"zero size", RegType::Sz, ""},
      {"line break", RegType::Sz, "a\r\nb\0"s},
      {"inner NUL", RegType::Sz, "a\0b\0"s},
      {"expand", RegType::ExpandSz, "%TEMP%\0"s},
      {"binary", RegType::Binary, "\x01\xff\0"s},
      {"no bytes", RegType::Binary, ""},
      {"dword", RegType::Dword, "\x2a\0\0\0"s},
      {"dword max", RegType::Dword, "\xff\xff\xff\xff"},
      {"short dword", RegType::Dword, "\x01\x02\x03"},
      {"multi", RegType::MultiSz, "a\0b\0\0"s},
      {"none", RegType::None, "x"},
      {"qword", static_cast<RegType>(11), "\1\0\0\0\0\0\0\x80"s},
      {"odd type", static_cast<RegType>(0x12345678), ""},
      {"a\"b=c;[d]", RegType::Sz, "x\0"s},
      {"", RegType::Sz, "default\0"s},
  };
  return cases;
}

}  // namespace testing_support
