// A machine test over the host's file system, with c:\w made and the
// process's current folder put back afterwards (SetCurrentFolder moves it).
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace testing_support {

using Names = std::vector<std::string>;

class FileSystemFixture : public MachineTest {
 protected:
  void SetUp() override {
    saved_ = std::filesystem::current_path();
    MachineTest::SetUp();
    ASSERT_EQ(files().CreateFolder("c:\\w"), platform::kErrorSuccess);
  }
  void TearDown() override {
    std::filesystem::current_path(saved_);
    MachineTest::TearDown();
  }

  platform::FileSystem& files() { return *host_.files; }

  platform::WinError Write(const std::string& path, const std::string& bytes) {
    return files().WriteNewFile(path, bytes.data(), bytes.size());
  }
  // The stored names in a folder of the machine, sorted by byte.
  Names NamesIn(const std::string& windowsFolder) const {
    return HostNames(HostPath(windowsFolder));
  }

  std::filesystem::path saved_;
};

}  // namespace testing_support
