// Tests of WriteRegString: on the machine's registry (keys made, values
// replaced, sizes, refusals) and on a scripted registry for the paths the
// real one cannot take (a throwing call, the key's closing).
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "support/KnownDifferences.h"
#include "support/TestSupport.h"
#include "tools/MyTools.h"

namespace {

using platform::RegAccess;
using platform::RegKey;
using platform::RegType;
using platform::WinError;
using testing_support::Difference;
using testing_support::KnownDifference;
using testing_support::MachineTest;
using namespace std::string_literals;

// The key path has no leading backslash, so tests that need one add it themselves. The value name
// is itself a path: backslashes separate keys in a key path, but in a value name they are ordinary
// characters.
const std::string kLocales = "SOFTWARE\\Borland\\Locales";
const std::string kLocaleName = "c:\\Program Files\\Tovra\\VANTIRA\\ruvodO.exe";

// Tests write through WriteRegString and read back through host_.registry, so a result of true is
// checked against what was really stored.
class WriteRegStringTest : public MachineTest {
 protected:
  // Only the error code comes back; the key goes with the local RegKey, so a test can ask whether
  // a path exists without keeping it open.
  WinError Open(const std::string& path) {
    RegKey key;
    return host_.registry->OpenKey(path, RegAccess::Read, key);
  }

  // The value's type, stored size and bytes.
  void ExpectValue(const std::string& path, const std::string& name, const std::string& data) {
    RegKey key;
    // A failed ASSERT leaves only this helper, and the calling test runs on. The reads below still
    // never use a key that did not open.
    ASSERT_EQ(host_.registry->OpenKey(path, RegAccess::Read, key), platform::kErrorSuccess) << path;
    RegType type{};
    std::uint32_t size = 0;
    ASSERT_EQ(host_.registry->QueryValueInfo(key, name, type, size), platform::kErrorSuccess)
        << name;
    EXPECT_EQ(type, RegType::Sz);
    // The stored size counts the closing NUL: "DLL" is expected as 4 bytes.
    EXPECT_EQ(size, data.size());
    std::string stored;
    ASSERT_EQ(host_.registry->QueryValue(key, name, type, stored), platform::kErrorSuccess);
    EXPECT_EQ(stored, data);
    key.Close();
  }
};

TEST_F(WriteRegStringTest, CreatesEveryMissingKeyAndStoresTextWithOneNul) {
  // Without this precondition, keys left from elsewhere could hide that the parents were not
  // created.
  ASSERT_EQ(Open("SOFTWARE\\Borland"), platform::kErrorFileNotFound);
  EXPECT_TRUE(tools::WriteRegString(host_, kLocales, kLocaleName, "DLL"));
  EXPECT_EQ(Open("Software"), platform::kErrorSuccess);
  EXPECT_EQ(Open("software\\borland"), platform::kErrorSuccess);
  // The s suffix keeps the written-out NUL in the string; a plain literal would end before it and
  // the expected size would be 3.
  ExpectValue(kLocales, kLocaleName, "DLL\0"s);
  // Key path and value name are both spelt in another case here, and must still lead to the same
  // value.
  ExpectValue("Software\\BORLAND\\locales", "C:\\program files\\tovra\\vantira\\RUVODO.EXE",
              "DLL\0"s);
}

TEST_F(WriteRegStringTest, OneLeadingBackslashIsDropped) {
  EXPECT_TRUE(tools::WriteRegString(host_, "\\Software\\Lead", "v", "one"));
  ExpectValue("Software\\Lead", "v", "one\0"s);
  // Only one goes: what is left still starts with a backslash, no key path.
  EXPECT_FALSE(tools::WriteRegString(host_, "\\\\Software\\Twice", "v", "two"));
  // The refusal must also leave no key behind under the path without its backslashes.
  EXPECT_EQ(Open("Software\\Twice"), platform::kErrorFileNotFound);
}

TEST_F(WriteRegStringTest, ReplacesAValueOfAnotherType) {
  RegKey key;
  ASSERT_EQ(host_.registry->CreateKey(kLocales, RegAccess::AllAccess, key),
            platform::kErrorSuccess);
  // The old value is 4 bytes long, just like "DLL" with its NUL, so the size alone would not show
  // the replacement; the type check in ExpectValue does.
  ASSERT_EQ(host_.registry->SetValue(key, kLocaleName, RegType::Dword, "\x2a\0\0\0"s),
            platform::kErrorSuccess);
  key.Close();
  EXPECT_TRUE(tools::WriteRegString(host_, kLocales, kLocaleName, "DLL"));
  ExpectValue(kLocales, kLocaleName, "DLL\0"s);
}

TEST_F(WriteRegStringTest, EmptyTextIsTheNulAlone) {
  EXPECT_TRUE(tools::WriteRegString(host_, "Software\\E", "empty", ""));
  ExpectValue("Software\\E", "empty", "\0"s);
}

TEST_F(WriteRegStringTest, HiveThatTakesNoChangesGivesFalseAndKeepsTheValue) {
  // The value has to be written before the hive is locked, so that there is something to keep.
  ASSERT_TRUE(tools::WriteRegString(host_, "Software\\Kept", "v", "old"));
  machine().MakeRegistryReadOnly();
  EXPECT_FALSE(tools::WriteRegString(host_, "Software\\Kept", "v", "new"));
  EXPECT_FALSE(tools::WriteRegString(host_, "\\software\\KEPT", "other", "new"));
  ExpectValue("Software\\Kept", "v", "old\0"s);  // reading is still allowed
  // The same value is read a second time through the machine, past the registry port that the host
  // uses.
  EXPECT_EQ(machine().ReadRegistryValue("Software\\Kept", "v"),
            (testing_support::RegValue{RegType::Sz, "old\0"s}));
  EXPECT_EQ(machine().ReadRegistryValue("Software\\Kept", "other"), std::nullopt);
  // A key that is not there yet must be made first, under a key that
  // grants reading only.
  if (auto why = KnownDifference(Difference::RegistryRightsFixedAtOpen)) {
    GTEST_SKIP() << "a value under a new key left out: " << *why;
  }
  EXPECT_FALSE(tools::WriteRegString(host_, kLocales, kLocaleName, "DLL"));
  // The refusal must not leave the first part of the path behind either.
  EXPECT_EQ(Open("SOFTWARE\\Borland"), platform::kErrorFileNotFound);
}

TEST_F(WriteRegStringTest, NoRegistryGivesFalse) {
  host_.registry.reset();
  EXPECT_FALSE(tools::WriteRegString(host_, kLocales, kLocaleName, "DLL"));
}

// A registry that answers as scripted and records the calls it gets.
class ScriptedRegistry : public platform::Registry {
 public:
  WinError createResult = platform::kErrorSuccess;
  WinError setResult = platform::kErrorSuccess;
  bool setThrows = false;
  std::vector<std::string> calls;

