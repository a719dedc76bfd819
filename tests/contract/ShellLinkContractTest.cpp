// What the shell of every port promises: COM's state per thread, and link
// files whose fields a reader other than the port's writer finds as set.
#include <filesystem>
#include <thread>

#include "support/KnownDifferences.h"
#include "support/ShellLinkFixture.h"

namespace {

using platform::HRESULT;

// These HRESULTs carry a Win32 error: 0x8007 in the high half marks one, and the low half is the
// code, so 0x80070003 is error 3. The cast makes them the same type as SaveLink's result.
constexpr HRESULT kPathNotFound = static_cast<HRESULT>(0x80070003u);
constexpr HRESULT kAccessDenied = static_cast<HRESULT>(0x80070005u);

using testing_support::KnownDifference;
using testing_support::LinkCase;
using ShellLinkContract = testing_support::ShellLinkFixture;

TEST_F(ShellLinkContract, ReaderFindsTheThreeFieldsExactly) {
  // The first case gives a lone blank as arguments. The second adds letters beyond ASCII as UTF-8
  // bytes (C3 A1 is á), a doubled blank, quotes and a trailing blank, so a writer that trims or
  // reformats a field fails.
  const LinkCase cases[] = {
      {"C:\\Program Files\\Tovra\\VANTIRA\\RuvodO.exe", "C:\\Program Files\\Tovra\\VANTIRA", " "},
      {"c:\\Programok\\Tovr\xC3\xA1\\Ruvod\xC5\x91.exe", "c:\\Programok\\Tovr\xC3\xA1",
       "-lang hu  \"two words\" "},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.path);
    // Both cases go to the same link name, so the second also replaces the first. A failed ASSERT
    // ends the whole test, and later cases are then not run.
    ASSERT_EQ(SaveLink(c, u"c:\\links\\RuvodO.lnk"), platform::kSOk);
    const auto read = machine().ReadShellLink("c:\\links\\RuvodO.lnk");
    ASSERT_TRUE(read.parsed) << read.report;
    EXPECT_EQ(read.localPath, c.path) << read.report;
    EXPECT_EQ(read.workingDirectory, c.workingDirectory) << read.report;
    EXPECT_EQ(read.arguments, c.arguments) << read.report;
  }
}

TEST_F(ShellLinkContract, SaveReplacesAnExistingLink) {
  ASSERT_EQ(SaveLink({"c:\\old.exe", "c:\\old", "-old"}, u"c:\\links\\x.lnk"), platform::kSOk);
  ASSERT_EQ(SaveLink({"c:\\new.exe", "", " "}, u"c:\\links\\x.lnk"), platform::kSOk);
  const auto read = machine().ReadShellLink("c:\\links\\x.lnk");
  ASSERT_TRUE(read.parsed) << read.report;
  EXPECT_EQ(read.localPath, "c:\\new.exe");
  // The second save gave an empty folder, which must read back as absent, not as an empty string.
  // A save that merged into the old link would still show c:\old here.
  EXPECT_EQ(read.workingDirectory, std::nullopt);
  EXPECT_EQ(read.arguments, " ");
}

TEST_F(ShellLinkContract, SaveReportsAFailedWriteAndLeavesNoFile) {
  EXPECT_EQ(SaveLink({"c:\\a.exe", "", ""}, u"c:\\missing\\a.lnk"), kPathNotFound);
  // The failed save must not create the missing folder on the way.
  EXPECT_FALSE(std::filesystem::exists(HostPath("c:\\missing")));

  // GTEST_SKIP returns from the test, so the read-only part stands last and the missing-folder
  // checks above still run on every port.
  if (auto why = KnownDifference(testing_support::Difference::ReadOnlyFileOverwritten)) {
    GTEST_SKIP() << "the read-only link left out: " << *why;
  }
  ASSERT_EQ(SaveLink({"c:\\old.exe", "", ""}, u"c:\\links\\ro.lnk"), platform::kSOk);
  // The bytes are kept before the link becomes read-only; comparing them afterwards shows that the
  // refused save did not truncate or change the file.
  const std::string before = ReadHostFile("c:\\links\\ro.lnk");
  machine().MakeReadOnly("c:\\links\\ro.lnk");
  EXPECT_EQ(SaveLink({"c:\\new.exe", "", ""}, u"c:\\links\\ro.lnk"), kAccessDenied);
  EXPECT_EQ(ReadHostFile("c:\\links\\ro.lnk"), before);
}

