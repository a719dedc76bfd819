// The target folder's length check, against the longest path the run
// would make: the folder's own full path and each listed file's below it.
#include "tools/FolderLength.h"

#include "platform/PathText.h"
#include "tools/MyTools.h"

namespace tools {

namespace {

// GetFullPathNameA fails for a text it cannot make a full path of within
// its limits: an empty answer for a text that is not empty is no fit.
bool FolderFits(const std::string& text, const std::string& fullPath) {
  return (text.empty() || !fullPath.empty()) && fullPath.size() < kFolderPathLimit;
}

bool FileFits(const std::string& fullPath) {
  if (fullPath.empty() || fullPath.size() >= kFilePathLimit) return false;
  // The folder the file lies in, without the backslash that ends the part.
  const std::string parent = platform::FolderPartOf(fullPath);
  return parent.size() <= kFolderPathLimit;
}

// The file lines of the list, without the version line at its end.
StringList ListedFiles(const platform::Host& host) {
  StringList lines;
  try {
    LoadResourceLines(host, "file_lst", lines);
  } catch (...) {
    return {};
  }
  if (!lines.empty()) lines.pop_back();
  return lines;
}

}  // namespace

bool FolderHoldsTheEdition(const platform::Host& host, const std::string& folder) {
  if (!FolderFits(folder, host.files->FullPath(folder))) return false;
  for (const std::string& line : ListedFiles(host)) {
    // Joined as the unpacking joins it; the full path collapses the doubled
    // backslash after a root, as the file system does.
    if (!FileFits(host.files->FullPath(folder + "\\" + line))) return false;
  }
  return true;
}

}  // namespace tools
