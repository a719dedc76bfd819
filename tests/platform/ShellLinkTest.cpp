// The POSIX shell port: COM's per-thread state and the link files it saves,
// read back with lnkinfo.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <thread>

#include "platform/posix/Shell.h"
#include "support/LnkInfo.h"
#include "support/TestSupport.h"

namespace {

using platform::HRESULT;
using testing_support::ReadWithLnkInfo;

// Saves links through a shell's link object and checks them both as lnkinfo reads them and as raw
// header bytes. ShellLinkTest initialises COM on the test's thread and makes c:\links before a
// test body runs, and SaveLink takes its tests from field values to a file on the host. The
// ComStateTest cases do their own initialising, because they check how it is counted. Whoever
// initialises must undo it on the same thread, since the shells of one thread share that state.
constexpr HRESULT kPathNotFound = static_cast<HRESULT>(0x80070003u);
// The failure bit and facility 7 (Win32) fill the upper half and error code 5 the lower, as code 3
// does in the constant above.
constexpr HRESULT kAccessDenied = static_cast<HRESULT>(0x80070005u);

// An empty string still goes through its setter; the saved header then has no flag for that field.
struct LinkCase {
  std::string path;
  std::string workingDirectory;
  std::string arguments;
};

class ShellLinkTest : public testing_support::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    // A fatal failure here skips the test body. S_OK rather than S_FALSE also shows that the
    // thread's count stood at zero, so no earlier test left it raised.
    ASSERT_EQ(host_.shell->CoInitialize(), platform::kSOk);
    ASSERT_EQ(host_.files->CreateFolder("c:\\links"), platform::kErrorSuccess);
  }
  void TearDown() override {
    // Pairs with the call in SetUp. The count belongs to the thread, not to the fixture, so one
    // left raised would carry over into the next test.
    host_.shell->CoUninitialize();
    MachineTest::TearDown();
  }

  // Hands back the result of Save itself. A setter that fails marks the test as failed but does
  // not stop it, while a missing object or interface returns early, before it could be
  // dereferenced.
  HRESULT SaveLink(const LinkCase& fields, const std::u16string& file) {
    std::unique_ptr<platform::ShellLinkObject> object;
    EXPECT_EQ(host_.shell->CreateShellLink(object), platform::kSOk);
    if (!object) return platform::kEFail;
    platform::IShellLinkA* link = object->QueryShellLink();
    platform::IPersistFile* persist = object->QueryPersistFile();
    EXPECT_NE(link, nullptr);
    EXPECT_NE(persist, nullptr);
    if (link == nullptr || persist == nullptr) return platform::kENoInterface;
    EXPECT_EQ(link->SetArguments(fields.arguments), platform::kSOk);
    EXPECT_EQ(link->SetPath(fields.path), platform::kSOk);
    EXPECT_EQ(link->SetWorkingDirectory(fields.workingDirectory), platform::kSOk);
    return persist->Save(file, false);
  }

  // The flags are the four bytes at offset 20, after the 4-byte header size and the 16-byte class
  // id. A file of under 24 bytes gives 0, which no case expects, as even a link without fields has
  // 0x80.
  std::uint32_t LinkFlagsOf(const std::string& windowsPath) const {
    const std::string bytes = ReadHostFile(windowsPath);
    if (bytes.size() < 24) return 0;
    std::uint32_t flags = 0;
    // The field is little-endian, so the loop starts from its highest byte: B2 00 00 00 on disk
    // gives 0xB2 whatever the host's byte order.
    for (int i = 3; i >= 0; --i) flags = flags << 8 | static_cast<unsigned char>(bytes[20 + i]);
    return flags;
  }
};

