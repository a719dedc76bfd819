// The one rule of letter case every lookup shares.
#include <gtest/gtest.h>

#include <algorithm>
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
  EXPECT_EQ(FoldCase("`{\xC5\x82"), "`{\xC5\x82");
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
