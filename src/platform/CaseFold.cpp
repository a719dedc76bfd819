// Letter case of the program's byte strings, which are text in the ANSI
// code page: UTF-8 on POSIX, the system's code page on Windows. Each
// character maps to one character of the other case (a simple mapping, as
// the file system's and the registry's own tables are), so a name of any
// alphabet meets its other spellings. ASCII, the bulk of all names, takes a
// fast path that asks nothing of the system; the rest is the port's
// (SystemCase.h).
#include "platform/CaseFold.h"

#include <algorithm>

#include "platform/SystemCase.h"

namespace platform {

namespace {

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string AsciiMapped(std::string_view text, bool upper) {
  std::string out(text);
  for (char& c : out) c = upper ? UpperCase(c) : LowerCase(c);
  return out;
}

std::string Mapped(std::string_view text, bool upper) {
  if (IsAscii(text)) return AsciiMapped(text, upper);
  return SystemCaseMapped(text, upper);
}

}  // namespace

char UpperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

char LowerCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string UpperCase(std::string_view text) { return Mapped(text, true); }

std::string LowerCase(std::string_view text) { return Mapped(text, false); }

std::string LowerCaseAfterFirst(std::string_view text) {
  if (text.empty()) return {};
  const std::size_t first = std::max<std::size_t>(1, FirstCharacterBytes(text));
  return std::string(text.substr(0, first)) + LowerCase(text.substr(first));
}

std::string FoldCase(std::string_view text) { return UpperCase(text); }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (IsAscii(a) && IsAscii(b)) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return UpperCase(x) == UpperCase(y);
           });
  }
  return FoldCase(a) == FoldCase(b);
}

bool LessIgnoreCase(std::string_view a, std::string_view b) {
  if (!IsAscii(a) || !IsAscii(b)) {
    const std::string la = LowerCase(a), lb = LowerCase(b);
    return std::lexicographical_compare(la.begin(), la.end(), lb.begin(), lb.end());
  }
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return LowerCase(x) < LowerCase(y); });
}

}  // namespace platform
