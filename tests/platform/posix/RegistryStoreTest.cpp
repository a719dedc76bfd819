// Tests of the registry store on its REGEDIT4 file: keys and values through
// the text and back, letter case, refusals that leave the file untouched,
// and two processes writing at once.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/posix/Registry.h"
#include "support/RegValueCases.h"
#include "support/posix/PosixMachine.h"
#include "tools/MyTools.h"

namespace {

namespace fs = std::filesystem;
using platform::RegAccess;
using platform::RegKey;
using platform::RegType;
using platform::WinError;
using testing_support::posix::PosixMachineTest;
using namespace std::string_literals;

const std::string kLocales = "SOFTWARE\\Borland\\Locales";
// The name of a registry value, not a key: its backslashes are part of the name and must not split
// it into levels.
const std::string kLocaleName = "c:\\Program Files\\Tovra\\VANTIRA\\ruvodO.exe";
const std::string kShellFolders =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

using testing_support::HostNames;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// `depth` names joined by backslashes.
std::string KeyPath(std::size_t depth, const std::string& name) {
  // The first name stands without a separator, so KeyPath(3, "k") gives k\k\k, with one backslash
  // fewer than names.
  std::string path = name;
  for (std::size_t i = 1; i < depth; ++i) path += "\\" + name;
  return path;
}

// Fixture that gives each test a store on a file that does not exist yet, in a folder of its own.
// Create, Open and Set work through store_, while Get reads through a second store, so a test can
// tell what reached the file from what one object remembers.
class RegistryStoreTest : public PosixMachineTest {
 protected:
  void SetUp() override {
    // root_ belongs to the base fixture, so its SetUp has to run before the folder is made below
    // it.
    PosixMachineTest::SetUp();
    // The store gets its own folder so that a listing of it shows nothing but the store's files;
    // tests use that to prove no temporary file was left.
    folder_ = root_ / "hive";
    fs::create_directory(folder_);
    file_ = folder_ / "HKEY_CURRENT_USER.reg";
    store_ = platform::posix::MakeRegistryStore(file_);
  }

  RegKey Create(const std::string& path, RegAccess access = RegAccess::AllAccess) {
    RegKey key;
    // A failed expectation does not end the test here, so the caller may get a key that is not
    // open. The ASSERT macros cannot be used in a function that returns a value.
    EXPECT_EQ(store_->CreateKey(path, access, key), platform::kErrorSuccess) << path;
    return key;
  }

  WinError Open(const std::string& path, RegAccess access = RegAccess::Read) {
    RegKey key;
    WinError error = store_->OpenKey(path, access, key);
    // Every call also checks that the key is open exactly when the error code says success, so a
    // refused open cannot leave a usable key behind.
    EXPECT_EQ(key.IsOpen(), error == platform::kErrorSuccess) << path;
    return error;
  }

  void Set(const std::string& path, const std::string& name, RegType type,
           const std::string& data) {
    // CreateKey opens a key that is already there and makes one that is not, so tests can set
    // values without preparing the path.
    RegKey key = Create(path);
    EXPECT_EQ(store_->SetValue(key, name, type, data), platform::kErrorSuccess) << name;
    key.Close();
  }

  // The value as a store freshly made on the same file reads it.
  std::pair<RegType, std::string> Get(const std::string& path, const std::string& name) {
    // A new store object has no state from store_, so what it returns must have come from the
    // file.
    auto fresh = platform::posix::MakeRegistryStore(file_);
    RegKey key;
    EXPECT_EQ(fresh->OpenKey(path, RegAccess::Read, key), platform::kErrorSuccess) << path;
    RegType type{};
    std::string data;
    EXPECT_EQ(fresh->QueryValue(key, name, type, data), platform::kErrorSuccess) << name;
    return {type, data};
  }

