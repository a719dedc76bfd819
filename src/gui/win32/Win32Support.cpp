// GDI objects by value: one brush per colour and one font per description,
// made on first use and kept until the program ends (a handful at most).
#include "gui/win32/Win32Support.h"

#include <map>
#include <tuple>
#include <vector>

#include "gui/win32/Win32Colors.h"
#include "gui/win32/Win32Dpi.h"

namespace gui::win32 {

COLORREF ColorRefOf(TColor color) {
  if (color & clSystemColor) return GetSysColor(static_cast<int>(color & 0xFFu));
  return static_cast<COLORREF>(color & 0xFFFFFFu);
}

HBRUSH BrushOf(TColor back) { return BrushOfRgb(BackColorOf(back)); }

HBRUSH BrushOfRgb(COLORREF rgb) {
  static std::map<COLORREF, HBRUSH> brushes;
  auto [it, made] = brushes.try_emplace(rgb, nullptr);
  if (made) it->second = CreateSolidBrush(rgb);
  return it->second;
}

namespace {

// "MS Sans Serif" is a bitmap font: its 96-dpi file holds 8, 10, 12, 14, 18
// and 24 points only, character heights 11, 13, 16, 19, 24 and 32 pixels
// (cells 13, 16, 20, 24, 29 and 37). Asked for any other height the font
// mapper stretches the nearest bitmap, blocky and of the wrong width; its
// outline sibling "Microsoft Sans Serif" is the same design, drawn at any
// height, and every Windows since 2000 has it. So a height the scaling
// gives that the bitmap lacks asks for the outline face; the heights the
// design gives at 96 dpi are all the bitmap's own, and stay with it.
bool IsSansSerifBitmapHeight(int height) {
  constexpr int kCharacter[] = {11, 13, 16, 19, 24, 32};
  constexpr int kCell[] = {13, 16, 20, 24, 29, 37};
  for (int i = 0; i < 6; ++i) {
    if (height == -kCharacter[i] || height == kCell[i]) return true;
  }
  return false;
}

std::string FaceAt(const std::string& name, int height) {
  if (name == "MS Sans Serif" && !IsSansSerifBitmapHeight(height)) return "Microsoft Sans Serif";
  return name;
}

bool IsFixedPitch(const TFont& font) { return font.Name == "Courier New" || font.Name == "Courier"; }

// A fixed-pitch text is laid out in columns, and the design's lines fill
// their memo at 96 dpi; but an advance does not grow by exactly the scale
// (7 pixels at 12 are 11, not 10.5, at 18), and every long line would break
// anew. So above 96 dpi the advance is asked for: the 96-dpi one scaled,
// rounded down.
int ColumnWidth(const TFont& font, int dpi) {
  if (dpi == kDesignDpi || !IsFixedPitch(font)) return 0;
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, FontOf(font, kDesignDpi));
  TEXTMETRICA tm{};
  GetTextMetricsA(screen, &tm);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  return tm.tmAveCharWidth * dpi / kDesignDpi;
}

}  // namespace

HFONT FontOf(const TFont& font, int dpi) {
  using Key = std::tuple<std::string, int, TFontStyles, int>;
  static std::map<Key, HFONT> fonts;
  const int height = Scale(font.Height, dpi);
  const std::string face = FaceAt(font.Name, height);
  const Key key{face, height, font.Style, font.Charset};
  auto [it, made] = fonts.try_emplace(key, nullptr);
  if (!made) return it->second;
  // A negative height asks for the character height, as the VCL's Height
  // does. The pitch lets the font mapper pick a fixed-pitch face where
  // Courier New itself is missing (Wine's own fonts have none).
  const bool fixed = IsFixedPitch(font);
  it->second =
      CreateFontA(height, ColumnWidth(font, dpi), 0, 0, (font.Style & fsBold) ? FW_BOLD : FW_NORMAL,
                  (font.Style & fsItalic) != 0, (font.Style & fsUnderline) != 0,
                  (font.Style & fsStrikeOut) != 0, static_cast<BYTE>(font.Charset),
                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                  fixed ? FIXED_PITCH | FF_MODERN : VARIABLE_PITCH | FF_SWISS, face.c_str());
  return it->second;
}

