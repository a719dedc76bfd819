// System colours of the classic Windows scheme, the fonts that stand in for
// the Windows ones, and bitmaps made from picture files.
#include "gui/Graphics.h"

#include <cstdlib>
#include <utility>

#include "gui/Forms.h"
#include "gui/Jpeg.h"
#include "gui/Peer.h"
#include "tools/Exception.h"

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

std::string HostFontFamily(const std::string& windowsName) {
  static const std::pair<const char*, const char*> kMap[] = {
      {"MS Sans Serif", "DejaVu Sans"}, {"Microsoft Sans Serif", "DejaVu Sans"},
      {"Tahoma", "DejaVu Sans"},        {"Arial", "DejaVu Sans"},
      {"Courier New", "DejaVu Sans Mono"}, {"Courier", "DejaVu Sans Mono"},
      {"Times New Roman", "DejaVu Serif"},
  };
  for (const auto& [from, to] : kMap) {
    if (windowsName == from) return to;
  }
  return windowsName;
}

TBitmap::TBitmap(int width, int height, std::vector<std::uint32_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {
  if (width < 0 || height < 0 ||
      pixels_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    throw tools::Exception("Bitmap image is not valid");
  }
}

TBitmap TBitmap::FromBytes(std::string_view bytes) {
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xD8) {
    return DecodeJpeg(bytes);
  }
  return Application().Peer().DecodeImage(bytes);
}

}  // namespace gui
