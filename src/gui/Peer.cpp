// What a backend reports of the user's doings, handed to the controls.
// Each handler this starts runs under the default error display, so that
// no exception travels back into the toolkit.
#include "gui/Peer.h"

namespace gui {

void ControlPeer::UserEditedText(TEdit& edit, const std::string& text) {
  Application().Guard([&] { edit.TextEdited(text); });
}

void ControlPeer::UserEditedMemo(TMemo& memo, const std::string& text) { memo.LinesEdited(text); }

void ControlPeer::UserClicked(TControl& control) {
  Application().Guard([&] { control.Click(); });
  // The toolkit may have drawn a change the control refused (a checked
  // radio button clicked again); show the control's own state.
  if (control.Peer()) control.Peer()->Sync(Aspect::State);
}

void ControlPeer::UserSelected(TListBox& list, int index) {
  if (index == list.itemIndex_) return;
  list.itemIndex_ = index;
  Application().Guard([&] { list.TControl::Click(); });
}

void ControlPeer::UserDoubleClicked(TListBox& list) {
  Application().Guard([&] {
    if (list.OnDblClick) list.OnDblClick(&list);
  });
}

void ControlPeer::UserPicked(TComboBox& combo, int index) {
  Application().Guard([&] { combo.UserPicked(index); });
}

void ControlPeer::UserClosed(TForm& form) {
  Application().Guard([&] { form.UserClose(); });
}

void ControlPeer::FocusArrived(TWinControl& control) {
  TForm* form = control.OwnerForm();
  if (form && form != &control) form->activeControl_ = &control;
}

}  // namespace gui