  fs::path folder_;
  fs::path file_;
  std::unique_ptr<platform::Registry> store_;
};

TEST_F(RegistryStoreTest, MissingStoreIsAnEmptyHiveThatReadsDoNotCreate) {
  // The empty path names the root of the hive, which exists even while there is no file; any other
  // key is missing.
  EXPECT_EQ(Open(""), platform::kErrorSuccess);
  EXPECT_EQ(Open("Software"), platform::kErrorFileNotFound);
  // Creating the root has nothing to add, so it must not write the file either, as the last check
  // of this test proves.
  RegKey root = Create("", RegAccess::Read);
  RegType type{};
  std::uint32_t size = 0;
  EXPECT_EQ(store_->QueryValueInfo(root, "x", type, size), platform::kErrorFileNotFound);
  EXPECT_FALSE(fs::exists(file_));
}

TEST_F(RegistryStoreTest, CreateKeyMakesEveryMissingKeyAndOpenKeyNeverCreates) {
  RegKey key = Create("Software\\Tovra\\VANTIRA");
  EXPECT_TRUE(key.IsOpen());
  EXPECT_EQ(key.Path(), "Software\\Tovra\\VANTIRA");
  for (const char* path : {"Software", "SOFTWARE\\tovra", "software\\TOVRA\\vantira"}) {
    EXPECT_EQ(Open(path, RegAccess::AllAccess), platform::kErrorSuccess) << path;
  }
  // Taken after the opens in other letter cases, so it also shows that the key kept the spelling
  // it was created with.
  std::string before = ReadBytes(file_);
  // The parents are implied by their child's section.
  EXPECT_EQ(before, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tovra\\VANTIRA]\r\n\r\n");
  EXPECT_EQ(Open("Software\\Tovra\\VANTIRA\\RuvodO"), platform::kErrorFileNotFound);
  EXPECT_EQ(Open("Other"), platform::kErrorFileNotFound);
  EXPECT_EQ(ReadBytes(file_), before);
}

TEST_F(RegistryStoreTest, KeyPathsWithEmptyOrControlNamesAreRefused) {
  // A leading, trailing or doubled backslash each produces an empty name. A line feed or carriage
  // return would break the section line that holds the path in the file.
  for (const std::string path : {"\\Software", "Software\\", "Software\\\\Tovra", "a\nb", "a\rb"}) {
    RegKey key;
    EXPECT_EQ(store_->CreateKey(path, RegAccess::AllAccess, key), platform::kErrorInvalidParameter)
        << path;
    EXPECT_FALSE(key.IsOpen());
    EXPECT_EQ(Open(path), platform::kErrorInvalidParameter) << path;
  }
  // The refusal comes before any write, so not even an empty store appears.
  EXPECT_FALSE(fs::exists(file_));
}

TEST_F(RegistryStoreTest, KeyPathsBeyondTheRegistrysLimitsAreRefused) {
  // 255 letters is the longest name accepted and 512 the greatest depth. The first loop tries each
  // limit alone and then both together, and all must succeed.
  const std::string longName(255, 'n');
  for (const std::string& path : {KeyPath(512, "k"), "A\\" + longName, KeyPath(512, longName)}) {
    RegKey key = Create(path);
    EXPECT_EQ(Open(path), platform::kErrorSuccess);
  }
  const std::string before = ReadBytes(file_);
  // One step past each limit: 513 levels, then a name of 256 letters. The last path is far too
  // deep although each of its names is allowed.
  for (const std::string& path :
       {KeyPath(513, "k"), "A\\" + longName + "n", KeyPath(600, longName)}) {
    RegKey key;
    EXPECT_EQ(store_->CreateKey(path, RegAccess::AllAccess, key), platform::kErrorInvalidParameter);
    EXPECT_EQ(Open(path), platform::kErrorInvalidParameter);
  }
  EXPECT_EQ(ReadBytes(file_), before);
}

// A path is one section line however deep it is: the keys above it are
// implied, not written out each with its own whole path.
TEST_F(RegistryStoreTest, DeepStoreIsWrittenBackInOneSectionPerLeaf) {
  const std::string deepest = KeyPath(512, "Level");
  Set(deepest, "v", RegType::Sz, "deep\0"s);
  Set(KeyPath(300, "Level") + "\\Side", "w", RegType::Sz, "side\0"s);
  const std::string text = ReadBytes(file_);
  // "Level" and its backslash take 6 characters, so the deepest path has 512 * 6 - 1 = 3071 and
  // the side path about 1800, which puts the bound near 10,000. A section for every level would
  // need about 6 * 512 * 513 / 2, or 788,000 characters, so the bound fails as soon as parents are
  // written out.
  EXPECT_LT(text.size(), 2 * (deepest.size() + 300 * 6 + 200));
  EXPECT_EQ(Get(deepest, "v").second, "deep\0"s);
  EXPECT_EQ(Get(KeyPath(300, "level") + "\\side", "W").second, "side\0"s);
  EXPECT_EQ(Open(KeyPath(511, "LEVEL")), platform::kErrorSuccess);

  // The same store at the largest names the limits allow stays linear too.
  const std::string widest = KeyPath(512, std::string(255, 'w'));
  Set(widest, "v", RegType::Sz, "wide\0"s);
  // The widest path has 512 * 256 - 1 = 131,071 characters and may appear about once within this
  // bound, together with the earlier text.
  EXPECT_LT(ReadBytes(file_).size(), 2 * (widest.size() + text.size()));
}

// Far past the limit, a store is refused as a whole and left as it is;
// reading it neither recurses per level nor builds a path per level.
TEST_F(RegistryStoreTest, StoreTensOfThousandsOfLevelsDeepIsLeftUntouched) {
  for (std::size_t depth : {10000u, 30000u}) {
    const std::string text =
        "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\" + KeyPath(depth, "k") + "]\r\n\"v\"=\"x\"\r\n\r\n";
    WriteBytes(file_, text);
    RegKey key;
    // The key asked for has nothing to do with the deep one. The call still fails, because a store
    // is accepted or refused as a whole.
    EXPECT_EQ(store_->CreateKey("A", RegAccess::AllAccess, key),
              platform::kErrorBadRegistryDatabase);
    EXPECT_EQ(store_->OpenKey("", RegAccess::Read, key), platform::kErrorBadRegistryDatabase);
    EXPECT_EQ(ReadBytes(file_), text);
  }
}

