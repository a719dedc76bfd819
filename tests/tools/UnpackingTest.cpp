// Tests of the unpacking: what each failure leaves on disk and in the gauge,
// the paths and bytes handed to the file system, and the gauge's repaints.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "platform/CaseFold.h"
#include "platform/EmbeddedResources.h"
#include "support/ForwardingFileSystem.h"
#include "support/KnownDifferences.h"
#include "support/TestSupport.h"
#include "tools/MyTools.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CountingGauge;
using testing_support::KnownDifference;
using testing_support::MachineTest;
using testing_support::MemoryResourceStore;

const std::string kUnpackFolder = "c:\\target";
const std::string kStaleListCopy = "a copy left by someone else";
constexpr std::size_t kSizeLimit = 64 * 1024;

std::string ListText(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 251);
  return bytes;
}

// Every entry below a host folder as a relative Windows name; folders end in
// a backslash so that a stray folder shows as well as a stray file.
std::set<std::string> TreeListing(const fs::path& folder) {
  std::set<std::string> names;
  if (!fs::exists(folder)) return names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string name = fs::relative(entry.path(), folder).string();
    std::replace(name.begin(), name.end(), '/', '\\');
    if (entry.is_directory()) name += '\\';
    names.insert(name);
  }
  return names;
}

// The listing a set of files makes, with the folders they stand in.
std::set<std::string> ListingOf(const std::set<std::string>& files) {
  std::set<std::string> names;
  for (const auto& file : files) {
    names.insert(file);
    for (auto cut = file.find('\\'); cut != std::string::npos; cut = file.find('\\', cut + 1)) {
      names.insert(file.substr(0, cut + 1));
    }
  }
  return names;
}

// ---------------------------------------------------------------------------
// The failure table: one row per situation, each on a fresh machine root.

enum class Fault {
  kNone,
  kNoFileList,                   // the store has no "file_lst"
  kMissingFolder,                // the target folder is not there
  kReadOnlyFile,                 // b.txt stands in the folder, read-only
  kFileInTheWay,                 // a file "blocker" stands where a subfolder must go
  kWriteCutShort,                // a size limit or full disk stops the write of big.bin
  kWriteCutShortOverLongerFile,  // the same, over an older big.bin twice the size
  kDamaged,                      // b.txt's first byte flipped after its digest was taken
  kDamagedOverOlderFile,         // the same, over an older b.txt
  kDamagedInLastPiece,           // big.bin's last byte flipped, past the write's first pieces
  kNoDigestTable,                // an edition built without the table
  kNoDigestOfOne,                // the table lacks the digest of sub\deeper\x.txt
};

struct UnpackRow {
  const char* name;
  std::vector<std::string> (*lines)();  // the file list, version line last
  Fault fault;
  bool result;
  int progress;
  int maxValue;
  std::set<std::string> written;  // file lines that hold their resource's bytes afterwards
  bool listCopyStays;             // a "file.lst" is in the folder afterwards
};

void PrintTo(const UnpackRow& row, std::ostream* os) { *os << row.name; }

std::vector<std::string> Lines(std::initializer_list<std::string> lines) { return lines; }

std::vector<std::string> ManyLines(std::size_t count, const std::string& first) {
  std::vector<std::string> lines(count, "a.txt");
  lines.front() = first;
  lines.back() = "9.99";
  return lines;
}

