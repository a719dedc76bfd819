// The unpacking's failure rows made for real on the system's own file
// system: a drive the machine lacks, a file where a folder must go, a file
// another program holds open without sharing, and a read-only file. Each
// row must stop the unpacking at its file, with the files before it written
// (the held one after the wait for a busy file).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/KnownDifferences.h"
#include "support/ScriptedSystem.h"
#include "support/TestSupport.h"
#include "tools/BusyRetry.h"
#include "tools/MyTools.h"

namespace {

using testing_support::Difference;
using testing_support::KnownDifference;

class FailureRows : public testing_support::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    UseResources()
        .Add("FILE_LST", "first.txt\r\nsub\\second.txt\r\nthird.txt\r\n1.0\r\n")
        .Add("FIRST_TXT", "1")
        .Add("SUB_SECOND_TXT", "2")
        .Add("THIRD_TXT", "3");
    ASSERT_EQ(host_.files->CreateFolder("c:\\t"), platform::kErrorSuccess);
  }

  bool Unpack(const std::string& folder) { return tools::UnpackFileList(host_, folder, gauge_); }

  testing_support::CountingGauge gauge_;
};

TEST_F(FailureRows, DriveTheMachineLacks) {
  ASSERT_TRUE(HostPath("q:\\").empty()) << "this machine has a drive q:";
  EXPECT_FALSE(Unpack("q:\\t"));
  EXPECT_EQ(gauge_.Progress(), 0);
}

TEST_F(FailureRows, FileWhereAFolderMustGo) {
  ASSERT_EQ(host_.files->WriteNewFile("c:\\t\\sub", "x", 1), platform::kErrorSuccess);
  EXPECT_FALSE(Unpack("c:\\t"));
  EXPECT_EQ(gauge_.Progress(), 1);
  EXPECT_EQ(ReadHostFile("c:\\t\\first.txt"), "1");
  EXPECT_FALSE(host_.files->FileExists("c:\\t\\third.txt"));
}

TEST_F(FailureRows, FileHeldOpenWithoutSharing) {
  ASSERT_EQ(host_.files->WriteNewFile("c:\\t\\third.txt", "old", 3), platform::kErrorSuccess);
  auto holder = machine().HoldWithoutSharing("c:\\t\\third.txt");
  ASSERT_NE(holder, nullptr);
  // The wait for a busy file is counted, not slept.
  auto clock = std::make_unique<testing_support::ScriptedSystem>(std::move(host_.system));
  const auto& waited = *clock;
  host_.system = std::move(clock);
  EXPECT_FALSE(Unpack("c:\\t"));
  EXPECT_EQ(gauge_.Progress(), 2);
  EXPECT_EQ(waited.PausedFor(), tools::kBusyPauses * tools::kBusyPauseMilliseconds);
  holder.reset();
  EXPECT_EQ(ReadHostFile("c:\\t\\third.txt"), "old");
  EXPECT_EQ(ReadHostFile("c:\\t\\sub\\second.txt"), "2");
}

TEST_F(FailureRows, ReadOnlyFile) {
  if (auto why = KnownDifference(Difference::ReadOnlyFileOverwritten)) GTEST_SKIP() << *why;
  ASSERT_EQ(host_.files->WriteNewFile("c:\\t\\first.txt", "old", 3), platform::kErrorSuccess);
  machine().MakeReadOnly("c:\\t\\first.txt");
  EXPECT_FALSE(Unpack("c:\\t"));
  EXPECT_EQ(gauge_.Progress(), 0);
  EXPECT_EQ(ReadHostFile("c:\\t\\first.txt"), "old");
}

}  // namespace