// How the text holds each kind of value; that each reads back as written
// is the registry's contract, checked over the same values.
TEST_F(RegistryStoreTest, EveryValueTypeIsWrittenAsRegeditWritesIt) {
  // The readable forms are used only where they lose nothing. A string is quoted if it ends in its
  // one NUL and holds no line break; otherwise it becomes hex(1), as "no NUL" does with 61,62. A
  // dword needs exactly four bytes, so three bytes become hex(4). Other types carry their number
  // in hex, so type 11 is written hex(b).
  const std::map<std::string, std::string> lines = {
      {"plain", R"("plain"="abc")"},
      {"escapes", R"("escapes"="c:\\dir\\\"q\"")"},
      {"empty", R"("empty"="")"},
      {"accents", "\"accents\"=\"\xC3\xA9t\xC3\xA9\""},
      {"no NUL", R"("no NUL"=hex(1):61,62)"},
      {"zero size", R"("zero size"=hex(1):)"},
      {"line break", R"("line break"=hex(1):61,0d,0a,62,00)"},
      {"inner NUL", R"("inner NUL"=hex(1):61,00,62,00)"},
      {"expand", R"("expand"=hex(2):25,54,45,4d,50,25,00)"},
      {"binary", R"("binary"=hex:01,ff,00)"},
      {"no bytes", R"("no bytes"=hex:)"},
      {"dword", R"("dword"=dword:0000002a)"},
      {"dword max", R"("dword max"=dword:ffffffff)"},
      {"short dword", R"("short dword"=hex(4):01,02,03)"},
      {"multi", R"("multi"=hex(7):61,00,62,00,00)"},
      {"none", R"("none"=hex(0):78)"},
      {"qword", R"("qword"=hex(b):01,00,00,00,00,00,00,80)"},
      {"odd type", R"("odd type"=hex(12345678):)"},
      {"a\"b=c;[d]", R"("a\"b=c;[d]"="x")"},
      {"", R"(@="default")"},
  };
  const auto& cases = testing_support::RegValueCases();
  // With equal sizes and a lookup for each name below, a case added to the shared list fails here
  // until its expected line is added too.
  ASSERT_EQ(lines.size(), cases.size());
  // All values are written before any is checked, so the text also shows that later writes kept
  // the earlier lines.
  for (const auto& c : cases) Set("Types", c.name, c.type, c.data);
  const std::string text = ReadBytes(file_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(lines.count(c.name), 1u);
    // The line breaks on both sides make this match a whole line; without them, a longer line
    // containing the expected text would pass.
    EXPECT_NE(text.find("\r\n" + lines.at(c.name) + "\r\n"), std::string::npos) << text;
    EXPECT_EQ(Get("types", c.name), std::make_pair(c.type, c.data));
  }
}