const UnpackRow kUnpackRows[] = {
    {"FileListMissing",
     [] {
       return Lines({"a.txt", "1.0"});
     },
     Fault::kNoFileList,
     false,
     7,
     50,
     {},
     true},
    {"FileListEmpty", [] { return Lines({}); }, Fault::kNone, false, 0, 50, {}, true},
    {"MoreThan65536Lines",
     [] { return ManyLines(65537, "a.txt"); },
     Fault::kNone,
     false,
     0,
     65536,
     {},
     true},
    // The longest list passes the counter check: its first line is tried,
    // and the delete after the loop runs.
    {"Exactly65536Lines",
     [] { return ManyLines(65536, "missing.txt"); },
     Fault::kNone,
     false,
     0,
     65535,
     {},
     false},
    {"VersionLineOnly", [] { return Lines({"1.0"}); }, Fault::kNone, true, 0, 0, {}, false},
    {"EveryFileWritten",
     [] {
       return Lines({"a.txt", "file.lst", "sub\\deeper\\x.txt", "b.txt", "1.0"});
     },
     Fault::kNone,
     true,
     4,
     4,
     {"a.txt", "sub\\deeper\\x.txt", "b.txt"},
     false},
    {"ResourceMissingAtThirdLine",
     [] {
       return Lines({"file.lst", "a.txt", "newdir\\missing.txt", "b.txt", "1.0"});
     },
     Fault::kNone,
     false,
     2,
     4,
     {"a.txt"},
     false},
    // The stale copy goes although the loop never reached "file.lst".
    {"ResourceMissingBeforeListCopy",
     [] {
       return Lines({"a.txt", "b.txt", "missing.txt", "file.lst", "1.0"});
     },
     Fault::kNone,
     false,
     2,
     4,
     {"a.txt", "b.txt"},
     false},
    {"EmptyLine",
     [] {
       return Lines({"a.txt", "", "b.txt", "1.0"});
     },
     Fault::kNone,
     false,
     1,
     3,
     {"a.txt"},
     false},
    {"LeadingBlank",
     [] {
       return Lines({"a.txt", " b.txt", "1.0"});
     },
     Fault::kNone,
     false,
     1,
     2,
     {"a.txt"},
     false},
    {"TargetFolderMissing",
     [] {
       return Lines({"a.txt", "file.lst", "1.0"});
     },
     Fault::kMissingFolder,
     false,
     0,
     2,
     {},
     false},
    {"ReadOnlyFile",
     [] {
       return Lines({"file.lst", "a.txt", "b.txt", "sub\\deeper\\x.txt", "1.0"});
     },
     Fault::kReadOnlyFile,
     false,
     2,
     4,
     {"a.txt"},
     false},
    {"SubfolderBlockedByFile",
     [] {
       return Lines({"a.txt", "blocker\\x.txt", "b.txt", "1.0"});
     },
     Fault::kFileInTheWay,
     false,
     1,
     3,
     {"a.txt"},
     false},
    {"WriteCutShort",
     [] {
       return Lines({"file.lst", "a.txt", "big.bin", "b.txt", "1.0"});
     },
     Fault::kWriteCutShort,
     false,
     2,
     4,
     {"a.txt"},
     false},
    {"WriteCutShortOverLongerFile",
     [] {
       return Lines({"file.lst", "a.txt", "big.bin", "b.txt", "1.0"});
     },
     Fault::kWriteCutShortOverLongerFile,
     false,
     2,
     4,
     {"a.txt"},
     false},
    // A file whose bytes are not those the build took its digest of fails
    // as a failed write does, and is not left installed, also where an
    // older file of its name stood.
    {"DamagedResource",
     [] {
       return Lines({"a.txt", "file.lst", "b.txt", "sub\\deeper\\x.txt", "1.0"});
     },
     Fault::kDamaged,
     false,
     2,
     4,
     {"a.txt"},
     false},
    {"DamagedResourceOverAnOlderFile",
     [] {
       return Lines({"a.txt", "b.txt", "1.0"});
     },
     Fault::kDamagedOverOlderFile,
     false,
     1,
     2,
     {"a.txt"},
     false},
    {"DamagedInTheLastPiece",
     [] {
       return Lines({"file.lst", "a.txt", "big.bin", "b.txt", "1.0"});
     },
     Fault::kDamagedInLastPiece,
     false,
     2,
     4,
     {"a.txt"},
     false},
    // Without a digest nothing vouches for a file: the first line fails, and
    // the stale list copy goes as after any failed line.
    {"NoDigestTable",
     [] {
       return Lines({"a.txt", "file.lst", "b.txt", "1.0"});
     },
     Fault::kNoDigestTable,
     false,
     0,
     3,
     {},
     false},
    // It fails before its folders are made.
    {"NoDigestOfOneFile",
     [] {
       return Lines({"a.txt", "sub\\deeper\\x.txt", "b.txt", "1.0"});
     },
     Fault::kNoDigestOfOne,
     false,
     1,
     3,
     {"a.txt"},
     false},
    // 65,535 characters pass the length counter: the line fails as a file
    // (no such resource), so the delete runs.
    {"LineOf65535Characters",
     [] {
       return Lines({"file.lst", std::string(65535, 'x'), "b.txt", "1.0"});
     },
     Fault::kNone,
     false,
     1,
     3,
     {},
     false},
    // One more fails the counter itself: the copy written by the loop stays.
    {"LineOf65536Characters",
     [] {
       return Lines({"file.lst", std::string(65536, 'x'), "b.txt", "1.0"});
     },
     Fault::kNone,
     false,
     1,
     3,
     {"file.lst"},
     true},
};

