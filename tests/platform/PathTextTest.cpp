// The folder and name parts of a Windows path, taken from the text alone.
#include <gtest/gtest.h>

#include <string>

#include "platform/PathText.h"

namespace {

// Runs one parameterised test over a table of paths, each given with the folder part and the name
// part expected from its text; no case needs a file to exist.
struct PathCase {
  const char* path;
  const char* folder;
  const char* name;
};

class PathTextTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathTextTest, SplitsAtTheLastBackslashOrColon) {
  EXPECT_EQ(platform::FolderPartOf(GetParam().path), GetParam().folder);
  EXPECT_EQ(platform::NamePartOf(GetParam().path), GetParam().name);
  // The parts must join back into the whole path, so the separator stays with the folder:
  // "c:a.bin" gives "c:" and "a.bin".
  EXPECT_EQ(std::string(GetParam().folder) + GetParam().name, GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathTextTest,
    ::testing::Values(PathCase{"c:\\Tovra\\Data\\a.bin", "c:\\Tovra\\Data\\", "a.bin"},
                      PathCase{"c:\\Tovra\\", "c:\\Tovra\\", ""}, PathCase{"c:a.bin", "c:", "a.bin"},
                      PathCase{"c:", "c:", ""}, PathCase{"Data\\a.bin", "Data\\", "a.bin"},
                      PathCase{"a.bin", "", "a.bin"}, PathCase{"", "", ""}));

}  // namespace
