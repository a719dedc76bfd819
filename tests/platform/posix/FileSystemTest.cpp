// The POSIX port's own side of the file system: the drive map onto the
// machine root, the host's links and names no Windows path can spell, a
// write cut short by the file-size limit, and the kept folder listings.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "support/FileSystemFixture.h"
#include "support/posix/PosixMachine.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

class FileSystemTest : public testing_support::FileSystemFixture {
 protected:
  fs::path Root() const { return testing_support::posix::MachineRoot(machine()); }
  fs::path DriveC() const { return Root() / "drive_c"; }
  fs::path W() const { return DriveC() / "w"; }
  static std::string HostRead(const fs::path& path) { return testing_support::ReadBytes(path); }
  static std::string WindowsFormOf(const fs::path& host) {
    std::string text = "z:" + host.string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
  }
};

using testing_support::HostNames;
using testing_support::Names;
using testing_support::WriteBytes;

// Outside drive_c the current drive is z:, so a rooted path lands there.
TEST_F(FileSystemTest, RootedAndRelativePathsOutsideDriveCAreOnDriveZ) {
  fs::current_path(Root());
  EXPECT_EQ(files().FullPath("\\x"), "z:\\x");
  EXPECT_EQ(files().FullPath("x"), WindowsFormOf(fs::canonical(Root())) + "\\x");
}

TEST_F(FileSystemTest, CurrentFolderInsideDriveCShowsAsDriveC) {
  ASSERT_EQ(files().SetCurrentFolder("C:\\WINDOWS\\System32"), kErrorSuccess);
  EXPECT_EQ(fs::current_path(), fs::canonical(DriveC() / "windows" / "system32"));
  EXPECT_EQ(files().CurrentFolder(), "c:\\windows\\system32");  // stored case
  ASSERT_EQ(files().SetCurrentFolder("c:\\"), kErrorSuccess);
  EXPECT_EQ(files().CurrentFolder(), "c:\\");
}

TEST_F(FileSystemTest, CurrentFolderOutsideDriveCShowsAsDriveZ) {
  fs::current_path(Root());
  EXPECT_EQ(files().CurrentFolder(), WindowsFormOf(fs::canonical(Root())));
  ASSERT_EQ(files().SetCurrentFolder("z:\\"), kErrorSuccess);
  EXPECT_EQ(fs::current_path(), fs::path("/"));
  EXPECT_EQ(files().CurrentFolder(), "z:\\");
}

TEST_F(FileSystemTest, DriveTheMachineLacksIsPathNotFound) {
  ASSERT_EQ(Write("c:\\w\\src.txt", "s"), kErrorSuccess);
  for (const std::string path : {"d:\\x", "D:\\x\\y.txt", "q:x", "\\\\server\\share\\x"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Write(path, "x"), kErrorPathNotFound);
    EXPECT_EQ(files().CreateFolder(path), kErrorPathNotFound);
    EXPECT_EQ(files().RemoveFile(path), kErrorPathNotFound);
    EXPECT_EQ(files().RenameFile("c:\\w\\src.txt", path), kErrorPathNotFound);
    EXPECT_EQ(files().SetCurrentFolder(path), kErrorPathNotFound);
    EXPECT_FALSE(files().DirectoryExists(path));
    EXPECT_FALSE(files().FileExists(path));
    std::vector<DirEntry> entries;
    EXPECT_EQ(files().ListDirectory(path, entries), kErrorPathNotFound);
  }
  EXPECT_EQ(files().FullPath("d:\\x\\..\\y"), "d:\\y");
  EXPECT_EQ(HostNames(W()), Names{"src.txt"});
}

// drive_c removed under the running program: its paths are "path not found".
TEST_F(FileSystemTest, DriveFolderGoneIsPathNotFound) {
  fs::remove_all(DriveC());
  EXPECT_FALSE(files().DirectoryExists("c:\\"));
  EXPECT_EQ(files().CreateFolder("c:\\x"), kErrorPathNotFound);
  EXPECT_EQ(Write("c:\\x.txt", "x"), kErrorPathNotFound);
  EXPECT_EQ(files().RemoveFile("c:\\x.txt"), kErrorFileNotFound);
  EXPECT_FALSE(fs::exists(DriveC()));
}

// Writes in a child whose file-size limit is `limit`, with SIGXFSZ ignored
// so that the write comes back short instead of killing the process; the
// child reports the result through its exit code.
WinError WriteUnderSizeLimit(FileSystem& files, const std::string& path, std::size_t size,
                             rlim_t limit) {
  std::string data(size, 'x');
  pid_t child = fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit cap{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &cap) != 0) _exit(255);
    _exit(static_cast<int>(std::min<WinError>(files.WriteNewFile(path, data.data(), size), 254)));
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 9999;
  return static_cast<WinError>(WEXITSTATUS(status));
}

TEST_F(FileSystemTest, WriteCutShortByFileSizeLimitIsAFailure) {
  struct Case {
    std::size_t size;
    rlim_t limit;
    WinError expected;
    std::uintmax_t left;
  };
  const Case cases[] = {
      {4096, 4096, kErrorSuccess, 4096},    // exactly at the limit
      {4097, 4096, kErrorDiskFull, 4096},   // one byte over: short write
      {65536, 1000, kErrorDiskFull, 1000},  // cut inside the first block
      {10, 0, kErrorDiskFull, 0},           // no byte fits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " bytes, limit " << c.limit);
    EXPECT_EQ(WriteUnderSizeLimit(files(), "c:\\w\\capped.bin", c.size, c.limit), c.expected);
    // What was written of a file cut short stays.
    EXPECT_EQ(fs::file_size(W() / "capped.bin"), c.left);
  }
}