TEST_F(RegistryStoreTest, NamesMatchInAnyCaseAndKeepTheirFirstCase) {
  Set("Software\\Tovra", "Mode", RegType::Sz, "one\0"s);
  // Here the parent is spelled in capitals, but it exists already and keeps its first spelling.
  // MODE is a new value in another key, so it keeps its own case. The four bytes are stored lowest
  // first, which makes the number 1.
  Set("SOFTWARE\\TOVRA\\Sub", "MODE", RegType::Dword, "\1\0\0\0"s);
  // The third spelling finds the first value, so its data is replaced and no second line appears.
  Set("software\\tovra", "mode", RegType::Sz, "two\0"s);
  EXPECT_EQ(ReadBytes(file_),
            "REGEDIT4\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\Tovra]\r\n"
            "\"Mode\"=\"two\"\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\Tovra\\Sub]\r\n"
            "\"MODE\"=dword:00000001\r\n\r\n");
  EXPECT_EQ(Get("SoftWare\\TOVRA", "mOdE").second, "two\0"s);
}

// Letters of any alphabet: the locale values of one folder typed in two
// letter cases are one value, as Windows keeps it.
TEST_F(RegistryStoreTest, NamesBeyondAsciiMatchInAnyCase) {
  // The two letters are C3 93 and C3 B3 in UTF-8, so folding only the letters A to Z would leave
  // them different and keep two values.
  const std::string folder = "c:\\\xC3\x93lom\\ruvodO.exe";  // c:\Ólom\ruvodO.exe
  const std::string other = "C:\\\xC3\xB3LOM\\RUVODO.EXE";   // C:\óLOM\RUVODO.EXE
  Set("Software\\\xC5\x90r", folder, RegType::Sz, "DLL\0"s);
  // Key and value name both differ from the first call only in letter case. One value must remain,
  // with the first call's name and this call's data.
  Set("SOFTWARE\\\xC5\x91R", other, RegType::Sz, "dll\0"s);
  EXPECT_EQ(ReadBytes(file_),
            "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\\xC5\x90r]\r\n"
            "\"c:\\\\\xC3\x93lom\\\\ruvodO.exe\"=\"dll\"\r\n\r\n");
  EXPECT_EQ(Get("software\\\xC5\x91r", other).second, "dll\0"s);
}

TEST_F(RegistryStoreTest, LocaleValueNameKeepsItsBackslashes) {
  Set(kLocales, kLocaleName, RegType::Sz, "DLL\0"s);
  // This name really holds two backslashes in a row. The file escapes each of them, so four appear
  // in the text.
  Set(kLocales, "c:\\\\ruvodO.exe", RegType::Sz, "root\0"s);  // a drive-root target
  const std::string text = ReadBytes(file_);
  EXPECT_NE(text.find("\r\n\"c:\\\\Program Files\\\\Tovra\\\\VANTIRA\\\\ruvodO.exe\"=\"DLL\"\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\r\n\"c:\\\\\\\\ruvodO.exe\"=\"root\"\r\n"), std::string::npos) << text;
  EXPECT_EQ(Get(kLocales, "C:\\PROGRAM FILES\\TOVRA\\VANTIRA\\RUVODO.EXE").second, "DLL\0"s);
  EXPECT_EQ(Get(kLocales, "c:\\\\ruvodO.exe").second, "root\0"s);
  RegKey key = Create(kLocales, RegAccess::Read);
  RegType type{};
  std::uint32_t size = 0;
  // Value names are compared as text and not tidied as paths: the same name with a single
  // backslash is a different value, and it is missing.
  EXPECT_EQ(store_->QueryValueInfo(key, "c:\\ruvodO.exe", type, size),
            platform::kErrorFileNotFound);
}

