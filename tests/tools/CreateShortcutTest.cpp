// CreateShortcut on a test machine: where the link lands, what it holds (read
// back by a reader apart from the port's writer), and the errors that leave
// the call. A recording shell
// stands in where a test must see the fields set or an object the port never
// makes (one lacking an interface, a class that cannot be created).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "support/KnownDifferences.h"
#include "support/RecordingShell.h"
#include "support/RegistryProbe.h"
#include "support/ScriptedSystem.h"
#include "support/TestSupport.h"
#include "tools/Exception.h"
#include "tools/MyTools.h"

namespace {

using platform::HRESULT;
using platform::RegType;

const char* const kProgram = "C:\\Program Files\\Tovra\\VANTIRA\\RuvodO.exe";
const char* const kFolder = "C:\\Program Files\\Tovra\\VANTIRA";
const char* const kShellFoldersKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
// Whether this key exists tells how far a call came on an empty hive: it is made when the folder
// values are looked up, and is absent when the call raised before that.
const char* const kExplorerKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer";

using testing_support::Difference;
using testing_support::KnownDifference;
using testing_support::RecordingShell;
using testing_support::ThrownMessage;

// The process's current folder, put back when the test ends.
class CurrentFolderGuard {
 public:
  CurrentFolderGuard() : saved_(std::filesystem::current_path()) {}
  // Windows does not remove a folder that is a process's current one, so a folder made by the test
  // has to be left before the machine cleans up.
  ~CurrentFolderGuard() { std::filesystem::current_path(saved_); }
  CurrentFolderGuard(const CurrentFolderGuard&) = delete;
  CurrentFolderGuard& operator=(const CurrentFolderGuard&) = delete;

 private:
  std::filesystem::path saved_;
};

class CreateShortcutTest : public testing_support::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    ASSERT_EQ(host_.shell->CoInitialize(), platform::kSOk);
    // Set after the assertion, which leaves SetUp on failure: TearDown then calls CoUninitialize
    // just when there is a successful call to balance.
    comInitialised_ = true;
    for (const char* folder : {"c:\\Desk", "c:\\Menu", "c:\\Menu\\Programs"}) {
      ASSERT_EQ(host_.files->CreateFolder(folder), platform::kErrorSuccess) << folder;
    }
    SetShellFolder("Desktop", RegType::Sz, std::string("c:\\Desk\0", 8));
    SetShellFolder("Programs", RegType::Sz, std::string("c:\\Menu\\Programs\0", 17));
  }
  void TearDown() override {
    if (comInitialised_) host_.shell->CoUninitialize();
    MachineTest::TearDown();
  }

  void SetShellFolder(const std::string& name, RegType type, const std::string& data) {
    platform::RegKey key;
    ASSERT_EQ(host_.registry->CreateKey(kShellFoldersKey, platform::RegAccess::AllAccess, key),
              platform::kErrorSuccess);
    ASSERT_EQ(host_.registry->SetValue(key, name, type, data), platform::kErrorSuccess);
    key.Close();
  }

  // Clears the flag as well, or TearDown would uninitialise COM a second time.
  void UninitialiseCom() {
    host_.shell->CoUninitialize();
    comInitialised_ = false;
  }

  // A hive without the shell-folder values, or even the Explorer key.
  void UseEmptyRegistry() { host_.registry = machine().MakeEmptyRegistry(); }

  // Puts a recording shell into host_ and returns it for its calls to be checked. The configure
  // step runs after linkResult is set and can change it. The reference holds until host_.shell is
  // replaced, so a loop takes a new one in each round.
  RecordingShell& UseRecordingShell(const std::function<void(RecordingShell&)>& configure = {}) {
    if (comInitialised_) UninitialiseCom();  // the thread's state outlives the port's shell
    auto shell = std::make_unique<RecordingShell>();
    shell->linkResult = platform::kEFail;  // the engine never looks at the fields' results
    if (configure) configure(*shell);
    auto& ref = *shell;
    host_.shell = std::move(shell);
    return ref;
  }

  // The argument string is one space, which shows as "args= " in the recorded calls and has to
  // come back unchanged from a real link. "Tovra" names the group folder, used when onDesktop is
  // false.
  void Create(bool onDesktop, const std::string& program = kProgram) {
    tools::CreateShortcut(host_, program, " ", kFolder, "Tovra", onDesktop);
  }

  std::vector<std::string> Entries(const std::string& windowsFolder) {
    return testing_support::HostNames(HostPath(windowsFolder));
  }

  // A failed assertion leaves this helper and not the test. The file is looked for first, so that
  // a link in the wrong place is told apart from one that cannot be parsed.
  void ExpectLink(const std::string& windowsPath, const std::string& program = kProgram) {
    SCOPED_TRACE(windowsPath);
    const std::filesystem::path file = HostPath(windowsPath);
    ASSERT_FALSE(file.empty());
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    const auto read = machine().ReadShellLink(windowsPath);
    ASSERT_TRUE(read.parsed) << read.report;
    EXPECT_EQ(read.localPath, program) << read.report;
    EXPECT_EQ(read.workingDirectory, kFolder) << read.report;
    EXPECT_EQ(read.arguments, " ") << read.report;
  }

  bool comInitialised_ = false;
  std::unique_ptr<platform::Registry> realRegistry_;  // outlives a probe in host_
};

