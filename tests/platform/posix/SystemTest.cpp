// System queries of the POSIX port: the system folder it names, the
// program's own file name through the drive map, and the instance claim,
// which is each machine root's own.
#include <filesystem>
#include <memory>

#include "platform/PathText.h"
#include "platform/posix/Host.h"
#include "support/posix/PosixMachine.h"

namespace {

namespace fs = std::filesystem;

class SystemTest : public testing_support::posix::PosixMachineTest {};

TEST_F(SystemTest, SystemFolderIsWindowsSystem32OnDriveC) {
  char buffer[261] = {};
  const unsigned length = host_.system->GetSystemFolder(buffer, 260);
  EXPECT_EQ(std::string(buffer, length), "c:\\windows\\system32");
  EXPECT_TRUE(fs::is_directory(root_ / "drive_c" / "windows" / "system32"));
}

TEST_F(SystemTest, ModuleFileNameIsTheRunningProgramThroughTheDriveMap) {
  const std::string name = host_.system->ModuleFileName();
  ASSERT_GE(name.size(), 3u);
  EXPECT_EQ(name.substr(0, 3), "z:\\");  // the test program lies outside drive_c
  EXPECT_EQ(platform::NamePartOf(name), "test_platform");
  auto host = platform::posix::HostPathOf(root_, name);
  ASSERT_TRUE(host);
  EXPECT_TRUE(fs::equivalent(*host, "/proc/self/exe"));
}

// Tests that run side by side, each on a machine of its own, never see
// each other's Setup; the channel of each lies in its own root.
TEST_F(SystemTest, EachMachineRootHasAnInstanceClaimOfItsOwn) {
  const auto first = host_.system->ClaimInstance();
  ASSERT_NE(first, nullptr);
  const testing_support::TestMachine other;
  const platform::Host otherHost =
      other.MakeHost(std::make_unique<testing_support::MemoryResourceStore>());
  EXPECT_NE(otherHost.system->ClaimInstance(), nullptr);
  EXPECT_EQ(fs::path(host_.system->InstanceChannel()), root_ / "setup.socket");
  EXPECT_EQ(fs::path(otherHost.system->InstanceChannel()),
            testing_support::posix::MachineRoot(other) / "setup.socket");
}

}  // namespace
