// Tests of the busy retry: a call refused because another handle holds the
// file is tried again for a while, every other failure is final at once;
// and a run whose files are really held (as an on-access scanner holds each
// new file) ends as if nothing had held them. The waits are counted by the
// host's system instead of slept, and the holder lets go at a pause of the
// test's choosing, so nothing here depends on time.
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/CaseFold.h"
#include "support/ForwardingFileSystem.h"
#include "support/ScriptedSystem.h"
#include "support/TestSupport.h"
#include "tools/BusyRetry.h"
#include "tools/Installation.h"

namespace {

namespace fs = std::filesystem;
using platform::WinError;
using testing_support::HeldFile;
using testing_support::MachineTest;

// A gauge that counts how often it was kept painted, and where it stood.
class WaitingGauge : public tools::Gauge {
 public:
  int kept = 0;
  int keptAtProgress = -1;
  void KeepPainted() override {
    ++kept;
    keptAtProgress = Progress();
  }

 protected:
  void Repaint() override {}
};

// A system whose pauses take no time and run the test's hook first.
class HookedSystem : public testing_support::ScriptedSystem {
 public:
  std::function<void(unsigned pausedSoFar)> onPause;
  void Pause(unsigned milliseconds) const override {
    ScriptedSystem::Pause(milliseconds);
    if (onPause) onPause(PausedFor());
  }
};

// ---------------------------------------------------------------------------
// The retry alone, on answers a test scripts.

struct RetryRow {
  const char* name;
  WinError refusal;
  unsigned refusals;  // how many calls give it before the call succeeds
  WinError result;
  unsigned calls;
  unsigned pausedMs;
};

void PrintTo(const RetryRow& row, std::ostream* os) { *os << row.name; }

const RetryRow kRetryRows[] = {
    {"SharingViolationPasses", platform::kErrorSharingViolation, 3, platform::kErrorSuccess, 4,
     300},
    {"LockViolationPasses", platform::kErrorLockViolation, 1, platform::kErrorSuccess, 2, 100},
    {"HeldJustLongEnoughPasses", platform::kErrorSharingViolation, tools::kBusyPauses,
     platform::kErrorSuccess, tools::kBusyPauses + 1, 5000},
    {"HeldLongerFails", platform::kErrorSharingViolation, tools::kBusyPauses + 1,
     platform::kErrorSharingViolation, tools::kBusyPauses + 1, 5000},
    {"AccessDeniedIsFinal", platform::kErrorAccessDenied, 1, platform::kErrorAccessDenied, 1, 0},
    {"MissingFileIsFinal", platform::kErrorFileNotFound, 1, platform::kErrorFileNotFound, 1, 0},
    {"FullDiskIsFinal", platform::kErrorDiskFull, 1, platform::kErrorDiskFull, 1, 0},
};

class RetryTable : public ::testing::TestWithParam<RetryRow> {};

TEST_P(RetryTable, OnlyABusyFileIsTriedAgainAndOnlyForAboutFiveSeconds) {
  const RetryRow& row = GetParam();
  platform::Host host;
  auto system = std::make_unique<testing_support::ScriptedSystem>();
  const auto& clock = *system;
  host.system = std::move(system);
  WaitingGauge gauge;
  gauge.SetMaxValue(10);
  gauge.SetProgress(4);

  unsigned calls = 0;
  const WinError result = tools::RetryWhileBusy(host, &gauge, [&] {
    return ++calls <= row.refusals ? row.refusal : platform::kErrorSuccess;
  });

  EXPECT_EQ(result, row.result);
  EXPECT_EQ(calls, row.calls);
  EXPECT_EQ(clock.PausedFor(), row.pausedMs);
  // Painted once a pause, standing where it stood.
  EXPECT_EQ(gauge.kept, static_cast<int>(row.pausedMs / tools::kBusyPauseMilliseconds));
  if (gauge.kept > 0) {
    EXPECT_EQ(gauge.keptAtProgress, 4);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, RetryTable, ::testing::ValuesIn(kRetryRows),
                         [](const auto& tested) { return std::string(tested.param.name); });

// ---------------------------------------------------------------------------
// Runs with files held for real, on the machine's own file system.

const std::string kHeldTarget = "c:\\target";
const std::vector<std::string> kHeldList = {"RuvodO.exe", "ruvodO.hu", "SorbiX.HU", "file.lst",
                                            "z.def"};
const std::set<std::string> kHeldInstalled = {"RuvodO.exe", "ruvodO.dll", "SorbiX.dll", "z.def"};

// Takes hold of a file the moment it has been written, as a scanner does.
class ScannedFileSystem : public testing_support::ForwardingFileSystem {
 public:
  ScannedFileSystem(std::unique_ptr<platform::FileSystem> inner,
                    std::function<void(const std::string&)> scan)
      : ForwardingFileSystem(std::move(inner)), scan_(std::move(scan)) {}
  WinError WriteNewFile(const std::string& path, const void* data, std::size_t size) override {
    const WinError error = inner().WriteNewFile(path, data, size);
    if (error == platform::kErrorSuccess) scan_(path);
    return error;
  }

 private:
  std::function<void(const std::string&)> scan_;
};

class HeldRunTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    fs::create_directories(HostPath(kHeldTarget));
    std::string list;
    for (const auto& line : kHeldList) list += line + "\r\n";
    UseResources()
        .Add("FILE_LST", list + "1.0\r\n")
        .Add("RUVODO_EXE", "new program")
        .Add("RUVODO_HU", "new forms")
        .Add("SORBIX_HU", "new library")
        .Add("Z_DEF", "new data");
    auto system = std::make_unique<HookedSystem>();
    system_ = system.get();
    host_.system = std::move(system);
    host_.files =
        std::make_unique<ScannedFileSystem>(std::move(host_.files), [this](const auto& path) {
          if (platform::FoldCase(path) == platform::FoldCase(kHeldTarget + "\\" + scanned_))
            Hold(path);
        });
  }

