// The port's file system on a temporary machine root: Windows path rules,
// letter case, read-only files as root, exclusive writes and their faults.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/posix/UniqueFd.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

// Drives the port's FileSystem with Windows-style paths and checks each outcome from two sides:
// the WinError it returns and what really lies in the host folder. The base fixture supplies root_
// and host_; c: is the host folder root_/drive_c, and z: is the host's own root. Write goes
// through files(), while the Host helpers go straight to the disk, so a test can prepare states
// the port did not make and see stored spellings unfiltered. Tests start with an empty c:\w. The
// current folder belongs to the whole process, so it is saved and put back around each test.
class FileSystemTest : public testing_support::MachineTest {
 protected:
  // The current folder is noted before the base class sets the machine up, so TearDown can return
  // to it whatever the test does. The assertion stops the test early, since nearly all the cases
  // write below c:\w.
  void SetUp() override {
    saved_ = fs::current_path();
    MachineTest::SetUp();
    ASSERT_EQ(files().CreateFolder("c:\\w"), kErrorSuccess);
  }
  void TearDown() override {
    // Leaves the temporary tree before the base class tears down, because a test may have made a
    // folder inside drive_c the current one. Later tests would otherwise start from a folder that
    // may no longer exist.
    fs::current_path(saved_);
    MachineTest::TearDown();
  }

  FileSystem& files() { return *host_.files; }
  fs::path DriveC() const { return root_ / "drive_c"; }
  fs::path W() const { return DriveC() / "w"; }

