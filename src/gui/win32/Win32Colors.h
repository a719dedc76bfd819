// The system's high-contrast mode as the backend sees it, and the colours
// of texts and backgrounds resolved by side (gui/SchemeColors.h) and then
// through GetSysColor. The mode is read at start and again when the system
// says its settings or colours changed; tests set it through the seam,
// since Wine always answers that it is off.
#pragma once
#include <optional>

#include "gui/SchemeColors.h"
#include "platform/win32/WindowsSupport.h"

namespace gui::win32 {

bool HighContrast();
// Reads SPI_GETHIGHCONTRAST again (after WM_SETTINGCHANGE, WM_SYSCOLORCHANGE).
void RefreshHighContrast();
// The state a test gives instead of the system's; nullopt: the system's.
void SetHighContrastForTest(std::optional<bool> on);

// A control's background, and a text's colour over it, as drawn now.
COLORREF BackColorOf(TColor back);
COLORREF TextColorOf(TColor fore, TColor back);
// The black line around the default button and the gauge: the scheme's
// window frame with high contrast on.
COLORREF FrameColor();

}  // namespace gui::win32