  void Hold(const std::string& path) {
    held_ = machine().HoldWithoutSharing(path);
    ASSERT_TRUE(held_) << path;
  }
  // The holder lets go once the run has waited this long.
  void ReleaseAfter(unsigned ms) {
    system_->onPause = [this, ms](unsigned paused) {
      if (paused >= ms) held_.reset();
    };
  }

  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(HostPath(kHeldTarget))) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  HookedSystem* system_ = nullptr;
  std::string scanned_;  // the new file the scanner holds
  std::unique_ptr<HeldFile> held_;
  testing_support::CountingGauge gauge_;
};

struct HeldRow {
  const char* name;
  std::string earlier;  // a file of an earlier version held from the start ("" for none)
  std::string scanned;  // a new file held as soon as it is written ("" for none)
};

void PrintTo(const HeldRow& row, std::ostream* os) { *os << row.name; }

const HeldRow kHeldRows[] = {
    {"OverwriteWaits", "z.def", ""},
    {"ObsoleteModuleDeleteWaits", "RuvodO.dll", ""},
    {"RenameOfANewModuleWaits", "", "SorbiX.HU"},
    {"DeleteOfTheListCopyWaits", "", "file.lst"},
};

class HeldRunTable : public HeldRunTest, public ::testing::WithParamInterface<HeldRow> {};

TEST_P(HeldRunTable, AFileHeldForTwoSecondsIsWaitedForAndEveryFileIsNew) {
  const HeldRow& row = GetParam();
  if (!row.earlier.empty()) {
    testing_support::WriteBytes(HostPath(kHeldTarget) / row.earlier, "old");
    Hold(kHeldTarget + "\\" + row.earlier);
  }
  scanned_ = row.scanned;
  ReleaseAfter(2000);

  EXPECT_EQ(tools::RunInstallation(host_, kHeldTarget, gauge_), tools::kInstallOk);

  EXPECT_EQ(system_->PausedFor(), 2000u);
  EXPECT_FALSE(held_);
  EXPECT_EQ(Names(), kHeldInstalled);
  EXPECT_EQ(ReadHostFile(kHeldTarget + "\\RuvodO.exe"), "new program");
  EXPECT_EQ(ReadHostFile(kHeldTarget + "\\ruvodO.dll"), "new forms");
  EXPECT_EQ(ReadHostFile(kHeldTarget + "\\SorbiX.dll"), "new library");
  EXPECT_EQ(ReadHostFile(kHeldTarget + "\\z.def"), "new data");
}

INSTANTIATE_TEST_SUITE_P(Holds, HeldRunTable, ::testing::ValuesIn(kHeldRows),
                         [](const auto& tested) { return std::string(tested.param.name); });

// A holder that never lets go fails its step with the status of a failed
// step, after the wait; the run goes on as it always does.
TEST_F(HeldRunTest, AFileHeldThroughTheWholeWaitFailsItsStep) {
  testing_support::WriteBytes(HostPath(kHeldTarget) / "z.def", "old");
  Hold(kHeldTarget + "\\z.def");
  if (!held_) GTEST_SKIP() << "this platform cannot hold a file without sharing";

  EXPECT_EQ(tools::RunInstallation(host_, kHeldTarget, gauge_), tools::kCopyFailed);

  EXPECT_EQ(system_->PausedFor(), tools::kBusyPauses * tools::kBusyPauseMilliseconds);
  EXPECT_EQ(Names(), (std::set<std::string>{"RuvodO.exe", "ruvodO.dll", "SorbiX.dll", "z.def"}));
  held_.reset();
  EXPECT_EQ(ReadHostFile(kHeldTarget + "\\z.def"), "old");
}

}  // namespace
