// What the file system of every port promises: Windows path rules, letter
// case, renames that never replace, read-only and held files, and the
// errors of each call, as a Windows program sees them.
#include <filesystem>

#include "support/AnsiSpelling.h"
#include "support/FileSystemFixture.h"
#include "support/KnownDifferences.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using testing_support::Difference;
using testing_support::KnownDifference;
using testing_support::Names;
using testing_support::NoSpellingReason;
using testing_support::Spelt;
using testing_support::WriteBytes;

// The suite adds nothing to its fixture but a name. Each test acts on fake Windows paths through
// files() or Write, compares the returned error, and then looks at what is stored. The folder c:\w
// is there from the start, so tests write into it without making it. ASSERT marks steps that later
// lines rest on; EXPECT lets the rest of the test run on. Where a port is known to differ,
// KnownDifference gives the reason, and the test skips with it.
class FileSystemContract : public testing_support::FileSystemFixture {};

// The folder and file are each stored under the first spelling used. Later spellings must find
// them without changing that stored name.
TEST_F(FileSystemContract, MixedCaseFindsTheStoredNameAndKeepsItsCase) {
  // Below c:\w: a Windows machine has its own c:\Program Files.
  ASSERT_EQ(files().CreateFolder("c:\\w\\Program Files"), kErrorSuccess);
  ASSERT_EQ(Write("c:\\W\\program files\\RuvodO.exe", "first"), kErrorSuccess);
  EXPECT_EQ(NamesIn("c:\\w\\Program Files"), Names{"RuvodO.exe"});

  EXPECT_TRUE(files().FileExists("C:\\W\\PROGRAM FILES\\ruvodo.EXE"));
  EXPECT_TRUE(files().DirectoryExists("c:\\w\\PROGRAM files"));

  // Writing under a second spelling must replace the contents of the stored file. On a disk that
  // tells case apart, passing the path straight through would leave RuvodO.exe and RUVODO.EXE side
  // by side, and the single expected name catches that.
  ASSERT_EQ(Write("C:\\w\\Program FILES\\RUVODO.EXE", "second"), kErrorSuccess);
  EXPECT_EQ(NamesIn("c:\\w\\Program Files"), Names{"RuvodO.exe"});
  EXPECT_EQ(ReadHostFile("c:\\w\\Program Files\\RuvodO.exe"), "second");
}

// Letters beyond A to Z meet their other case too, in the code page the
// program runs in: c:\w\Ólom is found as c:\w\óLOM, and a file written as
// őr.TXT replaces ŐR.txt and keeps the stored name.
TEST_F(FileSystemContract, NamesBeyondAsciiAreFoundInAnotherCase) {
  // Each pair holds one name twice, as the source text spells it and with a single byte for the
  // accented letter, such as \xD3 for Ó. A hex escape swallows every hex digit after it, so a name
  // whose next letter is A to F would need its literal split.
  const auto made = Spelt({"c:\\w\\Ólom", "c:\\w\\\xD3lom"});
  const auto other = Spelt({"c:\\w\\óLOM", "c:\\w\\\xF3LOM"});
  const auto upper = Spelt({"ŐR.txt", "\xD5R.txt"}), lower = Spelt({"őr.TXT", "\xF5r.TXT"});
  // This has to come before the first dereference, since an empty result means there is no
  // spelling to test with.
  if (!made) GTEST_SKIP() << NoSpellingReason();
  ASSERT_EQ(files().CreateFolder(*made), kErrorSuccess);
  EXPECT_TRUE(files().DirectoryExists(*other));
  EXPECT_EQ(files().CreateFolder(*other), kErrorAlreadyExists);
  ASSERT_EQ(Write(*other + "\\" + *upper, "first"), kErrorSuccess);
  ASSERT_EQ(Write(*made + "\\" + *lower, "second"), kErrorSuccess);
  EXPECT_TRUE(files().FileExists(*other + "\\" + *lower));
  std::vector<DirEntry> top, inside;
  ASSERT_EQ(files().ListDirectory("c:\\w", top), kErrorSuccess);
  ASSERT_EQ(files().ListDirectory(*other, inside), kErrorSuccess);
  // One entry shows that the refused CreateFolder made no second folder beside the first. The
  // assertion also guards the index on the next line.
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ("c:\\w\\" + top[0].name, *made);
  ASSERT_EQ(inside.size(), 1u);
  EXPECT_EQ(inside[0].name, *upper);
}