// The new type and data take the old line's place, under the first name.
TEST_F(RegistryStoreTest, ReplacingAValueRewritesItsLine) {
  Set("K", "v", RegType::Dword, "\x2a\0\0\0"s);
  Set("K", "V", RegType::Sz, "text\0"s);
  EXPECT_EQ(ReadBytes(file_), "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\K]\r\n\"v\"=\"text\"\r\n\r\n");
}

TEST_F(RegistryStoreTest, LongByteListsWrapAsRegeditDoesAndReadBack) {
  std::string bytes;
  // Each byte equals its position, so the hex in a line shows where it was cut: the first line
  // ends at 15 hex, the 22nd byte, and the last holds 61 to 63 hex, bytes 97 to 99.
  for (int i = 0; i < 100; ++i) bytes.push_back(static_cast<char>(i));
  Set("K", "long", RegType::Binary, bytes);
  const std::string text = ReadBytes(file_);
  const std::string start = "\"long\"=hex:";
  std::size_t begin = text.find(start);
  ASSERT_NE(begin, std::string::npos);
  std::vector<std::string> lines;
  std::istringstream in(text.substr(begin));
  // getline removes only the line feed, so the blank line that closes the section arrives as a
  // lone carriage return and ends the loop.
  for (std::string line; std::getline(in, line) && line != "\r";) lines.push_back(line);
  // 22 bytes after the name, then 25 per indented line: 22 + 25 + 25 + 25 + 3.
  ASSERT_EQ(lines.size(), 5u) << text;
  // The start takes 11 characters and 22 bytes take 66, so with the backslash the line is 78 wide,
  // plus its carriage return. One more byte would make it 81.
  EXPECT_EQ(lines[0],
            start + "00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\r");
  EXPECT_EQ(lines[1],
            "  16,17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28,29,2a,2b,2c,2d,2e,\\\r");
  EXPECT_EQ(lines[4], "  61,62,63\r");
  for (const auto& line : lines) EXPECT_LE(line.size(), 80u) << line;
  EXPECT_EQ(Get("K", "long").second, bytes);
}

TEST_F(RegistryStoreTest, ReadsTextThatRegeditWouldImportWithLfLinesAndComments) {
  // Covers what a reader must tolerate beyond the store's own output: bare line feeds, the hive
  // name in small letters, blanks around "=" and inside a byte list, and a short dword in
  // capitals. The comment ends in a backslash, which must not join the section line below to it.
  WriteBytes(file_,
             "REGEDIT4\n"
             "\n"
             "; written by hand, c:\\\n"
             "[hkey_current_user\\Software\\Tovra\\VANTIRA]\n"
             "\"Path\" = \"c:\\\\Tovra\"  \n"
             "@=\"d\"\n"
             "\"Count\"=DWORD:2A\n"
             "\"Blob\"=hex:01,\\\n"
             "    02, 03\n"
             "\n"
             "[HKEY_CURRENT_USER]\n"
             "\"Top\"=hex(2):41,00\n");
  EXPECT_EQ(Get("Software\\Tovra\\VANTIRA", "path"), std::make_pair(RegType::Sz, "c:\\Tovra\0"s));
  EXPECT_EQ(Get("Software\\Tovra\\VANTIRA", ""), std::make_pair(RegType::Sz, "d\0"s));
  EXPECT_EQ(Get("Software\\Tovra\\VANTIRA", "Count"),
            std::make_pair(RegType::Dword, "\x2a\0\0\0"s));
  EXPECT_EQ(Get("Software\\Tovra\\VANTIRA", "Blob"), std::make_pair(RegType::Binary, "\1\2\3"s));
  EXPECT_EQ(Get("", "Top"), std::make_pair(RegType::ExpandSz, "A\0"s));
  EXPECT_EQ(Open("Software\\Tovra"), platform::kErrorSuccess);  // implied by its child's section

  // The next write puts the whole hive out again in regedit's own layout.
  Set("Software", "New", RegType::Sz, "n\0"s);
  // The rewrite puts parents before children, although the root section came last in the
  // hand-written text. Software has a value now and gets its own section, while Tovra is still
  // only implied. The hand-written comment does not survive.
  EXPECT_EQ(ReadBytes(file_),
            "REGEDIT4\r\n\r\n"
            "[HKEY_CURRENT_USER]\r\n\"Top\"=hex(2):41,00\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software]\r\n\"New\"=\"n\"\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\Tovra\\VANTIRA]\r\n"
            "\"Path\"=\"c:\\\\Tovra\"\r\n@=\"d\"\r\n\"Count\"=dword:0000002a\r\n"
            "\"Blob\"=hex:01,02,03\r\n\r\n");
}

