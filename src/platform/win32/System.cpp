// GetSystemDirectoryA, GetModuleFileNameA, FormatMessageA and Sleep, as they are.
#include "platform/win32/System.h"

#include <memory>

#include "platform/win32/Handles.h"
#include "platform/win32/WindowsSupport.h"

namespace platform::win32 {

namespace {

// FormatMessageA's buffer, which the system allocated and LocalFree returns.
struct LocalFreeDeleter {
  void operator()(char* text) const { LocalFree(text); }
};
using LocalText = std::unique_ptr<char, LocalFreeDeleter>;

// In the session's namespace: one Setup per logged-on user, as other setup
// programs keep it; the mutex goes with its last handle, also when the
// program is killed.
constexpr const char* kInstanceMutex = "Local\\Tovra VANTIRA Setup";

class MutexClaim : public InstanceClaim {
 public:
  explicit MutexClaim(UniqueFile mutex) : mutex_(std::move(mutex)) {}

 private:
  UniqueFile mutex_;
};

}  // namespace

unsigned Win32System::GetSystemFolder(char* buffer, unsigned size) const {
  return GetSystemDirectoryA(buffer, size);
}

std::string Win32System::ModuleFileName() const {
  std::string path(MAX_PATH, '\0');
  while (true) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A cut-off name fills the buffer exactly; try again with more room.
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::string Win32System::SystemErrorText(std::uint32_t code) const {
  char* raw = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&raw), 0, nullptr);
  const LocalText owner(raw);
  return length == 0 || raw == nullptr ? std::string{} : std::string(raw, length);
}

void Win32System::Pause(unsigned milliseconds) const { Sleep(milliseconds); }

std::unique_ptr<InstanceClaim> Win32System::ClaimInstance() const {
  UniqueFile mutex(CreateMutexA(nullptr, FALSE, kInstanceMutex));
  if (!mutex.Valid()) return std::make_unique<InstanceClaim>();
  if (GetLastError() == ERROR_ALREADY_EXISTS) return nullptr;
  return std::make_unique<MutexClaim>(std::move(mutex));
}

}  // namespace platform::win32
