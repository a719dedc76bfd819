// The POSIX shell port's own link writer: the header it writes, names as
// the host stores them, and the limits of its records.
#include <cstdint>
#include <filesystem>

#include "support/ShellLinkFixture.h"
#include "support/posix/LnkInfo.h"
#include "support/posix/PosixMachine.h"

namespace {

using testing_support::LinkCase;
using testing_support::ReadWithLnkInfo;

class ShellLinkTest : public testing_support::ShellLinkFixture {
 protected:
  std::uint32_t LinkFlagsOf(const std::string& windowsPath) const {
    const std::string bytes = ReadHostFile(windowsPath);
    if (bytes.size() < 24) return 0;
    std::uint32_t flags = 0;
    for (int i = 3; i >= 0; --i) flags = flags << 8 | static_cast<unsigned char>(bytes[20 + i]);
    return flags;
  }
};

TEST_F(ShellLinkTest, HeaderCarriesTheClassAndOnlyTheFlagsOfFieldsSet) {
  struct FlagCase {
    LinkCase fields;
    std::uint32_t flags;  // HasLinkInfo 0x02, HasWorkingDir 0x10, HasArguments 0x20, IsUnicode 0x80
  };
  const FlagCase cases[] = {
      {{"c:\\a.exe", "c:\\", " "}, 0xB2},
      {{"c:\\a.exe", "", ""}, 0x82},
      {{"", "c:\\", ""}, 0x90},
      {{"", "", ""}, 0x80},
  };
  const std::string clsid("\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16);
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << c.flags);
    ASSERT_EQ(SaveLink(c.fields, u"c:\\links\\flags.lnk"), platform::kSOk);
    const std::string bytes = ReadHostFile("c:\\links\\flags.lnk");
    ASSERT_GE(bytes.size(), 76u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x4C\0\0\0", 4));
    EXPECT_EQ(bytes.substr(4, 16), clsid);
    EXPECT_EQ(LinkFlagsOf("c:\\links\\flags.lnk"), c.flags);
    EXPECT_TRUE(ReadWithLnkInfo(HostPath("c:\\links\\flags.lnk")).parsed);
  }
}

TEST_F(ShellLinkTest, SaveGoesThroughTheMachinesFileSystem) {
  // Letter case of an existing folder is matched; a UTF-16 name arrives as
  // the program's UTF-8 bytes on the host.
  ASSERT_EQ(SaveLink({"c:\\a.exe", "", ""}, u"C:\\LINKS\\Ruvod\u0151.lnk"), platform::kSOk);
  const auto driveC = testing_support::posix::MachineRoot(machine()) / "drive_c";
  EXPECT_TRUE(std::filesystem::is_regular_file(driveC / "links" / "Ruvod\xC5\x91.lnk"));
}

TEST_F(ShellLinkTest, SaveRefusesAFieldTooLongForItsRecord) {
  const std::string tooLong(70000, 'a');
  EXPECT_LT(SaveLink({"c:\\a.exe", "", tooLong}, u"c:\\links\\long.lnk"), 0);
  EXPECT_FALSE(std::filesystem::exists(HostPath("c:\\links") / "long.lnk"));
}

}  // namespace
