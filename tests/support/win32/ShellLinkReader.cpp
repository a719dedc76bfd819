// The link reader of the Win32 test machine.
#include "support/win32/ShellLinkReader.h"

#include "platform/AnsiText.h"
#include "platform/win32/Handles.h"
#include "platform/win32/WindowsSupport.h"
// After windows.h: the COM and shell interfaces.
#include <objbase.h>
#include <shlobj.h>

namespace testing_support::win32 {

namespace {

using platform::win32::ComPtr;

// COM on this thread for the length of one read; a thread that has it
// already keeps it (the balanced CoUninitialize only drops the count).
class ComScope {
 public:
  ComScope() : result_(CoInitialize(nullptr)) {}
  ~ComScope() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  HRESULT result_;
};

// An empty field is one the link does not have.
std::optional<std::string> Field(const char* text) {
  return *text == '\0' ? std::nullopt : std::optional<std::string>(text);
}

}  // namespace

LinkFields ReadShellLink(const std::string& windowsPath) {
  LinkFields fields;
  ComScope com;
  ComPtr<IShellLinkA> link;
  ComPtr<IPersistFile> file;
  HRESULT result =
      CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.Out());
  if (SUCCEEDED(result)) result = link->QueryInterface(IID_IPersistFile, file.Out());
  const std::u16string wide = platform::AnsiToWide(windowsPath);
  if (SUCCEEDED(result)) result = file->Load(reinterpret_cast<LPCOLESTR>(wide.c_str()), STGM_READ);
  if (FAILED(result)) {
    char code[16];
    wsprintfA(code, "%08lX", static_cast<unsigned long>(result));
    fields.report = "IPersistFile::Load of " + windowsPath + " failed: " + code;
    return fields;
  }
  fields.parsed = true;
  char text[INFOTIPSIZE] = {};
  link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH);
  fields.localPath = Field(text);
  fields.report = "path [" + std::string(text) + "]";
  text[0] = '\0';
  link->GetWorkingDirectory(text, MAX_PATH);
  fields.workingDirectory = Field(text);
  fields.report += " working directory [" + std::string(text) + "]";
  text[0] = '\0';
  link->GetArguments(text, INFOTIPSIZE);
  fields.arguments = Field(text);
  fields.report += " arguments [" + std::string(text) + "]";
  return fields;
}

}  // namespace testing_support::win32