TEST_F(CreateShortcutTest, DesktopLinkMakesNoFolder) {
  Create(true);
  ExpectLink("c:\\Desk\\RuvodO.lnk");
  EXPECT_EQ(Entries("c:\\Desk"), std::vector<std::string>{"RuvodO.lnk"});
  EXPECT_TRUE(Entries("c:\\Menu\\Programs").empty());
}

TEST_F(CreateShortcutTest, StartMenuLinkMakesTheGroupFolder) {
  Create(false);
  ExpectLink("c:\\Menu\\Programs\\Tovra\\RuvodO.lnk");
  EXPECT_EQ(Entries("c:\\Menu\\Programs\\Tovra"), std::vector<std::string>{"RuvodO.lnk"});
  EXPECT_TRUE(Entries("c:\\Desk").empty());
}

TEST_F(CreateShortcutTest, SecondInstallationWritesOverTheOldLink) {
  ASSERT_EQ(host_.files->CreateFolder("c:\\Menu\\Programs\\Tovra"), platform::kErrorSuccess);
  // These 13 bytes are no link file, so ExpectLink can parse the result just if they were
  // replaced.
  const std::string old = "an older link";
  ASSERT_EQ(
      host_.files->WriteNewFile("c:\\Menu\\Programs\\Tovra\\RuvodO.lnk", old.data(), old.size()),
      platform::kErrorSuccess);
  Create(false);
  ExpectLink("c:\\Menu\\Programs\\Tovra\\RuvodO.lnk");
}

TEST_F(CreateShortcutTest, MissingProgramsFolderWritesNothingAndRaisesNothing) {
  // Overwrites the value from SetUp with a folder that does not exist. It must not be created, nor
  // the group put under the old Programs folder instead.
  SetShellFolder("Programs", RegType::Sz, std::string("c:\\Nowhere\\Programs\0", 20));
  EXPECT_NO_THROW(Create(false));
  EXPECT_FALSE(std::filesystem::exists(HostPath("c:\\Nowhere")));
  EXPECT_FALSE(std::filesystem::exists(HostPath("c:\\Menu\\Programs") / "Tovra"));
}

