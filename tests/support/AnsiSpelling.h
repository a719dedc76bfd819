// Test texts with letters beyond ASCII, spelt in the code page the
// program's strings are in: UTF-8 on POSIX, the system's ANSI code page on
// Windows (1250 for a Hungarian or a Polish user, 1252 for an English one).
// A case whose letters the running code page lacks is left out, and the
// test says so.
#pragma once
#include <optional>
#include <string>

namespace testing_support {

struct Spellings {
  const char* utf8;
  const char* cp1250;  // nullptr where code page 1250 has no such letters
};

// The running program's ANSI code page: 65001 (UTF-8) on POSIX, GetACP() on
// Windows.
unsigned AnsiCodePage();

// The spelling for AnsiCodePage(), or none.
std::optional<std::string> Spelt(const Spellings& text);

// Why a case has no spelling here, for GTEST_SKIP and SCOPED_TRACE.
std::string NoSpellingReason();

}  // namespace testing_support
