// Letter case in the system's ANSI code page, for CaseFold.cpp: the code
// page's own conversion to UTF-16 and back, so that a double-byte code page
// keeps its pairs whole.
#include "platform/SystemCase.h"
#include "platform/win32/WindowsSupport.h"

namespace platform {

// The code page's own conversion, mapped with the invariant locale's table.
std::string SystemCaseMapped(std::string_view text, bool upper) {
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

std::size_t FirstCharacterBytes(std::string_view text) {
  return ::IsDBCSLeadByte(static_cast<BYTE>(text[0])) && text.size() > 1 ? 2 : 1;
}

}  // namespace platform
