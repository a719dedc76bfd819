// The ANSI (UTF-8 here) <-> UTF-16 conversions the shell link uses.
#include <gtest/gtest.h>

#include "platform/AnsiText.h"

namespace {

// Converts sample texts from UTF-8 to UTF-16 and back, checking both directions against the same
// table row. Ill-formed input is tested apart, because it turns into U+FFFD and so cannot make the
// round trip.
struct AnsiCase {
  const char* name;
  std::string ansi;
  std::u16string wide;
};

class AnsiTextTest : public ::testing::TestWithParam<AnsiCase> {};

TEST_P(AnsiTextTest, ConvertsBothWays) {
  EXPECT_EQ(platform::AnsiToWide(GetParam().ansi), GetParam().wide);
  EXPECT_EQ(platform::WideToAnsi(GetParam().wide), GetParam().ansi);
}

// The character outside the basic plane takes four bytes in UTF-8 and a surrogate pair, two units,
// in UTF-16.
INSTANTIATE_TEST_SUITE_P(
    Texts, AnsiTextTest,
    ::testing::Values(AnsiCase{"Empty", "", u""},
                      AnsiCase{"Path", "c:\\Program Files\\Tovra\\RuvodO.lnk",
                           u"c:\\Program Files\\Tovra\\RuvodO.lnk"},
                      AnsiCase{"Accents", "c:\\Pulpit\\\xC5\xBC\xC3\xB3\xC5\x82w",
                           u"c:\\Pulpit\\\u017C\u00F3\u0142w"},
                      AnsiCase{"OutsideTheBasicPlane", "\xF0\x9F\x94\x92", u"\U0001F512"},
                      AnsiCase{"LongerThanOneBuffer", std::string(10000, 'a') + "\xC3\xA1",
                           std::u16string(10000, u'a') + u"\u00E1"}),
    [](const ::testing::TestParamInfo<AnsiCase>& param) { return std::string(param.param.name); });

TEST(AnsiTextInvalid, InvalidUnitsBecomeTheReplacementCharacter) {
  // The literal is split because a b straight after \xFF would be read as part of the hex escape.
  EXPECT_EQ(platform::AnsiToWide("a\xFF"
                                 "b"),
            u"a\uFFFDb");
  EXPECT_EQ(platform::AnsiToWide("a\xC3"), u"a\uFFFD");          // cut off at the end
  EXPECT_EQ(platform::AnsiToWide("\xC0\xAF"), u"\uFFFD\uFFFD");  // overlong
  // A high surrogate with no low one after it.
  EXPECT_EQ(platform::WideToAnsi(std::u16string(u"a") + char16_t{0xD800} + u"b"),
            "a\xEF\xBF\xBD"
            "b");
}

}  // namespace