  // Passes the length separately, so bytes after an embedded NUL reach the file as well.
  WinError Write(const std::string& path, const std::string& bytes) {
    return files().WriteNewFile(path, bytes.data(), bytes.size());
  }
  // Goes past files(): no Windows name check, no letter-case lookup, and no notice to a listing
  // the port keeps. The temporary stream closes at the end of the statement, so the bytes are on
  // the host before the next call. An existing file is truncated.
  static void HostWrite(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty string, so comparing with non-empty text also
  // proves that the file exists.
  static std::string HostRead(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Sorted by bytes because a directory iterator has no fixed order. Capitals therefore come
  // before small letters, and expected lists must be written that way: "RuvodO.dll" before
  // "ruvodO.hu". A missing folder throws instead of giving an empty list.
  static std::vector<std::string> HostNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // Turns an absolute host path into its z: spelling, for example /tmp/m into z:\tmp\m. Callers
  // pass a canonical path, since the system reports the current folder with its links resolved and
  // root_ may be reached through one.
  static std::string WindowsFormOf(const fs::path& host) {
    std::string text = "z:" + host.string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
  }

  fs::path saved_;
};

using Names = std::vector<std::string>;

TEST_F(FileSystemTest, MixedCaseFindsTheStoredNameAndKeepsItsCase) {
  ASSERT_EQ(files().CreateFolder("c:\\Program Files"), kErrorSuccess);
  ASSERT_EQ(Write("c:\\program files\\RuvodO.exe", "first"), kErrorSuccess);
  EXPECT_EQ(HostNames(DriveC() / "Program Files"), Names{"RuvodO.exe"});

  EXPECT_TRUE(files().FileExists("C:\\PROGRAM FILES\\ruvodo.EXE"));
  EXPECT_TRUE(files().DirectoryExists("c:\\PROGRAM files"));

  // On a case-sensitive host a lookup that missed the stored name would leave RUVODO.EXE beside
  // RuvodO.exe. The name list and the content together show that the one file was overwritten.
  ASSERT_EQ(Write("C:\\Program FILES\\RUVODO.EXE", "second"), kErrorSuccess);
  EXPECT_EQ(HostNames(DriveC() / "Program Files"), Names{"RuvodO.exe"});
  EXPECT_EQ(HostRead(DriveC() / "Program Files" / "RuvodO.exe"), "second");
}

// Letters beyond A to Z too: a folder made as c:\Ólom is c:\ólom, and so
// are the names below it, however large the folder (its kept listing).
TEST_F(FileSystemTest, NamesBeyondAsciiAreFoundInAnotherCase) {
  const std::string made = "c:\\\xC3\x93lom";         // c:\Ólom
  const std::string other = "c:\\\xC3\xB3LOM";        // c:\óLOM
  ASSERT_EQ(files().CreateFolder(made), kErrorSuccess);
  EXPECT_TRUE(files().DirectoryExists(other));
  EXPECT_EQ(files().CreateFolder(other), kErrorAlreadyExists);
  ASSERT_EQ(Write(other + "\\\xC5\x90R.txt", "first"), kErrorSuccess);  // ŐR.txt
  ASSERT_EQ(Write(made + "\\\xC5\x91r.TXT", "second"), kErrorSuccess);   // őr.TXT
  // Counted on the host: the folder is there once, under the spelling it was first made with, and
  // the refused second creation left nothing behind.
  const Names top = HostNames(DriveC());
  EXPECT_EQ(std::count(top.begin(), top.end(), "\xC3\x93lom"), 1);
  EXPECT_EQ(std::count(top.begin(), top.end(), "\xC3\xB3LOM"), 0);
  EXPECT_EQ(HostNames(DriveC() / "\xC3\x93lom"), Names{"\xC5\x90R.txt"});
  EXPECT_EQ(HostRead(DriveC() / "\xC3\x93lom" / "\xC5\x90R.txt"), "second");
  // The target name is already taken here, yet the missing source decides the answer. Once the
  // source has been written, the same call reports the clash instead.
  EXPECT_EQ(files().RenameFile(made + "\\x", other + "\\\xC5\x91R.txt"), kErrorFileNotFound);
  EXPECT_EQ(Write(made + "\\x", "x"), kErrorSuccess);
  EXPECT_EQ(files().RenameFile(made + "\\x", other + "\\\xC5\x91R.txt"), kErrorAlreadyExists);
  for (int i = 0; i < 300; ++i) {
    ASSERT_EQ(Write(made + "\\\xC3\x89" + std::to_string(i), "x"), kErrorSuccess);  // É<i>
  }
  // Finds a name written with É by asking for é, among more than 300 entries. The literal is split
  // because a hex escape would otherwise swallow the digits that follow it.
  EXPECT_TRUE(files().FileExists(other + "\\\xC3\xA9" "299"));  // é299
  EXPECT_EQ(files().RemoveFile(other + "\\\xC3\xA9" "7"), kErrorSuccess);
  EXPECT_FALSE(fs::exists(DriveC() / "\xC3\x93lom" / "\xC3\x89" "7"));
}

TEST_F(FileSystemTest, SeparatorRunsAndDotsCollapse) {
  ASSERT_EQ(files().CreateFolder("c:\\w\\\\sub"), kErrorSuccess);
  ASSERT_EQ(Write("c:\\w\\\\sub\\\\\\a.txt", "a"), kErrorSuccess);
  ASSERT_EQ(Write("c:/w//sub/b.txt", "b"), kErrorSuccess);
  // The folder x is never made, so ".." has to be resolved in the path's text. Handing sub/x/.. to
  // the host would fail on the missing x.
  ASSERT_EQ(Write("c:\\w\\.\\sub\\x\\..\\c.txt", "c"), kErrorSuccess);
  EXPECT_EQ(HostNames(W() / "sub"), (Names{"a.txt", "b.txt", "c.txt"}));
  EXPECT_EQ(files().FullPath("c:\\w\\\\sub\\\\a.txt"), "c:\\w\\sub\\a.txt");
}

TEST_F(FileSystemTest, RootedAndRelativePathsUseTheCurrentFolder) {
  ASSERT_EQ(files().SetCurrentFolder("c:\\windows"), kErrorSuccess);
  EXPECT_EQ(Write("\\rooted.txt", "r"), kErrorSuccess);
  EXPECT_EQ(Write("relative.txt", "r"), kErrorSuccess);
  // A drive letter without a separator starts from the current folder of that drive, not from its
  // root, so this lands in c:\windows.
  EXPECT_EQ(Write("c:drive-relative.txt", "r"), kErrorSuccess);
  EXPECT_EQ(Write("..\\w\\up.txt", "r"), kErrorSuccess);
  EXPECT_TRUE(fs::exists(DriveC() / "rooted.txt"));
  EXPECT_TRUE(fs::exists(DriveC() / "windows" / "relative.txt"));
  EXPECT_TRUE(fs::exists(DriveC() / "windows" / "drive-relative.txt"));
  EXPECT_TRUE(fs::exists(W() / "up.txt"));
  EXPECT_EQ(files().FullPath("\\x\\y"), "c:\\x\\y");
  EXPECT_EQ(files().FullPath("y"), "c:\\windows\\y");

  // Outside drive_c the current drive is z:, so a rooted path lands there.
  fs::current_path(root_);
  EXPECT_EQ(files().FullPath("\\x"), "z:\\x");
  EXPECT_EQ(files().FullPath("x"), WindowsFormOf(fs::canonical(root_)) + "\\x");
}

TEST_F(FileSystemTest, CurrentFolderInsideDriveCShowsAsDriveC) {
  ASSERT_EQ(files().SetCurrentFolder("C:\\WINDOWS\\System32"), kErrorSuccess);
  // The process's own current folder moves, not just a value kept in files(). The link works the
  // other way too: tests that call fs::current_path see the change through CurrentFolder and
  // FullPath.
  EXPECT_EQ(fs::current_path(), fs::canonical(DriveC() / "windows" / "system32"));
  EXPECT_EQ(files().CurrentFolder(), "c:\\windows\\system32");  // stored case
  ASSERT_EQ(files().SetCurrentFolder("c:\\"), kErrorSuccess);
  EXPECT_EQ(files().CurrentFolder(), "c:\\");
}

TEST_F(FileSystemTest, CurrentFolderOutsideDriveCShowsAsDriveZ) {
  fs::current_path(root_);
  EXPECT_EQ(files().CurrentFolder(), WindowsFormOf(fs::canonical(root_)));
  ASSERT_EQ(files().SetCurrentFolder("z:\\"), kErrorSuccess);
  EXPECT_EQ(fs::current_path(), fs::path("/"));
  EXPECT_EQ(files().CurrentFolder(), "z:\\");
}

TEST_F(FileSystemTest, SetCurrentDirectoryFailures) {
  Write("c:\\w\\file.txt", "f");
  const std::string before = files().CurrentFolder();
  // A missing last name is "file not found" and a missing folder on the way is "path not found". A
  // file given as the folder also counts as "path not found". After all three refusals the current
  // folder must be what it was.
  EXPECT_EQ(files().SetCurrentFolder("c:\\w\\missing"), kErrorFileNotFound);
  EXPECT_EQ(files().SetCurrentFolder("c:\\missing\\deeper"), kErrorPathNotFound);
  EXPECT_EQ(files().SetCurrentFolder("c:\\w\\file.txt"), kErrorPathNotFound);
  EXPECT_EQ(files().CurrentFolder(), before);
}

TEST_F(FileSystemTest, DriveTheMachineLacksIsPathNotFound) {
  ASSERT_EQ(Write("c:\\w\\src.txt", "s"), kErrorSuccess);
  for (const std::string path : {"d:\\x", "D:\\x\\y.txt", "q:x", "\\\\server\\share\\x"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Write(path, "x"), kErrorPathNotFound);
    EXPECT_EQ(files().CreateFolder(path), kErrorPathNotFound);
    EXPECT_EQ(files().RemoveFile(path), kErrorPathNotFound);
    // The source exists, so only the target's drive can make this fail.
    EXPECT_EQ(files().RenameFile("c:\\w\\src.txt", path), kErrorPathNotFound);
    EXPECT_EQ(files().SetCurrentFolder(path), kErrorPathNotFound);
    EXPECT_FALSE(files().DirectoryExists(path));
    EXPECT_FALSE(files().FileExists(path));
    std::vector<DirEntry> entries;
    EXPECT_EQ(files().ListDirectory(path, entries), kErrorPathNotFound);
  }
  // FullPath works on the text alone, so it also tidies a path on a drive the machine does not
  // have.
  EXPECT_EQ(files().FullPath("d:\\x\\..\\y"), "d:\\y");
  EXPECT_EQ(HostNames(W()), Names{"src.txt"});
}

// drive_c removed under the running program: its paths are "path not found".
TEST_F(FileSystemTest, DriveFolderGoneIsPathNotFound) {
  fs::remove_all(DriveC());
  EXPECT_FALSE(files().DirectoryExists("c:\\"));
  EXPECT_EQ(files().CreateFolder("c:\\x"), kErrorPathNotFound);
  EXPECT_EQ(Write("c:\\x.txt", "x"), kErrorPathNotFound);
  // Deleting answers "file not found" here, while creating and writing answer "path not found".
  // None of the calls may bring drive_c back, as the last check shows.
  EXPECT_EQ(files().RemoveFile("c:\\x.txt"), kErrorFileNotFound);
  EXPECT_FALSE(fs::exists(DriveC()));
}

TEST_F(FileSystemTest, InvalidNamesFailAndMakeNothing) {
  ASSERT_EQ(Write("c:\\w\\ok.txt", "ok"), kErrorSuccess);
  // Covers reserved characters, a colon after the drive part and control characters, in the last
  // name, in a folder on the way and before a trailing separator. The folder bad*dir does not
  // exist, yet the answer is "invalid name" and not "path not found", so the spelling is judged
  // ahead of the lookup.
  const std::string bad[] = {"c:\\w\\a<b",  "c:\\w\\a>b", "c:\\w\\a:b",         "c:\\w\\a\"b",
                             "c:\\w\\a|b",  "c:\\w\\a?b", "c:\\w\\a*b",         "c:\\w\\bell\x07",
                             "c:\\w\\tab\t", "c:\\w\\bad*dir\\file.txt", "c:\\w\\x|y\\"};
  for (const auto& path : bad) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Write(path, "x"), kErrorInvalidName);
    EXPECT_EQ(files().CreateFolder(path), kErrorInvalidName);
    EXPECT_EQ(files().RemoveFile(path), kErrorInvalidName);
    EXPECT_EQ(files().RenameFile("c:\\w\\ok.txt", path), kErrorInvalidName);
    EXPECT_EQ(files().RenameFile(path, "c:\\w\\other.txt"), kErrorInvalidName);
    EXPECT_FALSE(files().FileExists(path));
  }
  EXPECT_EQ(HostNames(W()), Names{"ok.txt"});
}

