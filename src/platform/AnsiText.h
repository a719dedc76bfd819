// Conversions between the program's ANSI byte strings and UTF-16, as the
// system's MultiByteToWideChar(CP_ACP) and WideCharToMultiByte make them.
// Each port has its own implementation; invalid input becomes U+FFFD
// (or its encoding), never an error.
#pragma once
#include <string>

namespace platform {

std::u16string AnsiToWide(const std::string& text);
std::string WideToAnsi(const std::u16string& text);

}  // namespace platform
