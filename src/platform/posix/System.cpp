// The system folder, the program's own file and the system's message texts,
// as Windows gives them, and the thread's pause.
#include "platform/posix/System.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/WinError.h"
#include "platform/posix/UniqueFd.h"

namespace platform::posix {

namespace {

// The lock is the open file's: it goes with the descriptor, also when the
// program is killed.
class LockedFileClaim : public InstanceClaim {
 public:
  explicit LockedFileClaim(UniqueFd fd) : fd_(std::move(fd)) {}

 private:
  UniqueFd fd_;
};

struct MessageText {
  std::uint32_t code;
  // Points at a string literal, so the pointer TextOf returns stays valid for the whole run.
  const char* text;
};

// FormatMessageA(FROM_SYSTEM) texts, English, with the line end they carry.
constexpr MessageText kMessages[] = {
    {kErrorSuccess, "The operation completed successfully.\r\n"},
    {1, "Incorrect function.\r\n"},  // ERROR_INVALID_FUNCTION, also S_FALSE
    {kErrorFileNotFound, "The system cannot find the file specified.\r\n"},
    {kErrorPathNotFound, "The system cannot find the path specified.\r\n"},
    {kErrorAccessDenied, "Access is denied.\r\n"},
    {kErrorInvalidHandle, "The handle is invalid.\r\n"},
    {kErrorNotEnoughMemory,
     "Not enough memory resources are available to process this command.\r\n"},
    {kErrorInvalidData, "The data is invalid.\r\n"},
    {kErrorWriteFault, "The system cannot write to the specified device.\r\n"},
    {kErrorSharingViolation,
     "The process cannot access the file because it is being used by another process.\r\n"},
    {kErrorHandleDiskFull, "The disk is full.\r\n"},
    {kErrorFileExists, "The file exists.\r\n"},
    {kErrorInvalidParameter, "The parameter is incorrect.\r\n"},
    {kErrorDiskFull, "There is not enough space on the disk.\r\n"},
    {kErrorInvalidName, "The filename, directory name, or volume label syntax is incorrect.\r\n"},
    {kErrorDirNotEmpty, "The directory is not empty.\r\n"},
    {kErrorDirectory, "The directory name is invalid.\r\n"},
    {kErrorAlreadyExists, "Cannot create a file when that file already exists.\r\n"},
    {kErrorMoreData, "More data is available.\r\n"},
    {kErrorBadRegistryDatabase, "The configuration registry database is corrupt.\r\n"},
    {kErrorResourceNameNotFound,
     "The specified resource name cannot be found in the image file.\r\n"},
    {kErrorNotEnoughQuota, "Not enough quota is available to process this command.\r\n"},
    {static_cast<std::uint32_t>(kENoInterface), "No such interface supported\r\n"},
    {static_cast<std::uint32_t>(kEFail), "Unspecified error\r\n"},
    {static_cast<std::uint32_t>(kCoENotInitialized), "CoInitialize has not been called.\r\n"},
    {static_cast<std::uint32_t>(kRegDbEClassNotReg), "Class not registered\r\n"},
};

// HRESULT_FROM_WIN32 wraps a Win32 code; the system describes it as the code.
constexpr std::uint32_t kFacilityWin32Mask = 0xFFFF0000u;
constexpr std::uint32_t kFacilityWin32 = 0x80070000u;

// Compares the full 32-bit code and returns null when the table has no entry, which lets
// SystemErrorText try a second form of the code.
const char* TextOf(std::uint32_t code) {
  for (const auto& message : kMessages) {
    if (message.code == code) return message.text;
  }
  return nullptr;
}

}  // namespace

PosixSystem::PosixSystem(const std::filesystem::path& machineRoot)
    : drives_(machineRoot), root_(machineRoot) {}

// On success returns the length without the NUL; when the buffer is null or too small, returns the
// size needed with the NUL and writes nothing. For a folder name of 19 characters, a buffer of 19
// gives 20, while a buffer of 20 is filled and gives 19.
unsigned PosixSystem::GetSystemFolder(char* buffer, unsigned size) const {
  constexpr unsigned kLength = sizeof(kSystemFolder) - 1;
  if (buffer == nullptr || size <= kLength) return kLength + 1;
  std::memcpy(buffer, kSystemFolder, kLength + 1);
  return kLength;
}

std::string PosixSystem::ModuleFileName() const {
  std::error_code ec;
  // Linux keeps a link to the running program's file here. The error_code overload reports failure
  // without throwing, and the result is then an empty string.
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string{} : drives_.WindowsPathOf(self);
}

std::string PosixSystem::SystemErrorText(std::uint32_t code) const {
  // The code is looked up as it stands first, because the table also holds full HRESULTs such as
  // kEFail, whose upper half is not the Win32 one and which the unwrapping below would not reach.
  if (const char* text = TextOf(code)) return text;
  if ((code & kFacilityWin32Mask) == kFacilityWin32) {
    // 0x80070005 has the upper half 0x8007, so its low 16 bits, 5, are looked up and give "Access
    // is denied." A code unknown in both forms ends in an empty string, leaving the caller to word
    // its own message.
    if (const char* text = TextOf(code & 0xFFFFu)) return text;
  }
  return {};
}

void PosixSystem::Pause(unsigned milliseconds) const {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::unique_ptr<InstanceClaim> PosixSystem::ClaimInstance() const {
  const std::filesystem::path lock = root_ / "setup.lock";
  UniqueFd fd(::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!fd.Valid()) return std::make_unique<InstanceClaim>();
  if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
    return errno == EWOULDBLOCK ? nullptr : std::make_unique<InstanceClaim>();
  }
  return std::make_unique<LockedFileClaim>(std::move(fd));
}

std::string PosixSystem::InstanceChannel() const { return (root_ / "setup.socket").string(); }

}  // namespace platform::posix
