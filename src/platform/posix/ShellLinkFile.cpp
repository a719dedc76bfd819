// Writes the MS-SHLLINK records laid out in ShellLinkFile.h.
#include "platform/posix/ShellLinkFile.h"

#include <array>
#include <limits>

#include "platform/AnsiText.h"

namespace platform::posix {

namespace {

constexpr std::array<unsigned char, 16> kLinkClsid = {
    0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
// Nine u32 fields, 36 bytes, which WriteLinkInfo writes before the VolumeID.
constexpr std::uint32_t kLinkInfoHeaderSize = 0x24;
constexpr std::uint32_t kVolumeIdAndLocalBasePath = 0x01;
// Four u32 fields and the one NUL of the empty label: 17 bytes. The label therefore starts at
// offset 16, kVolumeLabelOffset.
constexpr std::uint32_t kVolumeIdSize = 0x11;
constexpr std::uint32_t kDriveFixed = 3;
constexpr std::uint32_t kVolumeLabelOffset = 0x10;

// Little-endian appends onto a growing byte string.
class ByteWriter {
 public:
  void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v & 0xFF));
    U8(static_cast<std::uint8_t>(v >> 8));
  }
  // The low half goes first, whatever the host's byte order: 0x4C becomes 4C 00 00 00.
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

// Narrows without a check; the limit on the path's length in EncodeShellLink keeps the values in
// range.
std::uint32_t Size32(std::size_t n) { return static_cast<std::uint32_t>(n); }

// The fields add up to the 76 bytes announced in the first one, so adding or resizing a field here
// breaks the record.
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

// All offsets are worked out before anything is written, so they must match the order and sizes of
// the writes below. For the 6-character ASCII path C:\a.b: volumeId 36, basePath 53, suffix 60,
// basePathUnicode 61, suffixUnicode 75, total 77.
void WriteLinkInfo(ByteWriter& w, const std::string& path) {
  const std::u16string wide = AnsiToWide(path);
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
  // The count is in UTF-16 units, not bytes: "/q" is written as 02 00 2F 00 71 00. FitsStringData
  // must have passed, or the cast would cut the count.
  w.U16(static_cast<std::uint16_t>(text.size()));
  w.Units(text);
}

bool FitsStringData(const std::u16string& text) {
  return text.size() <= std::numeric_limits<std::uint16_t>::max();
}

}  // namespace

std::optional<std::string> EncodeShellLink(const ShellLinkFields& fields) {
  const std::u16string workingDir = AnsiToWide(fields.workingDirectory);
  const std::u16string arguments = AnsiToWide(fields.arguments);
  if (!FitsStringData(workingDir) || !FitsStringData(arguments)) return std::nullopt;
  // The record takes 59 bytes plus, for each path byte, one in the byte copy and up to two in the
  // UTF-16 copy. A quarter of the 32-bit range therefore leaves room for every offset and the
  // total.
  if (fields.path.size() > std::numeric_limits<std::uint32_t>::max() / 4) return std::nullopt;

  std::uint32_t flags = kIsUnicode;
  if (!fields.path.empty()) flags |= kHasLinkInfo;
  if (!workingDir.empty()) flags |= kHasWorkingDir;
  if (!arguments.empty()) flags |= kHasArguments;

  ByteWriter w;
  WriteHeader(w, flags);
  // The records carry no tags; a reader knows from the flags alone which ones follow, so these
  // tests and their order must agree with the header.
  if (flags & kHasLinkInfo) WriteLinkInfo(w, fields.path);
  if (flags & kHasWorkingDir) WriteStringData(w, workingDir);
  if (flags & kHasArguments) WriteStringData(w, arguments);
  w.U32(0);  // TerminalBlock
  // Out() returns a reference, so without the move the whole text would be copied.
  return std::move(w.Out());
}

}  // namespace platform::posix
