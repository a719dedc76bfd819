// What the system queries of every port promise: the system folder with
// the Windows buffer contract, the program's own file, and the system's
// message texts, and the claim of the one Setup that runs.
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/PathText.h"
#include "support/KnownDifferences.h"
#include "support/TestSupport.h"

namespace {

using namespace platform;

// Gives the tests the system seam of the fixture's host and the system folder as a string.
// SystemFolder returns an empty string when the call gives 0 or a length that does not fit, so
// callers must check the size before they use the text.
class SystemContract : public testing_support::MachineTest {
 protected:
  System& system() { return *host_.system; }
  std::string SystemFolder() {
    char buffer[261] = {};
    const unsigned length = system().GetSystemFolder(buffer, 260);
    // A result of 260 or more would be the size needed, not a length written, so it must not be
    // used to read the buffer.
    return length > 0 && length < 260 ? std::string(buffer, length) : std::string();
  }
};

TEST_F(SystemContract, SystemDirectoryFollowsTheBufferContract) {
  const std::string folder = SystemFolder();
  // More than three characters means more than a bare drive root such as c:\, and stops the test
  // on an empty string, with which the sizes below would mean nothing.
  ASSERT_GT(folder.size(), 3u);
  // Success returns the length without the NUL, failure the size with it. For c:\windows\system32,
  // 19 characters, a size of 20 writes the text and returns 19, while a size of 19 writes nothing
  // and returns 20.
  const unsigned length = static_cast<unsigned>(folder.size());
  struct Case {
    unsigned size;
    unsigned expected;
    bool written;
  };
  const Case cases[] = {
      {260, length, true},          // the engine's buffer
      {length + 1, length, true},   // just room for the NUL
      {length, length + 1, false},  // no room for the NUL: the size needed
      {1, length + 1, false},      {0, length + 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    char buffer[300];
    // The filler shows whether the call wrote: after a refused call the first byte must still be
    // '#'.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(system().GetSystemFolder(buffer, c.size), c.expected);
    if (c.written) {
      EXPECT_EQ(std::string(buffer), folder);
    } else {
      EXPECT_EQ(buffer[0], '#');
    }
  }
  // A null buffer with size 0 is how a caller asks for the size to allocate.
  EXPECT_EQ(system().GetSystemFolder(nullptr, 0), length + 1);
}

TEST_F(SystemContract, SystemDirectoryExistsOnTheMachine) {
  const std::string folder = SystemFolder();
  ASSERT_GT(folder.size(), 3u);
  EXPECT_TRUE(host_.files->DirectoryExists(folder));
  // The folder is looked up on the host as well, so the file layer's own answer is not the only
  // evidence.
  EXPECT_TRUE(std::filesystem::is_directory(HostPath(folder)));
}

TEST_F(SystemContract, ModuleFileNameIsTheRunningProgram) {
  const std::string name = system().ModuleFileName();
  EXPECT_TRUE(host_.files->FileExists(name)) << name;
  // rfind with position 0 can match only at the start, so this is a prefix test and leaves room
  // for an extension.
  EXPECT_EQ(NamePartOf(name).rfind("test_contract", 0), 0u) << name;
  EXPECT_TRUE(std::filesystem::is_regular_file(HostPath(name))) << name;
}

TEST_F(SystemContract, SystemErrorTexts) {
  struct Case {
    std::uint32_t code;
    const char* text;
  };
  // The same error is asked for both as a plain Win32 code and wrapped in an HRESULT, and must
  // give the same text. The texts keep the line end the system puts after them.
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
  // Where the system words its texts otherwise, only "no text" is compared.
  const auto otherTexts =
      testing_support::KnownDifference(testing_support::Difference::OtherSystemTexts);
  for (const auto& c : cases) {
    // Where the texts differ, only the rows with an empty text go on to the comparison.
    if (otherTexts && *c.text != '\0') continue;
    EXPECT_EQ(system().SystemErrorText(c.code), c.text) << std::hex << c.code;
  }
  // The skip comes after the loop, so the rows without a text have been checked by then.
  if (otherTexts) GTEST_SKIP() << "the English texts left out: " << *otherTexts;
}

// Every Win32 code the seam names has its system text.
TEST_F(SystemContract, EveryNamedWin32CodeHasAText) {
  // This list is kept by hand; a code added to the seam is checked only once it is added here too.
  for (WinError code : {kErrorSuccess,
                        kErrorFileNotFound,
                        kErrorPathNotFound,
                        kErrorAccessDenied,
                        kErrorInvalidHandle,
                        kErrorNotEnoughMemory,
                        kErrorInvalidData,
                        kErrorWriteFault,
                        kErrorSharingViolation,
                        kErrorHandleDiskFull,
                        kErrorFileExists,
                        kErrorInvalidParameter,
                        kErrorDiskFull,
                        kErrorInvalidName,
                        kErrorDirNotEmpty,
                        kErrorDirectory,
                        kErrorAlreadyExists,
                        kErrorMoreData,
                        kErrorResourceNameNotFound,
                        kErrorBadRegistryDatabase,
                        kErrorNotEnoughQuota}) {
    std::string text = system().SystemErrorText(code);
    // The assertion guards the next line: with fewer than three characters, size() - 3 would wrap
    // round and substr would throw.
    ASSERT_GE(text.size(), 3u) << code;
    EXPECT_EQ(text.substr(text.size() - 3), ".\r\n") << code;
  }
}

// A second host on the same machine is what a second start of the program
// has: it is refused while the first holds the claim, and granted after.
TEST_F(SystemContract, OneInstanceClaimAtATimeOnAMachine) {
  auto first = system().ClaimInstance();
  ASSERT_NE(first, nullptr);
  const Host second = machine().MakeHost(std::make_unique<testing_support::MemoryResourceStore>());
  EXPECT_EQ(second.system->ClaimInstance(), nullptr);
  EXPECT_EQ(system().ClaimInstance(), nullptr);
  first.reset();
  EXPECT_NE(second.system->ClaimInstance(), nullptr);
}

}  // namespace
