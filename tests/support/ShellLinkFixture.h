// A machine test with COM initialised and c:\links made, that saves links
// through the host's shell as the engine does.
#pragma once
#include <memory>
#include <string>

#include "support/TestSupport.h"

namespace testing_support {

struct LinkCase {
  std::string path;
  std::string workingDirectory;
  std::string arguments;
};

class ShellLinkFixture : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    ASSERT_EQ(host_.shell->CoInitialize(), platform::kSOk);
    ASSERT_EQ(host_.files->CreateFolder("c:\\links"), platform::kErrorSuccess);
  }
  void TearDown() override {
    host_.shell->CoUninitialize();
    MachineTest::TearDown();
  }

  platform::HRESULT SaveLink(const LinkCase& fields, const std::u16string& file) {
    std::unique_ptr<platform::ShellLinkObject> object;
    EXPECT_EQ(host_.shell->CreateShellLink(object), platform::kSOk);
    if (!object) return platform::kEFail;
    platform::IShellLinkA* link = object->QueryShellLink();
    platform::IPersistFile* persist = object->QueryPersistFile();
    EXPECT_NE(link, nullptr);
    EXPECT_NE(persist, nullptr);
    if (link == nullptr || persist == nullptr) return platform::kENoInterface;
    EXPECT_EQ(link->SetArguments(fields.arguments), platform::kSOk);
    // A system link object may say S_FALSE for a program that does not exist
    // (Wine's does); the engine never looks at the result.
    EXPECT_GE(link->SetPath(fields.path), platform::kSOk);
    EXPECT_EQ(link->SetWorkingDirectory(fields.workingDirectory), platform::kSOk);
    return persist->Save(file, false);
  }
};

}  // namespace testing_support
