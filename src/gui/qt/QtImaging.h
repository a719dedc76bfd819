// The Qt backend's JPEG decoder, on libjpeg: the banner picture and any JPEG
// a form loads. (Qt's own JPEG plug-in is not used: the pictures must come
// out exactly as libjpeg's default decoding gives them.)
#pragma once
#include <string_view>

#include "gui/Graphics.h"

namespace gui::qt {

// Decodes a baseline or progressive JPEG to 0xFFRRGGBB pixels (grey-scale
// expanded). Throws base::Exception("JPEG error #<code>"), the code being
// libjpeg's message number, on data it cannot decode.
TBitmap DecodeJpeg(std::string_view bytes);

}  // namespace gui::qt