TEST_F(RegistryStoreTest, StoreThatCannotBeParsedIsNeverOverwritten) {
  // Each text breaks one rule, such as a missing header, an unknown escape, a dword of nine digits
  // or a level past the limit. An empty file counts as broken, unlike a missing one. The deletion
  // forms, "[-" and "=-", are refused too, since a store holds only what exists.
  const std::vector<std::string> broken = {
      "",
      "[HKEY_CURRENT_USER\\A]\r\n",
      "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n",
      "REGEDIT4\r\n\"v\"=\"before any section\"\r\n",
      "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A]\r\n",
      "REGEDIT4\r\n[-HKEY_CURRENT_USER\\A]\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\A\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\A\\\\B]\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"v\"=-\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"v\"=\"c:\\dir\"\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"v\"=\"open\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"v\"=\"x\" trailing\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"v\"=dword:123456789\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"v\"=hex:01,,02\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"v\"=hex:01,02,\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"v\"=hex:123\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"v\"=hex(7:00\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\nv=\"unquoted name\"\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"v\"=\"x\"\r\n\x00\x01\x02\xff"s,
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\" + KeyPath(513, "k") + "]\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\A\\" + std::string(256, 'n') + "]\r\n",
  };
  // This key stays in use after the file is replaced. The calls through it below must fail as
  // well, which they can do only if the store reads the file again for each operation.
  RegKey opened = Create("A");  // opened while the store was still sound
  for (const auto& text : broken) {
    SCOPED_TRACE(testing::PrintToString(text));
    WriteBytes(file_, text);
    RegKey key;
    EXPECT_EQ(store_->CreateKey("B", RegAccess::AllAccess, key),
              platform::kErrorBadRegistryDatabase);
    EXPECT_EQ(store_->OpenKey("A", RegAccess::Read, key), platform::kErrorBadRegistryDatabase);
    EXPECT_EQ(store_->SetValue(opened, "v", RegType::Sz, "new\0"s),
              platform::kErrorBadRegistryDatabase);
    RegType type{};
    std::string data;
    EXPECT_EQ(store_->QueryValue(opened, "v", type, data), platform::kErrorBadRegistryDatabase);
    EXPECT_EQ(ReadBytes(file_), text);
    // A refused write leaves no temporary file. The lock file is expected, as it stays beside the
    // store between operations.
    EXPECT_EQ(HostNames(folder_),
              (std::vector<std::string>{"HKEY_CURRENT_USER.reg", "HKEY_CURRENT_USER.reg.lock"}));
  }
}

TEST_F(RegistryStoreTest, ReadOnlyStoreRefusesAllAccessButReads) {
  Set("A", "v", RegType::Sz, "kept\0"s);
  // Opened with full access while the file was still writable, to test a key that outlives the
  // permission.
  RegKey earlier = Create("A");
  const std::string before = ReadBytes(file_);
  fs::permissions(file_, fs::perms::owner_write, fs::perm_options::remove);
  RegKey key;
  // The key exists and nothing would change, yet asking for full access is already refused, so a
  // caller learns at open time that it cannot write.
  EXPECT_EQ(store_->CreateKey("A", RegAccess::AllAccess, key), platform::kErrorAccessDenied);
  EXPECT_EQ(store_->CreateKey("B", RegAccess::AllAccess, key), platform::kErrorAccessDenied);
  EXPECT_EQ(store_->OpenKey("A", RegAccess::AllAccess, key), platform::kErrorAccessDenied);
  EXPECT_FALSE(key.IsOpen());
  // Read access is not enough here: B is missing, so making it would need a write.
  EXPECT_EQ(store_->CreateKey("B", RegAccess::Read, key), platform::kErrorAccessDenied);
  // The key was granted full access earlier, so the file's permission has to be checked again at
  // the write itself.
  EXPECT_EQ(store_->SetValue(earlier, "v", RegType::Sz, "lost\0"s), platform::kErrorAccessDenied);

  // Creating a key that exists, with read access, comes down to opening it, so it works on a
  // read-only file.
  EXPECT_EQ(store_->CreateKey("A", RegAccess::Read, key), platform::kErrorSuccess);
  EXPECT_EQ(store_->OpenKey("a", RegAccess::Read, key), platform::kErrorSuccess);
  RegType type{};
  std::string data;
  EXPECT_EQ(store_->QueryValue(key, "V", type, data), platform::kErrorSuccess);
  EXPECT_EQ(data, "kept\0"s);
  EXPECT_EQ(ReadBytes(file_), before);
}