// A dangling link is a name that exists: a write neither makes the file it
// points to nor a second name beside it, with or without letters in the
// name, in a small folder and in one whose listing is kept.
TEST_F(FileSystemTest, WriteOverADanglingLinkMakesNothing) {
  ASSERT_EQ(files().CreateFolder("c:\\big"), kErrorSuccess);
  for (int i = 0; i < 300; ++i) WriteBytes(DriveC() / "big" / ("f" + std::to_string(i)), "");
  for (const char* folder : {"w", "big"}) {
    for (const char* name : {"link.dat", "12345"}) {
      SCOPED_TRACE(std::string(folder) + "\\" + name);
      const fs::path link = DriveC() / folder / name;
      const fs::path pointee = W() / (std::string("gone-") + name);
      fs::create_symlink(pointee, link);
      const auto before = HostNames(DriveC() / folder);
      EXPECT_NE(Write(std::string("c:\\") + folder + "\\" + name, "x"), kErrorSuccess);
      EXPECT_FALSE(fs::exists(pointee));
      EXPECT_EQ(HostNames(DriveC() / folder), before);
    }
  }
}

// A host name that no Windows path can spell is left out of a listing; a
// link to a folder is listed as a folder, in its place in the order.
TEST_F(FileSystemTest, ListDirectoryShowsWhatAWindowsPathCanName) {
  ASSERT_EQ(files().CreateFolder("c:\\w\\Beta"), kErrorSuccess);
  ASSERT_EQ(Write("c:\\w\\alpha.txt", "a"), kErrorSuccess);
  ASSERT_EQ(Write("c:\\w\\Gamma.TXT", "g"), kErrorSuccess);
  WriteBytes(W() / "no:windows", "a name no Windows path can spell");
  fs::create_directory_symlink(W() / "Beta", W() / "delta");

  std::vector<DirEntry> entries;
  ASSERT_EQ(files().ListDirectory("C:\\W", entries), kErrorSuccess);
  std::vector<std::pair<std::string, bool>> seen;
  for (const auto& e : entries) seen.emplace_back(e.name, e.isDirectory);
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{
                      {"alpha.txt", false}, {"Beta", true}, {"delta", true}, {"Gamma.TXT", false}}));
}

TEST_F(FileSystemTest, LogicalDrivesAreCAndZ) {
  EXPECT_EQ(files().LogicalDrives(), (Names{"c:\\", "z:\\"}));
}

// Folders of many entries keep their listing between lookups; the kept
// listing must follow this program's changes and notice other processes'.
TEST_F(FileSystemTest, LargeFolderLookupsStayTrue) {
  ASSERT_EQ(files().CreateFolder("c:\\big"), kErrorSuccess);
  const fs::path big = DriveC() / "big";
  constexpr int kFiles = 600;
  for (int i = 0; i < kFiles; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "c:\\big\\File%03d.Dat", i);
    ASSERT_EQ(Write(name, "old"), kErrorSuccess) << name;
  }
  ASSERT_EQ(Write("c:\\big\\FILE007.DAT", "new"), kErrorSuccess);
  EXPECT_EQ(HostRead(big / "File007.Dat"), "new");
  EXPECT_EQ(HostNames(big).size(), std::size_t{kFiles});

  // This program's own delete and rename.
  ASSERT_EQ(files().RemoveFile("c:\\big\\FILE003.DAT"), kErrorSuccess);
  EXPECT_FALSE(files().FileExists("c:\\big\\file003.dat"));
  ASSERT_EQ(Write("c:\\big\\FiLe003.dat", "again"), kErrorSuccess);
  EXPECT_TRUE(fs::exists(big / "FiLe003.dat"));
  ASSERT_EQ(files().RenameFile("c:\\big\\file004.dat", "c:\\big\\Renamed.dat"), kErrorSuccess);
  EXPECT_TRUE(files().FileExists("c:\\big\\RENAMED.DAT"));
  EXPECT_FALSE(files().FileExists("c:\\big\\FILE004.DAT"));

  // Another process's changes, made a little later than the last lookup.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  WriteBytes(big / "Outside.txt", "o");
  fs::remove(big / "File002.Dat");
  ASSERT_EQ(Write("c:\\big\\OUTSIDE.TXT", "over"), kErrorSuccess);  // not a second name
  EXPECT_EQ(HostRead(big / "Outside.txt"), "over");
  EXPECT_EQ(files().RenameFile("c:\\big\\File001.Dat", "c:\\big\\OUTSIDE.TXT"), kErrorAlreadyExists);
  ASSERT_EQ(Write("c:\\big\\file002.dat", "made anew"), kErrorSuccess);
  EXPECT_TRUE(fs::exists(big / "file002.dat"));
  EXPECT_FALSE(fs::exists(big / "File002.Dat"));
  EXPECT_EQ(HostNames(big).size(), std::size_t{kFiles + 1});
}

}  // namespace
