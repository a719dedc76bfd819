// The ini-style registry reader on the machine's registry store: what a
// shell-folder read gives for each kind of stored value, and that every key
// it opens is closed again, errors included.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "support/RegistryProbe.h"
#include "support/TestSupport.h"
#include "tools/Exception.h"
#include "tools/RegIniFile.h"

namespace {

using platform::RegType;

const char* const kKey = "Software\\Test\\Explorer";
const char* const kSection = "Shell Folders";

using testing_support::ThrownMessage;

// Readers under test go through the probe, while Store writes straight to the machine's registry,
// so preparing a value never changes the opened and closed counts.
class RegIniFileTest : public testing_support::MachineTest {
 protected:
  // The base set-up comes first because the probe keeps a reference to *host_.registry, which has
  // to exist by then and outlive the probe.
  void SetUp() override {
    MachineTest::SetUp();
    probe_ = std::make_unique<testing_support::RegistryProbe>(*host_.registry);
  }

  // Stores the bytes exactly as given and adds no NUL, so a test can store strings with or without
  // one. A failed ASSERT here leaves only this helper, not the calling test.
  void Store(const std::string& keyPath, const std::string& name, RegType type,
             const std::string& data) {
    platform::RegKey key;
    ASSERT_EQ(host_.registry->CreateKey(keyPath, platform::RegAccess::AllAccess, key),
              platform::kErrorSuccess);
    ASSERT_EQ(host_.registry->SetValue(key, name, type, data), platform::kErrorSuccess);
    key.Close();
  }

  std::unique_ptr<testing_support::RegistryProbe> probe_;
};

TEST_F(RegIniFileTest, EachKindOfStoredValue) {
  struct Case {
    const char* what;
    RegType type;
    std::string data;
    std::string result;  // or the error's text when `error`
    bool error;
  };
  // The explicit lengths keep embedded NULs, at which a plain literal would be cut. "c:\D" with
  // its NUL is 5 bytes, and the unexpanded Desktop path is 21 characters plus one. Size is looked
  // at before type: an empty binary value gives "", while one holding "abc" raises the type error.
  const Case cases[] = {
      {"string with its NUL", RegType::Sz, std::string("c:\\D\0", 5), "c:\\D", false},
      {"string cut at the first NUL", RegType::Sz, std::string("c:\\D\0junk\0", 10), "c:\\D",
       false},
      {"string stored without a NUL", RegType::Sz, "c:\\D", "c:\\D", false},
      {"expandable string, unexpanded", RegType::ExpandSz,
       std::string("%USERPROFILE%\\Desktop\0", 22), "%USERPROFILE%\\Desktop", false},
      {"empty string: not the default", RegType::Sz, "", "", false},
      {"empty binary: size 0 wins over type", RegType::Binary, "", "", false},
      {"number", RegType::Dword, std::string("\x2a\0\0\0", 4), "Invalid data type for 'Desktop'",
       true},
      {"binary", RegType::Binary, "abc", "Invalid data type for 'Desktop'", true},
      {"multi-string", RegType::MultiSz, std::string("a\0b\0\0", 5),
       "Invalid data type for 'Desktop'", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store(std::string(kKey) + "\\" + kSection, "Desktop", c.type, c.data);
    // One probe serves all rows, so the counts start again for each.
    probe_->opened = probe_->closed = 0;
    {
      // The inner block destroys the reader before the counts are compared, because the key it
      // holds for its lifetime is closed only then.
      tools::RegIniFile reader(*probe_, kKey);
      if (c.error) {
        EXPECT_EQ(ThrownMessage([&] { reader.ReadString(kSection, "Desktop", "dflt"); }), c.result);
      } else {
        EXPECT_EQ(reader.ReadString(kSection, "Desktop", "dflt"), c.result);
      }
    }
    EXPECT_EQ(probe_->opened, 2);  // the Explorer key and "Shell Folders"
    EXPECT_EQ(probe_->closed, probe_->opened);
  }
}

TEST_F(RegIniFileTest, MissingValueOrSectionGivesTheDefaultAndCreatesNothing) {
  {
    tools::RegIniFile reader(*probe_, kKey);
    EXPECT_EQ(reader.ReadString(kSection, "Desktop", "dflt"), "dflt");
    // Now the section exists but still lacks "Desktop", so the second read reaches the default by
    // a missing value instead of a missing section.
    Store(std::string(kKey) + "\\" + kSection, "Programs", RegType::Sz, std::string("p\0", 2));
    EXPECT_EQ(reader.ReadString(kSection, "Desktop", "dflt"), "dflt");
  }
  EXPECT_TRUE(KeyExists(kKey));  // the reader's own key is made when missing
  EXPECT_FALSE(KeyExists(std::string(kKey) + "\\Other"));
  {
    tools::RegIniFile reader(*probe_, kKey);
    EXPECT_EQ(reader.ReadString("Other", "Desktop", ""), "");
  }
  EXPECT_FALSE(KeyExists(std::string(kKey) + "\\Other"));
  EXPECT_EQ(probe_->closed, probe_->opened);
}

TEST_F(RegIniFileTest, UnreadableDataRaisesAndClosesItsKeys) {
  Store(std::string(kKey) + "\\" + kSection, "Programs", RegType::Sz, std::string("p\0", 2));
  // Only QueryValue fails. QueryValueInfo still passes through, so type and size look fine and the
  // error arises when the data itself is fetched.
  probe_->failQueryValue = platform::kErrorInvalidData;
  {
    tools::RegIniFile reader(*probe_, kKey);
    EXPECT_EQ(ThrownMessage([&] { reader.ReadString(kSection, "Programs", ""); }),
              "Failed to get data for 'Programs'");
  }
  EXPECT_EQ(probe_->opened, 2);
  EXPECT_EQ(probe_->closed, 2);
}

TEST_F(RegIniFileTest, WithoutItsKeySectionsAreReadUnderTheRoot) {
  Store(kSection, "Desktop", RegType::Sz, std::string("c:\\FromRoot\0", 12));
  Store(std::string(kKey) + "\\" + kSection, "Desktop", RegType::Sz, std::string("c:\\D\0", 5));
  // With CreateKey refused the reader has no key of its own, and the section name alone becomes
  // the path. The value stored under the full path would show up as "c:\D" if the reader still
  // joined the two.
  probe_->failCreateKey = platform::kErrorAccessDenied;
  {
    tools::RegIniFile reader(*probe_, kKey);
    EXPECT_EQ(reader.ReadString(kSection, "Desktop", ""), "c:\\FromRoot");
    EXPECT_EQ(probe_->lastOpened, kSection);
  }
  EXPECT_EQ(probe_->closed, probe_->opened);
}

TEST_F(RegIniFileTest, StoreRefusingAllAccessReadsAsMissing) {
  Store(std::string(kKey) + "\\" + kSection, "Desktop", RegType::Sz, std::string("c:\\D\0", 5));
  machine().MakeRegistryReadOnly();
  tools::RegIniFile reader(*host_.registry, kKey);
  // The value is there, yet the default comes back: refused access raises no error and cannot be
  // told from a missing value.
  EXPECT_EQ(reader.ReadString(kSection, "Desktop", "dflt"), "dflt");
}

}  // namespace
