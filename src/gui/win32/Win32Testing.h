// Test hooks of the Win32 backend beside the layer's testing interface
// (gui/Testing.h): what only this backend can tell.
#pragma once
#include "gui/Controls.h"

namespace gui::win32::testing {

// The control's window (an HWND), made first if it is not yet there.
void* WindowOf(const TControl& control);
// Whether the control's window is made, without making it.
bool WindowMade(const TControl& control);
// The application window (an HWND), which carries the task-bar entry.
void* ApplicationWindowHandle();

// The DPI the control is laid out at (its form's).
int DpiOf(const TControl& control);
// The control's text as its window draws it at that DPI, and the room the
// window gives it, in pixels.
struct CaptionFit {
  int textWidth, textHeight;
  int roomWidth, roomHeight;
  int textLeft, textTop;  // where the text starts in the client area
  // The box its letters take in the client area (a button's glyph left out).
  int boxLeft, boxTop, boxRight, boxBottom;
};
CaptionFit MeasureCaption(const TControl& control);

// High contrast as the system would report it (Wine always reports it
// off), told to every form as the system tells a change of it
// (WM_SETTINGCHANGE); `on` false gives the system's state back.
void SetHighContrast(bool on);

}  // namespace gui::win32::testing