TEST_F(CreateShortcutTest, MissingValuesResolveAgainstTheCurrentDrivesRoot) {
  struct Case {
    const char* what;
    bool readOnlyStore;  // the reader then has no key and "Shell Folders" refuses
    bool onDesktop;
    const char* link;
  };
  const Case cases[] = {
      {"Desktop missing", false, true, "c:\\RuvodO.lnk"},
      {"Programs missing", false, false, "c:\\Tovra\\RuvodO.lnk"},
      {"store refusing all access, desktop", true, true, "c:\\RuvodO.lnk"},
      {"store refusing all access, Start menu", true, false, "c:\\Tovra\\RuvodO.lnk"},
  };
  ASSERT_EQ(host_.files->CreateFolder("c:\\work"), platform::kErrorSuccess);
  ASSERT_EQ(host_.files->CreateFolder("c:\\work\\deep"), platform::kErrorSuccess);
  CurrentFolderGuard guard;
  // A current folder two levels down tells the drive's root apart from it: a link resolved against
  // the current folder would land in c:\work\deep.
  ASSERT_EQ(host_.files->SetCurrentFolder("c:\\work\\deep"), platform::kErrorSuccess);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rows share their targets, the first and third both writing c:\RuvodO.lnk, so a link from an
    // earlier row would let a later one pass.
    std::filesystem::remove_all(HostPath("c:\\Tovra"));
    std::filesystem::remove(HostPath("c:\\RuvodO.lnk"));
    if (c.readOnlyStore) {
      // Earlier rows left an empty hive in host_, so the machine's own registry is fetched again.
      // The refusing rows come last because on the Win32 machine the refusal stays until the
      // machine goes, and UseEmptyRegistry has to create a key.
      host_.registry = machine().MakeHost(nullptr).registry;
      machine().MakeRegistryReadOnly();
    } else {
      UseEmptyRegistry();
    }
    Create(c.onDesktop);
    ExpectLink(c.link);
    if (!c.readOnlyStore) {
      EXPECT_TRUE(KeyExists(kExplorerKey));
      EXPECT_FALSE(KeyExists(kShellFoldersKey));
    }
  }
}

TEST_F(CreateShortcutTest, NonStringValueRaisesAfterTheFieldsWereSet) {
  struct Case {
    const char* value;
    bool onDesktop;
  };
  for (const Case& c : {Case{"Desktop", true}, Case{"Programs", false}}) {
    SCOPED_TRACE(c.value);
    SetShellFolder(c.value, RegType::Dword, std::string("\x01\0\0\0", 4));
    RecordingShell& shell = UseRecordingShell();
    EXPECT_EQ(ThrownMessage([&] { Create(c.onDesktop); }),
              std::string("Invalid data type for '") + c.value + "'");
    // The list ends before any "save=", so the value is read after the fields are set and before
    // the file is written.
    EXPECT_EQ(shell.calls,
              (std::vector<std::string>{"create", "args= ", std::string("path=") + kProgram,
                                        std::string("dir=") + kFolder}));
    EXPECT_TRUE(shell.linkReleased);
    EXPECT_TRUE(Entries("c:\\Desk").empty());
    EXPECT_TRUE(Entries("c:\\Menu\\Programs").empty());
  }
}

TEST_F(CreateShortcutTest, UnreadableValueRaisesAndReleasesEverything) {
  realRegistry_ = std::move(host_.registry);
  auto probe = std::make_unique<testing_support::RegistryProbe>(*realRegistry_);
  probe->failQueryValue = platform::kErrorInvalidData;
  auto& counts = *probe;
  host_.registry = std::move(probe);
  RecordingShell& shell = UseRecordingShell();
  EXPECT_EQ(ThrownMessage([&] { Create(true); }), "Failed to get data for 'Desktop'");
  EXPECT_EQ(shell.calls.size(), 4u);
  EXPECT_TRUE(shell.linkReleased);
  // Two keys are opened on the way to the value, and the exception must not leave either open.
  EXPECT_EQ(counts.opened, 2);
  EXPECT_EQ(counts.closed, 2);
}

TEST_F(CreateShortcutTest, SetsTheFieldsInOrderAndSavesWithoutRemembering) {
  RecordingShell& shell = UseRecordingShell();
  Create(false);
  EXPECT_EQ(shell.calls,
            (std::vector<std::string>{"create", "args= ", std::string("path=") + kProgram,
                                      std::string("dir=") + kFolder,
                                      "save=c:\\Menu\\Programs\\Tovra\\RuvodO.lnk"}));
  EXPECT_TRUE(shell.linkReleased);
}

