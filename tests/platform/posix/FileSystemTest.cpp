// The POSIX port's own side of the file system: the drive map onto the
// machine root, the host's links and names no Windows path can spell, a
// write cut short by the file-size limit, and the kept folder listings.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <thread>

#include "platform/posix/FileSystem.h"
#include "platform/posix/UniqueFd.h"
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

// Letters beyond A to Z too: a folder made as c:\Ólom is c:\ólom, and so
// are the names below it, however large the folder (its kept listing).
TEST_F(FileSystemTest, NamesBeyondAsciiAreFoundInAnotherCase) {
  const std::string made = "c:\\\xC3\x93lom";   // c:\Ólom
  const std::string other = "c:\\\xC3\xB3LOM";  // c:\óLOM
  ASSERT_EQ(files().CreateFolder(made), kErrorSuccess);
  EXPECT_TRUE(files().DirectoryExists(other));
  EXPECT_EQ(files().CreateFolder(other), kErrorAlreadyExists);
  ASSERT_EQ(Write(other + "\\\xC5\x90R.txt", "first"), kErrorSuccess);  // ŐR.txt
  ASSERT_EQ(Write(made + "\\\xC5\x91r.TXT", "second"), kErrorSuccess);  // őr.TXT
  const Names top = HostNames(DriveC());
  EXPECT_EQ(std::count(top.begin(), top.end(), "\xC3\x93lom"), 1);
  EXPECT_EQ(std::count(top.begin(), top.end(), "\xC3\xB3LOM"), 0);
  EXPECT_EQ(HostNames(DriveC() / "\xC3\x93lom"), Names{"\xC5\x90R.txt"});
  EXPECT_EQ(HostRead(DriveC() / "\xC3\x93lom" / "\xC5\x90R.txt"), "second");
  EXPECT_EQ(files().RenameFile(made + "\\x", other + "\\\xC5\x91R.txt"), kErrorFileNotFound);
  EXPECT_EQ(Write(made + "\\x", "x"), kErrorSuccess);
  EXPECT_EQ(files().RenameFile(made + "\\x", other + "\\\xC5\x91R.txt"), kErrorAlreadyExists);
  for (int i = 0; i < 300; ++i) {
    ASSERT_EQ(Write(made + "\\\xC3\x89" + std::to_string(i), "x"), kErrorSuccess);  // É<i>
  }
  EXPECT_TRUE(files().FileExists(other + "\\\xC3\xA9"
                                         "299"));  // é299
  EXPECT_EQ(files().RemoveFile(other + "\\\xC3\xA9"
                                       "7"),
            kErrorSuccess);
  EXPECT_FALSE(fs::exists(DriveC() / "\xC3\x93lom" /
                          "\xC3\x89"
                          "7"));
}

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

// Runs `write` in a child whose file-size limit is `limit`, with SIGXFSZ
// ignored so that the write comes back short instead of killing the
// process; the child reports the result through its exit code.
WinError UnderSizeLimit(rlim_t limit, const std::function<WinError()>& write) {
  pid_t child = fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit cap{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &cap) != 0) _exit(255);
    _exit(static_cast<int>(std::min<WinError>(write(), 254)));
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 9999;
  return static_cast<WinError>(WEXITSTATUS(status));
}

