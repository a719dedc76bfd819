// The Windows keyboard rules of a form, decided on the layer's own control
// tree: Enter, Esc, Tab, the arrows among radio buttons, access keys and
// Alt+F4. The Qt backend turns its key events into (Key, shift) and asks
// DecideKey what the form does. The Win32 backend leaves the keys to the
// system's dialog manager, which keeps the same rules, and uses the parts
// below only to tell it what the layer knows and it does not (which
// buttons are push buttons, which one is the default or cancel button, the
// Tab order), so both backends pick the same button for Enter and Esc.
#pragma once
#include <string>
#include <vector>

#include "gui/Forms.h"

namespace gui {

class TButton;

enum class KeyActionKind {
  None,     // the focused control gets the key as usual
  Swallow,  // nothing happens, and the control does not see the key
  Press,    // click a button
  Focus,    // move the focus
  Toggle,   // focus a check box and toggle it
  Choose,   // focus a radio button and check it
  Close,    // close the form as its close box does
};

struct KeyAction {
  KeyActionKind kind = KeyActionKind::None;
  TWinControl* target = nullptr;
};

KeyAction DecideKey(TForm& form, TWinControl* focused, Key key, TShiftState shift);
// Runs the action; the handlers it starts may throw.
void ApplyKeyAction(TForm& form, const KeyAction& action);

// The access key of a caption ("C&ancel" -> 'A'), upper-case; 0 for none.
char AccessKeyOf(const std::string& caption);
bool IsPushButton(const TControl& control);
// Every control of the form, windowed or not, parents before their
// children, siblings in creation order.
std::vector<TControl*> AllControls(const TWinControl& parent);
// The first push button in creation order that is the default button
// (wantDefault) or the cancel button and CanFocus; nullptr for none.
TButton* FindRoleButton(TForm& form, bool wantDefault);
// Every windowed control of the form, parents before their children,
// siblings in Tab order.
std::vector<TWinControl*> TabSequence(TForm& form);
bool IsTabStop(const TWinControl& control);
TWinControl* FirstTabStop(TForm& form);
TWinControl* NextTabStop(TForm& form, TWinControl* from, bool forward);

}  // namespace gui