TEST_F(RegistryStoreTest, RefusedWritesLeaveTheFileAlone) {
  Set("A", "v", RegType::Sz, "kept\0"s);
  const std::string before = ReadBytes(file_);
  // Three keys to the same place, so that each refusal has one cause: missing access, a closed
  // key, or a name the text cannot hold.
  RegKey readOnly = Create("A", RegAccess::Read);
  RegKey writable = Create("A");
  RegKey closed = Create("A");
  closed.Close();
  EXPECT_FALSE(closed.IsOpen());
  EXPECT_EQ(store_->SetValue(readOnly, "v", RegType::Sz, "x\0"s), platform::kErrorAccessDenied);
  EXPECT_EQ(store_->SetValue(closed, "v", RegType::Sz, "x\0"s), platform::kErrorInvalidHandle);
  // The s suffix keeps the whole of the last name; as a plain C string it would end at the NUL and
  // be accepted as "nul".
  for (const std::string& name : {"line\nbreak"s, "carriage\rreturn"s, "nul\0inside"s}) {
    EXPECT_EQ(store_->SetValue(writable, name, RegType::Sz, "x\0"s),
              platform::kErrorInvalidParameter);
  }
  EXPECT_EQ(ReadBytes(file_), before);
}

// The engine's registry write on this store: refused on a read-only file,
// which keeps its bytes whether the key is there or would have to be made.
TEST_F(RegistryStoreTest, WriteRegStringOnAReadOnlyFileLeavesItsBytes) {
  platform::Host host;
  host.registry = platform::posix::MakeRegistryStore(file_);
  // This write has to succeed first, since it makes the file whose permissions are changed below;
  // fs::permissions throws if the file is missing.
  ASSERT_TRUE(tools::WriteRegString(host, "Software\\Kept", "v", "old"));
  const std::string before = ReadBytes(file_);
  fs::permissions(file_, fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_FALSE(tools::WriteRegString(host, "Software\\Kept", "v", "new"));
  // Here the key would have to be made first, so this covers a refusal at the creation step, while
  // the call above has its key already.
  EXPECT_FALSE(tools::WriteRegString(host, kLocales, kLocaleName, "DLL"));
  EXPECT_EQ(ReadBytes(file_), before);
}

// The text cannot hold a line break in a value name: the value is refused,
// but the key made for it has been written and stays.
TEST_F(RegistryStoreTest, KeyMadeForAValueTheTextCannotHoldStays) {
  platform::Host host;
  host.registry = platform::posix::MakeRegistryStore(file_);
  EXPECT_FALSE(tools::WriteRegString(host, "Software\\Made", "two\r\nlines", "x"));
  EXPECT_EQ(Open("Software\\Made"), platform::kErrorSuccess);
}

TEST_F(RegistryStoreTest, MissingFolderReadsEmptyAndRefusesWrites) {
  auto store = platform::posix::MakeRegistryStore(root_ / "absent" / "HKEY_CURRENT_USER.reg");
  RegKey key;
  // Opening the root succeeds even with full access, because no file is needed to know that an
  // empty hive has a root. The missing folder shows only when something must be written.
  EXPECT_EQ(store->OpenKey("", RegAccess::AllAccess, key), platform::kErrorSuccess);
  // Only failure is required; the exact code is left open.
  EXPECT_NE(store->CreateKey("A", RegAccess::AllAccess, key), platform::kErrorSuccess);
  EXPECT_FALSE(fs::exists(root_ / "absent"));
}

// The new text cannot be written whole (file-size limit): the old store
// stays as it was and no temporary file is left beside it.
TEST_F(RegistryStoreTest, WriteCutShortLeavesTheStoreAsItWas) {
  Set("A", "v", RegType::Sz, "kept\0"s);
  const std::string before = ReadBytes(file_);
  // The limit is set in a child because it covers the whole process, and a lowered hard limit
  // cannot be raised again without privileges.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The default action of this signal ends the process. With the signal ignored, the write past
    // the limit returns an error that the store can handle and report.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    RegKey key;
    if (store_->OpenKey("A", RegAccess::AllAccess, key) != platform::kErrorSuccess) _exit(2);
    // As a byte list, 8192 bytes take about three characters each, some 24,000 in all, so the
    // write must run into the limit of 4096.
    WinError error = store_->SetValue(key, "big", RegType::Binary, std::string(8192, 'x'));
    // _exit skips the test framework and the fixture's teardown, which belong to the parent. The
    // status separates the outcomes: 0 for the expected error, 1 for any other result, 2 if the
    // key did not open.
    _exit(error == platform::kErrorDiskFull ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The exit status means something only if the child ended by itself, so this is checked first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadBytes(file_), before);
  EXPECT_EQ(HostNames(folder_),
            (std::vector<std::string>{"HKEY_CURRENT_USER.reg", "HKEY_CURRENT_USER.reg.lock"}));
}

TEST_F(RegistryStoreTest, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr int kPerProcess = 200;
  std::vector<pid_t> children;
  for (int process = 0; process < 2; ++process) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Each child makes its own store, so the two share nothing but the files on disk, as
      // separate programs would.
      auto store = platform::posix::MakeRegistryStore(file_);
      int failures = 0;
      for (int i = 0; i < kPerProcess; ++i) {
        RegKey key;
        std::string name = "p" + std::to_string(process) + "-" + std::to_string(i);
        // Counts a round as failed if either step fails; SetValue is skipped when the key could
        // not be made. Every write replaces the whole text, so reading and writing must happen
        // under one lock, or one process would overwrite the other's newest value.
        failures += store->CreateKey("Shared\\Key", RegAccess::AllAccess, key) != 0 ||
                    store->SetValue(key, name, RegType::Sz, name + "\0"s) != 0;
        key.Close();
      }
      _exit(failures == 0 ? 0 : 1);
    }
    children.push_back(child);
  }
  // Waiting starts only after both children are running, otherwise they would write one after the
  // other and never compete.
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  RegKey key = Create("Shared\\Key", RegAccess::Read);
  // The names run from p0-0 to p1-199 with no overlap, so all 400 values must be there, each with
  // its own name as data.
  for (int process = 0; process < 2; ++process) {
    for (int i = 0; i < kPerProcess; ++i) {
      std::string name = "p" + std::to_string(process) + "-" + std::to_string(i);
      RegType type{};
      std::string data;
      ASSERT_EQ(store_->QueryValue(key, name, type, data), platform::kErrorSuccess) << name;
      EXPECT_EQ(data, name + "\0"s);
    }
  }
}