// Paths are reduced before they are looked up: a run of separators counts as one, a forward slash
// counts as a backslash, and dot elements disappear.
TEST_F(FileSystemContract, SeparatorRunsAndDotsCollapse) {
  ASSERT_EQ(files().CreateFolder("c:\\w\\\\sub"), kErrorSuccess);
  ASSERT_EQ(Write("c:\\w\\\\sub\\\\\\a.txt", "a"), kErrorSuccess);
  ASSERT_EQ(Write("c:/w//sub/b.txt", "b"), kErrorSuccess);
  // The folder x is never made. The path must shrink by its text alone to c:\w\sub\c.txt, so a
  // port that walks the disk element by element would fail here.
  ASSERT_EQ(Write("c:\\w\\.\\sub\\x\\..\\c.txt", "c"), kErrorSuccess);
  EXPECT_EQ(NamesIn("c:\\w\\sub"), (Names{"a.txt", "b.txt", "c.txt"}));
  EXPECT_EQ(files().FullPath("c:\\w\\\\sub\\\\a.txt"), "c:\\w\\sub\\a.txt");
}

TEST_F(FileSystemContract, RootedAndRelativePathsUseTheCurrentFolder) {
  // Everything below is resolved against this folder, so the test stops if it cannot be set.
  ASSERT_EQ(files().SetCurrentFolder("c:\\windows"), kErrorSuccess);
  // A leading backslash takes only the drive from the current folder, giving c:\rooted.txt. A
  // drive letter without a backslash, as in c:drive-relative.txt, takes the whole current folder
  // of that drive, giving c:\windows\drive-relative.txt. The path with two dots climbs from
  // c:\windows to the root and then enters w.
  EXPECT_EQ(Write("\\rooted.txt", "r"), kErrorSuccess);
  EXPECT_EQ(Write("relative.txt", "r"), kErrorSuccess);
  EXPECT_EQ(Write("c:drive-relative.txt", "r"), kErrorSuccess);
  EXPECT_EQ(Write("..\\w\\up.txt", "r"), kErrorSuccess);
  EXPECT_TRUE(fs::exists(HostPath("c:\\rooted.txt")));
  EXPECT_TRUE(fs::exists(HostPath("c:\\windows\\relative.txt")));
  EXPECT_TRUE(fs::exists(HostPath("c:\\windows\\drive-relative.txt")));
  EXPECT_TRUE(fs::exists(HostPath("c:\\w\\up.txt")));
  EXPECT_EQ(files().FullPath("\\x\\y"), "c:\\x\\y");
  EXPECT_EQ(files().FullPath("y"), "c:\\windows\\y");
}

TEST_F(FileSystemContract, SetCurrentDirectoryFailures) {
  Write("c:\\w\\file.txt", "f");
  const std::string before = files().CurrentFolder();
  // The error tells how far the path could be followed: only the last element missing gives file
  // not found, a missing parent gives path not found, and an existing file in the folder's place
  // gives the directory error.
  EXPECT_EQ(files().SetCurrentFolder("c:\\w\\missing"), kErrorFileNotFound);
  EXPECT_EQ(files().SetCurrentFolder("c:\\missing\\deeper"), kErrorPathNotFound);
  EXPECT_EQ(files().SetCurrentFolder("c:\\w\\file.txt"), kErrorDirectory);
  EXPECT_EQ(files().CurrentFolder(), before);
}

