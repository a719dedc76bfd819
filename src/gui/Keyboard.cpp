// The keyboard rules of a Windows dialog, as the VCL forms follow them.
// Enter: the focused button, else the default button (not from a memo).
// Esc: the cancel button (not from a memo). Only buttons that are visible
// and enabled along all their parents are ever pressed.
#include "gui/Keyboard.h"

#include <algorithm>

#include "gui/Buttons.h"
#include "platform/CaseFold.h"

namespace gui {

namespace {

// A null control is of no kind, so the callers can pass the focused control without testing it
// first.
bool Is(const TControl* c, ControlKind kind) { return c && c->WidgetKind() == kind; }

// Controls that take typed characters for themselves, so that a letter
// without Alt is theirs and not an access key.
bool WantsChars(const TControl* c) {
  return Is(c, ControlKind::Edit) || Is(c, ControlKind::Memo) || Is(c, ControlKind::ListBox) ||
         Is(c, ControlKind::ComboBox);
}

// Walks depth first in TabList order, so a container comes directly before its own children.
// Hidden and disabled controls are collected too; callers filter with IsTabStop.
void Collect(const TWinControl& parent, std::vector<TWinControl*>& out) {
  for (TWinControl* child : parent.TabList()) {
    out.push_back(child);
    Collect(*child, out);
  }
}

void CollectAll(const TWinControl& parent, std::vector<TControl*>& out) {
  for (TControl* child : parent.Controls()) {
    out.push_back(child);
    // Only a TWinControl has children to descend into; any other control ends its branch here.
    if (auto* win = dynamic_cast<TWinControl*>(child)) CollectAll(*win, out);
  }
}

KeyAction Act(KeyActionKind kind, TWinControl* target) { return {kind, target}; }

KeyAction EnterKey(TForm& form, TWinControl* focused) {
  // An empty action leaves the key to the memo, which breaks the line. A memo with WantReturns off
  // falls through to the default button.
  if (auto* memo = dynamic_cast<TMemo*>(focused); memo && memo->WantReturns()) return {};
  // A focused push button wins over the default button, so Enter presses the button the user has
  // tabbed to.
  if (focused && IsPushButton(*focused) && focused->CanFocus())
    return Act(KeyActionKind::Press, focused);
  if (TWinControl* button = FindRoleButton(form, true)) return Act(KeyActionKind::Press, button);
  return {};
}

KeyAction EscapeKey(TForm& form, TWinControl* focused) {
  if (Is(focused, ControlKind::Memo)) return {};
  if (TWinControl* button = FindRoleButton(form, false)) return Act(KeyActionKind::Press, button);
  return {};
}

KeyAction TabKey(TForm& form, TWinControl* focused, bool forward) {
  TWinControl* next = NextTabStop(form, focused, forward);
  // With nowhere to go, Tab is swallowed so that the focused control does not see it.
  return next ? Act(KeyActionKind::Focus, next) : Act(KeyActionKind::Swallow, nullptr);
}

// Among radio buttons of one parent the arrows move and check in Tab order, wrapping at both ends.
// Push buttons and check boxes swallow the arrows, and other controls keep them for their own use.
KeyAction ArrowKey(TWinControl* focused, bool forward) {
  if (Is(focused, ControlKind::RadioButton) && focused->Parent()) {
    std::vector<TWinControl*> group;
    for (TWinControl* c : focused->Parent()->TabList()) {
      if (Is(c, ControlKind::RadioButton) && c->CanFocus()) group.push_back(c);
    }
    auto it = std::find(group.begin(), group.end(), focused);
    // A lone radio button has no neighbour to choose, and a focused one that fails CanFocus is not
    // in the group.
    if (group.size() < 2 || it == group.end()) return Act(KeyActionKind::Swallow, nullptr);
    const auto n = static_cast<std::ptrdiff_t>(group.size());
    // Adding n - 1 steps back without going negative: with three buttons, back from index 0 gives
    // (0 + 2) % 3 = 2, the last.
    const std::ptrdiff_t at = (it - group.begin() + (forward ? 1 : n - 1)) % n;
    return Act(KeyActionKind::Choose, group[static_cast<std::size_t>(at)]);
  }
  // Buttons and check boxes do not move the focus with the arrows here.
  if (focused && (IsPushButton(*focused) || Is(focused, ControlKind::CheckBox))) {
    return Act(KeyActionKind::Swallow, nullptr);
  }
  return {};
}

TWinControl* FirstTabStopIn(TWinControl& container) {
  std::vector<TWinControl*> list;
  Collect(container, list);
  for (TWinControl* c : list) {
    if (IsTabStop(*c)) return c;
  }
  return nullptr;
}

KeyAction AccessKeyTarget(TControl* c) {
  switch (c->WidgetKind()) {
    case ControlKind::Button:
    case ControlKind::BitBtn: return Act(KeyActionKind::Press, static_cast<TWinControl*>(c));
    case ControlKind::CheckBox: return Act(KeyActionKind::Toggle, static_cast<TWinControl*>(c));
    case ControlKind::RadioButton: return Act(KeyActionKind::Choose, static_cast<TWinControl*>(c));
    case ControlKind::Label: {
      // A label cannot take the focus itself, so its key goes to the linked control. Without a
      // usable one the result is None, and AccessKey goes on searching.
      TWinControl* target = static_cast<TLabel*>(c)->FocusControl();
      if (target && target->CanFocus()) return Act(KeyActionKind::Focus, target);
      return {};
    }
    case ControlKind::GroupBox: {
      TWinControl* target = FirstTabStopIn(*static_cast<TWinControl*>(c));
      return target ? Act(KeyActionKind::Focus, target) : KeyAction{};
    }
    default: return {};
  }
}

// The key must be an upper-case letter or a digit, as AccessKeyOf returns upper-case. Its 0 for a
// caption without an access key therefore never matches.
KeyAction AccessKey(TForm& form, char key) {
  for (TControl* c : AllControls(form)) {
    if (AccessKeyOf(c->Caption()) != key || !c->Showing() || !c->EnabledAll()) continue;
    if (auto* win = dynamic_cast<TWinControl*>(c); win && !win->CanFocus()) continue;
    KeyAction action = AccessKeyTarget(c);
    // A match that yields no action does not end the search, so a later control with the same
    // letter can still answer.
    if (action.kind != KeyActionKind::None) return action;
  }
  return {};
}

bool IsAccessKeyCode(Key key) {
  const int code = KeyCode(key);
  return (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9');
}

}  // namespace

char AccessKeyOf(const std::string& caption) {
  // Stops one short of the end, so a trailing "&" marks nothing. A doubled "&&" is skipped as a
  // pair: "A&&B &Cut" gives 'C', not 'B'.
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return platform::UpperCase(caption[i + 1]);
  }
  return 0;
}

bool IsPushButton(const TControl& control) {
  return control.WidgetKind() == ControlKind::Button || control.WidgetKind() == ControlKind::BitBtn;
}

std::vector<TControl*> AllControls(const TWinControl& parent) {
  std::vector<TControl*> out;
  CollectAll(parent, out);
  return out;
}

// The VCL asks its controls in creation order and the first one that may
// act takes the key.
TButton* FindRoleButton(TForm& form, bool wantDefault) {
  for (TControl* c : AllControls(form)) {
    if (!IsPushButton(*c)) continue;
    // The cast relies on both kinds accepted by IsPushButton being made as TButton or a class
    // derived from it.
    auto* button = static_cast<TButton*>(c);
    const bool role = wantDefault ? button->Default() : button->Cancel();
    if (role && button->CanFocus()) return button;
  }
  return nullptr;
}

std::vector<TWinControl*> TabSequence(TForm& form) {
  std::vector<TWinControl*> out;
  Collect(form, out);
  return out;
}

bool IsTabStop(const TWinControl& control) { return control.TabStop() && control.CanFocus(); }

TWinControl* FirstTabStop(TForm& form) { return FirstTabStopIn(form); }

// Going backward reverses the list and then walks it the same way. Returns nullptr when no control
// other than `from` is a tab stop.
TWinControl* NextTabStop(TForm& form, TWinControl* from, bool forward) {
  std::vector<TWinControl*> list = TabSequence(form);
  if (list.empty()) return nullptr;
  if (!forward) std::reverse(list.begin(), list.end());
  const auto n = list.size();
  auto it = std::find(list.begin(), list.end(), from);
  // From outside the list (no focus yet) the walk starts at its beginning.
  const std::size_t start = it == list.end() ? n - 1 : static_cast<std::size_t>(it - list.begin());
  // Visits each entry once, wrapping round: from index 2 of 4 the order is 3, 0, 1, 2. A start of
  // n - 1 makes index 0 the first.
  for (std::size_t step = 1; step <= n; ++step) {
    TWinControl* c = list[(start + step) % n];
    if (c != from && IsTabStop(*c)) return c;
  }
  return nullptr;
}

// The order of the tests matters: Alt+F4 comes first, then everything with Ctrl is left to the
// control, then Tab, the unmodified dialog keys and last the access keys.
KeyAction DecideKey(TForm& form, TWinControl* focused, Key key, TShiftState shift) {
  const bool alt = (shift & ssAlt) != 0, ctrl = (shift & ssCtrl) != 0;
  if (key == Key::F4 && alt && !ctrl) return Act(KeyActionKind::Close, nullptr);
  if (ctrl) return {};
  if (key == Key::Tab && !alt) return TabKey(form, focused, (shift & ssShift) == 0);
  if (shift == 0) {
    switch (key) {
      case Key::Return: return EnterKey(form, focused);
      case Key::Escape: return EscapeKey(form, focused);
      case Key::Left:
      case Key::Up: return ArrowKey(focused, false);
      case Key::Right:
      case Key::Down: return ArrowKey(focused, true);
      default: break;
    }
  }
  if (!IsAccessKeyCode(key)) return {};
  // Without Alt, a letter works as an access key only where the focused control has no use for
  // typed characters.
  if (!alt && WantsChars(focused)) return {};
  KeyAction action = AccessKey(form, static_cast<char>(KeyCode(key)));
  // An unmatched Alt+letter is swallowed, while an unmatched plain letter still reaches the
  // focused control.
  if (action.kind == KeyActionKind::None && alt) return Act(KeyActionKind::Swallow, nullptr);
  return action;
}

// Press, Focus, Toggle and Choose need a target that is not null, which DecideKey provides; Choose
// also needs a radio button, because of the cast below.
void ApplyKeyAction(TForm& form, const KeyAction& action) {
  TWinControl* target = action.target;
  switch (action.kind) {
    case KeyActionKind::None:
    case KeyActionKind::Swallow: return;
    case KeyActionKind::Press: target->Click(); return;
    case KeyActionKind::Focus: target->SetFocus(); return;
    case KeyActionKind::Toggle:
      // The focus moves before the click, so handlers started by the click run after the focus
      // change.
      target->SetFocus();
      target->Click();
      return;
    case KeyActionKind::Choose:
      target->SetFocus();
      static_cast<TRadioButton*>(target)->SetChecked(true);
      return;
    case KeyActionKind::Close: form.Close(); return;
  }
}

}  // namespace gui