TEST_F(RegistryStoreTest, SeedShellFoldersFillsOnlyWhatIsMissing) {
  // Desktop is already set to a folder of the user's own and Programs is missing, so one call
  // shows both outcomes.
  Set(kShellFolders, "Desktop", RegType::Sz, "d:\\Mine\0"s);
  platform::posix::SeedShellFolders(*store_, "c:\\users\\u\\Desktop",
                                    "c:\\users\\u\\Start Menu\\Programs");
  EXPECT_EQ(Get(kShellFolders, "Desktop").second, "d:\\Mine\0"s);
  // The folder was passed without a NUL, but the stored string ends in one, so seeding adds it.
  EXPECT_EQ(Get(kShellFolders, "Programs"),
            std::make_pair(RegType::Sz, "c:\\users\\u\\Start Menu\\Programs\0"s));

  // With the file gone the same store object sees an empty hive, so this time both values are
  // filled in.
  fs::remove(file_);
  platform::posix::SeedShellFolders(*store_, "c:\\users\\u\\Desktop", "p");
  EXPECT_EQ(Get(kShellFolders, "Desktop").second, "c:\\users\\u\\Desktop\0"s);
  EXPECT_EQ(Get(kShellFolders, "Programs").second, "p\0"s);
}

}  // namespace
