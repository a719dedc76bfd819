// Small helpers the forms' constructors share: fonts as the designer sets
// them and pictures decoded from the program's own assets.
#pragma once
#include <string>
#include <string_view>

#include "gui/Vcl.h"

namespace wizard::design {

// "MS Sans Serif" at a character height in pixels (VCL Height = -pixels).
inline gui::TFont SansSerif(int pixels, gui::TColor color, gui::TFontStyles style = 0) {
  gui::TFont font;
  font.Name = "MS Sans Serif";
  font.Height = -pixels;
  font.Color = color;
  font.Style = style;
  return font;
}

// The licence texts' face: fixed pitch, Central European character set.
inline gui::TFont CourierNew(int pixels) {
  gui::TFont font;
  font.Name = "Courier New";
  font.Height = -pixels;
  font.Color = gui::clWindowText;
  font.Charset = gui::EastEuropeCharset;
  return font;
}

// A picture that cannot be decoded (a damaged one, or a system without the
// imaging component) goes to the default error display, and the control
// goes without it: the window is made all the same and start-up goes on.
inline gui::TBitmap Picture(std::string_view bytes) {
  gui::TBitmap picture;
  gui::Application().Guard([&] { picture = gui::TBitmap::FromBytes(bytes); });
  return picture;
}

// A picture with the ones drawn for 150 and 200 % beside it; `at` gives a
// scale's bytes (one of the functions of Assets.h).
inline gui::TBitmap Scaled(std::string_view design, std::string_view (*at)(int)) {
  gui::TBitmap glyph = Picture(design);
  for (int percent : {150, 200}) glyph.AddScale(percent, at(percent));
  return glyph;
}

// Places a control as the designer left it.
inline void Place(gui::TControl& control, int left, int top, int width, int height) {
  control.SetBounds(left, top, width, height);
}

}  // namespace wizard::design