struct UnpackOutcome {
  bool result;
  int progress;
  int maxValue;
};

class UnpackTable : public MachineTest, public ::testing::WithParamInterface<UnpackRow> {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    const UnpackRow& row = GetParam();
    listText_ = ListText(row.lines());
    auto& store = UseResources();
    for (const auto& [name, bytes] : Payload()) store.Add(tools::ResourceNameOf(name), bytes);
    if (row.fault != Fault::kNoFileList) store.Add("FILE_LST", listText_);
    ArrangeDigests(store, row.fault);
    ArrangeFolder(row.fault);
    gauge_.SetMaxValue(50);  // a gauge mid-way, so that "untouched" shows
    gauge_.SetProgress(7);
  }

  static const std::vector<std::pair<std::string, std::string>>& Payload() {
    static const std::vector<std::pair<std::string, std::string>> payload = {
        {"a.txt", "alpha\r\n"},         {"b.txt", "bravo"},
        {"sub\\deeper\\x.txt", "deep"}, {"blocker\\x.txt", "blocked"},
        {"big.bin", Pattern(1 << 20)},
    };
    return payload;
  }

  std::string BytesOf(const std::string& listed) const {
    if (listed == "file.lst") return listText_;
    for (const auto& [name, bytes] : Payload()) {
      if (name == listed) return bytes;
    }
    return {};
  }

  static void ArrangeDigests(MemoryResourceStore& store, Fault fault) {
    switch (fault) {
      case Fault::kDamaged:
      case Fault::kDamagedOverOlderFile: store.Damage("B_TXT", 0); break;
      case Fault::kDamagedInLastPiece: store.Damage("BIG_BIN", (1 << 20) - 1); break;
      case Fault::kNoDigestTable: store.LeaveOutDigests(); break;
      case Fault::kNoDigestOfOne: {
        std::string table;
        for (const char* name : {"A_TXT", "B_TXT", "FILE_LST"}) {
          const auto view = store.Find(name);
          table += std::string(name) + " " + tools::DigestHexOf(view->data, view->size) + "\r\n";
        }
        store.Add(tools::kDigestTableName, table);
        break;
      }
      default: break;
    }
  }

  void ArrangeFolder(Fault fault) {
    folder_ = HostPath(kUnpackFolder);
    ASSERT_FALSE(folder_.empty());
    if (fault == Fault::kMissingFolder) return;
    fs::create_directories(folder_);
    testing_support::WriteBytes(folder_ / "file.lst", kStaleListCopy);
    if (fault == Fault::kReadOnlyFile) {
      testing_support::WriteBytes(folder_ / "b.txt", "kept");
      machine().MakeReadOnly(kUnpackFolder + "\\b.txt");
    }
    if (fault == Fault::kFileInTheWay)
      testing_support::WriteBytes(folder_ / "blocker", "in the way");
    if (fault == Fault::kWriteCutShortOverLongerFile) {
      testing_support::WriteBytes(folder_ / "big.bin", std::string(2 << 20, 'o'));
    }
    if (fault == Fault::kDamagedOverOlderFile) {
      testing_support::WriteBytes(folder_ / "b.txt", "an older b.txt");
    }
  }

  UnpackOutcome Run(Fault fault) {
    if (fault != Fault::kWriteCutShort && fault != Fault::kWriteCutShortOverLongerFile) {
      const bool result = tools::UnpackFileList(host_, kUnpackFolder, gauge_);
      return {result, gauge_.Progress(), gauge_.MaxValue()};
    }
    return RunUnderSizeLimit();
  }

  // The outcome comes back packed in one small number (the POSIX machine
  // runs the call in a child process): bit 0 the result, then four bits
  // for Progress and three for MaxValue.
  UnpackOutcome RunUnderSizeLimit() {
    const int code = machine().RunWithWritesCutShort(host_, kSizeLimit, [this] {
      const bool result = tools::UnpackFileList(host_, kUnpackFolder, gauge_);
      if (gauge_.Progress() > 15 || gauge_.MaxValue() > 7) return 253;
      return (result ? 1 : 0) | gauge_.Progress() << 1 | gauge_.MaxValue() << 5;
    });
    EXPECT_LT(code, 253) << "the outcome does not fit";
    return {(code & 1) != 0, (code >> 1) & 15, (code >> 5) & 7};
  }

  std::set<std::string> ExpectedListing(const UnpackRow& row) const {
    std::set<std::string> files = row.written;
    if (row.listCopyStays) files.insert("file.lst");
    if (row.fault == Fault::kReadOnlyFile) files.insert("b.txt");
    if (row.fault == Fault::kFileInTheWay) files.insert("blocker");
    if (row.fault == Fault::kWriteCutShort || row.fault == Fault::kWriteCutShortOverLongerFile) {
      files.insert("big.bin");
    }
    return ListingOf(files);
  }

  void ExpectFaultLeftovers(Fault fault) const {
    switch (fault) {
      case Fault::kReadOnlyFile: EXPECT_EQ(ReadHostFile(kUnpackFolder + "\\b.txt"), "kept"); break;
      case Fault::kFileInTheWay:
        EXPECT_EQ(ReadHostFile(kUnpackFolder + "\\blocker"), "in the way");
        break;
      case Fault::kWriteCutShort:
      case Fault::kWriteCutShortOverLongerFile:
        // What was written of it stays, and nothing of an older file's bytes.
        EXPECT_EQ(ReadHostFile(kUnpackFolder + "\\big.bin"), BytesOf("big.bin").substr(0, kSizeLimit));
        break;
      case Fault::kMissingFolder:
        EXPECT_FALSE(fs::exists(folder_)) << "no folder may be made for a plain file line";
        break;
      default: break;
    }
  }

  std::string listText_;
  fs::path folder_;
  CountingGauge gauge_;
};

