// What the layer's message dialogs take from Windows: text measured as the
// static control draws a label (DrawText, words broken, no access marks),
// the system's stock icons, and the screen's width.
#include <cstdint>
#include <vector>

#include "gui/Dialogs.h"
#include "gui/win32/Win32Colors.h"
#include "gui/win32/Win32Dpi.h"
#include "gui/win32/Win32Peer.h"
#include "gui/win32/Win32Support.h"

namespace gui::win32 {

namespace {

LPCSTR IconNameOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Stop: return IDI_HAND;
    case MessageIcon::Warning: return IDI_EXCLAMATION;
    case MessageIcon::Information: return IDI_ASTERISK;
    case MessageIcon::Question: return IDI_QUESTION;
    case MessageIcon::None: break;
  }
  return nullptr;
}

}  // namespace

// Measured at the DPI a new form is made at, and handed back in design
// pixels rounded up: the dialog's units then come from the font as it is
// drawn there, and the text fits once the layer's sizes are scaled again.
TPoint MessageTextExtent(const TFont& font, const std::string& text, int wrapWidth) {
  const int dpi = SystemDpi();
  RECT r{0, 0, Scale(wrapWidth, dpi), 0};
  const UINT flags =
      DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | (wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, FontOf(font, dpi));
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, flags);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return {Unscale(r.right - r.left, dpi), Unscale(r.bottom - r.top, dpi)};
}

TBitmap StockMessageIcon(MessageIcon icon, TColor background) {
  const LPCSTR name = IconNameOf(icon);
  HICON handle = name ? LoadIconA(nullptr, name) : nullptr;
  if (!handle) return {};
  constexpr int kSize = 32;
  HDC screen = GetDC(nullptr);
  // Drawn over the face colour, so every pixel is opaque.
  std::vector<std::uint32_t> pixels = DrawnPixels(screen, kSize, kSize, [&](HDC dc) {
    RECT all{0, 0, kSize, kSize};
    HBRUSH brush = CreateSolidBrush(BackColorOf(background));
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    DrawIconEx(dc, 0, 0, handle, kSize, kSize, 0, nullptr, DI_NORMAL);
  });
  ReleaseDC(nullptr, screen);
  if (pixels.empty()) return {};
  return TBitmap(kSize, kSize, std::move(pixels));
}

// In design pixels, as the layer lays the dialog out.
int ScreenWidth() { return Unscale(GetSystemMetrics(SM_CXSCREEN), SystemDpi()); }

}  // namespace gui::win32
