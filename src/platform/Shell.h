// COM and the shell link object: CoInitialize/CoUninitialize per thread and
// CoCreateInstance(CLSID_ShellLink) with its IShellLinkA and IPersistFile.
#pragma once
#include <memory>
#include <string>

#include "platform/WinError.h"

namespace platform {

class IShellLinkA {
 public:
  virtual ~IShellLinkA() = default;
  virtual HRESULT SetArguments(const std::string& args) = 0;
  virtual HRESULT SetPath(const std::string& path) = 0;
  virtual HRESULT SetWorkingDirectory(const std::string& dir) = 0;
};

class IPersistFile {
 public:
  virtual ~IPersistFile() = default;
  // The link file's path arrives in UTF-16, as on Windows.
  virtual HRESULT Save(const std::u16string& fileName, bool remember) = 0;
};

// The object that CoCreateInstance hands out; QueryInterface yields nullptr
// when the object lacks the interface (E_NOINTERFACE).
class ShellLinkObject {
 public:
  virtual ~ShellLinkObject() = default;
  virtual IShellLinkA* QueryShellLink() = 0;
  virtual IPersistFile* QueryPersistFile() = 0;
};

class Shell {
 public:
  virtual ~Shell() = default;
  // COM for the calling thread, single-threaded apartment.
  virtual HRESULT CoInitialize() = 0;
  virtual void CoUninitialize() = 0;
  // CoCreateInstance(CLSID_ShellLink, ..., IID_IUnknown).
  virtual HRESULT CreateShellLink(std::unique_ptr<ShellLinkObject>& out) = 0;
};

}  // namespace platform