TEST_F(ShellLinkTest, LnkInfoReadsTheThreeFieldsExactly) {
  // A lone space and a trailing space must come back unchanged, as must quotes; the second case
  // adds letters outside ASCII.
  const LinkCase cases[] = {
      {"C:\\Program Files\\Tovra\\VANTIRA\\RuvodO.exe", "C:\\Program Files\\Tovra\\VANTIRA", " "},
      {"c:\\Programok\\Tovr\xC3\xA1\\Ruvod\xC5\x91.exe", "c:\\Programok\\Tovr\xC3\xA1",
       "-lang hu  \"two words\" "},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.path);
    ASSERT_EQ(SaveLink(c, u"c:\\links\\RuvodO.lnk"), platform::kSOk);
    const auto read = ReadWithLnkInfo(HostPath("c:\\links\\RuvodO.lnk"));
    ASSERT_TRUE(read.parsed) << read.output;
    EXPECT_EQ(read.localPath, c.path) << read.output;
    EXPECT_EQ(read.workingDirectory, c.workingDirectory) << read.output;
    EXPECT_EQ(read.arguments, c.arguments) << read.output;
  }
}

TEST_F(ShellLinkTest, HeaderCarriesTheClassAndOnlyTheFlagsOfFieldsSet) {
  struct FlagCase {
    LinkCase fields;
    std::uint32_t flags;  // HasLinkInfo 0x02, HasWorkingDir 0x10, HasArguments 0x20, IsUnicode 0x80
  };
  // 0xB2 is all four bits together: 0x02 + 0x10 + 0x20 + 0x80. An empty field drops its own bit, a
  // single space still counts as arguments, and IsUnicode stays with nothing set.
  const FlagCase cases[] = {
      {{"c:\\a.exe", "c:\\", " "}, 0xB2},
      {{"c:\\a.exe", "", ""}, 0x82},
      {{"", "c:\\", ""}, 0x90},
      {{"", "", ""}, 0x80},
  };
  // The length is given because the bytes include NULs; without it the string would end after the
  // first three.
  const std::string clsid("\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16);
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << c.flags);
    ASSERT_EQ(SaveLink(c.fields, u"c:\\links\\flags.lnk"), platform::kSOk);
    const std::string bytes = ReadHostFile("c:\\links\\flags.lnk");
    // 76 is the size of the fixed header, 0x4C, which its own first field repeats below.
    ASSERT_GE(bytes.size(), 76u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x4C\0\0\0", 4));
    EXPECT_EQ(bytes.substr(4, 16), clsid);
    EXPECT_EQ(LinkFlagsOf("c:\\links\\flags.lnk"), c.flags);
    EXPECT_TRUE(ReadWithLnkInfo(HostPath("c:\\links\\flags.lnk")).parsed);
  }
}

TEST_F(ShellLinkTest, SaveGoesThroughTheMachinesFileSystem) {
  // Letter case of an existing folder is matched; a UTF-16 name arrives as
  // the program's UTF-8 bytes on the host.
  ASSERT_EQ(SaveLink({"c:\\a.exe", "", ""}, u"C:\\LINKS\\Ruvod\u0151.lnk"), platform::kSOk);
  EXPECT_TRUE(std::filesystem::is_regular_file(root_ / "drive_c" / "links" / "Ruvod\xC5\x91.lnk"));
}

TEST_F(ShellLinkTest, SaveReplacesAnExistingLink) {
  ASSERT_EQ(SaveLink({"c:\\old.exe", "c:\\old", "-old"}, u"c:\\links\\x.lnk"), platform::kSOk);
  ASSERT_EQ(SaveLink({"c:\\new.exe", "", " "}, u"c:\\links\\x.lnk"), platform::kSOk);
  const auto read = ReadWithLnkInfo(HostPath("c:\\links\\x.lnk"));
  ASSERT_TRUE(read.parsed) << read.output;
  EXPECT_EQ(read.localPath, "c:\\new.exe");
  // The first link had a working directory and this one has none, so a value here would be left
  // over from the replaced file.
  EXPECT_EQ(read.workingDirectory, std::nullopt);
  EXPECT_EQ(read.arguments, " ");
}

TEST_F(ShellLinkTest, SaveReportsAFailedWriteAndLeavesNoFile) {
  EXPECT_EQ(SaveLink({"c:\\a.exe", "", ""}, u"c:\\missing\\a.lnk"), kPathNotFound);
  EXPECT_FALSE(std::filesystem::exists(root_ / "drive_c" / "missing"));

  ASSERT_EQ(SaveLink({"c:\\old.exe", "", ""}, u"c:\\links\\ro.lnk"), platform::kSOk);
  const std::string before = ReadHostFile("c:\\links\\ro.lnk");
  ASSERT_EQ(chmod(HostPath("c:\\links\\ro.lnk").c_str(), 0444), 0);
  // The failed save must leave the old link whole, which is why its bytes were read beforehand.
  EXPECT_EQ(SaveLink({"c:\\new.exe", "", ""}, u"c:\\links\\ro.lnk"), kAccessDenied);
  EXPECT_EQ(ReadHostFile("c:\\links\\ro.lnk"), before);
}

