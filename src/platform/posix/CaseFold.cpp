// Letter case of UTF-8 text, for CaseFold.cpp: each sequence decoded,
// mapped by the C library's table and encoded again.
#include <locale.h>
#include <wctype.h>

#include "platform/CaseFold.h"
#include "platform/SystemCase.h"

namespace platform {

namespace {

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

}  // namespace

std::string SystemCaseMapped(std::string_view text, bool upper) {
  const locale_t locale = CaseLocale();
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    char32_t point = 0;
    const std::size_t length = DecodeAt(text, at, point);
    if (length == 0 || locale == static_cast<locale_t>(0)) {  // ASCII, a stray byte, or no table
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

std::size_t FirstCharacterBytes(std::string_view text) {
  char32_t point = 0;
  return DecodeAt(text, 0, point);
}

}  // namespace platform
