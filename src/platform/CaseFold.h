// Letter case as the program's names treat it: file names, registry keys
// and value names, resource names, list items and titles. Every decision on
// which characters are letters of another case is made here and nowhere
// else, so that all these lookups agree with each other.
//
// Strings are text in the ANSI code page (UTF-8 on POSIX). Every letter
// that has another case maps to it, one character to one character, for
// every alphabet, not only A to Z; a byte that is no character of the code
// page stays as it is. The single-char forms see one byte and map ASCII
// letters only: a byte alone is never a whole letter of another alphabet.
#pragma once
#include <string>
#include <string_view>

namespace platform {

char UpperCase(char c);
char LowerCase(char c);
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
// The first character as it is, every one after it in lower case: how the
// platform makes the application title of the program's name.
std::string LowerCaseAfterFirst(std::string_view text);

// The key under which names that differ only in letter case meet: equal
// keys for equal names, and an order that sorts such names together.
std::string FoldCase(std::string_view text);

bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// Orders by the lower-case forms, byte by byte ("_" before the letters), as
// a listing sorted without regard to case shows names. Bytes above 0x7f
// compare as the signed chars they are on the x86 targets, before ASCII.
bool LessIgnoreCase(std::string_view a, std::string_view b);

}  // namespace platform
