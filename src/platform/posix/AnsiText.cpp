// The POSIX port's ANSI code page is UTF-8; glibc's iconv does the work.
#include "platform/AnsiText.h"

#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <stdexcept>

namespace platform {

namespace {

// One conversion descriptor per call, closed on every path.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts all of [in, in + size) into out; an invalid or cut-off unit of
  // `unit` bytes is replaced by `replacement` and skipped.
  template <typename Out>
  void Run(const char* in, std::size_t size, std::size_t unit, const Out& replacement, Out& out) {
    char* src = const_cast<char*>(in);
    std::size_t left = size;
    char buffer[4096];
    while (left > 0) {
      char* dst = buffer;
      std::size_t room = sizeof buffer;
      const std::size_t done = iconv(cd_, &src, &left, &dst, &room);
      Append(out, buffer, static_cast<std::size_t>(dst - buffer));
      if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
      out += replacement;  // EILSEQ or EINVAL: a unit that is not text
      const std::size_t skip = left < unit ? left : unit;
      src += skip;
      left -= skip;
    }
  }

 private:
  static void Append(std::string& out, const char* bytes, std::size_t n) { out.append(bytes, n); }
  static void Append(std::u16string& out, const char* bytes, std::size_t n) {
    for (std::size_t i = 0; i + 1 < n; i += 2) {
      const auto lo = static_cast<unsigned char>(bytes[i]);
      const auto hi = static_cast<unsigned char>(bytes[i + 1]);
      out.push_back(static_cast<char16_t>(lo | (hi << 8)));
    }
  }

  iconv_t cd_;
};

}  // namespace

std::u16string AnsiToWide(const std::string& text) {
  std::u16string out;
  out.reserve(text.size());
  Converter("UTF-16LE", "UTF-8")
      .Run(text.data(), text.size(), 1, std::u16string(1, u'\xFFFD'), out);
  return out;
}

std::string WideToAnsi(const std::u16string& text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  std::string out;
  out.reserve(text.size());
  Converter("UTF-8", "UTF-16LE")
      .Run(bytes.data(), bytes.size(), 2, std::string("\xEF\xBF\xBD"), out);
  return out;
}

}  // namespace platform
