// CoInitialize, CoUninitialize and CoCreateInstance(CLSID_ShellLink); the
// seam's IShellLinkA and IPersistFile forward to the object's own.
#include "platform/win32/Shell.h"

#include "platform/win32/Handles.h"
#include "platform/win32/Ole32.h"
#include "platform/win32/WindowsSupport.h"
// After windows.h: the COM and shell interfaces, which WIN32_LEAN_AND_MEAN leaves out.
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

namespace platform::win32 {

namespace {

class LinkFields : public platform::IShellLinkA {
 public:
  explicit LinkFields(ComPtr<::IShellLinkA> link) : link_(std::move(link)) {}
  HRESULT SetArguments(const std::string& args) override {
    return link_->SetArguments(args.c_str());
  }
  HRESULT SetPath(const std::string& path) override { return link_->SetPath(path.c_str()); }
  HRESULT SetWorkingDirectory(const std::string& dir) override {
    return link_->SetWorkingDirectory(dir.c_str());
  }

 private:
  ComPtr<::IShellLinkA> link_;
};

class LinkFile : public platform::IPersistFile {
 public:
  explicit LinkFile(ComPtr<::IPersistFile> file) : file_(std::move(file)) {}
  HRESULT Save(const std::u16string& fileName, bool remember) override {
    return file_->Save(reinterpret_cast<LPCOLESTR>(fileName.c_str()), remember ? TRUE : FALSE);
  }

 private:
  ComPtr<::IPersistFile> file_;
};

// The object as CoCreateInstance gave it (its IUnknown), and each interface
// the first time it is asked for; all are released with the object.
class ShellLink : public ShellLinkObject {
 public:
  explicit ShellLink(ComPtr<IUnknown> object) : object_(std::move(object)) {}

  platform::IShellLinkA* QueryShellLink() override {
    if (!link_) {
      ComPtr<::IShellLinkA> link;
      if (FAILED(object_->QueryInterface(IID_IShellLinkA, link.Out()))) return nullptr;
      link_ = std::make_unique<LinkFields>(std::move(link));
    }
    return link_.get();
  }

  platform::IPersistFile* QueryPersistFile() override {
    if (!file_) {
      ComPtr<::IPersistFile> file;
      if (FAILED(object_->QueryInterface(IID_IPersistFile, file.Out()))) return nullptr;
      file_ = std::make_unique<LinkFile>(std::move(file));
    }
    return file_.get();
  }

 private:
  ComPtr<IUnknown> object_;
  std::unique_ptr<LinkFields> link_;
  std::unique_ptr<LinkFile> file_;
};

// The program initialises COM as it starts, for the shortcuts it may make
// at its end. While ole32 is not in the process, no thread can have
// initialised COM, so the first initialisation of a thread is only counted:
// it is made real (as many times as it was asked for, as COM counts) before
// the thread's first shell link, and a run that makes none never loads
// ole32. Once ole32 is there, the calls go to COM itself.
thread_local int t_heldInitialisations = 0;

HRESULT MakeHeldInitialisationsReal() {
  if (t_heldInitialisations == 0) return kSOk;
  const HRESULT first = ole32::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (FAILED(first)) return first;
  for (int i = 1; i < t_heldInitialisations; ++i)
    ole32::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  t_heldInitialisations = 0;
  return kSOk;
}

class Win32Shell : public Shell {
 public:
  HRESULT CoInitialize() override {
    if (t_heldInitialisations > 0) {
      ++t_heldInitialisations;
      return kSFalse;
    }
    if (!ole32::Loaded()) {
      t_heldInitialisations = 1;
      return kSOk;
    }
    return ole32::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  }

  void CoUninitialize() override {
    if (t_heldInitialisations > 0) {
      --t_heldInitialisations;
    } else if (ole32::Loaded()) {
      ole32::CoUninitialize();
    }
  }

  HRESULT CreateShellLink(std::unique_ptr<ShellLinkObject>& out) override {
    out.reset();
    if (const HRESULT initialised = MakeHeldInitialisationsReal(); FAILED(initialised))
      return initialised;
    ComPtr<IUnknown> object;
    const HRESULT result = ole32::CoCreateInstance(CLSID_ShellLink, nullptr,
                                                   CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                                   IID_IUnknown, object.Out());
    if (FAILED(result)) return result;
    out = std::make_unique<ShellLink>(std::move(object));
    return kSOk;
  }
};

}  // namespace

std::unique_ptr<Shell> MakeShell() { return std::make_unique<Win32Shell>(); }

}  // namespace platform::win32