TEST_F(FileSystemContract, InvalidNamesFailAndMakeNothing) {
  ASSERT_EQ(Write("c:\\w\\ok.txt", "ok"), kErrorSuccess);
  // Besides the reserved punctuation, the list has two control characters, a bad element in the
  // middle of a path, and a bad name with a trailing separator. The check must therefore cover
  // every element, not just the last.
  const std::string bad[] = {
      "c:\\w\\a<b",  "c:\\w\\a>b", "c:\\w\\a:b",      "c:\\w\\a\"b",  "c:\\w\\a|b",
      "c:\\w\\a?b",  "c:\\w\\a*b", "c:\\w\\bell\x07", "c:\\w\\tab\t", "c:\\w\\bad*dir\\file.txt",
      "c:\\w\\x|y\\"};
  const auto colon = KnownDifference(Difference::ColonInNameAccepted);
  for (const auto& path : bad) {
    // The search starts at index 2 to pass over the drive's own colon at index 1. In c:\w\a:b it
    // finds the colon at index 6, so only that name is left out.
    if (colon && path.find(':', 2) != std::string::npos) continue;
    SCOPED_TRACE(path);
    EXPECT_EQ(Write(path, "x"), kErrorInvalidName);
    EXPECT_EQ(files().CreateFolder(path), kErrorInvalidName);
    EXPECT_EQ(files().RemoveFile(path), kErrorInvalidName);
    // The source exists here, so the error can only come from the target's name. In the next call
    // the bad source name must be reported as invalid, not as missing.
    EXPECT_EQ(files().RenameFile("c:\\w\\ok.txt", path), kErrorInvalidName);
    EXPECT_EQ(files().RenameFile(path, "c:\\w\\other.txt"), kErrorInvalidName);
    EXPECT_FALSE(files().FileExists(path));
  }
  // Only the folder and ok.txt may remain, which shows that no refused call left anything behind
  // and that ok.txt was not moved.
  EXPECT_EQ(machine().Changes(), (Names{"c:\\w", "c:\\w\\ok.txt"}));
  if (colon) GTEST_SKIP() << "c:\\w\\a:b left out: " << *colon;
}

TEST_F(FileSystemContract, RenameNeverReplacesInAnyCase) {
  ASSERT_EQ(Write("c:\\w\\ruvodO.hu", "new module"), kErrorSuccess);
  ASSERT_EQ(Write("c:\\w\\RuvodO.dll", "old module"), kErrorSuccess);
  // The target differs in case from the stored RuvodO.dll here and matches it exactly in the next
  // call. Both must be refused, with both files left as they were.
  EXPECT_EQ(files().RenameFile("c:\\w\\ruvodO.hu", "c:\\w\\ruvodO.dll"), kErrorAlreadyExists);
  EXPECT_EQ(files().RenameFile("c:\\w\\ruvodO.hu", "c:\\w\\RuvodO.dll"), kErrorAlreadyExists);
  EXPECT_EQ(ReadHostFile("c:\\w\\ruvodO.hu"), "new module");
  EXPECT_EQ(ReadHostFile("c:\\w\\RuvodO.dll"), "old module");
  EXPECT_EQ(NamesIn("c:\\w"), (Names{"RuvodO.dll", "ruvodO.hu"}));
}

TEST_F(FileSystemContract, RenameFindsTheSourceInAnyCaseAndNamesTheTargetAsGiven) {
  ASSERT_EQ(Write("c:\\w\\SorbiX.HU", "library"), kErrorSuccess);
  ASSERT_EQ(files().RenameFile("c:\\w\\SorbiX.hu", "c:\\w\\SorbiX.dll"), kErrorSuccess);
  EXPECT_EQ(NamesIn("c:\\w"), Names{"SorbiX.dll"});
  EXPECT_EQ(ReadHostFile("c:\\w\\SorbiX.dll"), "library");

  // A new spelling of the same name renames the file itself, as on Windows.
  if (auto why = KnownDifference(Difference::CaseOnlyRenameKeepsSpelling)) GTEST_SKIP() << *why;
  // The target name already exists, but it belongs to the source file itself, so the rule against
  // replacing must not refuse this. A port has to compare the two files before it answers that the
  // target exists.
  ASSERT_EQ(files().RenameFile("c:\\w\\sorbix.DLL", "c:\\w\\SORBIX.DLL"), kErrorSuccess);
  EXPECT_EQ(NamesIn("c:\\w"), Names{"SORBIX.DLL"});
  EXPECT_EQ(files().RenameFile("c:\\w\\SORBIX.DLL", "c:\\w\\SORBIX.DLL"), kErrorSuccess);
  EXPECT_EQ(NamesIn("c:\\w"), Names{"SORBIX.DLL"});
}

