/*
 * Picks the spelling of a test text that matches the running ANSI code page, and words the reason
 * when there is none.
 */
#include "support/AnsiSpelling.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace testing_support {

namespace {
constexpr unsigned kUtf8 = 65001;
constexpr unsigned kCentralEurope = 1250;
}  // namespace

unsigned AnsiCodePage() {
#ifdef _WIN32
  return ::GetACP();
#else
  return kUtf8;
#endif
}

std::optional<std::string> Spelt(const Spellings& text) {
  const char* spelling = nullptr;
  switch (AnsiCodePage()) {
    case kUtf8: spelling = text.utf8; break;
    case kCentralEurope: spelling = text.cp1250; break;
    default: break;
  }
  // Null means a code page not listed above, such as 1252, or a text without that spelling;
  // std::string must not be built from it.
  if (spelling == nullptr) return std::nullopt;
  return std::string(spelling);
}

std::string NoSpellingReason() {
  return "the case's letters are not spelt for this system's ANSI code page " +
         std::to_string(AnsiCodePage()) + " (they are for UTF-8 and 1250)";
}

}  // namespace testing_support