  // The path is recorded as received, which shows whether the leading backslash was dropped. A key
  // is handed out only on success, so a refused creation has no closing to record.
  WinError CreateKey(const std::string& path, RegAccess access, RegKey& out) override {
    calls.push_back("create " + path + (access == RegAccess::AllAccess ? " all" : " read"));
    if (createResult == platform::kErrorSuccess) {
      out = RegKey(path, access, std::make_unique<RecordedClose>(calls, "close " + path));
    }
    return createResult;
  }
  WinError OpenKey(const std::string&, RegAccess, RegKey&) override {
    calls.push_back("open");
    return platform::kErrorFileNotFound;
  }
  // The call is recorded before it may throw, so the log shows the attempt and then the closing
  // during unwinding.
  WinError SetValue(const RegKey& key, const std::string& name, RegType type,
                    const std::string& data) override {
    calls.push_back("set " + key.Path() + " " + name + " " +
                    std::to_string(static_cast<int>(type)) + " " + std::to_string(data.size()));
    if (setThrows) throw std::bad_alloc();
    return setResult;
  }
  WinError QueryValueInfo(const RegKey&, const std::string&, RegType&, std::uint32_t&) override {
    return platform::kErrorFileNotFound;
  }
  WinError QueryValue(const RegKey&, const std::string&, RegType&, std::string&) override {
    return platform::kErrorFileNotFound;
  }

 private:
  // Records the key's closing, which happens when its owner lets it go.
  struct RecordedClose : platform::RegKeyHandle {
    RecordedClose(std::vector<std::string>& log, std::string line)
        : calls(log), entry(std::move(line)) {}
    ~RecordedClose() override { calls.push_back(entry); }
    // The handle writes into the registry's own list, so a key must be let go before the
    // ScriptedRegistry is destroyed.
    std::vector<std::string>& calls;
    std::string entry;
  };
};

struct ScriptCase {
  const char* what;
  WinError create;
  WinError set;
  bool setThrows;
  bool result;
  std::vector<std::string> calls;
};

TEST(WriteRegStringScriptedTest, KeyIsClosedOnEveryPathAndNothingEscapes) {
  // "\\K" must arrive as "K", and "text" plus its NUL gives the 5 in "set K name 1 5"; the 1 is
  // the number of RegType::Sz. A refused key expects neither a set nor a close.
  const std::vector<ScriptCase> cases = {
      {"written", 0, 0, false, true, {"create K all", "set K name 1 5", "close K"}},
      {"key refused", platform::kErrorAccessDenied, 0, false, false, {"create K all"}},
      {"value refused",
       0,
       platform::kErrorAccessDenied,
       false,
       false,
       {"create K all", "set K name 1 5", "close K"}},
      {"value throws", 0, 0, true, false, {"create K all", "set K name 1 5", "close K"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto registry = std::make_unique<ScriptedRegistry>();
    registry->createResult = c.create;
    registry->setResult = c.set;
    registry->setThrows = c.setThrows;
    // The reference is taken before the pointer moves into the host. Moving a unique_ptr leaves
    // the object where it is, so the log stays readable while host lives.
    auto& script = *registry;
    platform::Host host;
    host.registry = std::move(registry);
    EXPECT_EQ(tools::WriteRegString(host, "\\K", "name", "text"), c.result);
    EXPECT_EQ(script.calls, c.calls);
  }
}

}  // namespace