TEST_F(FileSystemContract, RenameFailures) {
  ASSERT_EQ(Write("c:\\w\\a.txt", "a"), kErrorSuccess);
  EXPECT_EQ(files().RenameFile("c:\\w\\missing.txt", "c:\\w\\b.txt"), kErrorFileNotFound);
  EXPECT_EQ(files().RenameFile("c:\\nowhere\\a.txt", "c:\\w\\b.txt"), kErrorPathNotFound);
  EXPECT_EQ(files().RenameFile("c:\\w\\a.txt", "c:\\nowhere\\b.txt"), kErrorPathNotFound);
  // An existing folder blocks the target name just as an existing file does.
  EXPECT_EQ(files().RenameFile("c:\\w\\a.txt", "c:\\windows"), kErrorAlreadyExists);
  EXPECT_EQ(NamesIn("c:\\w"), Names{"a.txt"});
}

// Root on a POSIX system passes the permission bits, so a port cannot leave these refusals to the
// system's own check.
TEST_F(FileSystemContract, ReadOnlyFileRefusesOverwriteAndDeleteEvenForRoot) {
  WriteBytes(HostPath("c:\\w\\locked.txt"), "original");
  machine().MakeReadOnly("c:\\w\\locked.txt");
  const auto overwritten = KnownDifference(Difference::ReadOnlyFileOverwritten);
  // The overwrite is not even tried where it would succeed, because the later checks need the
  // original bytes.
  if (!overwritten) {
    EXPECT_EQ(Write("c:\\w\\LOCKED.TXT", "replaced"), kErrorAccessDenied);
  }
  EXPECT_EQ(files().RemoveFile("c:\\w\\locked.txt"), kErrorAccessDenied);
  EXPECT_EQ(ReadHostFile("c:\\w\\locked.txt"), "original");

  // Windows lets a read-only file be renamed; only its bytes and its
  // existence are protected.
  EXPECT_EQ(files().RenameFile("c:\\w\\locked.txt", "c:\\w\\moved.txt"), kErrorSuccess);
  EXPECT_EQ(ReadHostFile("c:\\w\\moved.txt"), "original");
  if (overwritten) GTEST_SKIP() << "the overwrite left out: " << *overwritten;
}

TEST_F(FileSystemContract, WriteCreatesOrTruncates) {
  WriteBytes(HostPath("c:\\w\\old.bin"), "0123456789");
  // Three bytes go over ten. Without truncation the file would read abc3456789.
  ASSERT_EQ(Write("c:\\w\\old.bin", "abc"), kErrorSuccess);
  EXPECT_EQ(ReadHostFile("c:\\w\\old.bin"), "abc");
  // A null pointer is allowed when the size is zero, and the result is an existing, empty file.
  ASSERT_EQ(files().WriteNewFile("c:\\w\\empty.bin", nullptr, 0), kErrorSuccess);
  EXPECT_EQ(fs::file_size(HostPath("c:\\w\\empty.bin")), 0u);
  // The explicit length is needed because the text starts with a NUL and would otherwise give an
  // empty string. The CR, LF and 0xFF bytes must arrive without any text translation.
  const std::string binary("\0\r\n\xff", 4);
  ASSERT_EQ(Write("c:\\w\\binary.bin", binary), kErrorSuccess);
  EXPECT_EQ(ReadHostFile("c:\\w\\binary.bin"), binary);
}

TEST_F(FileSystemContract, WriteFailures) {
  EXPECT_EQ(Write("c:\\w", "x"), kErrorAccessDenied);  // a folder
  EXPECT_EQ(Write("c:\\", "x"), kErrorAccessDenied);   // a drive's root
  EXPECT_EQ(Write("c:\\missing\\x.txt", "x"), kErrorPathNotFound);
  // The trailing separator makes this an invalid file name, although the folder before it exists.
  EXPECT_EQ(Write("c:\\w\\x.txt\\", "x"), kErrorInvalidName);
  EXPECT_EQ(machine().Changes(), Names{"c:\\w"});
}

