// The path and system-folder helpers: a file name without its extension,
// the system folder, and making a folder with every missing level.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/CaseFold.h"
#include "support/ScriptedSystem.h"
#include "support/TestSupport.h"
#include "tools/Exception.h"
#include "tools/MyTools.h"

namespace {

// Both the backslash and the drive colon end the folder part, so "A:name.txt" gives "name". Only a
// full stop after that point counts: "C:\old.dir\readme" stays "readme". Of several extensions
// just the last goes ("c.d.e" to "c.d"), and a name that begins with its only full stop is all
// extension and gives "".
TEST(FileNameWithoutExt, TakesTheLastExtensionOffTheFileName) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\Program Files\\Tovra\\VANTIRA\\RuvodO.exe", "RuvodO"},
      {"setup.exe", "setup"},
      {"C:\\dir\\archive.tar.gz", "archive.tar"},
      {"C:\\old.dir\\readme", "readme"},
      {"C:\\dir\\name.", "name"},
      {"A:name.txt", "name"},
      {"C:\\dir\\.profile", ""},
      {".profile", ""},
      {"C:\\dir\\", ""},
      {"", ""},
      {"c:", ""},
      {"noext", "noext"},
      {"C:\\a.b\\c.d.e", "c.d"},
      {"z:\\home\\\xc3\xa9l\xc5\x91.exe", "\xc3\xa9l\xc5\x91"},  // UTF-8 passes through
  };
  for (const auto& [path, result] : cases)
    EXPECT_EQ(tools::FileNameWithoutExt(path), result) << path;
}

TEST(GetSystemDir, GivesTheReportedCharactersOrEmptyOnFailure) {
  const std::string longest(259, 'x');
  struct Case {
    const char* what;
    std::string folder;
    unsigned reported;
    std::string result;
  };
  // The reported count decides the result. With a buffer of 260, a count of 259 still leaves room
  // for the closing NUL and is accepted; 260 and 301 mean that the text did not fit, and 0 means
  // failure, so all three give "". The 301 is what Windows would report for 300 characters plus
  // their NUL.
  const std::vector<Case> cases = {
      {"a standard system", "C:\\WINDOWS\\system32", 19, "C:\\WINDOWS\\system32"},
      {"no trailing backslash added", "c:\\", 3, "c:\\"},
      {"the call fails", "C:\\WINDOWS\\system32", 0, ""},
      {"the longest folder that fits", longest, 259, longest},
      {"a size report for a bigger buffer", std::string(300, 'y'), 301, ""},
      {"a report of exactly the buffer size", std::string(300, 'y'), 260, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::Host host;
    auto system = std::make_unique<testing_support::ScriptedSystem>();
    // Taken before the move, because `system` is null afterwards. Moving the unique_ptr leaves the
    // object itself in place, so the reference still serves once the host owns it.
    const auto& seen = system->FolderReports(c.folder, c.reported);
    host.system = std::move(system);
    EXPECT_EQ(tools::GetSystemDir(host), c.result);
    EXPECT_EQ(seen.OfferedSize(), 260u);
  }
}

class HelpersOnMachine : public testing_support::MachineTest {};

TEST_F(HelpersOnMachine, SystemDirIsOnTheDriveRootC) {
  const std::string dir = tools::GetSystemDir(host_);
  ASSERT_GE(dir.size(), 3u);
  EXPECT_TRUE(platform::EqualsIgnoreCase(dir.substr(0, 3), "c:\\")) << dir;  // Windows says "C:\\"
  EXPECT_TRUE(host_.files->DirectoryExists(dir)) << dir;
}

TEST_F(HelpersOnMachine, ForceDirectoriesMakesEveryMissingLevel) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"c:\\Program Files\\Tovra\\VANTIRA", "c:\\Program Files\\Tovra\\VANTIRA"},
      {"c:\\one\\two\\three\\", "c:\\one\\two\\three"},
      {"c:\\Program Files\\Tovra\\VANTIRA\\sub", "c:\\Program Files\\Tovra\\VANTIRA\\sub"},
      {"c:\\doubled\\\\inner\\\\", "c:\\doubled\\inner"},
  };
  // The rows share one machine and build on each other: the third row finds the first row's
  // folders and has only "sub" left to make. Doubled and trailing backslashes must add no level,
  // which is why the check uses the tidied path.
  for (const auto& [path, made] : cases) {
    tools::ForceDirectories(host_, path);
    EXPECT_TRUE(std::filesystem::is_directory(HostPath(made))) << path;
  }
  EXPECT_TRUE(std::filesystem::is_directory(HostPath("c:\\one\\two")));
}

