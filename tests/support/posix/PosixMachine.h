// What only the POSIX port's tests ask of a test machine: where its root
// lies on the host and the file its registry store keeps.
#pragma once
#include <filesystem>

#include "support/TestMachine.h"
#include "support/TestSupport.h"

namespace testing_support::posix {

const std::filesystem::path& MachineRoot(const TestMachine& machine);
std::filesystem::path RegistryFile(const TestMachine& machine);

// A machine test that works on the host's side of the POSIX port: `root_`
// is the machine root, drive c: is root_ / "drive_c".
class PosixMachineTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    root_ = MachineRoot(machine());
  }

  std::filesystem::path root_;
};

}  // namespace testing_support::posix
