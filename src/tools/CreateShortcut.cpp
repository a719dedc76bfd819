// Shortcut creation: one shell link on the desktop or in a Start-menu group,
// placed by the current user's shell-folder values.
#include <cstdio>
#include <memory>

#include "platform/AnsiText.h"
#include "tools/Exception.h"
#include "tools/MyTools.h"
#include "tools/RegIniFile.h"

namespace tools {

namespace {

const char* const kExplorerKey = "Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer";
const char* const kShellFolders = "Shell Folders";

// FormatMessage's text ends in a full stop and CR LF; the error shows without.
std::string TrimmedSystemText(const platform::System& system, platform::HRESULT code) {
  std::string text = system.SystemErrorText(static_cast<std::uint32_t>(code));
  while (!text.empty() && (static_cast<unsigned char>(text.back()) <= ' ' || text.back() == '.')) {
    text.pop_back();
  }
  return text;
}

[[noreturn]] void ThrowOleError(const platform::System& system, platform::HRESULT code) {
  std::string text = TrimmedSystemText(system, code);
  if (text.empty()) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "OLE error %.8X", static_cast<unsigned>(code));
    text = buffer;
  }
  throw Exception(text);
}

// In UTF-16 from the registry to the link's file name: a profile folder
// may be named in a script the ANSI code page cannot spell, which an ANSI
// read turns into question marks, a name no folder has.
std::u16string DestinationFolder(const platform::Host& host, RegIniFile& reader,
                                 const std::string& groupName, bool onDesktop) {
  if (onDesktop) return reader.ReadWideString(kShellFolders, "Desktop", u"");
  std::u16string folder = reader.ReadWideString(kShellFolders, "Programs", u"") + u"\\" +
                          platform::AnsiToWide(groupName);
  host.files->CreateFolderWide(folder);
  return folder;
}

}  // namespace

void CreateShortcut(const platform::Host& host, const std::string& programPath,
                    const std::string& arguments, const std::string& workingFolder,
                    const std::string& groupName, bool onDesktop) {
  std::unique_ptr<platform::ShellLinkObject> object;
  const platform::HRESULT created = host.shell->CreateShellLink(object);
  if (created < 0) ThrowOleError(*host.system, created);
  platform::IShellLinkA* link = object ? object->QueryShellLink() : nullptr;
  platform::IPersistFile* file = object ? object->QueryPersistFile() : nullptr;
  if (link == nullptr || file == nullptr) throw Exception("Interface not supported");

  // No result is looked at: a field that cannot be set stays as the object
  // made it, and the link is written all the same.
  link->SetArguments(arguments);
  link->SetPath(programPath);
  link->SetWorkingDirectory(workingFolder);

  // Declared after the object, so the reader is released first.
  RegIniFile reader(*host.registry, kExplorerKey);
  const std::u16string folder = DestinationFolder(host, reader, groupName, onDesktop);
  const std::string linkName = "\\" + FileNameWithoutExt(programPath) + ".lnk";
  file->Save(folder + platform::AnsiToWide(linkName), false);
}

}  // namespace tools
