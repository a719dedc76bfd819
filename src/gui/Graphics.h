// Colours, fonts and bitmaps as the VCL names them. Colours are TColor
// values (0x00BBGGRR, system colours 0x80000000 | COLOR_xxx) so that form
// code reads like the design it follows.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gui {

using TColor = std::uint32_t;

constexpr TColor MakeColor(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }
constexpr unsigned RedOf(TColor c) { return c & 0xFFu; }
constexpr unsigned GreenOf(TColor c) { return (c >> 8) & 0xFFu; }
constexpr unsigned BlueOf(TColor c) { return (c >> 16) & 0xFFu; }

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;  // red 166, green 202, blue 240
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;

inline constexpr TColor clSystemColor = 0x80000000;
inline constexpr TColor clActiveCaption = clSystemColor | 2;
inline constexpr TColor clInactiveCaption = clSystemColor | 3;
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clCaptionText = clSystemColor | 9;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clHighlightText = clSystemColor | 14;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clGrayText = clSystemColor | 17;
inline constexpr TColor clBtnText = clSystemColor | 18;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;

// A system colour resolved with the classic Windows scheme; others unchanged.
TColor ColorToRGB(TColor color);

using TFontStyles = unsigned;
inline constexpr TFontStyles fsBold = 1u << 0;
inline constexpr TFontStyles fsItalic = 1u << 1;
inline constexpr TFontStyles fsUnderline = 1u << 2;
inline constexpr TFontStyles fsStrikeOut = 1u << 3;

// Character sets as Windows numbers them.
inline constexpr int DefaultCharset = 1;
inline constexpr int EastEuropeCharset = 238;  // Windows code page 1250

// Height as the VCL gives it: negative = character height in pixels
// (-11 is 8 points at 96 dpi), positive = cell height.
struct TFont {
  std::string Name = "MS Sans Serif";
  int Height = -11;
  TColor Color = clWindowText;
  TFontStyles Style = 0;
  int Charset = DefaultCharset;

  // The character height in pixels the backend asks its font system for.
  int PixelHeight() const;
  bool operator==(const TFont&) const = default;
};

// Pixels as 0xAARRGGBB, rows top to bottom.
class TBitmap {
 public:
  TBitmap() = default;
  TBitmap(int width, int height, std::vector<std::uint32_t> pixels);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  std::uint32_t Pixel(int x, int y) const {
    return (*pixels_)[static_cast<std::size_t>(y * width_ + x)];
  }
  const std::vector<std::uint32_t>& Pixels() const;

  // Decoded by the backend (JPEG, PNG, BMP). Throws base::Exception when
  // the bytes are no picture.
  static TBitmap FromBytes(std::string_view bytes);

  // The same picture drawn for a display scale above 100 % (150, 200), as
  // the bytes of a picture file that outlive the bitmap; decoded when first
  // asked for. Width() and Height() stay the design's size.
  void AddScale(int percent, std::string_view encoded);
  // The picture made for the nearest scale at or above `percent` (the
  // largest there is above 100 % when none is), this one at 100 % or below
  // or when the other cannot be decoded.
  const TBitmap& ForScale(int percent) const;

 private:
  struct Scaled {
    int percent;
    std::string_view encoded;
    std::optional<std::shared_ptr<const TBitmap>> decoded;  // nullptr: undecodable
  };

  int width_ = 0;
  int height_ = 0;
  // Shared by the copies, as the pixels are; decoding fills it in.
  std::shared_ptr<std::vector<Scaled>> scales_;
  // Never changed once made, so copies share them: a control keeps its own
  // copy of a picture, and a backend may draw straight from them.
  std::shared_ptr<const std::vector<std::uint32_t>> pixels_;
};

// A 32-bit bitmap whose masks put the channels where TBitmap keeps them (as
// the build lays in the program's own pictures), read as it stands; empty
// for any other bytes, broken ones too, which are the backend decoder's.
std::optional<TBitmap> ReadPlainBitmap(std::string_view bytes);

}  // namespace gui
