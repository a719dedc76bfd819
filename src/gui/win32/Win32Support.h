// Conversions between the layer's values and GDI's: colours by the system
// colour indexes, fonts and brushes made once and kept, pictures drawn
// from the layer's 0xAARRGGBB pixels.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gui/Graphics.h"
#include "platform/win32/WindowsSupport.h"

namespace gui::win32 {

// A system colour (0x80000000 | COLOR_xxx) through GetSysColor; others as they are.
COLORREF ColorRefOf(TColor color);
// Brushes kept for the program's life; never to be deleted by the caller.
// A background's brush, as the colour is drawn now (Win32Colors.h).
HBRUSH BrushOf(TColor back);
HBRUSH BrushOfRgb(COLORREF rgb);
// The font at `dpi`: its height scaled from the design's 96 dpi.
HFONT FontOf(const TFont& font, int dpi);

// The picture (or one of `count` side-by-side pictures) at x, y, at its
// design size scaled to `dpi`.
void DrawPicture(HDC dc, int x, int y, const TBitmap& bitmap, int dpi, int index = 0,
                 int count = 1);

// What `draw` paints into a width x height 32-bit bitmap made for
// `reference`, read back as opaque 0xAARRGGBB pixels, rows top to bottom;
// empty when the bitmap cannot be made.
std::vector<std::uint32_t> DrawnPixels(HDC reference, int width, int height,
                                       const std::function<void(HDC)>& draw);
void DrawGlyph(HDC dc, int x, int y, const TBitmap& bitmap, int index, int count,
               COLORREF background, bool disabled, int dpi);

// The size of a caption drawn in a font, access marks left out.
SIZE TextExtent(HDC dc, HFONT font, const std::string& text);

}  // namespace gui::win32
