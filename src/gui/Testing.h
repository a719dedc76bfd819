// Input as a user gives it, for in-process tests of forms: keys and clicks
// delivered through the toolkit to the focused control (so the keyboard
// rules see them), the close box, actions run from inside a modal loop,
// and screenshots. Not used by the program itself.
#pragma once
#include <functional>
#include <string>

#include "gui/Forms.h"

namespace gui::testing {

// A key press and release at the control that holds the focus in `form`
// (the form itself when none does): a Key, KeyOf('A') for a letter or digit.
void PressKey(TForm& form, Key key, TShiftState shift = 0);
// A left mouse click at the middle of the control.
void ClickAt(TControl& control);
void DoubleClickAt(TControl& control);
// The window system's close request (close box, Close in the system menu).
void CloseBox(TForm& form);
// Runs `action` from the event loop once control returns there, e.g. inside
// the modal loop that ShowModal is about to start.
void Post(std::function<void()> action);
// Runs pending events (layout, paint, posted actions).
void ProcessEvents();
// The control that has the focus in the form, or null.
TWinControl* FocusedControl(TForm& form);
// The form's client area as drawn, written as a PNG; false when it cannot.
bool SaveScreenshot(TForm& form, const std::string& pngPath);
// The colour drawn at a point of the control's client area (0x00BBGGRR).
TColor PixelAt(TControl& control, int x, int y);

}  // namespace gui::testing
