// Test hooks of the Win32 backend beside the layer's testing interface
// (gui/Testing.h): what only this backend can tell.
#pragma once
#include "gui/Controls.h"

namespace gui::win32::testing {

// The control's window (an HWND).
void* WindowOf(const TControl& control);

}  // namespace gui::win32::testing