TEST_F(FileSystemContract, FileHeldByAnotherWriterIsASharingViolation) {
  WriteBytes(HostPath("c:\\w\\held.txt"), "keep");
  auto holder = machine().HoldWithoutSharing("c:\\w\\held.txt");
  // An empty holder means nothing is holding the file, so the refusals below could not occur.
  if (!holder) GTEST_SKIP() << "this platform cannot hold a file without sharing";
  EXPECT_EQ(Write("c:\\w\\held.txt", "replaced"), kErrorSharingViolation);
  EXPECT_EQ(files().RemoveFile("c:\\w\\held.txt"), kErrorSharingViolation);
  EXPECT_EQ(files().RenameFile("c:\\w\\held.txt", "c:\\w\\moved.txt"), kErrorSharingViolation);
  EXPECT_EQ(NamesIn("c:\\w"), Names{"held.txt"});

  // Read after the holder lets go: on Windows it shares no reading either.
  holder.reset();
  EXPECT_EQ(ReadHostFile("c:\\w\\held.txt"), "keep");  // not truncated by the refused write
  // The same write now succeeds, so the refusal came from the holder alone and left no lasting
  // mark on the file.
  EXPECT_EQ(Write("c:\\w\\held.txt", "replaced"), kErrorSuccess);
  EXPECT_EQ(ReadHostFile("c:\\w\\held.txt"), "replaced");
}

// Asked before a run changes anything: only a file another holds is busy;
// one that is missing, read-only or free is not.
TEST_F(FileSystemContract, FindBusyNamesTheFileAnotherHolds) {
  WriteBytes(HostPath("c:\\w\\held.txt"), "keep");
  WriteBytes(HostPath("c:\\w\\free.txt"), "free");
  WriteBytes(HostPath("c:\\w\\read-only.txt"), "ro");
  machine().MakeReadOnly("c:\\w\\read-only.txt");
  const std::vector<std::string> asked = {"c:\\w\\free.txt",      "c:\\W\\HELD.TXT",
                                          "c:\\w\\read-only.txt", "c:\\w\\missing.txt",
                                          "c:\\nowhere\\x.txt",   "c:\\w"};
  EXPECT_FALSE(files().FindBusy(asked).Any());

  auto holder = machine().HoldWithoutSharing("c:\\w\\held.txt");
  if (!holder) GTEST_SKIP() << "this platform cannot hold a file without sharing";
  const BusyFiles busy = files().FindBusy(asked);
  // Where the system names the program that holds it, that is this one.
  if (busy.programs.empty()) {
    EXPECT_EQ(busy.files, std::vector<std::string>{"c:\\W\\HELD.TXT"});
  }
  EXPECT_TRUE(busy.Any());
  holder.reset();
  EXPECT_EQ(ReadHostFile("c:\\w\\held.txt"), "keep");  // asked, not changed
  EXPECT_FALSE(files().FindBusy(asked).Any());
}

TEST_F(FileSystemContract, DeleteRemovesFilesOnly) {
  ASSERT_EQ(Write("c:\\w\\file.txt", "f"), kErrorSuccess);
  ASSERT_EQ(files().CreateFolder("c:\\w\\folder"), kErrorSuccess);
  // A folder and a drive's root are refused as access denied, not reported as missing, and the
  // folder must still be there at the end.
  EXPECT_EQ(files().RemoveFile("c:\\w\\folder"), kErrorAccessDenied);
  EXPECT_EQ(files().RemoveFile("c:\\w\\missing.txt"), kErrorFileNotFound);
  EXPECT_EQ(files().RemoveFile("c:\\nowhere\\file.txt"), kErrorPathNotFound);
  EXPECT_EQ(files().RemoveFile("c:\\"), kErrorAccessDenied);
  EXPECT_EQ(files().RemoveFile("c:\\W\\FILE.TXT"), kErrorSuccess);
  EXPECT_EQ(NamesIn("c:\\w"), Names{"folder"});
}

