// COM's per-thread state and the POSIX shell link object, which saves its
// fields as an MS-SHLLINK file through the port's file system.
#include "platform/posix/Shell.h"

#include "platform/AnsiText.h"
#include "platform/posix/ShellLinkFile.h"

namespace platform::posix {

namespace {

// COM's state belongs to the thread, not to a Shell object: on Windows every
// CoInitialize of a thread is counted and needs its own CoUninitialize.
thread_local unsigned t_comInitCount = 0;

HRESULT HResultFromWin32(WinError error) {
  if (error == kErrorSuccess) return kSOk;
  return static_cast<HRESULT>(0x80070000u | (error & 0xFFFFu));
}

class PosixShellLink : public ShellLinkObject, public IShellLinkA, public IPersistFile {
 public:
  explicit PosixShellLink(FileSystem& files) : files_(files) {}

  IShellLinkA* QueryShellLink() override { return this; }
  IPersistFile* QueryPersistFile() override { return this; }

  HRESULT SetArguments(const std::string& args) override {
    fields_.arguments = args;
    return kSOk;
  }
  HRESULT SetPath(const std::string& path) override {
    fields_.path = path;
    return kSOk;
  }
  HRESULT SetWorkingDirectory(const std::string& dir) override {
    fields_.workingDirectory = dir;
    return kSOk;
  }

  // `remember` only decides whether the object takes the file as its current
  // one; this object never reports a current file, so it changes nothing.
  HRESULT Save(const std::u16string& fileName, bool /*remember*/) override {
    const std::optional<std::string> bytes = EncodeShellLink(fields_);
    if (!bytes) return HResultFromWin32(kErrorInvalidParameter);
    return HResultFromWin32(
        files_.WriteNewFile(WideToAnsi(fileName), bytes->data(), bytes->size()));
  }

 private:
  FileSystem& files_;
  ShellLinkFields fields_;
};

class PosixShell : public Shell {
 public:
  explicit PosixShell(FileSystem& files) : files_(files) {}

  HRESULT CoInitialize() override { return t_comInitCount++ == 0 ? kSOk : kSFalse; }

  void CoUninitialize() override {
    if (t_comInitCount > 0) --t_comInitCount;
  }

  HRESULT CreateShellLink(std::unique_ptr<ShellLinkObject>& out) override {
    out.reset();
    if (t_comInitCount == 0) return kCoENotInitialized;
    out = std::make_unique<PosixShellLink>(files_);
    return kSOk;
  }

 private:
  FileSystem& files_;
};

}  // namespace

std::unique_ptr<Shell> MakeShell(FileSystem& files) { return std::make_unique<PosixShell>(files); }

}  // namespace platform::posix
