// Shortcut creation: one shell link on the desktop or in a Start-menu group,
// placed by the current user's shell-folder values.
#include <cstdio>
#include <memory>
#include <optional>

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

// Length of the UTF-8 sequence a lead byte opens; 0 for a byte that opens none.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The code point of the sequence at text[i]; nothing when it is invalid.
std::optional<char32_t> DecodeAt(const std::string& text, std::size_t i, int length) {
  if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[i]);
  char32_t cp = length == 1 ? lead : lead & (0xFFu >> (length + 1));
  for (int k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (b & 0x3Fu);
  }
  static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    return std::nullopt;
  }
  return cp;
}

// MultiByteToWideChar(CP_ACP) of the POSIX port, whose ANSI code page is
// UTF-8: IPersistFile::Save takes the file name in UTF-16. Invalid bytes
// become U+FFFD, as the system's converter makes them.
std::u16string AnsiToWide(const std::string& text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const int length = SequenceLength(static_cast<unsigned char>(text[i]));
    const std::optional<char32_t> cp = DecodeAt(text, i, length);
    if (!cp) {
      out.push_back(u'\xFFFD');
      ++i;
      continue;
    }
    if (*cp < 0x10000) {
      out.push_back(static_cast<char16_t>(*cp));
    } else {
      out.push_back(static_cast<char16_t>(0xD800 + ((*cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((*cp - 0x10000) & 0x3FF)));
    }
    i += static_cast<std::size_t>(length);
  }
  return out;
}

std::string DestinationFolder(const platform::Host& host, RegIniFile& reader,
                              const std::string& groupName, bool onDesktop) {
  if (onDesktop) return reader.ReadString(kShellFolders, "Desktop", "");
  std::string folder = reader.ReadString(kShellFolders, "Programs", "") + "\\" + groupName;
  host.files->CreateDirectory(folder);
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
  const std::string folder = DestinationFolder(host, reader, groupName, onDesktop);
  const std::string linkPath = folder + "\\" + FileNameWithoutExt(programPath) + ".lnk";
  file->Save(AnsiToWide(linkPath), false);
}

}  // namespace tools
