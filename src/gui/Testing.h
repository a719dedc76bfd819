// Input as a user gives it, for in-process tests of forms: keys and clicks
// delivered through the toolkit to the focused control (so the keyboard
// rules see them), the close box, choices and selections made as the user
// makes them, actions run from inside a modal loop, and what the toolkit
// shows. Not used by the program itself.
//
// Every backend implements all of these (qt/QtTesting.cpp,
// win32/Win32Testing.cpp); the widget-layer suite (tests/gui) and the
// forms' tests (tests/wizard) use nothing else, so that they check each
// backend alike. What a backend must honour:
// - Input goes through the same path as the window system's, so that the
//   keyboard rules (DecideKey), the error display and the peers' reports
//   of the user's doings (ControlPeer::User...) act on it; it is delivered
//   synchronously: its effects are visible when the call returns.
// - The forms may be shown on a screen nobody sees (Qt: offscreen), but
//   at 96 dpi, with the layer's sizes in pixels, and painted on request
//   (PixelAt, SaveScreenshot give what the user would see).
// - Post queues behind pending input, and a modal loop runs it.
// - Positions in an edit are the layer's: bytes of the UTF-8 text.
// What reaches into one toolkit's own objects (Qt's pretended window
// manager, a Win32 control's window handle) is in that backend's own
// testing header, for that backend's own tests.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "gui/Forms.h"

namespace gui::testing {

// The application for a test program (no window may reach a user's
// screen); made once, by the test's main, before any form.
std::unique_ptr<TApplication> MakeTestApplication();

// A key press and release at the control that holds the focus in `form`
// (the form itself when none does): a Key, KeyOf('A') for a letter or digit.
// A letter without Alt or Ctrl types its lower-case character.
void PressKey(TForm& form, Key key, TShiftState shift = 0);
// A left mouse click at the middle of the control (focusing it as a click does).
void ClickAt(TControl& control);
void DoubleClickAt(TControl& control);
// The user chooses the item of a list box or a combo box, as a click on it does.
void ChooseItem(TListBox& list, int index);
void ChooseItem(TComboBox& combo, int index);
// The user selects part of an edit's text (start and length in bytes of
// Text(), each at a character's start), or puts the caret there (length 0).
void SelectAsUser(TEdit& edit, int start, int length);
// The part of the edit's text the toolkit shows selected.
std::string SelectedText(TEdit& edit);
// The window system's close request (close box, Close in the system menu).
void CloseBox(TForm& form);
// Runs `action` from the event loop once control returns there, e.g. inside
// the modal loop that ShowModal is about to start. An exception it throws
// goes to the application's error display.
void Post(std::function<void()> action);
// The backend's own decoder, whatever decoder the application has been
// given (TApplication::SetImageDecoder): for a decoder that fails only some.
TBitmap DecodeWithBackend(std::string_view bytes);
// Runs pending events (layout, paint, posted actions).
void ProcessEvents();
// The control that has the focus in the form, or null.
TWinControl* FocusedControl(TForm& form);
// The form whose window is active (takes the keys), or null.
TForm* ActiveForm();
// The user goes to another program: no window of this one stays active.
void LeaveForAnotherProgram();
// The form's client area as drawn, written as a PNG; false when it cannot.
bool SaveScreenshot(TForm& form, const std::string& pngPath);
// The colour drawn at a point of the control's client area (0x00BBGGRR).
TColor PixelAt(TControl& control, int x, int y);
// How often the toolkit has painted the control since it was made; a
// paint asked for but not yet done does not count.
int PaintCount(const TControl& control);

}  // namespace gui::testing