TEST_F(CreateShortcutTest, LinkIsNamedAfterTheProgramWithoutItsLastExtension) {
  // The rows are a name without an extension, one that loses just its last ("a.b.exe" gives
  // "a.b"), and one whose dot is in the folder and must not be taken for an extension's.
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Tools\\runner", "c:\\Desk\\runner.lnk"},
      {"C:\\Tools\\a.b.exe", "c:\\Desk\\a.b.lnk"},
      {"C:\\old.dir\\readme", "c:\\Desk\\readme.lnk"},
  };
  for (const auto& [program, link] : cases) {
    Create(true, program);
    ExpectLink(link, program);
  }
  EXPECT_EQ(Entries("c:\\Desk").size(), 3u);
}

TEST_F(CreateShortcutTest, WithoutComRaisesAndDoesNothingElse) {
  UninitialiseCom();
  // Starting from an empty hive, the Explorer key can exist afterwards just if the call went on to
  // the registry.
  UseEmptyRegistry();
  // CO_E_NOTINITIALIZED; a system without its text names the code.
  EXPECT_EQ(ThrownMessage([&] { Create(false); }), KnownDifference(Difference::OtherSystemTexts)
                                                       ? "OLE error 800401F0"
                                                       : "CoInitialize has not been called");
  EXPECT_FALSE(KeyExists(kExplorerKey));
  EXPECT_TRUE(Entries("c:\\Menu\\Programs").empty());
}

TEST_F(CreateShortcutTest, ObjectLackingAnInterfaceRaisesBeforeAnyField) {
  for (const bool lacksLink : {true, false}) {
    SCOPED_TRACE(lacksLink ? "no IShellLinkA" : "no IPersistFile");
    UseEmptyRegistry();
    RecordingShell& shell = UseRecordingShell([&](RecordingShell& s) {
      // One interface is missing in each round and the other present, so the two queries are
      // tested apart.
      s.hasLink = !lacksLink;
      s.hasPersist = lacksLink;
    });
    EXPECT_EQ(ThrownMessage([&] { Create(true); }), "Interface not supported");
    EXPECT_EQ(shell.calls, std::vector<std::string>{"create"});
    EXPECT_TRUE(shell.linkReleased);
    EXPECT_FALSE(KeyExists(kExplorerKey));
  }
}

TEST_F(CreateShortcutTest, CreationFailureShowsTheTrimmedSystemText) {
  struct Case {
    std::uint32_t code;
    const char* systemText;  // nullptr: the system has none
    const char* message;
  };
  // Trailing dots, spaces and line ends are trimmed: "Unspecified error. . \r\n" becomes
  // "Unspecified error". The fourth text, " .\r\n", trims to nothing and is treated like no text
  // at all, giving "OLE error" and the code in eight hex digits.
  const Case cases[] = {
      {0x80040154u, "Class not registered\r\n", "Class not registered"},
      {0x80004005u, "Unspecified error. . \r\n", "Unspecified error"},
      {0x8000FFFFu, nullptr, "OLE error 8000FFFF"},
      {0x800401F0u, " .\r\n", "OLE error 800401F0"},
      {0x80070005u, "Access is denied.\r\n", "Access is denied"},
  };
  auto system = std::make_unique<testing_support::ScriptedSystem>();
  for (const Case& c : cases) {
    if (c.systemText != nullptr) system->TextFor(c.code, c.systemText);
  }
  host_.system = std::move(system);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    RecordingShell& shell = UseRecordingShell(
        [&](RecordingShell& s) { s.createResult = static_cast<HRESULT>(c.code); });
    EXPECT_EQ(ThrownMessage([&] { Create(true); }), c.message);
    EXPECT_EQ(shell.calls, std::vector<std::string>{"create"});
  }
  EXPECT_TRUE(Entries("c:\\Desk").empty());
}

}  // namespace
