// The licence texts the program carries: line count, title, the numbering
// and indents of the clauses and points, and the widths at which the
// dialogs show them without wrapping.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "wizard/Assets.h"

namespace {

// Checks the two licence texts as the program carries them, without any dialog. SplitLines cuts a
// text at its line feeds, and a final line feed adds no empty line, so "a\n\nb\n" gives "a", ""
// and "b". One parameterised test then measures the lines in code points with Utf8Length, and
// another passes them to LayoutChecker. The checker reads them in order, since the clause and
// point it has reached decide what the next line may be.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Code points of a UTF-8 line; -1 when the bytes are not UTF-8.
int Utf8Length(const std::string& line) {
  int count = 0;
  for (std::size_t i = 0; i < line.size(); ++count) {
    const auto lead = static_cast<unsigned char>(line[i]);
    // Number of bytes that follow the lead byte: "ą" is C4 85, so C4 gives 1. Bytes 80 to C1
    // cannot start a character and get 9 as a mark for failure.
    const std::size_t extra = lead < 0x80    ? 0
                              : lead >= 0xF0 ? 3
                              : lead >= 0xE0 ? 2
                              : lead >= 0xC2 ? 1
                                             : 9;
    // The last byte of the character sits at i + extra, so a lead byte cut off at the end of the
    // line is caught before the loop below reads past it.
    if (extra == 9 || i + extra >= line.size()) return -1;
    for (std::size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(line[i + k]) & 0xC0) != 0x80) return -1;
    }
    i += extra + 1;
  }
  return count;
}

// True for exactly n blanks with text after them. A line of blanks alone fails, and so does a
// deeper indent, which keeps the indents 3, 4 and 7 apart.
bool StartsWithBlanks(const std::string& line, std::size_t n) {
  return line.size() > n && line.find_first_not_of(' ') == n;
}

// Walks the text once and reports the first line that breaks the layout:
// title; clauses numbered 1) to 11) in order ("1) " .. "9) ", "10)" and
// "11)" joined to their text); clause lines after the first indented by 3;
// points a) b) c) only in clause 4, indented by 4, their further lines by 7.
class LayoutChecker {
 public:
  explicit LayoutChecker(const std::vector<std::string>& lines) : lines_(lines) {}

  void Check() {
    CheckTitle(lines_.at(0));
    for (std::size_t i = 1; i < lines_.size(); ++i) {
      SCOPED_TRACE("line " + std::to_string(i + 1) + ": \"" + lines_[i] + "\"");
      CheckLine(lines_[i]);
    }
    // Each start was already compared with its expected number, so the end values show that no
    // clause or point is missing at the tail.
    EXPECT_EQ(clause_, 11);
    EXPECT_EQ(point_, 'c');
  }

 private:
  static void CheckTitle(const std::string& title) {
    ASSERT_TRUE(StartsWithBlanks(title, 18)) << title;
    for (char c : title) EXPECT_FALSE(c >= 'a' && c <= 'z') << title;
  }

  void CheckLine(const std::string& line) {
    if (line.empty()) {
      // Empty lines may stand only between the title and clause 1.
      EXPECT_EQ(clause_, 0) << "an empty line inside the clauses";
    } else if (line[0] != ' ') {
      CheckClauseStart(line);
    } else if (StartsWithBlanks(line, 3)) {
      EXPECT_GT(clause_, 0);
      // A line at the clause's own indent ends the point, so a line indented by 7 is wrong again
      // until a new point starts.
      inPoint_ = false;
    } else if (StartsWithBlanks(line, 4)) {
      CheckPoint(line);
    } else {
      EXPECT_TRUE(StartsWithBlanks(line, 7) && inPoint_) << "unexpected indent";
    }
    if (!line.empty()) {
      EXPECT_NE(line.back(), ' ') << "trailing blank";
    }
    EXPECT_EQ(line.find('\t'), std::string::npos);
  }

  void CheckClauseStart(const std::string& line) {
    ++clause_;
    const std::string number = std::to_string(clause_) + ")";
    EXPECT_EQ(line.compare(0, number.size(), number), 0) << "expected clause " << number;
    // The text starts in column 3 either way: "9)" is two characters plus a blank, "10)" is three
    // with none. That is also the indent of the clause's further lines.
    const std::size_t text = number.size() + (clause_ < 10 ? 1 : 0);
    ASSERT_GT(line.size(), text);
    if (clause_ < 10) {
      EXPECT_EQ(line[number.size()], ' ');
    }
    EXPECT_NE(line[text], ' ');
    inPoint_ = false;
  }

  void CheckPoint(const std::string& line) {
    EXPECT_EQ(clause_, 4) << "points belong to clause 4";
    ++point_;
    // "    a) x" is the shortest point: letter at 4, ") " at 5 and 6, text from 7. Shorter lines
    // must stop here, before the reads below.
    ASSERT_GE(line.size(), 8u);
    EXPECT_EQ(line[4], point_);
    EXPECT_EQ(line.substr(5, 2), ") ");
    EXPECT_NE(line[7], ' ');
    inPoint_ = true;
  }

  // Only a reference, so the lines must outlive the checker.
  const std::vector<std::string>& lines_;
  int clause_ = 0;
  // One before 'a', because CheckPoint advances it before comparing. It is not reset between
  // clauses, as only one clause has points.
  char point_ = 'a' - 1;
  bool inPoint_ = false;
};

// What one text must satisfy: its exact number of lines, and the most code points a line may have.
struct LicenceCase {
  const char* name;
  std::string_view (*text)();
  std::size_t lines;
  int width;
};

void PrintTo(const LicenceCase& licence, std::ostream* out) { *out << licence.name; }

class LicenceTextTest : public ::testing::TestWithParam<LicenceCase> {};

TEST_P(LicenceTextTest, HasItsLineCountAndEveryLineFitsTheWidth) {
  const auto lines = SplitLines(GetParam().text());
  EXPECT_EQ(lines.size(), GetParam().lines);
  // SplitLines gives the same lines with or without the final line feed, so that is checked apart.
  EXPECT_EQ(GetParam().text().back(), '\n');
  int widest = 0;
  for (const auto& line : lines) {
    const int length = Utf8Length(line);
    EXPECT_GE(length, 0) << "not UTF-8: " << line;
    widest = std::max(widest, length);
  }
  EXPECT_LE(widest, GetParam().width);
}

TEST_P(LicenceTextTest, FollowsTheClauseLayout) {
  // The temporary vector lives until the end of this statement, long enough for the reference the
  // checker keeps.
  LayoutChecker(SplitLines(GetParam().text())).Check();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LicenceTextTest,
    ::testing::Values(LicenceCase{"English", wizard::assets::LicenceEnglish, 81, 62},
                      LicenceCase{"Polish", wizard::assets::LicencePolish, 86, 71}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(LicenceText, EnglishIsPlainAsciiAndPolishUsesPolishLetters) {
  for (char c : wizard::assets::LicenceEnglish()) {
    // Without the cast, a signed char would make bytes from 0x80 up negative, and they would pass.
    EXPECT_LT(static_cast<unsigned char>(c), 0x80);
  }
  const std::string_view polish = wizard::assets::LicencePolish();
  for (std::string_view letter : {"ą", "ę", "ł", "ó", "ś", "ż"}) {
    EXPECT_NE(polish.find(letter), std::string_view::npos) << letter;
  }
}

}  // namespace