TEST_F(FileSystemContract, CreateDirectoryMakesOneLevel) {
  EXPECT_EQ(files().CreateFolder("c:\\w\\New Folder"), kErrorSuccess);
  EXPECT_EQ(files().CreateFolder("c:\\w\\new folder"), kErrorAlreadyExists);
  EXPECT_EQ(files().CreateFolder("c:\\w\\New Folder\\"), kErrorAlreadyExists);
  // A missing parent is an error and is not made on the way. A caller that needs several levels
  // has to create them one by one.
  EXPECT_EQ(files().CreateFolder("c:\\w\\missing\\child"), kErrorPathNotFound);
  EXPECT_EQ(files().CreateFolder("c:\\"), kErrorAlreadyExists);
  ASSERT_EQ(Write("c:\\w\\file", "f"), kErrorSuccess);
  // Files and folders share one set of names, so a file called file blocks a folder called FILE.
  // Used as a parent, that file counts as a path that is not found.
  EXPECT_EQ(files().CreateFolder("c:\\w\\FILE"), kErrorAlreadyExists);
  EXPECT_EQ(files().CreateFolder("c:\\w\\file\\child"), kErrorPathNotFound);
  EXPECT_EQ(files().CreateFolder("c:\\w\\trailing\\"), kErrorSuccess);
  EXPECT_EQ(NamesIn("c:\\w"), (Names{"New Folder", "file", "trailing"}));
}

TEST_F(FileSystemContract, ExistenceTests) {
  ASSERT_EQ(Write("c:\\w\\File.txt", "f"), kErrorSuccess);
  struct Case {
    const char* path;
    bool directory;
    bool file;
  };
  // No path is both a folder and a file. A trailing separator is harmless after a folder but makes
  // a file's path match neither, and an empty path matches neither as well.
  const Case cases[] = {
      {"", false, false},
      {"c:\\", true, false},
      {"C:", true, false},  // the current folder of c:, whichever it is
      {"z:\\", true, false},
      {"c:\\W", true, false},
      {"c:\\w\\", true, false},
      {"c:\\w\\FILE.TXT", false, true},
      {"c:\\w\\file.txt\\", false, false},
      {"c:\\w\\missing", false, false},
      {"c:\\w\\file.txt\\below", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(files().DirectoryExists(c.path), c.directory) << c.path;
    EXPECT_EQ(files().FileExists(c.path), c.file) << c.path;
  }
}

// What the user is not shown (Windows: the hidden attribute; POSIX: a
// name after a full stop) is listed, marked, for the dialog to leave out.
TEST_F(FileSystemContract, ListDirectoryMarksHiddenEntries) {
  ASSERT_EQ(files().CreateFolder("c:\\w\\Shown"), kErrorSuccess);
  // The real name is taken from the return value because a platform may mark hiding in the name
  // itself, so it need not be Kept.
  const std::string hidden = machine().MakeHiddenFolder("c:\\w", "Kept");
  std::vector<DirEntry> entries;
  ASSERT_EQ(files().ListDirectory("c:\\w", entries), kErrorSuccess);
  std::vector<std::pair<std::string, bool>> seen;
  for (const auto& e : entries) seen.emplace_back(e.name, e.hidden);
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{hidden, true}, {"Shown", false}}));
}

TEST_F(FileSystemContract, ListDirectoryShowsStoredNamesInOrder) {
  ASSERT_EQ(files().CreateFolder("c:\\w\\Beta"), kErrorSuccess);
  ASSERT_EQ(Write("c:\\w\\alpha.txt", "a"), kErrorSuccess);
  ASSERT_EQ(Write("c:\\w\\Gamma.TXT", "g"), kErrorSuccess);

  // The stale entry proves that the list is replaced, not appended to.
  std::vector<DirEntry> entries{{"stale", false}};
  ASSERT_EQ(files().ListDirectory("C:\\W", entries), kErrorSuccess);
  std::vector<std::pair<std::string, bool>> seen;
  for (const auto& e : entries) seen.emplace_back(e.name, e.isDirectory);
  // The order ignores case. By byte value, Beta and Gamma would come before alpha.txt.
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{
                      {"alpha.txt", false}, {"Beta", true}, {"Gamma.TXT", false}}));

  EXPECT_EQ(files().ListDirectory("c:\\w\\alpha.txt", entries), kErrorPathNotFound);
  EXPECT_EQ(files().ListDirectory("c:\\w\\missing", entries), kErrorPathNotFound);
  // The list still held three entries from the successful call, so a failing call must empty it
  // too.
  EXPECT_TRUE(entries.empty());
}

}  // namespace
