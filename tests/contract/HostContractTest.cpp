// What a new machine has for the program: the shell folders a Windows user
// has, named in the registry and present on disk.
#include "support/TestSupport.h"

namespace {

using namespace platform;

using HostContract = testing_support::MachineTest;

TEST_F(HostContract, ShellFoldersAreNamedAndExist) {
  RegKey key;
  ASSERT_EQ(host_.registry->OpenKey(
                "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                RegAccess::Read, key),
            kErrorSuccess);
  for (const std::string name : {"Desktop", "Programs"}) {
    RegType type{};
    std::string data;
    ASSERT_EQ(host_.registry->QueryValue(key, name, type, data), kErrorSuccess) << name;
    EXPECT_EQ(type, RegType::Sz);
    const std::string folder = data.substr(0, data.find('\0'));
    EXPECT_TRUE(host_.files->DirectoryExists(folder)) << folder;
  }
}

}  // namespace
