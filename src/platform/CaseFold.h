// Letter case as the program's names treat it: file names, registry keys
// and value names, resource names, list items and titles. Every decision on
// which characters are letters of another case is made here and nowhere
// else, so that all these lookups agree with each other.
//
// Today the mapping covers the ASCII letters only; every other byte is its
// own upper and lower case.
#pragma once
#include <string>
#include <string_view>

namespace platform {

char UpperCase(char c);
char LowerCase(char c);
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);

// The key under which names that differ only in letter case meet: equal
// keys for equal names, and an order that sorts such names together.
std::string FoldCase(std::string_view text);

bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// Orders by the lower-case forms, char by char ("_" before the letters), as
// a listing sorted without regard to case shows names. Bytes above 0x7f
// compare as the signed chars they are on the x86 targets, before ASCII.
bool LessIgnoreCase(std::string_view a, std::string_view b);

}  // namespace platform
