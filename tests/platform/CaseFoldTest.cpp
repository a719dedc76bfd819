// The one rule of letter case every lookup shares.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>
#include <vector>

#include "platform/CaseFold.h"

namespace {

using platform::EqualsIgnoreCase;
using platform::FoldCase;
using platform::LessIgnoreCase;

TEST(CaseFold, LettersMeetAndEverythingElseStaysApart) {
  EXPECT_EQ(FoldCase("Program Files\\tovra-2.lnk"), "PROGRAM FILES\\TOVRA-2.LNK");
  EXPECT_EQ(platform::LowerCase("Program Files\\TOVRA_2"), "program files\\tovra_2");
  EXPECT_TRUE(EqualsIgnoreCase("RuvodO.EXE", "ruvodo.exe"));
  EXPECT_FALSE(EqualsIgnoreCase("ruvodo.exe", "ruvodo.ex"));
  // The neighbours of the letters: "@"/"`" and "["/"{" differ by the same
  // bit as a letter's two cases, yet are not letters.
  EXPECT_FALSE(EqualsIgnoreCase("@[", "`{"));
  EXPECT_EQ(FoldCase("`{"), "`{");
}

// Every alphabet, not only A to Z, one character to one character, whatever
// locale the user has set.
TEST(CaseFold, LettersBeyondAsciiMeetTheirOtherCase) {
#ifdef _WIN32
  // These spellings are UTF-8, the ANSI code page on POSIX; a Windows
  // program's strings are in the system's ANSI code page instead.
  GTEST_SKIP() << "the cases are spelt in UTF-8, which is not this system's ANSI code page";
#endif
  ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
  struct Case {
    const char* lower;
    const char* upper;
  };
  const Case cases[] = {
      {"ólom", "ÓLOM"},  // Hungarian
      {"őrű", "ŐRŰ"},    // double acute
      {"łódź", "ŁÓDŹ"},  // Polish
      {"αβγ", "ΑΒΓ"},    // Greek
      {"жук", "ЖУК"},    // Cyrillic
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::UpperCase(c.lower), c.upper) << c.lower;
    EXPECT_EQ(platform::LowerCase(c.upper), c.lower) << c.upper;
    EXPECT_TRUE(EqualsIgnoreCase(c.lower, c.upper)) << c.lower;
  }
  // No capital of one character: stays. Not a letter, or no UTF-8: stays.
  EXPECT_EQ(platform::UpperCase("straße"), "STRAßE");
  EXPECT_EQ(FoldCase("€1 \xFF"
                     "a\xC3"),
            "€1 \xFF"
            "A\xC3");
  EXPECT_FALSE(EqualsIgnoreCase("ó", "ö"));
  std::vector<std::string> names = {"ób", "Óa", "z"};
  std::sort(names.begin(), names.end(), LessIgnoreCase);
  // Sorted together, and as signed bytes before ASCII, as the ASCII rule has it.
  EXPECT_EQ(names, (std::vector<std::string>{"Óa", "ób", "z"}));
}

TEST(CaseFold, OrdersByTheLowerCaseForm) {
  std::vector<std::string> names = {"b", "_x", "A", "a_", "aZ", "ab"};
  std::sort(names.begin(), names.end(), LessIgnoreCase);
  // "_" sorts before the letters in lower case (it would not in upper).
  EXPECT_EQ(names, (std::vector<std::string>{"_x", "A", "a_", "ab", "aZ", "b"}));
  EXPECT_FALSE(LessIgnoreCase("ABC", "abc"));
  EXPECT_FALSE(LessIgnoreCase("abc", "ABC"));
  EXPECT_TRUE(LessIgnoreCase("AB", "abc"));
}

}  // namespace
