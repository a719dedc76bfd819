// Which window a modal form or box belongs to, and the activation handed
// back when it goes. The system activates a closing dialog's owner; when
// no window was active at the opening (the user was in another program, or
// the window manager had not yet handed the focus over), the owner would be
// the application window, which has nothing to pass the activation on to,
// and the keyboard would be left dead. So, as in the VCL, the owner falls
// back to the modal form below, else the main form, and the owner is made
// active again, with its focused control, whatever the system did meanwhile.
#include "gui/Forms.h"
#include "gui/win32/Win32Peer.h"

namespace gui::win32 {

namespace {

TForm* FormOf(HWND hwnd) {
  Win32Peer* peer = hwnd ? PeerOf(hwnd) : nullptr;
  if (!peer || peer->Control().WidgetKind() != ControlKind::Form) return nullptr;
  return static_cast<TForm*>(&peer->Control());
}

}  // namespace

HWND ModalOwner(HWND except) {
  TForm* owner = ModalOwnerForm(FormOf(GetActiveWindow()), FormOf(except));
  if (!owner || !owner->Peer()) return nullptr;
  HWND hwnd = static_cast<Win32Peer*>(owner->Peer())->Handle();
  return hwnd != except && IsWindowVisible(hwnd) ? hwnd : nullptr;
}

void ActivateAfterModal(HWND owner) {
  if (!owner || !IsWindow(owner) || !IsWindowVisible(owner) || !IsWindowEnabled(owner)) return;
  SetForegroundWindow(owner);
  SetActiveWindow(owner);
  // An owner that stayed active gets no WM_ACTIVATE: its focus comes back
  // through WM_SETFOCUS on the form, which hands it to its focused control.
  HWND focus = GetFocus();
  if (focus != owner && !IsChild(owner, focus)) SetFocus(owner);
}

}  // namespace gui::win32