TEST_F(FileSystemTest, RenameNeverReplacesInAnyCase) {
  ASSERT_EQ(Write("c:\\w\\ruvodO.hu", "new module"), kErrorSuccess);
  ASSERT_EQ(Write("c:\\w\\RuvodO.dll", "old module"), kErrorSuccess);
  // Neither spelling may go straight to the host's rename: "ruvodO.dll" is free there and would
  // become a second name, while "RuvodO.dll" is taken and would be replaced without a word. Both
  // must end as "already exists" with the two files untouched.
  EXPECT_EQ(files().RenameFile("c:\\w\\ruvodO.hu", "c:\\w\\ruvodO.dll"), kErrorAlreadyExists);
  EXPECT_EQ(files().RenameFile("c:\\w\\ruvodO.hu", "c:\\w\\RuvodO.dll"), kErrorAlreadyExists);
  EXPECT_EQ(HostRead(W() / "ruvodO.hu"), "new module");
  EXPECT_EQ(HostRead(W() / "RuvodO.dll"), "old module");
  EXPECT_EQ(HostNames(W()), (Names{"RuvodO.dll", "ruvodO.hu"}));
}

TEST_F(FileSystemTest, RenameFindsTheSourceInAnyCaseAndNamesTheTargetAsGiven) {
  ASSERT_EQ(Write("c:\\w\\SorbiX.HU", "library"), kErrorSuccess);
  ASSERT_EQ(files().RenameFile("c:\\w\\SorbiX.hu", "c:\\w\\SorbiX.dll"), kErrorSuccess);
  EXPECT_EQ(HostNames(W()), Names{"SorbiX.dll"});
  EXPECT_EQ(HostRead(W() / "SorbiX.dll"), "library");

  // A new spelling of the same name renames the file itself, as on Windows.
  ASSERT_EQ(files().RenameFile("c:\\w\\sorbix.DLL", "c:\\w\\SORBIX.DLL"), kErrorSuccess);
  EXPECT_EQ(HostNames(W()), Names{"SORBIX.DLL"});
  // Renaming a file to exactly its own name succeeds. The check for a taken target has to
  // recognise the source itself, or this and the change of case above would be refused.
  EXPECT_EQ(files().RenameFile("c:\\w\\SORBIX.DLL", "c:\\w\\SORBIX.DLL"), kErrorSuccess);
  EXPECT_EQ(HostNames(W()), Names{"SORBIX.DLL"});
}

