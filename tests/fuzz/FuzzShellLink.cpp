// The link writer on any three fields: the file it writes reads back, by
// the records of MS-SHLLINK, to the fields it was given, and its records
// add up to the file's size exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/AnsiText.h"
#include "platform/posix/ShellLinkFile.h"

namespace {

using namespace platform::posix;

class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}
  std::uint32_t U32(std::size_t at) const {
    return U16(at) | static_cast<std::uint32_t>(U16(at + 2)) << 16;
  }
  std::uint16_t U16(std::size_t at) const {
    Need(at + 2);
    return static_cast<std::uint16_t>(Byte(at) | Byte(at + 1) << 8);
  }
  // A NUL-terminated byte string starting at `at`, ending before `limit`.
  std::string Bytes(std::size_t at, std::size_t limit) const {
    const std::size_t nul = bytes_.find('\0', at);
    if (nul == std::string::npos || nul >= limit) std::abort();
    return bytes_.substr(at, nul - at);
  }
  std::u16string Units(std::size_t at, std::size_t count) const {
    std::u16string out;
    for (std::size_t i = 0; i < count; ++i) out.push_back(static_cast<char16_t>(U16(at + 2 * i)));
    return out;
  }
  std::u16string UnitsToNul(std::size_t at, std::size_t limit) const {
    std::u16string out;
    for (; U16(at) != 0; at += 2) {
      if (at + 2 > limit) std::abort();
      out.push_back(static_cast<char16_t>(U16(at)));
    }
    return out;
  }
  void Need(std::size_t end) const {
    if (end > bytes_.size()) std::abort();
  }

 private:
  unsigned Byte(std::size_t at) const { return static_cast<unsigned char>(bytes_[at]); }
  const std::string& bytes_;
};

std::u16string UpToNul(const std::u16string& text) { return text.substr(0, text.find(u'\0')); }

// Reads the LinkInfo at `at`; returns its end.
std::size_t CheckLinkInfo(const Reader& r, std::size_t at, const std::string& path) {
  const std::uint32_t total = r.U32(at);
  r.Need(at + total);
  const std::size_t end = at + total;
  if (r.U32(at + 4) != 0x24 || r.U32(at + 8) != 1) std::abort();
  const std::string base = r.Bytes(at + r.U32(at + 16), end);
  if (base != path.substr(0, path.find('\0'))) std::abort();
  if (!r.Bytes(at + r.U32(at + 24), end).empty()) std::abort();
  const std::u16string wide = r.UnitsToNul(at + r.U32(at + 28), end);
  if (wide != UpToNul(platform::AnsiToWide(path))) std::abort();
  if (r.U16(at + r.U32(at + 32)) != 0 || at + r.U32(at + 32) + 2 != end) std::abort();
  return end;
}

std::size_t CheckStringData(const Reader& r, std::size_t at, const std::string& field) {
  const std::uint16_t count = r.U16(at);
  if (r.Units(at + 2, count) != platform::AnsiToWide(field)) std::abort();
  return at + 2 + 2 * std::size_t{count};
}

}  // namespace

// The input is the three fields, each ended by a 0xFF byte (the last by the
// end of the input): path, working folder, arguments.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string parts[3];
  int field = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0xFF && field < 2) {
      ++field;
    } else {
      parts[field].push_back(static_cast<char>(data[i]));
    }
  }
  const ShellLinkFields fields{parts[0], parts[1], parts[2]};
  const auto bytes = EncodeShellLink(fields);
  if (!bytes) {
    // Refused only when a field does not fit its 16-bit count.
    if (platform::AnsiToWide(fields.workingDirectory).size() <= 0xFFFF &&
        platform::AnsiToWide(fields.arguments).size() <= 0xFFFF) {
      std::abort();
    }
    return 0;
  }
  const Reader r(*bytes);
  if (r.U32(0) != kLinkHeaderSize || r.U32(24) != kFileAttributeNormal) std::abort();
  const std::uint32_t flags = r.U32(20);
  const bool expected[] = {!fields.path.empty(),
                           !platform::AnsiToWide(fields.workingDirectory).empty(),
                           !platform::AnsiToWide(fields.arguments).empty()};
  if (((flags & kHasLinkInfo) != 0) != expected[0] ||
      ((flags & kHasWorkingDir) != 0) != expected[1] ||
      ((flags & kHasArguments) != 0) != expected[2] || (flags & kIsUnicode) == 0) {
    std::abort();
  }
  std::size_t at = kLinkHeaderSize;
  if (flags & kHasLinkInfo) at = CheckLinkInfo(r, at, fields.path);
  if (flags & kHasWorkingDir) at = CheckStringData(r, at, fields.workingDirectory);
  if (flags & kHasArguments) at = CheckStringData(r, at, fields.arguments);
  if (r.U32(at) != 0 || at + 4 != bytes->size()) std::abort();
  return 0;
}
