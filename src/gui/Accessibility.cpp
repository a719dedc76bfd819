// The accessibility table and the rules that read a control's name and
// value from it.
#include "gui/Accessibility.h"

#include "gui/ExtCtrls.h"
#include "gui/Forms.h"
#include "gui/Gauges.h"

namespace gui {

// The role given for a form is only its default; AccessibleRoleOf decides between Frame and Dialog
// itself and does not read it from here.
AccessibleTraits AccessibleTraitsOf(ControlKind kind) {
  using enum AccessibleRole;
  switch (kind) {
    case ControlKind::Form: return {Frame, NameSource::Caption, false};
    case ControlKind::Button:
    case ControlKind::BitBtn: return {PushButton, NameSource::Caption, false};
    case ControlKind::Edit:
    case ControlKind::Memo: return {Text, NameSource::GroupBox, false};
    case ControlKind::Label: return {Label, NameSource::Caption, false};
    case ControlKind::GroupBox: return {Grouping, NameSource::Caption, false};
    case ControlKind::Panel: return {Pane, NameSource::Caption, false};
    case ControlKind::Image: return {Graphic, NameSource::AltText, false};
    case ControlKind::CheckBox: return {CheckBox, NameSource::Caption, false};
    case ControlKind::RadioButton: return {RadioButton, NameSource::Caption, false};
    case ControlKind::ListBox: return {List, NameSource::GroupBox, false};
    case ControlKind::ComboBox: return {ComboBox, NameSource::GroupBox, false};
    case ControlKind::Gauge: return {ProgressBar, NameSource::GroupBox, true};
  }
  // Taken by a kind that has no case above. The switch has no default label, so a compiler that
  // warns about unhandled enumerators can point at the gap.
  return {Pane, NameSource::Caption, false};
}

namespace {

bool HasDialogBorder(const TForm& form) {
  const TFormBorderStyle style = form.BorderStyle();
  return style == bsDialog || style == bsToolWindow || style == bsSizeToolWin;
}

// The search starts at the parent, so a group box never counts as its own enclosing box, and with
// nested boxes the innermost one wins.
const TControl* EnclosingGroupBox(const TControl& control) {
  for (const TControl* c = control.Parent(); c; c = c->Parent()) {
    if (c->WidgetKind() == ControlKind::GroupBox) return c;
  }
  return nullptr;
}

}  // namespace

AccessibleRole AccessibleRoleOf(const TControl& control) {
  if (control.WidgetKind() == ControlKind::Form) {
    const auto& form = static_cast<const TForm&>(control);
    // The answer depends on the form's state at the time of the call: a form without a dialog
    // border is a Frame, but a Dialog for as long as Modal() holds.
    return form.Modal() || HasDialogBorder(form) ? AccessibleRole::Dialog
                                                 : AccessibleRole::Frame;
  }
  return AccessibleTraitsOf(control.WidgetKind()).role;
}

std::string AccessibleNameOf(const TControl& control) {
  switch (AccessibleTraitsOf(control.WidgetKind()).name) {
    case NameSource::Caption: return WithoutAccessMarks(control.Caption());
    case NameSource::GroupBox: {
      const TControl* box = EnclosingGroupBox(control);
      // A control outside any group box gets an empty name. Its own text is not used in its place.
      return box ? WithoutAccessMarks(box->Caption()) : std::string();
    }
    case NameSource::AltText:
      // The kind is tested before the cast because static_cast checks nothing: a further kind
      // listed with AltText in the table would otherwise be read as a TImage.
      return control.WidgetKind() == ControlKind::Image
                 ? static_cast<const TImage&>(control).AltText()
                 : std::string();
  }
  return {};
}

std::string AccessibleValueOf(const TControl& control) {
  // The kind is tested here directly and the table's hasValue is not consulted, so a second kind
  // with a value needs a branch here as well as its table entry.
  if (control.WidgetKind() != ControlKind::Gauge) return {};
  return static_cast<const TGauge&>(control).PercentText();
}

bool AccessibleModal(const TControl& control) {
  return control.WidgetKind() == ControlKind::Form && static_cast<const TForm&>(control).Modal();
}

std::string WithoutAccessMarks(const std::string& caption) {
  std::string read;
  read.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // Skips the mark and lets the next line copy whatever follows it, so the second '&' of a pair
    // survives: "A&&B" gives "A&B". A '&' at the very end marks nothing and is kept.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    read += caption[i];
  }
  return read;
}

}  // namespace gui
