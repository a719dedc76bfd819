// The small path and system-folder helpers: a file name without its
// extension, the system folder, and making a folder with every level above.
#include <string>

#include "platform/PathText.h"
#include "tools/Exception.h"
#include "tools/MyTools.h"

namespace tools {
namespace {

// MAX_PATH characters, as the system-folder call is asked for, plus the NUL.
constexpr unsigned kMaxPath = 260;

bool IsPathDelimiter(char c) { return c == '\\' || c == ':'; }

bool IsDriveName(const std::string& path) { return path.size() == 2 && path[1] == ':'; }

}  // namespace

std::string FileNameWithoutExt(const std::string& path) {
  const std::string name = platform::NamePartOf(path);
  // The extension is looked for in the whole path, so a full stop in a
  // folder name is passed by: the "\" after it ends the search first.
  const auto last = path.find_last_of(".\\:");
  if (last == std::string::npos || IsPathDelimiter(path[last])) return name;
  const std::size_t extension = path.size() - last;
  return name.substr(0, name.size() - extension);
}

std::string GetSystemDir(const platform::Host& host) {
  char buffer[kMaxPath + 1] = {};
  const unsigned length = host.system->GetSystemFolder(buffer, kMaxPath);
  // A length of MAX_PATH or more is the size the call would need, not a
  // folder: the buffer holds nothing usable then, so it counts as failure.
  if (length == 0 || length >= kMaxPath) return std::string();
  return std::string(buffer, length);
}

void ForceDirectories(const platform::Host& host, const std::string& path) {
  if (path.empty()) throw Exception("Unable to create directory");
  // A run of separators counts as one on this file system, so "c:\x\\"
  // is the folder "c:\x" and not a folder that is its own parent.
  const std::string folder = path.substr(0, path.find_last_not_of('\\') + 1);
  if (folder.empty() || IsDriveName(folder) || host.files->DirectoryExists(folder)) return;
  const std::string parent = platform::FolderPartOf(folder);
  // "x:" inside a path is its own parent; a bare name has none and is made
  // below the current folder.
  if (parent == folder) return;
  if (!parent.empty()) ForceDirectories(host, parent);
  host.files->CreateFolder(folder);
}

}  // namespace tools