TEST_P(UnpackTable, LeavesWhatTheSituationCallsFor) {
  const UnpackRow& row = GetParam();
  if (row.fault == Fault::kReadOnlyFile) {
    using testing_support::Difference;
    if (auto why = KnownDifference(Difference::ReadOnlyFileOverwritten)) GTEST_SKIP() << *why;
  }
  UnpackOutcome outcome{};
  EXPECT_NO_THROW(outcome = Run(row.fault));

  EXPECT_EQ(outcome.result, row.result);
  EXPECT_EQ(outcome.progress, row.progress);
  EXPECT_EQ(outcome.maxValue, row.maxValue);
  EXPECT_EQ(TreeListing(folder_), ExpectedListing(row));
  for (const auto& name : row.written) {
    EXPECT_EQ(ReadHostFile(kUnpackFolder + "\\" + name), BytesOf(name)) << name;
  }
  if (row.listCopyStays && !row.written.count("file.lst")) {
    EXPECT_EQ(ReadHostFile(kUnpackFolder + "\\file.lst"), kStaleListCopy);
  }
  ExpectFaultLeftovers(row.fault);
}

INSTANTIATE_TEST_SUITE_P(FailureTable, UnpackTable, ::testing::ValuesIn(kUnpackRows),
                         [](const auto& tested) { return std::string(tested.param.name); });

// ---------------------------------------------------------------------------
// What reaches the file system: a port that records each call and passes it on.

struct FsCall {
  std::string op;
  std::string path;
  const void* data = nullptr;
  std::size_t size = 0;
};

class RecordingFileSystem : public testing_support::ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;

  std::vector<FsCall> calls;
  std::function<void(const std::string&)> beforeWrite;  // may throw

  bool DirectoryExists(const std::string& p) const override {
    Log("DirectoryExists", p);
    return ForwardingFileSystem::DirectoryExists(p);
  }
  bool FileExists(const std::string& p) const override {
    Log("FileExists", p);
    return ForwardingFileSystem::FileExists(p);
  }
  platform::WinError CreateFolder(const std::string& p) override {
    Log("CreateFolder", p);
    return ForwardingFileSystem::CreateFolder(p);
  }
  platform::WinError WriteNewFile(const std::string& p, const void* data,
                                  std::size_t size) override {
    calls.push_back({"WriteNewFile", p, data, size});
    if (beforeWrite) beforeWrite(p);
    return ForwardingFileSystem::WriteNewFile(p, data, size);
  }
  platform::WinError RemoveFile(const std::string& p) override {
    Log("RemoveFile", p);
    return ForwardingFileSystem::RemoveFile(p);
  }
  platform::WinError RenameFile(const std::string& from, const std::string& to) override {
    Log("RenameFile", from + " -> " + to);
    return ForwardingFileSystem::RenameFile(from, to);
  }
  platform::WinError ListDirectory(const std::string& p,
                                   std::vector<platform::DirEntry>& out) const override {
    Log("ListDirectory", p);
    return ForwardingFileSystem::ListDirectory(p, out);
  }

 private:
  void Log(const char* op, const std::string& path) const {
    const_cast<RecordingFileSystem*>(this)->calls.push_back({op, path});
  }
};

