// Which side a colour comes from: the design's own colours (sky blue, the
// blue welcome text) or the system's scheme (clBtnFace, clWindowText). A
// text read against a background chosen by the other side is readable by
// luck only: a scheme that makes the button face black makes a design's
// black caption invisible on it. So a text takes its colour from the side
// of the background behind it, and with high contrast on every background
// is the scheme's, as Windows asks of every program while the mode is on.
// Both backends resolve the system colours this returns in their own way
// (GetSysColor, the Qt palette).
#pragma once
#include "gui/Graphics.h"

namespace gui {

inline constexpr bool IsSystemColor(TColor color) { return (color & clSystemColor) != 0; }

// The background a control fills with `back`: with high contrast on, a
// colour of the design gives way to the scheme's window colour.
TColor SchemeBackground(TColor back, bool highContrast);
// The colour of a text in `fore` over `back` (as the design gives both):
// over a background of the scheme, a design colour gives way to the text
// colour the scheme pairs with that background; over one of the design,
// a system colour is read as the design reads it (ColorToRGB's classic
// scheme), so the pair stays the design's.
TColor SchemeText(TColor fore, TColor back, bool highContrast);
// A gauge's filled and empty parts: with high contrast on, the scheme's
// highlight and window, whatever the design gave.
inline TColor SchemeGaugeFill(TColor fore, bool highContrast) {
  return highContrast ? clHighlight : fore;
}
inline TColor SchemeGaugeEmpty(TColor back, bool highContrast) {
  return highContrast ? clWindow : back;
}
// The text colour the scheme pairs with a background of its own
// (clBtnFace: clBtnText, clHighlight: clHighlightText, ...).
TColor PairedText(TColor systemBack);

}  // namespace gui
