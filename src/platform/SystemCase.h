// The port's half of the letter-case rules (CaseFold.cpp): what only the
// system knows about the characters of its ANSI code page. Each port has it
// in its own CaseFold.cpp (posix/, win32/); CaseFold.cpp asks it only for
// text that is not all ASCII.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// `text` with every character of the code page mapped to its other case
// (upper or lower), one character to one; a byte that starts no character
// stays as it is.
std::string SystemCaseMapped(std::string_view text, bool upper);

// How many bytes the first character of `text` takes (`text` not empty);
// 0 where its first byte starts no character.
std::size_t FirstCharacterBytes(std::string_view text);

}  // namespace platform
