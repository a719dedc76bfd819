// System queries of the POSIX port: the system folder with the Windows
// buffer contract, the program's own file name, the system message texts.
#include <cstring>

#include "platform/posix/Host.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

// Asks the machine's System object for its system folder, the running program's name and the error
// texts, and compares the answers with fixed text, the file system and the drive map. The tests
// reach that object through system(), on the host that the base fixture holds. Paths are checked
// both as text and as something that exists on the host, while error codes are checked from a
// table and a list.
class SystemTest : public testing_support::MachineTest {
 protected:
  System& system() { return *host_.system; }
};

TEST_F(SystemTest, SystemDirectoryFollowsTheBufferContract) {
  const std::string folder = "c:\\windows\\system32";
  // Counts 19 characters, without the NUL. A buffer of 20 is therefore filled and 19 returned,
  // while a buffer of 19 is refused and 20 returned, the size needed.
  const unsigned length = static_cast<unsigned>(folder.size());
  struct Case {
    unsigned size;
    unsigned expected;
    bool written;
  };
  const Case cases[] = {
      {260, length, true},         // the engine's buffer
      {length + 1, length, true},  // just room for the NUL
      {length, length + 1, false}, // no room for the NUL: the size needed
      {1, length + 1, false},
      {0, length + 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    char buffer[300];
    // The filler tells whether the call wrote: a '#' still in the first byte means that a buffer
    // too small was left alone.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(system().GetSystemFolder(buffer, c.size), c.expected);
    if (c.written) {
      EXPECT_EQ(std::string(buffer), folder);
    } else {
      EXPECT_EQ(buffer[0], '#');
    }
  }
  EXPECT_EQ(system().GetSystemFolder(nullptr, 0), length + 1);
}

TEST_F(SystemTest, SystemDirectoryExistsOnTheMachine) {
  char buffer[261];
  unsigned length = system().GetSystemFolder(buffer, 260);
  // Rules out a failed call, and an answer no longer than a bare drive root such as "c:\".
  ASSERT_GT(length, 3u);
  EXPECT_TRUE(host_.files->DirectoryExists(std::string(buffer, length)));
  EXPECT_TRUE(fs::is_directory(root_ / "drive_c" / "windows" / "system32"));
}

TEST_F(SystemTest, ModuleFileNameIsTheRunningProgramThroughTheDriveMap) {
  const std::string name = system().ModuleFileName();
  ASSERT_GE(name.size(), 3u);
  EXPECT_EQ(name.substr(0, 3), "z:\\");  // the test program lies outside drive_c
  EXPECT_EQ(name.substr(name.rfind('\\') + 1), "test_platform");
  auto host = platform::posix::HostPathOf(root_, name);
  ASSERT_TRUE(host);
  // Compares the files themselves rather than their paths, so another spelling of the same path
  // would still pass.
  EXPECT_TRUE(fs::equivalent(*host, "/proc/self/exe"));
}

TEST_F(SystemTest, SystemErrorTexts) {
  struct Case {
    std::uint32_t code;
    const char* text;
  };
  // A Win32 code and the HRESULT wrapping it share one text: 0x80070070 has 0x70, or 112, in its
  // low half, which is the disk-full code. A code without a text gives an empty string, not an
  // error.
  const Case cases[] = {
      {static_cast<std::uint32_t>(kCoENotInitialized), "CoInitialize has not been called.\r\n"},
      {static_cast<std::uint32_t>(kRegDbEClassNotReg), "Class not registered\r\n"},
      {static_cast<std::uint32_t>(kENoInterface), "No such interface supported\r\n"},
      {static_cast<std::uint32_t>(kEFail), "Unspecified error\r\n"},
      {kErrorFileNotFound, "The system cannot find the file specified.\r\n"},
      {kErrorPathNotFound, "The system cannot find the path specified.\r\n"},
      {kErrorAccessDenied, "Access is denied.\r\n"},
      {kErrorSharingViolation,
       "The process cannot access the file because it is being used by another process.\r\n"},
      {kErrorDiskFull, "There is not enough space on the disk.\r\n"},
      {kErrorInvalidName, "The filename, directory name, or volume label syntax is incorrect.\r\n"},
      {kErrorAlreadyExists, "Cannot create a file when that file already exists.\r\n"},
      {0x80070005u, "Access is denied.\r\n"},  // HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)
      {0x80070070u, "There is not enough space on the disk.\r\n"},
      {0x8004FFFFu, ""},  // no text: the caller words its own
      {0x80071234u, ""},
      {99999u, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(system().SystemErrorText(c.code), c.text) << std::hex << c.code;
  }
}

// Every Win32 code the seam names has its system text.
TEST_F(SystemTest, EveryNamedWin32CodeHasAText) {
  for (WinError code :
       {kErrorSuccess, kErrorFileNotFound, kErrorPathNotFound, kErrorAccessDenied,
        kErrorInvalidHandle, kErrorNotEnoughMemory, kErrorInvalidData, kErrorWriteFault,
        kErrorSharingViolation, kErrorHandleDiskFull, kErrorFileExists, kErrorInvalidParameter,
        kErrorDiskFull, kErrorInvalidName, kErrorDirNotEmpty, kErrorAlreadyExists, kErrorMoreData,
        kErrorResourceNameNotFound, kErrorBadRegistryDatabase, kErrorNotEnoughQuota}) {
    std::string text = system().SystemErrorText(code);
    // With fewer than three characters the subtraction below would wrap round and substr would
    // throw.
    ASSERT_GE(text.size(), 3u) << code;
    // Holds for the Win32 texts only; COM texts in the table above, such as "Class not
    // registered", have no full stop.
    EXPECT_EQ(text.substr(text.size() - 3), ".\r\n") << code;
  }
}

}  // namespace