TEST_F(FileSystemTest, RenameFailures) {
  ASSERT_EQ(Write("c:\\w\\a.txt", "a"), kErrorSuccess);
  EXPECT_EQ(files().RenameFile("c:\\w\\missing.txt", "c:\\w\\b.txt"), kErrorFileNotFound);
  // A missing folder on either side is "path not found"; only a missing source name in an existing
  // folder is "file not found".
  EXPECT_EQ(files().RenameFile("c:\\nowhere\\a.txt", "c:\\w\\b.txt"), kErrorPathNotFound);
  EXPECT_EQ(files().RenameFile("c:\\w\\a.txt", "c:\\nowhere\\b.txt"), kErrorPathNotFound);
  EXPECT_EQ(files().RenameFile("c:\\w\\a.txt", "c:\\windows"), kErrorAlreadyExists);
  EXPECT_EQ(HostNames(W()), Names{"a.txt"});
}

TEST_F(FileSystemTest, ReadOnlyFileRefusesOverwriteAndDeleteEvenForRoot) {
  HostWrite(W() / "locked.txt", "original");
  // Takes away all write permission. Root is not held back by the mode bits, so the refusals below
  // need the port to look at the mode itself and not wait for the host to object.
  fs::permissions(W() / "locked.txt", fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(Write("c:\\w\\LOCKED.TXT", "replaced"), kErrorAccessDenied);
  EXPECT_EQ(files().RemoveFile("c:\\w\\locked.txt"), kErrorAccessDenied);
  EXPECT_EQ(HostRead(W() / "locked.txt"), "original");

  // Windows lets a read-only file be renamed; only its bytes and its
  // existence are protected.
  EXPECT_EQ(files().RenameFile("c:\\w\\locked.txt", "c:\\w\\moved.txt"), kErrorSuccess);
  EXPECT_EQ(HostRead(W() / "moved.txt"), "original");
}

TEST_F(FileSystemTest, WriteCreatesOrTruncates) {
  HostWrite(W() / "old.bin", "0123456789");
  // Three bytes over ten: without truncation the file would read "abc3456789".
  ASSERT_EQ(Write("c:\\w\\old.bin", "abc"), kErrorSuccess);
  EXPECT_EQ(HostRead(W() / "old.bin"), "abc");
  // A null pointer is accepted together with a size of zero and gives an empty file.
  ASSERT_EQ(files().WriteNewFile("c:\\w\\empty.bin", nullptr, 0), kErrorSuccess);
  EXPECT_EQ(fs::file_size(W() / "empty.bin"), 0u);
  // The length is given because the string starts with a NUL, at which the plain constructor would
  // stop. The "\r\n" pair shows that line ends are not translated.
  const std::string binary("\0\r\n\xff", 4);
  ASSERT_EQ(Write("c:\\w\\binary.bin", binary), kErrorSuccess);
  EXPECT_EQ(HostRead(W() / "binary.bin"), binary);
}

TEST_F(FileSystemTest, WriteFailures) {
  EXPECT_EQ(Write("c:\\w", "x"), kErrorAccessDenied);       // a folder
  EXPECT_EQ(Write("c:\\", "x"), kErrorAccessDenied);        // a drive's root
  EXPECT_EQ(Write("c:\\missing\\x.txt", "x"), kErrorPathNotFound);
  // A trailing separator is an invalid name for a file, although CreateFolder accepts one.
  EXPECT_EQ(Write("c:\\w\\x.txt\\", "x"), kErrorInvalidName);
  EXPECT_TRUE(HostNames(W()).empty());
  EXPECT_FALSE(fs::exists(DriveC() / "missing"));
}

// Writes in a child whose file-size limit is `limit`, with SIGXFSZ ignored
// so that the write comes back short instead of killing the process; the
// child reports the result through its exit code.
WinError WriteUnderSizeLimit(FileSystem& files, const std::string& path, std::size_t size,
                             rlim_t limit) {
  std::string data(size, 'x');
  // The limit is set in a child because lowering the hard limit cannot in general be undone, and
  // it would hamper the tests that follow.
  pid_t child = fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit cap{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &cap) != 0) _exit(255);
    // An exit status carries eight bits, so a larger error is cut to 254 to keep it from wrapping
    // round to another code, even to success. 255 is left for a failed setrlimit. _exit ends the
    // child without running the test program's exit handlers.
    _exit(static_cast<int>(std::min<WinError>(files.WriteNewFile(path, data.data(), size), 254)));
  }
  int status = 0;
  // 9999 lies beyond any exit status, so a failed fork or a child killed by a signal cannot pass
  // for a result of the write.
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 9999;
  return static_cast<WinError>(WEXITSTATUS(status));
}

