// What the registry of every port promises for the current user's hive:
// keys made and opened in any letter case, every value type kept as
// written, and the refusals of read-only keys, closed keys and a hive that
// takes no changes. Read back by a reader other than the host's registry.
#include <string>
#include <vector>

#include "support/AnsiSpelling.h"
#include "support/KnownDifferences.h"
#include "support/RegValueCases.h"
#include "support/TestSupport.h"

namespace {

using namespace platform;
using testing_support::Difference;
using testing_support::KnownDifference;
using testing_support::NoSpellingReason;
using testing_support::Spelt;
using testing_support::RegValue;
using namespace std::string_literals;

// Tests write through the host's registry with Create and Set, and mostly check through Read,
// which asks the machine instead. A mistake the registry made alike in writing and reading
// therefore cannot cancel itself out.
class RegistryContract : public testing_support::MachineTest {
 protected:
  Registry& registry() { return *host_.registry; }

  // An existing key is opened, not refused, so tests also use this to get a second handle with
  // other rights. The check is an EXPECT because ASSERT cannot be used in a function that returns
  // a value.
  RegKey Create(const std::string& path, RegAccess access = RegAccess::AllAccess) {
    RegKey key;
    EXPECT_EQ(registry().CreateKey(path, access, key), kErrorSuccess) << path;
    return key;
  }
  WinError Open(const std::string& path, RegAccess access = RegAccess::Read) {
    RegKey key;
    const WinError error = registry().OpenKey(path, access, key);
    // On every call this also checks that the key is open exactly when the call reports success.
    EXPECT_EQ(key.IsOpen(), error == kErrorSuccess) << path;
    return error;
  }
  void Set(const std::string& path, const std::string& name, RegType type,
           const std::string& data) {
    RegKey key = Create(path);
    EXPECT_EQ(registry().SetValue(key, name, type, data), kErrorSuccess) << name;
  }
  // An empty result means that the value does not exist.
  std::optional<RegValue> Read(const std::string& path, const std::string& name) const {
    return machine().ReadRegistryValue(path, name);
  }
};

TEST_F(RegistryContract, CreateKeyMakesEveryMissingKeyAndOpenKeyNeverCreates) {
  // One call makes all the missing levels, unlike CreateFolder in the file system.
  RegKey key = Create("Software\\Tovra\\VANTIRA");
  EXPECT_TRUE(key.IsOpen());
  EXPECT_EQ(key.Path(), "Software\\Tovra\\VANTIRA");
  for (const char* path : {"Software\\Tovra", "SOFTWARE\\tovra", "software\\TOVRA\\vantira"}) {
    EXPECT_EQ(Open(path, RegAccess::AllAccess), kErrorSuccess) << path;
  }
  EXPECT_EQ(Open("Software\\Tovra\\VANTIRA\\RuvodO"), kErrorFileNotFound);
  EXPECT_EQ(Open("Software\\Tovra\\VANTIRA\\RuvodO"), kErrorFileNotFound);  // not made by the first
  EXPECT_EQ(Open("K"), kErrorFileNotFound);
}

TEST_F(RegistryContract, EveryValueTypeIsReadBackAsWritten) {
  // All values are written before the first is read, so one that overwrote another would show up.
  for (const auto& c : testing_support::RegValueCases()) Set("Types", c.name, c.type, c.data);
  const auto getsNul = KnownDifference(Difference::StringGetsNul);
  for (const auto& c : testing_support::RegValueCases()) {
    SCOPED_TRACE(c.name);
    // This picks non-empty strings whose last byte is not NUL: the three bytes abc are picked, abc
    // with its NUL is not. The empty test must come before back(), which is undefined on an empty
    // string.
    const bool withoutNul = c.type == RegType::Sz && !c.data.empty() && c.data.back() != '\0';
    if (getsNul && withoutNul) continue;
    EXPECT_EQ(Read("types", c.name), (RegValue{c.type, c.data}));
  }
  if (getsNul) GTEST_SKIP() << "strings written without their NUL left out: " << *getsNul;
}

TEST_F(RegistryContract, NamesMatchInAnyCase) {
  // The s suffix keeps the written NUL in the data; a plain literal would end at it. The third
  // write must land on this value, while the MODE in Sub stays separate because it belongs to
  // another key.
  Set("Software\\Tovra", "Mode", RegType::Sz, "one\0"s);
  Set("SOFTWARE\\TOVRA\\Sub", "MODE", RegType::Dword, "\1\0\0\0"s);
  Set("software\\tovra", "mode", RegType::Sz, "two\0"s);
  EXPECT_EQ(Read("SoftWare\\TOVRA", "mOdE"), (RegValue{RegType::Sz, "two\0"s}));
  EXPECT_EQ(Read("software\\tovra\\SUB", "mode"), (RegValue{RegType::Dword, "\1\0\0\0"s}));
}

// Beyond A to Z too, in the code page the program runs in: a key and a
// value named with Ó, Ő and Ű are found in the other case.
TEST_F(RegistryContract, NamesBeyondAsciiMatchInAnyCase) {
  const auto key = Spelt({"Software\\Tovra\\Ólom", "Software\\Tovra\\\xD3lom"});
  const auto otherKey = Spelt({"SOFTWARE\\TOVRA\\óLOM", "SOFTWARE\\TOVRA\\\xF3LOM"});
  const auto value = Spelt({"Őrű", "\xD5r\xFB"}), otherValue = Spelt({"őRŰ", "\xF5R\xDB"});
  if (!key) GTEST_SKIP() << NoSpellingReason();
  Set(*key, *value, RegType::Sz, "one\0"s);
  // This must reach the key and value made by the line above. Otherwise the first read below would
  // still return one.
  Set(*otherKey, *otherValue, RegType::Sz, "two\0"s);
  EXPECT_EQ(Read(*key, *value), (RegValue{RegType::Sz, "two\0"s}));
  EXPECT_EQ(Read(*otherKey, *value), (RegValue{RegType::Sz, "two\0"s}));
}

// The locale override's value name is a whole path: its backslashes are
// part of the name, not key separators.
TEST_F(RegistryContract, ValueNamesKeepTheirBackslashes) {
  const std::string locales = "SOFTWARE\\Borland\\Locales";
  Set(locales, "c:\\Program Files\\Tovra\\VANTIRA\\ruvodO.exe", RegType::Sz, "DLL\0"s);
  Set(locales, "c:\\\\ruvodO.exe", RegType::Sz, "root\0"s);  // a drive-root target
  EXPECT_EQ(Read(locales, "C:\\PROGRAM FILES\\TOVRA\\VANTIRA\\RUVODO.EXE"),
            (RegValue{RegType::Sz, "DLL\0"s}));
  EXPECT_EQ(Read(locales, "c:\\\\ruvodO.exe"), (RegValue{RegType::Sz, "root\0"s}));
  // Value names are matched as text, not tidied like file paths, so one backslash does not find
  // the name stored with two.
  EXPECT_EQ(Read(locales, "c:\\ruvodO.exe"), std::nullopt);
  // Had the name been split at its backslashes, a key named c: would now exist.
  EXPECT_EQ(Open(locales + "\\c:"), kErrorFileNotFound);
}

TEST_F(RegistryContract, ReplacingAValueChangesItsType) {
  Set("K", "v", RegType::Dword, "\x2a\0\0\0"s);
  Set("K", "V", RegType::Sz, "text\0"s);
  RegKey key = Create("K", RegAccess::Read);
  RegType type{};
  std::uint32_t size = 0;
  EXPECT_EQ(registry().QueryValueInfo(key, "v", type, size), kErrorSuccess);
  EXPECT_EQ(type, RegType::Sz);
  // Four letters and the NUL make 5. The replaced number had 4 bytes, so a stale size would be
  // noticed.
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(registry().QueryValueInfo(key, "missing", type, size), kErrorFileNotFound);
}

TEST_F(RegistryContract, ReadOnlyAndClosedKeysRefuseWrites) {
  Set("A", "v", RegType::Sz, "kept\0"s);
  // The key exists and was writable a moment ago. The refusal below comes only from the rights
  // asked for with this handle.
  RegKey readOnly = Create("A", RegAccess::Read);
  // This handle is opened with full access, so its later error can only come from being closed.
  RegKey closed = Create("A");
  closed.Close();
  EXPECT_FALSE(closed.IsOpen());
  EXPECT_EQ(registry().SetValue(readOnly, "v", RegType::Sz, "x\0"s), kErrorAccessDenied);
  EXPECT_EQ(registry().SetValue(closed, "v", RegType::Sz, "x\0"s), kErrorInvalidHandle);
  EXPECT_EQ(Read("A", "v"), (RegValue{RegType::Sz, "kept\0"s}));
}

TEST_F(RegistryContract, HiveThatTakesNoChangesRefusesAllAccessButReads) {
  Set("A", "v", RegType::Sz, "kept\0"s);
  // This key gets its full rights before the hive is closed to changes, to show that a write is
  // checked again when it is made.
  RegKey earlier = Create("A");
  machine().MakeRegistryReadOnly();
  RegKey key;
  const auto fixedAtOpen = KnownDifference(Difference::RegistryRightsFixedAtOpen);
  // Where rights are fixed at opening, the earlier key could still write and would replace the
  // text kept that is read back below, so neither call is tried.
  if (!fixedAtOpen) {
    EXPECT_EQ(registry().CreateKey("B", RegAccess::AllAccess, key), kErrorAccessDenied);
    EXPECT_EQ(registry().SetValue(earlier, "v", RegType::Sz, "lost\0"s), kErrorAccessDenied);
  }
  EXPECT_EQ(registry().OpenKey("A", RegAccess::AllAccess, key), kErrorAccessDenied);
  EXPECT_FALSE(key.IsOpen());

  // Reading must still work, through the same key variable that the refused call left closed.
  EXPECT_EQ(registry().OpenKey("a", RegAccess::Read, key), kErrorSuccess);
  RegType type{};
  std::string data;
  EXPECT_EQ(registry().QueryValue(key, "V", type, data), kErrorSuccess);
  EXPECT_EQ(data, "kept\0"s);
  EXPECT_EQ(Open("B"), kErrorFileNotFound);
  if (fixedAtOpen) GTEST_SKIP() << "the earlier key and the new key left out: " << *fixedAtOpen;
}

}  // namespace
