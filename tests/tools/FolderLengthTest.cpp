// Tests of the target folder's length check: the limits are the folder's
// own (248 with the NUL) and each listed file's below it (MAX_PATH), on
// the full path as the file system makes it, at the characters where they
// begin to refuse.
#include <string>

#include "support/TestSupport.h"
#include "tools/FolderLength.h"

namespace {

using testing_support::LongFolder;
using testing_support::MachineTest;

struct LengthRow {
  const char* name;
  std::string list;    // the file list's lines, CR LF each, version last; "" for no list
  std::string folder;  // as typed
  bool holds;
};

void PrintTo(const LengthRow& row, std::ostream* os) { *os << row.name; }

const std::string kShortNames = "a.exe\r\nb.def\r\n1.0\r\n";
// Eighteen characters: with a folder of 240, its path is 259 long.
const std::string kLongName = "a.exe\r\nabcdefghijklmn.def\r\n1.0\r\n";

const LengthRow kLengthRows[] = {
    {"FolderOf247", kShortNames, LongFolder("c:\\w", 247), true},
    {"FolderOf248", kShortNames, LongFolder("c:\\w", 248), false},
    {"FolderOf300", kShortNames, LongFolder("c:\\w", 300), false},
    {"FileOf259", kLongName, LongFolder("c:\\w", 240), true},
    {"FileOf260", kLongName, LongFolder("c:\\w", 241), false},
    // A listed sub-folder is a folder the run makes: the folder limit holds.
    {"ListedSubFolderOf248", "sub\\a.def\r\n1.0\r\n", LongFolder("c:\\w", 243), true},
    {"ListedSubFolderOf249", "sub\\a.def\r\n1.0\r\n", LongFolder("c:\\w", 244), false},
    // What counts is the full path: a relative text below the current
    // folder, "c:\w" (4 more characters than the text with "\").
    {"RelativeTextCountsTheCurrentFolder", kShortNames, LongFolder("r", 244), false},
    {"RelativeTextThatFits", kShortNames, LongFolder("r", 242), true},
    {"DriveRoot", kShortNames, "c:\\", true},
    {"NoListChecksTheFolderAlone", "", LongFolder("c:\\w", 247), true},
    {"NoListStillRefusesTheFolder", "", LongFolder("c:\\w", 248), false},
};

class LengthTable : public MachineTest, public ::testing::WithParamInterface<LengthRow> {};

TEST_P(LengthTable, RefusesAFolderWhosePathsDoNotFit) {
  const LengthRow& row = GetParam();
  auto& store = UseResources();
  if (!row.list.empty()) store.Add("FILE_LST", row.list);
  std::filesystem::create_directories(HostPath("c:\\w"));
  const std::string saved = host_.files->CurrentFolder();
  ASSERT_EQ(host_.files->SetCurrentFolder("c:\\w"), platform::kErrorSuccess);

  EXPECT_EQ(tools::FolderHoldsTheEdition(host_, row.folder), row.holds) << row.folder.size();
  // Windows removes no folder that is a process's current one.
  host_.files->SetCurrentFolder(saved);
  // A check, nothing more: no level is made.
  EXPECT_EQ(testing_support::HostNames(HostPath("c:\\w")), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Limits, LengthTable, ::testing::ValuesIn(kLengthRows),
                         [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