TEST_F(FileSystemTest, WriteCutShortByFileSizeLimitIsAFailure) {
  // The field left is the size the file must have afterwards, whether or not the write succeeded.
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
    // All cases write the same file, so each also starts from the last one's remains. With limit 0
    // the 1000 bytes left by the case before must be gone, which shows that the old content is
    // dropped even if no new byte fits.
    EXPECT_EQ(WriteUnderSizeLimit(files(), "c:\\w\\capped.bin", c.size, c.limit), c.expected);
    // What was written of a file cut short stays.
    EXPECT_EQ(fs::file_size(W() / "capped.bin"), c.left);
  }
}

TEST_F(FileSystemTest, FileHeldByAnotherWriterIsASharingViolation) {
  HostWrite(W() / "held.txt", "keep");
  // A flock belongs to the open file description, so this separate open conflicts with the port's
  // own even within one process. A read-only descriptor is enough to take the exclusive lock.
  platform::posix::UniqueFd holder(open((W() / "held.txt").c_str(), O_RDONLY | O_CLOEXEC));
  ASSERT_TRUE(holder.Valid());
  ASSERT_EQ(flock(holder.Get(), LOCK_EX), 0);
  EXPECT_EQ(Write("c:\\w\\held.txt", "replaced"), kErrorSharingViolation);
  EXPECT_EQ(files().RemoveFile("c:\\w\\held.txt"), kErrorSharingViolation);
  EXPECT_EQ(files().RenameFile("c:\\w\\held.txt", "c:\\w\\moved.txt"), kErrorSharingViolation);
  EXPECT_EQ(HostRead(W() / "held.txt"), "keep");  // not truncated by the refused write
  EXPECT_EQ(HostNames(W()), Names{"held.txt"});

  // The file stays open and only the lock is released, so the write that now succeeds proves that
  // the lock alone caused the refusals.
  ASSERT_EQ(flock(holder.Get(), LOCK_UN), 0);
  EXPECT_EQ(Write("c:\\w\\held.txt", "replaced"), kErrorSuccess);
  EXPECT_EQ(HostRead(W() / "held.txt"), "replaced");
}

