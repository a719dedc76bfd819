// Tests of the installation run: the status each mix of step outcomes gives,
// what it leaves in the folder and the registry, and the edition's run.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/EmbeddedResources.h"
#include "support/TestSupport.h"
#include "tools/Installation.h"
#include "tools/MyTools.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CountingGauge;
using testing_support::MachineTest;

const std::string kInstallFolder = "c:\\target";
const std::string kInstalledLocalesKey = "SOFTWARE\\Borland\\Locales";
const std::string kOtherLocale = "c:\\elsewhere\\other.exe";

// The files of an earlier version, in letter cases other than the run's.
const std::vector<std::string> kEarlierVersion = {"TALVO64.DLL", "sorbi64.dll", "Talvo64.Cnt",
                                                  "talvo64.HLP", "ruvodo.DLL",  "SORBIX.DLL"};

std::set<std::string> FileNames(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

class InstallationTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    folder_ = HostPath(kInstallFolder);
    fs::create_directories(folder_);
  }

  // A small stand-in of the edition: the program, both language modules
  // (one listed in capitals), the list itself and one data file.
  void UsePayload(const std::vector<std::string>& fileLines) {
    auto& store = UseResources();
    std::string list;
    for (const auto& line : fileLines) list += line + "\r\n";
    list += "1.0\r\n";
    store.Add("FILE_LST", list)
        .Add("RUVODO_EXE", "service program")
        .Add("RUVODO_HU", "hungarian forms")
        .Add("SORBIX_HU", "hungarian library")
        .Add("Z_DEF", "panel data");
  }

  void Place(const std::string& name, const std::string& bytes, bool readOnly = false) {
    testing_support::WriteBytes(folder_ / name, bytes);
    if (readOnly) machine().MakeReadOnly(kInstallFolder + "\\" + name);
  }

  // A hive that may be read but not changed, with the locale key already
  // in it: opening that key for writing is what gets refused.
  void RefuseRegistryWrites() {
    ASSERT_TRUE(tools::WriteRegString(host_, kInstalledLocalesKey, kOtherLocale, "DLL"));
    machine().MakeRegistryReadOnly();
  }

  // The locale value's data, or nothing when there is no such value.
  std::optional<std::string> LocaleValue(const std::string& valueName) const {
    platform::RegKey key;
    if (host_.registry->OpenKey(kInstalledLocalesKey, platform::RegAccess::Read, key) != 0)
      return {};
    platform::RegType type{};
    std::string data;
    const auto error = host_.registry->QueryValue(key, valueName, type, data);
    key.Close();
    if (error != 0) return {};
    EXPECT_EQ(type, platform::RegType::Sz);
    while (!data.empty() && data.back() == '\0') data.pop_back();
    return data;
  }

  fs::path folder_;
  CountingGauge gauge_;
};

// ---------------------------------------------------------------------------
// The status table: each row one mix of step outcomes.

struct InstallRow {
  const char* name;
  std::vector<std::string> fileLines;
  bool earlierVersion;      // the six obsolete files lie in the folder
  std::string readOnlyOld;  // one old file that cannot be deleted ("" for none)
  bool registryRefused;
  tools::InstallStatus status;
  std::set<std::string> left;  // the folder afterwards
};

void PrintTo(const InstallRow& row, std::ostream* os) { *os << row.name; }

const std::vector<std::string> kFullList = {"RuvodO.exe", "ruvodO.hu", "SorbiX.HU", "file.lst",
                                            "z.def"};
const std::set<std::string> kInstalled = {"RuvodO.exe", "ruvodO.dll", "SorbiX.dll", "z.def"};

