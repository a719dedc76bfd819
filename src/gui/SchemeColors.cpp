// The pairing of texts and backgrounds by side (SchemeColors.h).
#include "gui/SchemeColors.h"

namespace gui {

TColor SchemeBackground(TColor back, bool highContrast) {
  return highContrast && !IsSystemColor(back) ? clWindow : back;
}

TColor PairedText(TColor systemBack) {
  switch (systemBack) {
    case clBtnFace:
    case clBtnShadow:
    case clBtnHighlight: return clBtnText;
    case clHighlight: return clHighlightText;
    case clActiveCaption:
    case clInactiveCaption: return clCaptionText;
    // clWindow lands here, and with it the background SchemeBackground puts in under high
    // contrast.
    default: return clWindowText;
  }
}

TColor SchemeText(TColor fore, TColor back, bool highContrast) {
  const TColor behind = SchemeBackground(back, highContrast);
  // Tests the replaced background: under high contrast a design text on a design background gets
  // clWindowText, and the last return is never reached.
  if (IsSystemColor(behind)) return IsSystemColor(fore) ? fore : PairedText(behind);
  return IsSystemColor(fore) ? ColorToRGB(fore) : fore;
}

}  // namespace gui
