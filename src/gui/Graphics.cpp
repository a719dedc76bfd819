// System colours of the classic Windows scheme, font heights and bitmaps
// made from picture files.
#include "gui/Graphics.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "base/Exception.h"
#include "gui/Forms.h"
#include "gui/Peer.h"

namespace gui {

TColor ColorToRGB(TColor color) {
  if ((color & clSystemColor) == 0) return color;
  switch (color) {
    case clActiveCaption: return MakeColor(10, 36, 106);
    case clInactiveCaption: return MakeColor(128, 128, 128);
    case clWindow: return MakeColor(255, 255, 255);
    case clWindowText: return MakeColor(0, 0, 0);
    case clCaptionText: return MakeColor(255, 255, 255);
    case clHighlight: return MakeColor(10, 36, 106);
    case clHighlightText: return MakeColor(255, 255, 255);
    case clBtnFace: return MakeColor(212, 208, 200);
    case clBtnShadow: return MakeColor(128, 128, 128);
    case clGrayText: return MakeColor(128, 128, 128);
    case clBtnText: return MakeColor(0, 0, 0);
    case clBtnHighlight: return MakeColor(255, 255, 255);
    default: return MakeColor(0, 0, 0);
  }
}

int TFont::PixelHeight() const { return Height < 0 ? -Height : Height; }

TBitmap::TBitmap(int width, int height, std::vector<std::uint32_t> pixels)
    : width_(width), height_(height) {
  if (width < 0 || height < 0 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    throw base::Exception("Bitmap image is not valid");
  }
  pixels_ = std::make_shared<const std::vector<std::uint32_t>>(std::move(pixels));
}

const std::vector<std::uint32_t>& TBitmap::Pixels() const {
  static const std::vector<std::uint32_t> none;
  return pixels_ ? *pixels_ : none;
}

TBitmap TBitmap::FromBytes(std::string_view bytes) { return Application().DecodeImage(bytes); }

void TBitmap::AddScale(int percent, std::string_view encoded) {
  if (!scales_) scales_ = std::make_shared<std::vector<Scaled>>();
  scales_->push_back({percent, encoded, std::nullopt});
  std::sort(scales_->begin(), scales_->end(),
            [](const Scaled& a, const Scaled& b) { return a.percent < b.percent; });
}

// A picture that does not decode is never drawn: the design's is, scaled.
const TBitmap& TBitmap::ForScale(int percent) const {
  if (percent <= 100 || !scales_ || scales_->empty()) return *this;
  auto it = std::find_if(scales_->begin(), scales_->end(),
                         [percent](const Scaled& s) { return s.percent >= percent; });
  Scaled& chosen = it == scales_->end() ? scales_->back() : *it;
  if (!chosen.decoded) {
    try {
      chosen.decoded = std::make_shared<const TBitmap>(FromBytes(chosen.encoded));
    } catch (const base::Exception&) {
      chosen.decoded = nullptr;
    }
  }
  return *chosen.decoded ? **chosen.decoded : *this;
}

namespace {

// The bytes' 32-bit little-endian word at `at`.
std::uint32_t Read32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 4; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

// A bitmap of 32 bits a pixel whose channel masks put each byte where
// TBitmap keeps it (0xAARRGGBB): its rows are the pixels. Under Wine,
// loading the system's imaging component for it cost the first window more
// than all the rest it adds. Anything else goes to the backend's decoder,
// which also refuses what is damaged.
std::optional<TBitmap> ReadPlainBitmap(std::string_view bytes) {
  constexpr std::size_t kFileHeader = 14, kMasksEnd = kFileHeader + 56;
  constexpr std::uint32_t kBitFields = 3;  // BI_BITFIELDS
  if (bytes.size() < kMasksEnd || !bytes.starts_with("BM")) return std::nullopt;
  const std::uint32_t offset = Read32(bytes, 10), headerSize = Read32(bytes, 14);
  const auto width = static_cast<std::int32_t>(Read32(bytes, 18));
  const auto height = static_cast<std::int32_t>(Read32(bytes, 22));
  const std::uint32_t planesAndBits = Read32(bytes, 26), compression = Read32(bytes, 30);
  const bool plain = headerSize >= 56 && planesAndBits == (1u | 32u << 16) &&
                     compression == kBitFields && Read32(bytes, 54) == 0x00FF0000u &&
                     Read32(bytes, 58) == 0x0000FF00u && Read32(bytes, 62) == 0x000000FFu &&
                     Read32(bytes, 66) == 0xFF000000u;
  if (!plain || width <= 0 || width > 0x4000 || height == 0 || height < -0x4000 || height > 0x4000)
    return std::nullopt;
  const std::size_t w = static_cast<std::size_t>(width);
  const std::size_t h = static_cast<std::size_t>(height < 0 ? -height : height);
  if (headerSize > bytes.size() || offset < kFileHeader + headerSize || offset > bytes.size() ||
      (bytes.size() - offset) / 4 / w < h)
    return std::nullopt;
  std::vector<std::uint32_t> pixels(w * h);
  for (std::size_t row = 0; row < h; ++row) {
    // Rows run from the bottom up unless the height is negative.
    const std::size_t from = height < 0 ? row : h - 1 - row;
    for (std::size_t x = 0; x < w; ++x)
      pixels[row * w + x] = Read32(bytes, offset + (from * w + x) * 4);
  }
  return TBitmap(width, static_cast<int>(h), std::move(pixels));
}

}  // namespace gui