// A dangling link is a name that exists: a write neither makes the file it
// points to nor a second name beside it, with or without letters in the
// name, in a small folder and in one whose listing is kept.
TEST_F(FileSystemTest, WriteOverADanglingLinkMakesNothing) {
  ASSERT_EQ(files().CreateFolder("c:\\big"), kErrorSuccess);
  // Written on the host side, so the port meets a folder that is already large and has no record
  // of its own about these names.
  for (int i = 0; i < 300; ++i) HostWrite(DriveC() / "big" / ("f" + std::to_string(i)), "");
  for (const char* folder : {"w", "big"}) {
    for (const char* name : {"link.dat", "12345"}) {
      SCOPED_TRACE(std::string(folder) + "\\" + name);
      const fs::path link = DriveC() / folder / name;
      const fs::path pointee = W() / (std::string("gone-") + name);
      fs::create_symlink(pointee, link);
      // Taken after the link is made and includes it, since listing a folder does not follow
      // links. An equal list afterwards means the link was neither removed nor joined by a second
      // name.
      const auto before = HostNames(DriveC() / folder);
      EXPECT_NE(Write(std::string("c:\\") + folder + "\\" + name, "x"), kErrorSuccess);
      // fs::exists follows links, so the target is asked for by its own path.
      EXPECT_FALSE(fs::exists(pointee));
      EXPECT_EQ(HostNames(DriveC() / folder), before);
    }
  }
}

