// COM's per-thread state and the POSIX shell link object (placeholder until
// the link file is written).
#include "platform/posix/ShellLink.h"

namespace platform::posix {

namespace {

class PosixShell : public Shell {
 public:
  explicit PosixShell(FileSystem& files) : files_(files) {}
  HRESULT CoInitialize() override { return kSOk; }
  void CoUninitialize() override {}
  HRESULT CreateShellLink(std::unique_ptr<ShellLinkObject>& out) override {
    out.reset();
    (void)files_;
    return kEFail;
  }

 private:
  FileSystem& files_;
};

}  // namespace

std::unique_ptr<Shell> MakeShell(FileSystem& files) { return std::make_unique<PosixShell>(files); }

}  // namespace platform::posix