const InstallRow kInstallRows[] = {
    {"FreshFolder", kFullList, false, "", false, tools::kInstallOk, kInstalled},
    {"EarlierVersionRemoved", kFullList, true, "", false, tools::kInstallOk, kInstalled},
    {"CopyFailsAfterLanguageFiles",
     {"RuvodO.exe", "ruvodO.hu", "SorbiX.HU", "file.lst", "missing.def", "z.def"},
     true,
     "",
     false,
     tools::kCopyFailed,
     {"RuvodO.exe", "ruvodO.dll", "SorbiX.dll"}},
    // An earlier installation's working modules stay until the ".hu" file
    // that takes each name is there.
    {"CopyFailsBeforeLanguageFiles",
     {"RuvodO.exe", "missing.def", "ruvodO.hu", "SorbiX.HU", "file.lst", "z.def"},
     true,
     "",
     false,
     tools::kLanguageFilesFailed,
     {"RuvodO.exe", "ruvodo.DLL", "SORBIX.DLL"}},
    {"CopyFailsBetweenLanguageFiles",
     {"RuvodO.exe", "ruvodO.hu", "missing.def", "SorbiX.HU", "file.lst", "z.def"},
     false,
     "",
     false,
     tools::kLanguageFilesFailed,
     {"RuvodO.exe", "ruvodO.dll"}},
    {"CopyFailsBetweenLanguageFilesOverAnEarlierVersion",
     {"RuvodO.exe", "ruvodO.hu", "missing.def", "SorbiX.HU", "file.lst", "z.def"},
     true,
     "",
     false,
     tools::kLanguageFilesFailed,
     {"RuvodO.exe", "ruvodO.dll", "SORBIX.DLL"}},
    {"RegistryRefused", kFullList, true, "", true, tools::kRegistryFailed, kInstalled},
    {"RegistryRefusedAfterFailedCopy",
     {"RuvodO.exe", "missing.def", "ruvodO.hu", "SorbiX.HU", "file.lst", "z.def"},
     true,
     "",
     true,
     tools::kRegistryFailed,
     {"RuvodO.exe", "ruvodo.DLL", "SORBIX.DLL"}},
    // A delete that fails is not reported...
    {"ObsoleteFileThatStays",
     kFullList,
     false,
     "Talvo64.dll",
     false,
     tools::kInstallOk,
     {"RuvodO.exe", "ruvodO.dll", "SorbiX.dll", "z.def", "Talvo64.dll"}},
    // ...but an old module that stays blocks the rename, which never replaces.
    {"OldLanguageModuleThatStays",
     kFullList,
     false,
     "RuvodO.dll",
     false,
     tools::kLanguageFilesFailed,
     {"RuvodO.exe", "RuvodO.dll", "ruvodO.hu", "SorbiX.dll", "z.def"}},
};

class InstallTable : public InstallationTest, public ::testing::WithParamInterface<InstallRow> {};

TEST_P(InstallTable, ReturnsTheLastFailingStepAndTriesEveryStep) {
  const InstallRow& row = GetParam();
  UsePayload(row.fileLines);
  if (row.earlierVersion) {
    for (const auto& name : kEarlierVersion) Place(name, "from an earlier version");
  }
  if (!row.readOnlyOld.empty()) Place(row.readOnlyOld, "old and protected", true);
  if (row.registryRefused) RefuseRegistryWrites();

  EXPECT_EQ(tools::RunInstallation(host_, kInstallFolder, gauge_), row.status);

  EXPECT_EQ(FileNames(folder_), row.left);
  if (row.left.count("ruvodO.dll")) {
    EXPECT_EQ(testing_support::ReadBytes(folder_ / "ruvodO.dll"), "hungarian forms");
  }
  if (row.left.count("SorbiX.dll")) {
    EXPECT_EQ(testing_support::ReadBytes(folder_ / "SorbiX.dll"), "hungarian library");
  }
  if (!row.readOnlyOld.empty()) {
    EXPECT_EQ(testing_support::ReadBytes(folder_ / row.readOnlyOld), "old and protected");
  }
  for (const char* kept : {"ruvodo.DLL", "SORBIX.DLL"}) {
    if (row.left.count(kept)) {
      EXPECT_EQ(testing_support::ReadBytes(folder_ / kept), "from an earlier version");
    }
  }
  // As another reader sees the registry: the value only when it was allowed.
  const auto value =
      machine().ReadRegistryValue(kInstalledLocalesKey, kInstallFolder + "\\ruvodO.exe");
  if (row.registryRefused) {
    EXPECT_EQ(value, std::nullopt);
    EXPECT_EQ(LocaleValue(kOtherLocale), "DLL");
  } else {
    EXPECT_EQ(value, (testing_support::RegValue{platform::RegType::Sz, std::string("DLL", 4)}));
  }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, InstallTable, ::testing::ValuesIn(kInstallRows),
                         [](const auto& tested) { return std::string(tested.param.name); });

// ---------------------------------------------------------------------------

// The first run's modules are out of the way before the second run's renames.
TEST_F(InstallationTest, SecondRunReplacesTheLanguageModules) {
  UsePayload(kFullList);
  ASSERT_EQ(tools::RunInstallation(host_, kInstallFolder, gauge_), tools::kInstallOk);
  EXPECT_EQ(tools::RunInstallation(host_, kInstallFolder, gauge_), tools::kInstallOk);
  EXPECT_EQ(FileNames(folder_), kInstalled);
  EXPECT_EQ(testing_support::ReadBytes(folder_ / "ruvodO.dll"), "hungarian forms");
  EXPECT_EQ(testing_support::ReadBytes(folder_ / "SorbiX.dll"), "hungarian library");
  EXPECT_EQ(LocaleValue(kInstallFolder + "\\ruvodO.exe"), "DLL");
}

