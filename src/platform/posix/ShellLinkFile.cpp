// Writes the MS-SHLLINK records laid out in ShellLinkFile.h.
#include "platform/posix/ShellLinkFile.h"

#include <array>
#include <limits>

namespace platform::posix {

namespace {

constexpr std::array<unsigned char, 16> kLinkClsid = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00,
                                                      0x00, 0x00, 0xC0, 0x00, 0x00, 0x00,
                                                      0x00, 0x00, 0x00, 0x46};
constexpr std::uint32_t kLinkInfoHeaderSize = 0x24;
constexpr std::uint32_t kVolumeIdAndLocalBasePath = 0x01;
constexpr std::uint32_t kVolumeIdSize = 0x11;
constexpr std::uint32_t kDriveFixed = 3;
constexpr std::uint32_t kVolumeLabelOffset = 0x10;
constexpr char16_t kReplacement = 0xFFFD;

// Little-endian appends onto a growing byte string.
class ByteWriter {
 public:
  void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v & 0xFF));
    U8(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    U16(static_cast<std::uint16_t>(v & 0xFFFF));
    U16(static_cast<std::uint16_t>(v >> 16));
  }
  void U64(std::uint64_t v) {
    U32(static_cast<std::uint32_t>(v & 0xFFFFFFFFu));
    U32(static_cast<std::uint32_t>(v >> 32));
  }
  void Bytes(const std::string& s) { out_ += s; }
  void Units(const std::u16string& s) {
    for (char16_t c : s) U16(static_cast<std::uint16_t>(c));
  }
  std::string& Out() { return out_; }

 private:
  std::string out_;
};

std::uint32_t Size32(std::size_t n) { return static_cast<std::uint32_t>(n); }

void WriteHeader(ByteWriter& w, std::uint32_t flags) {
  w.U32(kLinkHeaderSize);
  for (unsigned char b : kLinkClsid) w.U8(b);
  w.U32(flags);
  w.U32(kFileAttributeNormal);
  w.U64(0);  // creation time
  w.U64(0);  // access time
  w.U64(0);  // write time
  w.U32(0);  // file size
  w.U32(0);  // icon index
  w.U32(kShowNormal);
  w.U16(0);  // hot key
  w.U16(0);  // reserved 1
  w.U32(0);  // reserved 2
  w.U32(0);  // reserved 3
}

void WriteLinkInfo(ByteWriter& w, const std::string& path) {
  const std::u16string wide = Utf8ToUtf16(path);
  const std::uint32_t volumeId = kLinkInfoHeaderSize;
  const std::uint32_t basePath = volumeId + kVolumeIdSize;
  const std::uint32_t suffix = basePath + Size32(path.size() + 1);
  const std::uint32_t basePathUnicode = suffix + 1;
  const std::uint32_t suffixUnicode = basePathUnicode + Size32((wide.size() + 1) * 2);
  const std::uint32_t total = suffixUnicode + 2;

  w.U32(total);
  w.U32(kLinkInfoHeaderSize);
  w.U32(kVolumeIdAndLocalBasePath);
  w.U32(volumeId);
  w.U32(basePath);
  w.U32(0);  // no CommonNetworkRelativeLink
  w.U32(suffix);
  w.U32(basePathUnicode);
  w.U32(suffixUnicode);

  w.U32(kVolumeIdSize);
  w.U32(kDriveFixed);
  w.U32(0);  // drive serial number
  w.U32(kVolumeLabelOffset);
  w.U8(0);  // empty volume label

  w.Bytes(path);
  w.U8(0);
  w.U8(0);  // empty CommonPathSuffix
  w.Units(wide);
  w.U16(0);
  w.U16(0);  // empty CommonPathSuffixUnicode
}

void WriteStringData(ByteWriter& w, const std::u16string& text) {
  w.U16(static_cast<std::uint16_t>(text.size()));
  w.Units(text);
}

bool FitsStringData(const std::u16string& text) {
  return text.size() <= std::numeric_limits<std::uint16_t>::max();
}

// Length of the UTF-8 sequence a lead byte opens; 0 for a byte that opens none.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The code point of the sequence at text[i], or nothing when it is invalid.
std::optional<char32_t> DecodeAt(const std::string& text, std::size_t i, int length) {
  if (i + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[i]);
  char32_t cp = length == 1 ? lead : lead & (0xFFu >> (length + 1));
  for (int k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (b & 0x3Fu);
  }
  static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    return std::nullopt;
  }
  return cp;
}

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
    return;
  }
  cp -= 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

void AppendUtf8(std::string& out, char32_t cp) {
  auto put = [&out](char32_t v) { out.push_back(static_cast<char>(v)); };
  if (cp < 0x80) {
    put(cp);
  } else if (cp < 0x800) {
    put(0xC0 | (cp >> 6));
    put(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    put(0xE0 | (cp >> 12));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  } else {
    put(0xF0 | (cp >> 18));
    put(0x80 | ((cp >> 12) & 0x3F));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  }
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::optional<std::string> EncodeShellLink(const ShellLinkFields& fields) {
  const std::u16string workingDir = Utf8ToUtf16(fields.workingDirectory);
  const std::u16string arguments = Utf8ToUtf16(fields.arguments);
  if (!FitsStringData(workingDir) || !FitsStringData(arguments)) return std::nullopt;
  if (fields.path.size() > std::numeric_limits<std::uint32_t>::max() / 4) return std::nullopt;

  std::uint32_t flags = kIsUnicode;
  if (!fields.path.empty()) flags |= kHasLinkInfo;
  if (!workingDir.empty()) flags |= kHasWorkingDir;
  if (!arguments.empty()) flags |= kHasArguments;

  ByteWriter w;
  WriteHeader(w, flags);
  if (flags & kHasLinkInfo) WriteLinkInfo(w, fields.path);
  if (flags & kHasWorkingDir) WriteStringData(w, workingDir);
  if (flags & kHasArguments) WriteStringData(w, arguments);
  w.U32(0);  // TerminalBlock
  return std::move(w.Out());
}

std::u16string Utf8ToUtf16(const std::string& text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const int length = SequenceLength(static_cast<unsigned char>(text[i]));
    const auto cp = length == 0 ? std::nullopt : DecodeAt(text, i, length);
    if (!cp) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    AppendUtf16(out, *cp);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

std::string Utf16ToUtf8(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      AppendUtf8(out, 0x10000 + ((char32_t{c} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00));
      ++i;
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

}  // namespace platform::posix
