// Windows path texts: full forms, name validity and the drive map.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/posix/PathMap.h"

namespace platform::posix {
namespace {

std::string Full(std::string_view text, std::string_view currentDir) {
  auto parsed = ParseFullPath(text, currentDir);
  return parsed ? FormatWinPath(*parsed) : std::string{"<none>"};
}

struct FullPathCase {
  const char* text;
  const char* currentDir;
  const char* expected;
};

TEST(PathMapTest, FullPathFollowsWindowsRules) {
  // Each row gives the text, the current folder and the expected full form. The drive letter keeps
  // the case of whichever text supplied it: "C:a" in c:\w gives C:\w\a, while "\a" takes its z:
  // from the current folder. In c:\a\.\b\..\c the "." is dropped and ".." cancels b, which leaves
  // c:\a\c.
  const FullPathCase cases[] = {
      {"c:\\a\\b", "z:\\tmp", "c:\\a\\b"},
      {"C:/a//b\\\\\\c", "z:\\", "C:\\a\\b\\c"},
      {"c:\\x\\\\y", "c:\\", "c:\\x\\y"},
      {"\\a", "z:\\tmp\\w", "z:\\a"},  // rooted: drive of the current folder
      {"\\", "c:\\w", "c:\\"},
      {"a\\b", "c:\\w", "c:\\w\\a\\b"},  // relative: below the current folder
      {"c:a", "c:\\w", "c:\\w\\a"},
      {"C:a", "c:\\w", "C:\\w\\a"},  // drive letters compare in any case
      {"d:a", "c:\\w", "d:\\a"},     // no current folder remembered for d:
      {"c:", "c:\\w", "c:\\w"},
      {".", "c:\\w\\v", "c:\\w\\v"},
      {"..", "c:\\w\\v", "c:\\w"},
      {"..\\..\\..\\x", "c:\\w\\v", "c:\\x"},  // ".." stops at the root
      {"c:\\a\\.\\b\\..\\c", "z:\\", "c:\\a\\c"},
      {"c:\\a\\..", "z:\\", "c:\\"},
      {"c:\\a\\", "z:\\", "c:\\a\\"},  // a trailing separator stays
      {"c:\\a\\.\\", "z:\\", "c:\\a\\"},
      {"\\\\server\\share\\x", "c:\\", "\\\\server\\share\\x"},
      {"", "c:\\", "<none>"},
      {"a", "", "<none>"},  // relative with no current folder
      {"\\a", "relative\\dir", "<none>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Full(c.text, c.currentDir), c.expected) << c.text << " in " << c.currentDir;
  }
}

TEST(PathMapTest, UncPathHasNoDrive) {
  // Forward slashes also introduce a UNC path. A drive of 0 means there is no letter, so a caller
  // must test for it before using the drive.
  auto parsed = ParseFullPath("//server/share", "c:\\");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->drive, 0);
}

TEST(PathMapTest, FullyQualifiedTexts) {
  // A text counts as fully qualified only if no current folder is needed to complete it. "c:" and
  // "c:x" lack a folder, "\x" lacks a drive, and "1:" is no drive because a drive must be a
  // letter.
  EXPECT_TRUE(IsFullyQualified("c:\\"));
  EXPECT_TRUE(IsFullyQualified("Z:/x"));
  EXPECT_TRUE(IsFullyQualified("\\\\srv\\x"));
  EXPECT_FALSE(IsFullyQualified("c:"));
  EXPECT_FALSE(IsFullyQualified("c:x"));
  EXPECT_FALSE(IsFullyQualified("\\x"));
  EXPECT_FALSE(IsFullyQualified("x"));
  EXPECT_FALSE(IsFullyQualified("1:\\x"));
}

TEST(PathMapTest, NameValidity) {
  // The accented name is split across literals because a hex escape takes every hex digit after
  // it: "\xb3de" would be read as one escape.
  for (std::string valid : {"a b.txt", "Start Menu",
                            "\xc3\x9cnic\xc3\xb3"
                            "de",
                            "...", "a-b_c.d"}) {
    EXPECT_TRUE(IsValidName(valid)) << valid;
  }
  // The control characters 01 and 1f stand for the two ends of that range. The last name needs its
  // explicit length of 3, since a plain literal would end at the NUL and become the valid name
  // "a".
  const std::string invalid[] = {"a<b",
                                 "a>b",
                                 "a:b",
                                 "a\"b",
                                 "a|b",
                                 "a?b",
                                 "a*b",
                                 "tab\there",
                                 "\x01",
                                 "\x1f",
                                 std::string("a\0b", 3)};
  for (const auto& name : invalid) EXPECT_FALSE(IsValidName(name)) << name;
}

TEST(PathMapTest, DriveRoots) {
  DriveMap map("/machine/root");
  // Only c and z are mapped, in either letter case; the other letters tried here give an empty
  // root, which means no such drive.
  EXPECT_EQ(map.DriveRoot('c'), "/machine/root/drive_c");
  EXPECT_EQ(map.DriveRoot('C'), "/machine/root/drive_c");
  EXPECT_EQ(map.DriveRoot('z'), "/");
  EXPECT_EQ(map.DriveRoot('Z'), "/");
  EXPECT_EQ(map.DriveRoot('d'), "");
  EXPECT_EQ(map.DriveRoot('a'), "");
}

TEST(PathMapTest, HostPathsShownThroughTheDriveMap) {
  // The root is given with a trailing slash here, which must not change the results.
  DriveMap map("/machine/root/");
  EXPECT_EQ(map.WindowsPathOf("/machine/root/drive_c"), "c:\\");
  EXPECT_EQ(map.WindowsPathOf("/machine/root/drive_c/"), "c:\\");
  EXPECT_EQ(map.WindowsPathOf("/machine/root/drive_c/Program Files/x"), "c:\\Program Files\\x");
  // drive_cx begins with the same characters as drive_c, so the match has to end at a folder
  // boundary. A plain prefix test would show this path under c:.
  EXPECT_EQ(map.WindowsPathOf("/machine/root/drive_cx"), "z:\\machine\\root\\drive_cx");
  EXPECT_EQ(map.WindowsPathOf("/machine/root"), "z:\\machine\\root");
  EXPECT_EQ(map.WindowsPathOf("/"), "z:\\");
  EXPECT_EQ(map.WindowsPathOf("/usr/bin"), "z:\\usr\\bin");
}

// getcwd shows the real folder; a root reached through a link must still
// show its drive_c as c:.
TEST(PathMapTest, RootBehindASymbolicLink) {
  namespace fs = std::filesystem;
  std::string tmpl = (fs::temp_directory_path() / "tovra-pathmap-XXXXXX").string();
  // mkdtemp replaces the X characters inside the string itself, so tmpl holds the real folder name
  // only after this call.
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  fs::path real = tmpl;
  fs::create_directories(real / "real" / "drive_c" / "x");
  fs::create_symlink(real / "real", real / "link");
  // The map gets the linked root, but the first path below is fully resolved and the second still
  // goes through the link. Both must lead to c:, so comparing with only one spelling of the root
  // would fail one of them.
  DriveMap map(real / "link");
  EXPECT_EQ(map.WindowsPathOf(fs::canonical(real / "real" / "drive_c" / "x")), "c:\\x");
  EXPECT_EQ(map.WindowsPathOf(real / "link" / "drive_c" / "x"), "c:\\x");
  fs::remove_all(real);
}

}  // namespace
}  // namespace platform::posix
