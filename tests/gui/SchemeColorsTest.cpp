// Texts take their colour from the side of the background behind them, and
// with high contrast on every background is the scheme's.
#include <gtest/gtest.h>

#include <ostream>

#include "gui/SchemeColors.h"

namespace {

using namespace gui;

struct PairCase {
  const char* what;
  TColor fore, back;
  bool highContrast;
  TColor background, text;
};

void PrintTo(const PairCase& c, std::ostream* out) { *out << c.what; }

class SchemeColorsTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(SchemeColorsTest, TextAndBackgroundComeFromOneSide) {
  const PairCase& c = GetParam();
  EXPECT_EQ(SchemeBackground(c.back, c.highContrast), c.background);
  EXPECT_EQ(SchemeText(c.fore, c.back, c.highContrast), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, SchemeColorsTest,
    ::testing::Values(
        PairCase{"design on design stays", clBlue, clSkyBlue, false, clSkyBlue, clBlue},
        PairCase{"scheme on scheme stays", clGrayText, clWindow, false, clWindow, clGrayText},
        PairCase{"a design caption on the button face takes the button text", clBlack, clBtnFace,
                 false, clBtnFace, clBtnText},
        PairCase{"white on the caption colour takes the caption text", clWhite, clActiveCaption,
                 false, clActiveCaption, clCaptionText},
        PairCase{"a scheme text on sky blue is read as the design reads it", clWindowText,
                 clSkyBlue, false, clSkyBlue, ColorToRGB(clWindowText)},
        PairCase{"high contrast: sky blue gives way to the window", clBlue, clSkyBlue, true,
                 clWindow, clWindowText},
        PairCase{"high contrast: a scheme text over a design colour stays the scheme's",
                 clWindowText, clSkyBlue, true, clWindow, clWindowText},
        PairCase{"high contrast: scheme pairs stay", clHighlightText, clHighlight, true,
                 clHighlight, clHighlightText}));

TEST(SchemeGauge, HighContrastFillsWithTheHighlightOverTheWindow) {
  EXPECT_EQ(SchemeGaugeFill(clActiveCaption, true), clHighlight);
  EXPECT_EQ(SchemeGaugeEmpty(clBtnFace, true), clWindow);
  EXPECT_EQ(SchemeGaugeFill(clActiveCaption, false), clActiveCaption);
  EXPECT_EQ(SchemeGaugeEmpty(clBtnFace, false), clBtnFace);
}

}  // namespace