// A root-like folder text keeps its backslash: every path and the value
// name carry two in a row, and the name is stored with both.
TEST_F(InstallationTest, FolderEndingInBackslashDoublesItInTheValueName) {
  UsePayload(kFullList);
  Place("Talvo64.dll", "from an earlier version");
  EXPECT_EQ(tools::RunInstallation(host_, kInstallFolder + "\\", gauge_), tools::kInstallOk);
  EXPECT_EQ(FileNames(folder_), kInstalled);
  EXPECT_EQ(LocaleValue(kInstallFolder + "\\\\ruvodO.exe"), "DLL");
  EXPECT_EQ(LocaleValue(kInstallFolder + "\\ruvodO.exe"), std::nullopt);
}

// The edition itself: nine files with the payload's bytes and sizes, the
// modules under their working names, and the locale value.
TEST_F(InstallationTest, EditionPayloadInstallsNineFiles) {
  host_.resources = platform::MakeEmbeddedResources();
  tools::StringList lines;
  tools::LoadResourceLines(host_, "file_lst", lines);
  ASSERT_EQ(lines.size(), 11u);

  EXPECT_EQ(tools::RunInstallation(host_, kInstallFolder, gauge_), tools::kInstallOk);

  const std::map<std::string, std::string> renamed = {{"ruvodO.hu", "ruvodO.dll"},
                                                      {"SorbiX.HU", "SorbiX.dll"}};
  std::set<std::string> expected;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i] == "file.lst") continue;
    const auto it = renamed.find(lines[i]);
    const std::string installed = it == renamed.end() ? lines[i] : it->second;
    expected.insert(installed);
    const auto resource = host_.resources->Find(tools::ResourceNameOf(lines[i]));
    ASSERT_TRUE(resource) << lines[i];
    const std::string bytes(reinterpret_cast<const char*>(resource->data), resource->size);
    EXPECT_EQ(testing_support::ReadBytes(folder_ / installed), bytes) << installed;
  }
  EXPECT_EQ(FileNames(folder_), expected);
  ASSERT_EQ(expected.size(), 9u);

  const std::map<std::string, std::uintmax_t> sizes = {{"RuvodO.cnt", 2216},
                                                       {"RuvodO.exe", 933376},
                                                       {"RUVODO.HLP", 277905},
                                                       {"ruvodO.dll", 1163776},
                                                       {"SorbiX.dll", 36864}};
  for (const auto& name : expected) {
    const auto found = sizes.find(name);
    const std::uintmax_t size = found == sizes.end() ? 65540 : found->second;
    EXPECT_EQ(fs::file_size(folder_ / name), size) << name;
    if (found == sizes.end()) {
      EXPECT_EQ(fs::path(name).extension(), ".def");
    }
  }
  EXPECT_EQ(LocaleValue(kInstallFolder + "\\ruvodO.exe"), "DLL");
}

// The busy check asks about every file the run would change: the listed
// ones, the obsolete ones and the modules' old and new names.
TEST_F(InstallationTest, BusyCheckNamesTheHeldFilesAmongThoseTheRunChanges) {
  UsePayload(kFullList);
  for (const auto& name : kEarlierVersion) Place(name, "from an earlier version");
  Place("RuvodO.exe", "running program");
  Place("unrelated.txt", "not the run's");
  EXPECT_FALSE(tools::FindBusyFiles(host_, kInstallFolder).Any());

  std::vector<std::unique_ptr<testing_support::HeldFile>> held;
  for (const char* name : {"RuvodO.exe", "SORBIX.DLL", "Talvo64.Cnt", "unrelated.txt"}) {
    held.push_back(machine().HoldWithoutSharing(kInstallFolder + "\\" + name));
    ASSERT_TRUE(held.back()) << name;
  }
  const platform::BusyFiles busy = tools::FindBusyFiles(host_, kInstallFolder);
  ASSERT_TRUE(busy.Any());
  if (busy.programs.empty()) {
    EXPECT_EQ(busy.files, (std::vector<std::string>{kInstallFolder + "\\RuvodO.exe",
                                                    kInstallFolder + "\\Talvo64.cnt",
                                                    kInstallFolder + "\\SorbiX.dll"}));
  }
  EXPECT_EQ(FileNames(folder_).size(), kEarlierVersion.size() + 2) << "the check changed files";
}

}  // namespace