using ComStateContract = testing_support::MachineTest;

TEST_F(ComStateContract, InitialisationIsCountedPerThread) {
  platform::Shell& shell = *host_.shell;
  std::unique_ptr<platform::ShellLinkObject> object;
  shell.CoUninitialize();  // one too many must not leave the count below zero
  EXPECT_EQ(shell.CreateShellLink(object), platform::kCoENotInitialized);
  EXPECT_EQ(object, nullptr);

  EXPECT_EQ(shell.CoInitialize(), platform::kSOk);
  // S_FALSE still counts as an initialisation. The count is 2 here, the next CoUninitialize leaves
  // 1, so a link can be created, and the one after that leaves 0.
  EXPECT_EQ(shell.CoInitialize(), platform::kSFalse);
  shell.CoUninitialize();
  EXPECT_EQ(shell.CreateShellLink(object), platform::kSOk);
  EXPECT_NE(object, nullptr);
  shell.CoUninitialize();
  EXPECT_EQ(shell.CreateShellLink(object), platform::kCoENotInitialized);
  // The object held a link from the successful call above, so this also shows that a failing
  // CreateShellLink empties its out parameter.
  EXPECT_EQ(object, nullptr);
}

TEST_F(ComStateContract, AnotherThreadHasItsOwnState) {
  platform::Shell& shell = *host_.shell;
  ASSERT_EQ(shell.CoInitialize(), platform::kSOk);
  // The thread only stores its results; they are compared after join, which makes its writes
  // visible here.
  HRESULT withoutInit = 0;
  HRESULT ownInit = 0;
  HRESULT afterOwnInit = 0;
  std::thread other([&] {
    std::unique_ptr<platform::ShellLinkObject> object;
    withoutInit = shell.CreateShellLink(object);
    ownInit = shell.CoInitialize();
    afterOwnInit = shell.CreateShellLink(object);
    shell.CoUninitialize();
    // One call more than this thread's initialisations. With a count shared between threads it
    // would take away the first thread's initialisation.
    shell.CoUninitialize();
  });
  other.join();
  EXPECT_EQ(withoutInit, platform::kCoENotInitialized);
  EXPECT_EQ(ownInit, platform::kSOk);
  EXPECT_EQ(afterOwnInit, platform::kSOk);

  // The other thread's uninitialising left this thread's state alone.
  std::unique_ptr<platform::ShellLinkObject> object;
  EXPECT_EQ(shell.CreateShellLink(object), platform::kSOk);
  shell.CoUninitialize();
}

TEST_F(ComStateContract, StateBelongsToTheThreadNotToOneShell) {
  const platform::Host second = machine().MakeHost(nullptr);
  ASSERT_EQ(host_.shell->CoInitialize(), platform::kSOk);
  // S_FALSE, not S_OK: the second shell sees the initialisation made through the first.
  EXPECT_EQ(second.shell->CoInitialize(), platform::kSFalse);
  second.shell->CoUninitialize();
  std::unique_ptr<platform::ShellLinkObject> object;
  EXPECT_EQ(second.shell->CreateShellLink(object), platform::kSOk);
  // The count went 1, 2, 1 through two shells; this call brings it to 0, and the second shell must
  // then refuse too.
  host_.shell->CoUninitialize();
  EXPECT_EQ(second.shell->CreateShellLink(object), platform::kCoENotInitialized);
}

}  // namespace