namespace {

// A 32-bit DIB's header with its rows top to bottom, the order of our
// pixel arrays. 0xAARRGGBB in memory is B, G, R, A: such a DIB's own order.
BITMAPINFO TopDownInfo(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// The pixels as they are where the target is their size; else scaled with
// the system's smoothing filter (HALFTONE), not repeated pixel by pixel.
void Blit(HDC dc, int x, int y, int width, int height, const std::uint32_t* pixels, int targetW,
          int targetH) {
  const BITMAPINFO info = TopDownInfo(width, height);
  if (targetW == width && targetH == height) {
    SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                      static_cast<UINT>(height), pixels, &info, DIB_RGB_COLORS);
    return;
  }
  const int oldMode = SetStretchBltMode(dc, HALFTONE);
  POINT oldOrigin;
  SetBrushOrgEx(dc, 0, 0, &oldOrigin);
  StretchDIBits(dc, x, y, targetW, targetH, 0, 0, width, height, pixels, &info, DIB_RGB_COLORS,
                SRCCOPY);
  SetBrushOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
  SetStretchBltMode(dc, oldMode);
}

std::uint32_t Pixel32(COLORREF c) {
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

}  // namespace

// The picture made for the nearest scale at or above the DPI's: shown as it
// is where it is made for exactly this scale, else smoothed down (or, with
// none made above 100 %, up) to the design's size at the DPI.
void DrawPicture(HDC dc, int x, int y, const TBitmap& design, int dpi, int index, int count) {
  if (design.Empty() || count < 1) return;
  const TBitmap& bitmap = design.ForScale(Scale(100, dpi));
  const int targetW = Scale(design.Width() / count, dpi), targetH = Scale(design.Height(), dpi);
  const int width = bitmap.Width() / count;
  std::vector<std::uint32_t> part(static_cast<std::size_t>(width) * bitmap.Height());
  for (int row = 0; row < bitmap.Height(); ++row) {
    for (int col = 0; col < width; ++col) {
      part[static_cast<std::size_t>(row * width + col)] = bitmap.Pixel(index * width + col, row);
    }
  }
  Blit(dc, x, y, width, bitmap.Height(), part.data(), targetW, targetH);
}

std::vector<std::uint32_t> DrawnPixels(HDC reference, int width, int height,
                                       const std::function<void(HDC)>& draw) {
  const BITMAPINFO info = TopDownInfo(width, height);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(reference, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(reference);
  std::vector<std::uint32_t> pixels;
  if (bitmap && memory) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    draw(memory);
    GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    pixels.assign(first, first + static_cast<std::size_t>(width) * height);
    for (std::uint32_t& p : pixels) p |= 0xFF000000u;
    SelectObject(memory, old);
  }
  if (memory) DeleteDC(memory);
  if (bitmap) DeleteObject(bitmap);
  return pixels;
}

// The VCL draws a glyph with the colour of its bottom-left pixel left out,
// and a disabled one without a picture of its own as a grey outline. The
// picture is the one made for the nearest scale at or above the DPI's, at
// the design's size at the DPI.
void DrawGlyph(HDC dc, int x, int y, const TBitmap& design, int index, int count,
               COLORREF background, bool disabled, int dpi) {
  if (design.Empty() || count < 1) return;
  const TBitmap& bitmap = design.ForScale(Scale(100, dpi));
  const int width = bitmap.Width() / count;
  const std::uint32_t transparent = bitmap.Pixel(0, bitmap.Height() - 1) | 0xFF000000u;
  const std::uint32_t back = Pixel32(background);
  const std::uint32_t grey = Pixel32(GetSysColor(COLOR_BTNSHADOW));
  std::vector<std::uint32_t> part(static_cast<std::size_t>(width) * bitmap.Height());
  for (int row = 0; row < bitmap.Height(); ++row) {
    for (int col = 0; col < width; ++col) {
      const std::uint32_t p = bitmap.Pixel(index * width + col, row) | 0xFF000000u;
      std::uint32_t out = p == transparent ? back : p;
      if (disabled && p != transparent) out = grey;
      part[static_cast<std::size_t>(row * width + col)] = out;
    }
  }
  Blit(dc, x, y, width, bitmap.Height(), part.data(), Scale(design.Width() / count, dpi),
       Scale(design.Height(), dpi));
}

SIZE TextExtent(HDC dc, HFONT font, const std::string& text) {
  RECT r{0, 0, 0, 0};
  HGDIOBJ old = SelectObject(dc, font);
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
  SelectObject(dc, old);
  return {r.right - r.left, r.bottom - r.top};
}

}  // namespace gui::win32
