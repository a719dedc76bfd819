// The JPEG decoder on libjpeg: the banner picture and any JPEG a form loads.
#pragma once
#include <string_view>

#include "gui/Graphics.h"

namespace gui {

// Decodes a baseline or progressive JPEG to 0xFFRRGGBB pixels (grey-scale
// expanded). Throws tools::Exception("JPEG error #<code>"), the code being
// libjpeg's message number, on data it cannot decode.
TBitmap DecodeJpeg(std::string_view bytes);

}  // namespace gui
