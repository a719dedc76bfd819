// The program's host for the scanner case: the machine's own, whose copy
// stops once, before its first write of one file, until the test lets it
// go on. The scanner takes its hold during that stop, so the write meets
// the hold every time: what is tested is the program's wait on a busy
// file, not a race between the scanner and the copy. Built into a copy of
// the program that is only a test fixture, as the damaged one is.
//
//   TOVRA_PACE_FILE     the name of the file (VX240.def, say) whose first
//                       write waits; without it the host is the program's own
//   TOVRA_PACE_REACHED  made when the copy has stopped there
//   TOVRA_PACE_GO       the copy goes on once this file exists
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "platform/EmbeddedResources.h"
#include "platform/MakeHost.h"
#include "platform/win32/Host.h"
#include "platform/win32/WindowsSupport.h"
#include "support/ForwardingFileSystem.h"

namespace {

// Long enough for any machine; the copy then goes on, and the scanner's
// report tells that it never came.
constexpr DWORD kGoWaitMilliseconds = 120000;
constexpr DWORD kGoPollMilliseconds = 5;

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string NameOf(const std::string& path) {
  const auto slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

class PacedFileSystem : public testing_support::ForwardingFileSystem {
 public:
  explicit PacedFileSystem(std::unique_ptr<platform::FileSystem> inner)
      : ForwardingFileSystem(std::move(inner)),
        file_(Variable("TOVRA_PACE_FILE")),
        reached_(Variable("TOVRA_PACE_REACHED")),
        go_(Variable("TOVRA_PACE_GO")) {}

  // The program's own writes, as the machine's file system makes them.
  platform::WinError CreateFolderWide(const std::u16string& path) override {
    return inner().CreateFolderWide(path);
  }
  platform::WinError WriteNewFileFrom(const std::string& path,
                                      const platform::ResourceView& resource,
                                      platform::ByteSink& written) override {
    if (!paced_ && lstrcmpiA(NameOf(path).c_str(), file_.c_str()) == 0) {
      paced_ = true;
      StopUntilGo();
    }
    return inner().WriteNewFileFrom(path, resource, written);
  }

 private:
  void StopUntilGo() const {
    HANDLE made = CreateFileA(reached_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (made != INVALID_HANDLE_VALUE) CloseHandle(made);
    for (DWORD waited = 0; waited < kGoWaitMilliseconds; waited += kGoPollMilliseconds) {
      if (GetFileAttributesA(go_.c_str()) != INVALID_FILE_ATTRIBUTES) return;
      Sleep(kGoPollMilliseconds);
    }
  }

  std::string file_;
  std::string reached_;
  std::string go_;
  bool paced_ = false;
};

}  // namespace

namespace platform {

Host MakeHost() {
  SetErrorMode(SEM_FAILCRITICALERRORS);
  Host host = win32::MakeHost(MakeEmbeddedResources());
  if (!Variable("TOVRA_PACE_FILE").empty()) {
    host.files = std::make_unique<PacedFileSystem>(std::move(host.files));
  }
  return host;
}

}  // namespace platform
