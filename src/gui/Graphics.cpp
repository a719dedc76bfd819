// System colours of the classic Windows scheme, font heights and bitmaps
// made from picture files.
#include "gui/Graphics.h"

#include <cstdlib>
#include <utility>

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
    : width_(width), height_(height), pixels_(std::move(pixels)) {
  if (width < 0 || height < 0 ||
      pixels_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    throw base::Exception("Bitmap image is not valid");
  }
}

TBitmap TBitmap::FromBytes(std::string_view bytes) { return Application().DecodeImage(bytes); }

}  // namespace gui