TEST_F(FileSystemTest, DeleteRemovesFilesOnly) {
  ASSERT_EQ(Write("c:\\w\\file.txt", "f"), kErrorSuccess);
  ASSERT_EQ(files().CreateFolder("c:\\w\\folder"), kErrorSuccess);
  // A folder is refused with "access denied", as is a drive's root, and it must still be there at
  // the end.
  EXPECT_EQ(files().RemoveFile("c:\\w\\folder"), kErrorAccessDenied);
  EXPECT_EQ(files().RemoveFile("c:\\w\\missing.txt"), kErrorFileNotFound);
  EXPECT_EQ(files().RemoveFile("c:\\nowhere\\file.txt"), kErrorPathNotFound);
  EXPECT_EQ(files().RemoveFile("c:\\"), kErrorAccessDenied);
  EXPECT_EQ(files().RemoveFile("c:\\W\\FILE.TXT"), kErrorSuccess);
  EXPECT_EQ(HostNames(W()), Names{"folder"});
}

TEST_F(FileSystemTest, CreateDirectoryMakesOneLevel) {
  EXPECT_EQ(files().CreateFolder("c:\\w\\New Folder"), kErrorSuccess);
  EXPECT_EQ(files().CreateFolder("c:\\w\\new folder"), kErrorAlreadyExists);
  EXPECT_EQ(files().CreateFolder("c:\\w\\New Folder\\"), kErrorAlreadyExists);
  EXPECT_EQ(files().CreateFolder("c:\\w\\missing\\child"), kErrorPathNotFound);
  EXPECT_EQ(files().CreateFolder("c:\\"), kErrorAlreadyExists);
  ASSERT_EQ(Write("c:\\w\\file", "f"), kErrorSuccess);
  EXPECT_EQ(files().CreateFolder("c:\\w\\FILE"), kErrorAlreadyExists);
  // A file in the place of a parent folder counts as a missing path, whereas a file holding the
  // wanted name itself is "already exists".
  EXPECT_EQ(files().CreateFolder("c:\\w\\file\\child"), kErrorPathNotFound);
  EXPECT_EQ(files().CreateFolder("c:\\w\\trailing\\"), kErrorSuccess);
  EXPECT_EQ(HostNames(W()), (Names{"New Folder", "file", "trailing"}));
}

TEST_F(FileSystemTest, ExistenceTests) {
  ASSERT_EQ(Write("c:\\w\\File.txt", "f"), kErrorSuccess);
  struct Case {
    const char* path;
    bool directory;
    bool file;
  };
  const Case cases[] = {
      {"", false, false},
      {"c:\\", true, false},
      {"C:", true, false},  // the current folder of c: (the test runs outside drive_c: its root)
      {"z:\\", true, false},
      {"c:\\W", true, false},
      {"c:\\w\\", true, false},
      {"c:\\w\\FILE.TXT", false, true},
      {"c:\\w\\file.txt\\", false, false},
      {"c:\\w\\missing", false, false},
      {"c:\\w\\file.txt\\below", false, false},
  };
  // A trailing separator asks for a folder: "c:\w\" is still a directory, but "c:\w\file.txt\" is
  // neither directory nor file. The empty path is neither as well.
  for (const auto& c : cases) {
    EXPECT_EQ(files().DirectoryExists(c.path), c.directory) << c.path;
    EXPECT_EQ(files().FileExists(c.path), c.file) << c.path;
  }
}

