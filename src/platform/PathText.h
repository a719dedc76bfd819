// The parts of a Windows path as text, without asking the file system:
// "c:\a\b.txt" is the folder part "c:\a\" and the name part "b.txt". A
// drive's colon ends the folder part as a backslash does ("c:b.txt").
#pragma once
#include <string>
#include <string_view>

namespace platform {

// The text up to and including the last "\" or ":"; "" when there is neither.
std::string FolderPartOf(std::string_view path);

// The text after the last "\" or ":"; the whole path when there is neither.
std::string NamePartOf(std::string_view path);

}  // namespace platform