// A store that fails as an allocation would, for one name.
class ExhaustedStore : public platform::ResourceStore {
 public:
  ExhaustedStore(const platform::ResourceStore& inner, std::string failing)
      : inner_(inner), failing_(std::move(failing)) {}
  std::optional<platform::ResourceView> Find(std::string_view name) const override {
    if (platform::EqualsIgnoreCase(name, failing_)) throw std::bad_alloc();
    return inner_.Find(name);
  }

 private:
  const platform::ResourceStore& inner_;
  std::string failing_;
};

class UnpackingTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    auto recorder = std::make_unique<RecordingFileSystem>(std::move(host_.files));
    recorder_ = recorder.get();
    host_.files = std::move(recorder);
    fs::create_directories(HostPath(kUnpackFolder));
  }

  MemoryResourceStore& Payload(const std::vector<std::string>& lines) {
    auto& store = UseResources();
    store.Add("FILE_LST", ListText(lines));
    for (const auto& line : lines) {
      if (line != "file.lst") store.Add(tools::ResourceNameOf(line), "bytes of " + line);
    }
    return store;
  }

  std::vector<FsCall> Calls(const std::string& op) const {
    std::vector<FsCall> out;
    for (const auto& call : recorder_->calls) {
      if (call.op == op) out.push_back(call);
    }
    return out;
  }

  RecordingFileSystem* recorder_ = nullptr;
  CountingGauge gauge_;
};

// The prefix is the folder and one more backslash, even after a folder that
// ends in one; the bytes go out from the resource's own memory.
TEST_F(UnpackingTest, WritesEachLineBelowThePrefixStraightFromTheResource) {
  const std::vector<std::string> lines = {"b.txt", "a.txt", "sub\\deeper\\x.txt", "1.0"};
  for (const std::string& folder : {kUnpackFolder, kUnpackFolder + "\\"}) {
    SCOPED_TRACE(folder);
    recorder_->calls.clear();
    const auto& store = Payload(lines);
    ASSERT_TRUE(tools::UnpackFileList(host_, folder, gauge_));

    const auto writes = Calls("WriteNewFile");
    ASSERT_EQ(writes.size(), 3u);
    for (std::size_t i = 0; i < writes.size(); ++i) {
      const auto resource = store.Find(tools::ResourceNameOf(lines[i]));
      ASSERT_TRUE(resource);
      EXPECT_EQ(writes[i].path, folder + "\\" + lines[i]);
      EXPECT_EQ(writes[i].data, resource->data) << "the bytes were copied first";
      EXPECT_EQ(writes[i].size, resource->size);
      EXPECT_EQ(ReadHostFile(kUnpackFolder + "\\" + lines[i]), "bytes of " + lines[i]);
    }
    const auto deletes = Calls("RemoveFile");
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0].path, folder + "\\file.lst");
  }
}

TEST_F(UnpackingTest, MissingResourceTouchesNoFolderOrFile) {
  Payload({"1.0"});
  EXPECT_FALSE(tools::ExtractResourceToFile(host_, *host_.resources, kUnpackFolder + "\\", "NEWDIR_X_TXT",
                                            "newdir\\x.txt", tools::LoadDigestTable(host_)));
  EXPECT_TRUE(recorder_->calls.empty());
  EXPECT_FALSE(fs::exists(HostPath(kUnpackFolder + "\\newdir")));
}