TEST_F(FileSystemTest, ListDirectoryShowsStoredNamesInOrder) {
  ASSERT_EQ(files().CreateFolder("c:\\w\\Beta"), kErrorSuccess);
  ASSERT_EQ(Write("c:\\w\\alpha.txt", "a"), kErrorSuccess);
  ASSERT_EQ(Write("c:\\w\\Gamma.TXT", "g"), kErrorSuccess);
  // A colon cannot stand in a Windows name, so the listing below must leave this entry out.
  HostWrite(W() / "no:windows", "a name no Windows path can spell");
  // A link to a folder is listed as a directory.
  fs::create_directory_symlink(W() / "Beta", W() / "delta");

  // Starts with a leftover entry to show that the call replaces the vector's content and does not
  // add to it.
  std::vector<DirEntry> entries{{"stale", false}};
  ASSERT_EQ(files().ListDirectory("C:\\W", entries), kErrorSuccess);
  std::vector<std::pair<std::string, bool>> seen;
  for (const auto& e : entries) seen.emplace_back(e.name, e.isDirectory);
  // The order ignores letter case; by bytes, "Beta" and "Gamma.TXT" would come before "alpha.txt".
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{
                      {"alpha.txt", false}, {"Beta", true}, {"delta", true}, {"Gamma.TXT", false}}));

  EXPECT_EQ(files().ListDirectory("c:\\w\\alpha.txt", entries), kErrorPathNotFound);
  EXPECT_EQ(files().ListDirectory("c:\\w\\missing", entries), kErrorPathNotFound);
  // The four entries of the successful call are gone: a failed listing leaves the vector empty,
  // not as it was.
  EXPECT_TRUE(entries.empty());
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
  // The old spelling has been deleted, so the new file must take the name as given here. A kept
  // listing that still held File003.Dat would bring the old spelling back.
  ASSERT_EQ(Write("c:\\big\\FiLe003.dat", "again"), kErrorSuccess);
  EXPECT_TRUE(fs::exists(big / "FiLe003.dat"));
  ASSERT_EQ(files().RenameFile("c:\\big\\file004.dat", "c:\\big\\Renamed.dat"), kErrorSuccess);
  EXPECT_TRUE(files().FileExists("c:\\big\\RENAMED.DAT"));
  EXPECT_FALSE(files().FileExists("c:\\big\\FILE004.DAT"));

  // Another process's changes, made a little later than the last lookup.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // These two changes go past files(), so a kept listing can learn of them only from the folder
  // itself.
  HostWrite(big / "Outside.txt", "o");
  fs::remove(big / "File002.Dat");
  ASSERT_EQ(Write("c:\\big\\OUTSIDE.TXT", "over"), kErrorSuccess);  // not a second name
  EXPECT_EQ(HostRead(big / "Outside.txt"), "over");
  // The target is known only through the other side's change; missing it would let the rename make
  // a second name.
  EXPECT_EQ(files().RenameFile("c:\\big\\File001.Dat", "c:\\big\\OUTSIDE.TXT"), kErrorAlreadyExists);
  ASSERT_EQ(Write("c:\\big\\file002.dat", "made anew"), kErrorSuccess);
  EXPECT_TRUE(fs::exists(big / "file002.dat"));
  EXPECT_FALSE(fs::exists(big / "File002.Dat"));
  // From 600 files: 003 is deleted and made again, 004 only changes its name, Outside.txt adds
  // one, and 002 is removed and made anew, which leaves 601.
  EXPECT_EQ(HostNames(big).size(), std::size_t{kFiles + 1});
}

}  // namespace