// The process's current folder is the host's; it is put back so that later
// tests do not run inside a machine root that is gone.
class CurrentFolderKept {
 public:
  // Runs on every way out of the test, a failed ASSERT included, since that is a plain return from
  // the test body.
  ~CurrentFolderKept() { std::filesystem::current_path(saved_); }

 private:
  // Read when the object is constructed, so the guard has to be declared before anything changes
  // the folder.
  std::filesystem::path saved_ = std::filesystem::current_path();
};

TEST_F(HelpersOnMachine, ForceDirectoriesRelativeAndRootedOnTheCurrentDrive) {
  const CurrentFolderKept kept;
  tools::ForceDirectories(host_, "c:\\work");
  // The folder must exist before it can become the current one, hence the call above. The relative
  // paths below are resolved against it.
  ASSERT_EQ(host_.files->SetCurrentFolder("c:\\work"), platform::kErrorSuccess);
  tools::ForceDirectories(host_, "rel\\deeper");
  tools::ForceDirectories(host_, "single");
  // A leading backslash without a drive starts at the root of the current drive: the result is
  // c:\rooted, not c:\work\rooted.
  tools::ForceDirectories(host_, "\\rooted\\on\\drive");
  EXPECT_TRUE(std::filesystem::is_directory(HostPath("c:\\work\\rel\\deeper")));
  EXPECT_TRUE(std::filesystem::is_directory(HostPath("c:\\work\\single")));
  EXPECT_TRUE(std::filesystem::is_directory(HostPath("c:\\rooted\\on\\drive")));
}

TEST_F(HelpersOnMachine, ForceDirectoriesKeepsAnExistingFolderAndItsCase) {
  tools::ForceDirectories(host_, "c:\\Keep\\Inner");
  ASSERT_EQ(host_.files->WriteNewFile("c:\\Keep\\Inner\\x.txt", "x", 1), platform::kErrorSuccess);
  // The same folder in other letter cases. Where the host's file system tells cases apart, a
  // careless lookup would make a second folder beside "Inner", and the listing below would show
  // it.
  tools::ForceDirectories(host_, "C:\\KEEP\\INNER");
  tools::ForceDirectories(host_, "c:\\keep\\inner\\new");
  EXPECT_EQ(ReadHostFile("c:\\Keep\\Inner\\x.txt"), "x");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(HostPath("c:\\Keep")))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"Inner"});
  EXPECT_TRUE(std::filesystem::is_directory(HostPath("c:\\Keep\\Inner\\new")));
}

TEST_F(HelpersOnMachine, ForceDirectoriesReportsNothingWhenALevelCannotBeMade) {
  ASSERT_EQ(host_.files->WriteNewFile("c:\\blocker", "f", 1), platform::kErrorSuccess);
  const std::vector<std::string> unmakeable = {
      "c:\\blocker\\sub\\deeper",  // a file stands where a folder must go
      "q:\\no\\such\\drive",       // a drive the machine lacks
      "c:\\bad|name\\sub",         // an invalid name
      "c:\\",                      // a drive root is never made
  };
  for (const auto& path : unmakeable) {
    EXPECT_NO_THROW(tools::ForceDirectories(host_, path)) << path;
  }
  // The call gives no sign of failure, so the outcome is read from the disk: nothing was made
  // below the blocked level, and the file in the way is still a file.
  EXPECT_FALSE(host_.files->DirectoryExists("c:\\blocker\\sub"));
  EXPECT_FALSE(host_.files->DirectoryExists("c:\\bad|name"));
  EXPECT_TRUE(host_.files->FileExists("c:\\blocker"));
}

TEST_F(HelpersOnMachine, ForceDirectoriesOfAnEmptyPathThrows) {
  try {
    tools::ForceDirectories(host_, "");
    // Reached only when the call returns normally. An exception of another type is not caught
    // here, and the test framework reports it as a failure.
    ADD_FAILURE() << "no exception";
  } catch (const tools::Exception& e) {
    EXPECT_STREQ(e.what(), "Unable to create directory");
  }
}

}  // namespace
