// Letter case of the program's byte strings, which are text in the ANSI
// code page: UTF-8 on POSIX, the system's code page on Windows. Each
// character maps to one character of the other case (a simple mapping, as
// the file system's and the registry's own tables are), so a name of any
// alphabet meets its other spellings. ASCII, the bulk of all names, takes a
// fast path that asks nothing of the system.
#include "platform/CaseFold.h"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#else
#include <locale.h>
#include <wctype.h>
#endif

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

#ifdef _WIN32

// The code page's own conversion, mapped with the invariant locale's table.
std::string SystemMapped(std::string_view text, bool upper) {
  const int length = static_cast<int>(text.size());
  const int units = ::MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
  if (units <= 0) return std::string(text);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), units);
  const DWORD flags = upper ? LCMAP_UPPERCASE : LCMAP_LOWERCASE;
  ::LCMapStringW(LOCALE_INVARIANT, flags, wide.data(), units, wide.data(), units);
  const int bytes =
      ::WideCharToMultiByte(CP_ACP, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::string(text);
  std::string out(static_cast<std::size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, wide.data(), units, out.data(), bytes, nullptr, nullptr);
  return out;
}

#else

// Unicode's simple case mapping as the C library holds it for C.UTF-8,
// which glibc builds in: chosen here, never the user's locale, so that a
// name folds the same for every user. Without it only ASCII has cases.
locale_t CaseLocale() {
  static const locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return locale;
}

// One UTF-8 sequence at `at`: its code point and length; length 0 for a
// byte that starts no valid sequence (it then maps to itself).
std::size_t DecodeAt(std::string_view text, std::size_t at, char32_t& point) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(at);
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (lead >= 0xF5 || length == 0 || at + length > text.size()) return 0;
  point = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    point = point << 6 | (byte(at + i) & 0x3F);
  }
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
    return 0;
  return length;
}

void Encode(char32_t point, std::string& out) {
  if (point < 0x80) {
    out.push_back(static_cast<char>(point));
    return;
  }
  const std::size_t length = point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
  const unsigned char lead[] = {0, 0, 0xC0, 0xE0, 0xF0};
  out.push_back(static_cast<char>(lead[length] | (point >> (6 * (length - 1)))));
  for (std::size_t i = length - 1; i > 0; --i) {
    out.push_back(static_cast<char>(0x80 | ((point >> (6 * (i - 1))) & 0x3F)));
  }
}

std::string SystemMapped(std::string_view text, bool upper) {
  const locale_t locale = CaseLocale();
  if (locale == static_cast<locale_t>(0)) return AsciiMapped(text, upper);
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    char32_t point = 0;
    const std::size_t length = DecodeAt(text, at, point);
    if (length == 0) {  // ASCII, or a byte outside any valid sequence
      out.push_back(upper ? UpperCase(text[at]) : LowerCase(text[at]));
      ++at;
      continue;
    }
    const auto wide = static_cast<wint_t>(point);
    const auto mapped =
        static_cast<char32_t>(upper ? ::towupper_l(wide, locale) : ::towlower_l(wide, locale));
    Encode(mapped, out);
    at += length;
  }
  return out;
}

#endif

std::string Mapped(std::string_view text, bool upper) {
  if (IsAscii(text)) return AsciiMapped(text, upper);
  return SystemMapped(text, upper);
}

}  // namespace

char UpperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

char LowerCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string UpperCase(std::string_view text) { return Mapped(text, true); }

std::string LowerCase(std::string_view text) { return Mapped(text, false); }

std::string LowerCaseAfterFirst(std::string_view text) {
  if (text.empty()) return {};
  std::size_t first = 1;
#ifndef _WIN32
  char32_t point = 0;
  first = std::max<std::size_t>(1, DecodeAt(text, 0, point));
#else
  if (::IsDBCSLeadByte(static_cast<BYTE>(text[0])) && text.size() > 1) first = 2;
#endif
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
