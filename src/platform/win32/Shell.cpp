// CoInitialize, CoUninitialize and CoCreateInstance(CLSID_ShellLink); the
// seam's IShellLinkA and IPersistFile forward to the object's own.
#include "platform/win32/Shell.h"

#include "platform/win32/Handles.h"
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

class Win32Shell : public Shell {
 public:
  HRESULT CoInitialize() override { return ::CoInitialize(nullptr); }
  void CoUninitialize() override { ::CoUninitialize(); }

  HRESULT CreateShellLink(std::unique_ptr<ShellLinkObject>& out) override {
    out.reset();
    ComPtr<IUnknown> object;
    const HRESULT result =
        CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                         IID_IUnknown, object.Out());
    if (FAILED(result)) return result;
    out = std::make_unique<ShellLink>(std::move(object));
    return kSOk;
  }
};

}  // namespace

std::unique_ptr<Shell> MakeShell() { return std::make_unique<Win32Shell>(); }

}  // namespace platform::win32
