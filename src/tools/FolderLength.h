// Whether a target folder can hold the edition whole: Windows' ANSI calls
// take no path of MAX_PATH characters or more, and CreateDirectoryA none
// of 248 or more (room is kept for an 8.3 name below it). A folder beyond
// that is refused before any level of it is made, rather than half made
// and then found too narrow for the files.
#pragma once
#include <cstddef>
#include <string>

#include "platform/Host.h"

namespace tools {

inline constexpr std::size_t kFilePathLimit = 260;    // MAX_PATH, the NUL included
inline constexpr std::size_t kFolderPathLimit = 248;  // MAX_PATH - 12, the NUL included

// The folder's full path, and that of every file line of the file list and
// of each folder a line names, fit those limits. A list that cannot be read
// asks nothing beyond the folder (the run reports that list itself).
bool FolderHoldsTheEdition(const platform::Host& host, const std::string& folder);

}  // namespace tools
