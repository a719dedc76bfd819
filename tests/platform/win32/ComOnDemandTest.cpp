// COM for the shortcuts without ole32 at start-up: the program initialises
// COM as it starts, and ole32 is loaded only for the first shell link. A
// program of its own, so that nothing else has loaded ole32 before it.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>

#include "platform/WinError.h"
#include "platform/win32/Shell.h"
#include "platform/win32/WindowsSupport.h"

namespace {

bool Ole32Loaded() { return GetModuleHandleA("ole32.dll") != nullptr; }

HRESULT MakeLink(platform::Shell& shell) {
  std::unique_ptr<platform::ShellLinkObject> link;
  const HRESULT result = shell.CreateShellLink(link);
  EXPECT_EQ(link != nullptr, SUCCEEDED(result));
  return result;
}

TEST(ComOnDemand, Ole32WaitsForTheFirstLinkAndEveryThreadCountsAsComCounts) {
  ASSERT_FALSE(Ole32Loaded()) << "this test program must not import ole32";
  const std::unique_ptr<platform::Shell> shell = platform::win32::MakeShell();
  EXPECT_EQ(shell->CoInitialize(), platform::kSOk);
  EXPECT_EQ(shell->CoInitialize(), platform::kSFalse);
  shell->CoUninitialize();
  EXPECT_FALSE(Ole32Loaded()) << "initialising alone loaded ole32";

  // Another thread initialises before ole32 is there, and makes its link
  // after this thread has loaded it.
  std::promise<void> loaded;
  HRESULT otherLink = 0, otherAfterUninit = 0;
  std::promise<HRESULT> initialised;
  std::thread other([&] {
    initialised.set_value(shell->CoInitialize());
    loaded.get_future().wait();
    otherLink = MakeLink(*shell);
    shell->CoUninitialize();
    otherAfterUninit = MakeLink(*shell);
  });
  EXPECT_EQ(initialised.get_future().get(), platform::kSOk);
  EXPECT_FALSE(Ole32Loaded());

  EXPECT_EQ(MakeLink(*shell), platform::kSOk);
  EXPECT_TRUE(Ole32Loaded());
  loaded.set_value();
  other.join();
  EXPECT_EQ(otherLink, platform::kSOk);
  EXPECT_EQ(otherAfterUninit, platform::kCoENotInitialized);

  // Once real, the initialisation is COM's own: still counted, and gone
  // with the last uninitialisation.
  EXPECT_EQ(shell->CoInitialize(), platform::kSFalse);
  shell->CoUninitialize();
  EXPECT_EQ(MakeLink(*shell), platform::kSOk);
  shell->CoUninitialize();
  EXPECT_EQ(MakeLink(*shell), platform::kCoENotInitialized);
}

}  // namespace
