// The one rule of letter case every lookup shares.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>
#include <vector>

#include "platform/CaseFold.h"
#include "support/AnsiSpelling.h"

namespace {

using platform::EqualsIgnoreCase;
using platform::FoldCase;
using platform::LessIgnoreCase;
using testing_support::NoSpellingReason;
using testing_support::Spellings;
using testing_support::Spelt;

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
// locale the user has set. Spelt for the code page the program runs in:
// UTF-8 on POSIX, 1250 for a Hungarian Windows user.
TEST(CaseFold, LettersBeyondAsciiMeetTheirOtherCase) {
  ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
  struct Case {
    Spellings lower, upper;
  };
  const Case cases[] = {
      {{"ólom", "\xF3lom"}, {"ÓLOM", "\xD3LOM"}},                     // Hungarian
      {{"őrű", "\xF5r\xFB"}, {"ŐRŰ", "\xD5R\xDB"}},                   // double acute
      {{"łódź", "\xB3\xF3" "d\x9F"}, {"ŁÓDŹ", "\xA3\xD3" "D\x8F"}},  // Polish
      {{"straße", "stra\xDF" "e"}, {"STRAßE", "STRA\xDF" "E"}},  // ß has no capital of its own
      {{"αβγ", nullptr}, {"ΑΒΓ", nullptr}},                         // Greek
      {{"жук", nullptr}, {"ЖУК", nullptr}},                         // Cyrillic
  };
  const auto small = Spelt({"ó", "\xF3"}), capital = Spelt({"Ó", "\xD3"}), other = Spelt({"ö", "\xF6"});
  if (!small) GTEST_SKIP() << NoSpellingReason();
  for (const auto& c : cases) {
    const auto lower = Spelt(c.lower), upper = Spelt(c.upper);
    if (!lower) continue;  // letters this code page does not have
    EXPECT_EQ(platform::UpperCase(*lower), *upper) << c.lower.utf8;
    EXPECT_EQ(platform::LowerCase(*upper), *lower) << c.upper.utf8;
    EXPECT_TRUE(EqualsIgnoreCase(*lower, *upper)) << c.lower.utf8;
  }
  EXPECT_FALSE(EqualsIgnoreCase(*small, *other));
  std::vector<std::string> names = {*small + "b", *capital + "a", "z"};
  std::sort(names.begin(), names.end(), LessIgnoreCase);
  // Sorted together, and as signed bytes before ASCII, as the ASCII rule has it.
  EXPECT_EQ(names, (std::vector<std::string>{*capital + "a", *small + "b", "z"}));
  // Characters that are no letters stay, and so do bytes that are no
  // character of the code page (UTF-8 sequences cut short or never begun).
  const auto noLetters = Spelt({"€1 \xFF" "a\xC3", "\x80" "1 \xA7" "a"});
  const auto shown = Spelt({"€1 \xFF" "A\xC3", "\x80" "1 \xA7" "A"});
  EXPECT_EQ(FoldCase(*noLetters), *shown);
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