TEST_F(UnpackingTest, OverwritesAndGivesTheSameFilesWhenRunTwice) {
  const std::vector<std::string> lines = {"a.txt", "file.lst", "b.txt", "1.0"};
  Payload(lines);
  testing_support::WriteBytes(HostPath(kUnpackFolder + "\\a.txt"), "an older and much longer a.txt");
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    gauge_.repaints = 0;
    EXPECT_TRUE(tools::UnpackFileList(host_, kUnpackFolder, gauge_));
    EXPECT_EQ(gauge_.Progress(), 3);
    EXPECT_EQ(gauge_.MaxValue(), 3);
    EXPECT_EQ(TreeListing(HostPath(kUnpackFolder)), (std::set<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(ReadHostFile(kUnpackFolder + "\\a.txt"), "bytes of a.txt");
    // The first run: the new maximum and three steps; the second starts the
    // gauge from 0 again (the maximum stays): the reset and three steps.
    EXPECT_EQ(gauge_.repaints, 4);
  }
}

// Nothing leaves either operation, not even an allocation failure.
TEST_F(UnpackingTest, AllocationFailureIsAFailedResultNotAnError) {
  Payload({"a.txt", "b.txt", "1.0"});
  auto store = std::move(host_.resources);
  for (const char* failing : {"file_lst", "b_txt"}) {
    SCOPED_TRACE(failing);
    gauge_.SetMaxValue(50);
    gauge_.SetProgress(7);
    host_.resources = std::make_unique<ExhaustedStore>(*store, failing);
    bool result = true;
    EXPECT_NO_THROW(result = tools::UnpackFileList(host_, kUnpackFolder, gauge_));
    EXPECT_FALSE(result);
    EXPECT_EQ(gauge_.Progress(), std::string(failing) == "file_lst" ? 7 : 1);
  }
  host_.resources = std::move(store);
  recorder_->beforeWrite = [](const std::string&) { throw std::bad_alloc(); };
  bool result = true;
  EXPECT_NO_THROW(result = tools::ExtractResourceToFile(host_, *host_.resources, kUnpackFolder + "\\",
                                                        "A_TXT", "a.txt", tools::LoadDigestTable(host_)));
  EXPECT_FALSE(result);
}

// The edition's own list: ten files in list order, the sixth the list itself,
// which is gone again afterwards.
TEST_F(UnpackingTest, EditionListWritesTenFilesAndRemovesTheListCopy) {
  host_.resources = platform::MakeEmbeddedResources();
  tools::StringList lines;
  tools::LoadResourceLines(host_, "file_lst", lines);
  ASSERT_EQ(lines.size(), 11u);

  EXPECT_TRUE(tools::UnpackFileList(host_, kUnpackFolder, gauge_));
  EXPECT_EQ(gauge_.MaxValue(), 10);
  EXPECT_EQ(gauge_.Progress(), 10);
  EXPECT_EQ(gauge_.PercentDone(), 100);
  const auto writes = Calls("WriteNewFile");
  ASSERT_EQ(writes.size(), 10u);
  for (std::size_t i = 0; i < writes.size(); ++i) {
    EXPECT_EQ(writes[i].path, kUnpackFolder + "\\" + lines[i]);
  }
  EXPECT_EQ(lines[5], "file.lst");
  const auto listing = TreeListing(HostPath(kUnpackFolder));
  EXPECT_EQ(listing.size(), 9u);
  EXPECT_EQ(listing.count("file.lst"), 0u);
}

// ---------------------------------------------------------------------------
// Repaints: at most one per whole percentage point, plus the reset and the
// new maximum, however long the list.

struct RepaintRow {
  int files;
  int repaints;
};

class UnpackRepaints : public MachineTest, public ::testing::WithParamInterface<RepaintRow> {};

TEST_P(UnpackRepaints, OnePerPercentagePointPlusResetAndMaximum) {
  const RepaintRow row = GetParam();
  auto& store = UseResources();
  std::vector<std::string> lines;
  for (int i = 0; i < row.files; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%05d.txt", i);
    lines.push_back(name);
    store.Add(tools::ResourceNameOf(name), "x");
  }
  lines.push_back("1.0");
  store.Add("FILE_LST", ListText(lines));
  fs::create_directories(HostPath(kUnpackFolder));

  CountingGauge gauge;
  gauge.SetMaxValue(50);
  gauge.SetProgress(7);
  gauge.repaints = 0;
  ASSERT_TRUE(tools::UnpackFileList(host_, kUnpackFolder, gauge));
  EXPECT_EQ(gauge.repaints, row.repaints);
  EXPECT_LE(gauge.repaints, 102);
  EXPECT_EQ(gauge.Progress(), row.files);
}

INSTANTIATE_TEST_SUITE_P(Lists, UnpackRepaints,
                         ::testing::Values(RepaintRow{3, 5}, RepaintRow{10, 12},
                                           RepaintRow{1000, 102}),
                         [](const auto& tested) {
                           return std::to_string(tested.param.files) + "Files";
                         });

}  // namespace