WinError WriteUnderSizeLimit(FileSystem& files, const std::string& path, std::size_t size,
                             rlim_t limit) {
  const std::string data(size, 'x');
  return UnderSizeLimit(limit, [&] { return files.WriteNewFile(path, data.data(), size); });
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
  for (int i = 0; i < 300; ++i) WriteBytes(DriveC() / "big" / ('f' + std::to_string(i)), "");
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
  EXPECT_EQ(seen,
            (std::vector<std::pair<std::string, bool>>{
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
  EXPECT_EQ(files().RenameFile("c:\\big\\File001.Dat", "c:\\big\\OUTSIDE.TXT"),
            kErrorAlreadyExists);
  ASSERT_EQ(Write("c:\\big\\file002.dat", "made anew"), kErrorSuccess);
  EXPECT_TRUE(fs::exists(big / "file002.dat"));
  EXPECT_FALSE(fs::exists(big / "File002.Dat"));
  EXPECT_EQ(HostNames(big).size(), std::size_t{kFiles + 1});
}

// Writes into one folder open its names relative to the folder held from
// the write before; a folder moved away and made anew under the same path
// since then gets the next file, and a folder removed fails it.
TEST_F(FileSystemTest, WritesFollowTheFolderThePathNamesNow) {
  ASSERT_EQ(Write("c:\\w\\a.txt", "1"), kErrorSuccess);
  fs::rename(W(), DriveC() / "moved");
  fs::create_directory(W());
  ASSERT_EQ(Write("c:\\w\\b.txt", "2"), kErrorSuccess);
  EXPECT_EQ(HostNames(W()), Names{"b.txt"});
  EXPECT_EQ(HostNames(DriveC() / "moved"), Names{"a.txt"});

  fs::remove_all(W());
  EXPECT_EQ(Write("c:\\w\\c.txt", "3"), kErrorPathNotFound);
  EXPECT_EQ(HostNames(DriveC() / "moved"), Names{"a.txt"});
}

// The port has no sharing modes: a file another program has open for
// writing, or the running program's own image, is never busy, and the
// change goes ahead. Only the exclusive lock the port's own calls take
// while they change a file counts (the contract's held-file cases).
TEST_F(FileSystemTest, NothingAnotherProgramHasOpenIsBusy) {
  ASSERT_EQ(Write("c:\\w\\open.txt", "old"), kErrorSuccess);
  posix::UniqueFd writer(::open((W() / "open.txt").c_str(), O_RDWR | O_CLOEXEC));
  ASSERT_TRUE(writer.Valid());
  const std::string self = WindowsFormOf(fs::read_symlink("/proc/self/exe"));

  EXPECT_FALSE(files().FindBusy({"c:\\w\\open.txt", self}).Any());
  EXPECT_EQ(Write("c:\\w\\open.txt", "new"), kErrorSuccess);
  EXPECT_EQ(HostRead(W() / "open.txt"), "new");
  EXPECT_EQ(files().RemoveFile("c:\\w\\open.txt"), kErrorSuccess);
}

// A resource that says where its bytes lie in the program's file is copied
// from there. The test's "program" holds other bytes at that place than the
// resource's memory, so what lands on disk tells which of the two was read.
class CopyFromProgramFileTest : public FileSystemTest {
 protected:
  static constexpr std::int64_t kOffset = 7;
  const std::string inFile_ = std::string(5000, 'f').append("end of the copy");
  const std::string inMemory_ = std::string(inFile_.size(), 'm');

  void SetUp() override {
    FileSystemTest::SetUp();
    program_ = Root() / "program.bin";
    WriteBytes(program_, "header:" + inFile_);
  }
  ResourceView View(std::size_t size, std::int64_t offset = kOffset) const {
    return ResourceView{reinterpret_cast<const unsigned char*>(inMemory_.data()), size, offset};
  }
  // What the sink saw must be what was written, piece for piece.
  WinError Copy(FileSystem& from, const std::string& path, std::size_t size) {
    seen_ = testing_support::RecordingSink{};
    return from.WriteNewFileFrom(path, View(size), seen_);
  }

  fs::path program_;
  testing_support::RecordingSink seen_;
};

TEST_F(CopyFromProgramFileTest, BytesComeFromTheProgramFileWhereTheyLie) {
  posix::PosixFileSystem copier(Root(), program_);
  ASSERT_EQ(Copy(copier, "c:\\w\\new.bin", inFile_.size()), kErrorSuccess);
  EXPECT_EQ(HostRead(W() / "new.bin"), inFile_);
  EXPECT_EQ(seen_.bytes, inFile_);

  WriteBytes(W() / "Longer.Bin", std::string(9000, 'z'));  // the tail is cut
  ASSERT_EQ(Copy(copier, "c:\\w\\LONGER.BIN", inFile_.size()), kErrorSuccess);
  EXPECT_EQ(HostRead(W() / "Longer.Bin"), inFile_);

  ASSERT_EQ(Copy(copier, "c:\\w\\empty.bin", 0), kErrorSuccess);
  EXPECT_EQ(fs::file_size(W() / "empty.bin"), 0u);
  EXPECT_EQ(HostNames(W()), (Names{"Longer.Bin", "empty.bin", "new.bin"}));
}

TEST_F(CopyFromProgramFileTest, WithoutAProgramFileTheBytesComeFromMemory) {
  posix::PosixFileSystem noProgram(Root(), Root() / "missing.bin");
  ASSERT_EQ(Copy(noProgram, "c:\\w\\a.bin", inMemory_.size()), kErrorSuccess);
  EXPECT_EQ(HostRead(W() / "a.bin"), inMemory_);
  EXPECT_EQ(seen_.bytes, inMemory_);
  posix::PosixFileSystem copier(Root(), program_);
  testing_support::RecordingSink seen;
  ASSERT_EQ(copier.WriteNewFileFrom("c:\\w\\b.bin", View(inMemory_.size(), -1), seen),
            kErrorSuccess);
  EXPECT_EQ(HostRead(W() / "b.bin"), inMemory_);
  EXPECT_EQ(seen.bytes, inMemory_);
}

// A program file on another file system (tmpfs): the kernel copies across
// or refuses, and the write then takes the bytes from memory.
TEST_F(CopyFromProgramFileTest, AcrossFileSystemsTheBytesArriveEitherWay) {
  struct stat shm {
  }, here{};
  if (stat("/dev/shm", &shm) != 0 || stat(Root().c_str(), &here) != 0 ||
      shm.st_dev == here.st_dev) {
    GTEST_SKIP() << "no /dev/shm on a file system of its own";
  }
  const fs::path elsewhere = "/dev/shm/tovra-program-" + std::to_string(getpid());
  WriteBytes(elsewhere, "header:" + inFile_);
  posix::PosixFileSystem copier(Root(), elsewhere);
  EXPECT_EQ(Copy(copier, "c:\\w\\a.bin", inFile_.size()), kErrorSuccess);
  fs::remove(elsewhere);
  const std::string landed = HostRead(W() / "a.bin");
  EXPECT_TRUE(landed == inFile_ || landed == inMemory_) << landed.substr(0, 40);
}

TEST_F(CopyFromProgramFileTest, CopyFailures) {
  posix::PosixFileSystem copier(Root(), program_);
  WriteBytes(W() / "locked.txt", "original");
  fs::permissions(W() / "locked.txt", fs::perms::owner_read);
  EXPECT_EQ(Copy(copier, "c:\\w\\locked.txt", inFile_.size()), kErrorAccessDenied);
  EXPECT_EQ(HostRead(W() / "locked.txt"), "original");

  WriteBytes(W() / "held.txt", "keep");
  platform::posix::UniqueFd holder(open((W() / "held.txt").c_str(), O_RDONLY | O_CLOEXEC));
  ASSERT_EQ(flock(holder.Get(), LOCK_EX), 0);
  EXPECT_EQ(Copy(copier, "c:\\w\\held.txt", inFile_.size()), kErrorSharingViolation);
  EXPECT_EQ(HostRead(W() / "held.txt"), "keep");

  // The program file ends before the resource does: what there was stays.
  EXPECT_EQ(Copy(copier, "c:\\w\\short.bin", inFile_.size() + 10), kErrorWriteFault);
  EXPECT_EQ(HostRead(W() / "short.bin"), inFile_);
  EXPECT_EQ(seen_.bytes, inFile_);

  // The file-size limit cuts the copy short, inside it and before its first byte.
  for (rlim_t limit : {rlim_t{4096}, rlim_t{0}}) {
    SCOPED_TRACE(limit);
    EXPECT_EQ(
        UnderSizeLimit(limit, [&] { return Copy(copier, "c:\\w\\capped.bin", inFile_.size()); }),
        kErrorDiskFull);
    EXPECT_EQ(fs::file_size(W() / "capped.bin"), limit);
  }
}

}  // namespace
