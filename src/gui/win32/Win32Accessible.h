// The MSAA side of the layer's accessibility table (gui/Accessibility.h).
// Standard controls keep the system's own objects. Where the system cannot
// know what the layer knows, the window answers WM_GETOBJECT itself with
// the system's object wrapped: the controls the backend draws take role,
// name, value and state from the table (a window of ours is otherwise a
// nameless "client"); a standard control that has no caption of its own
// takes its name from the group box that holds it.
#pragma once
#include "platform/win32/WindowsSupport.h"

namespace gui::win32 {

class Win32Peer;

// The answer to WM_GETOBJECT for the peer's window, or 0 to leave it to
// the system's object.
LRESULT AnswerGetObject(Win32Peer& peer, WPARAM wp, LPARAM lp);
// Tells the listeners (screen readers' WinEvent hooks) that the value of
// the window's client object changed.
void NotifyValueChanged(HWND hwnd);

}  // namespace gui::win32