TEST_F(ShellLinkTest, SaveRefusesAFieldTooLongForItsRecord) {
  // More characters than the 65535 that a link file's 16-bit string count can hold. The test asks
  // for a failure, an HRESULT below zero, without saying which.
  const std::string tooLong(70000, 'a');
  EXPECT_LT(SaveLink({"c:\\a.exe", "", tooLong}, u"c:\\links\\long.lnk"), 0);
  EXPECT_FALSE(std::filesystem::exists(HostPath("c:\\links") / "long.lnk"));
}

using ComStateTest = testing_support::MachineTest;

TEST_F(ComStateTest, InitialisationIsCountedPerThread) {
  platform::Shell& shell = *host_.shell;
  std::unique_ptr<platform::ShellLinkObject> object;
  shell.CoUninitialize();  // one too many must not leave the count below zero
  EXPECT_EQ(shell.CreateShellLink(object), platform::kCoENotInitialized);
  EXPECT_EQ(object, nullptr);

  // S_OK shows that the surplus call above was ignored. The second call raises the count to two
  // and answers S_FALSE, so a single uninitialise still leaves the thread able to create links.
  EXPECT_EQ(shell.CoInitialize(), platform::kSOk);
  EXPECT_EQ(shell.CoInitialize(), platform::kSFalse);
  shell.CoUninitialize();
  EXPECT_EQ(shell.CreateShellLink(object), platform::kSOk);
  EXPECT_NE(object, nullptr);
  shell.CoUninitialize();
  // The object still holds the link made above; a refused creation must also empty it.
  EXPECT_EQ(shell.CreateShellLink(object), platform::kCoENotInitialized);
  EXPECT_EQ(object, nullptr);
}

TEST_F(ComStateTest, AnotherThreadHasItsOwnState) {
  platform::Shell& shell = *host_.shell;
  ASSERT_EQ(shell.CoInitialize(), platform::kSOk);
  HRESULT withoutInit = 0;
  HRESULT ownInit = 0;
  HRESULT afterOwnInit = 0;
  std::thread other([&] {
    std::unique_ptr<platform::ShellLinkObject> object;
    withoutInit = shell.CreateShellLink(object);
    ownInit = shell.CoInitialize();
    afterOwnInit = shell.CreateShellLink(object);
    shell.CoUninitialize();
    // One call more than this thread's own initialising, which must not lower the count of the
    // thread that started it.
    shell.CoUninitialize();
  });
  // The results may be read only after the join, which orders the other thread's writes before the
  // checks.
  other.join();
  EXPECT_EQ(withoutInit, platform::kCoENotInitialized);
  EXPECT_EQ(ownInit, platform::kSOk);
  EXPECT_EQ(afterOwnInit, platform::kSOk);

  // The other thread's uninitialising left this thread's state alone.
  std::unique_ptr<platform::ShellLinkObject> object;
  EXPECT_EQ(shell.CreateShellLink(object), platform::kSOk);
  shell.CoUninitialize();
}

TEST_F(ComStateTest, StateBelongsToTheThreadNotToOneShell) {
  auto second = platform::posix::MakeShell(*host_.files);
  ASSERT_EQ(host_.shell->CoInitialize(), platform::kSOk);
  // S_FALSE shows that the second shell sees the count raised through the first. Once the first
  // lowers it to zero, the second can no longer create a link either.
  EXPECT_EQ(second->CoInitialize(), platform::kSFalse);
  second->CoUninitialize();
  std::unique_ptr<platform::ShellLinkObject> object;
  EXPECT_EQ(second->CreateShellLink(object), platform::kSOk);
  host_.shell->CoUninitialize();
  EXPECT_EQ(second->CreateShellLink(object), platform::kCoENotInitialized);
}

}  // namespace
