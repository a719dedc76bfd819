// What a screen reader is told about each control: its role, where its
// name comes from and, for the gauge, its value. One table for every kind
// of control; each backend turns it into its platform's interface (MSAA on
// Win32, Qt's accessibility interfaces and through them AT-SPI on Linux).
// The backends keep the platform's own objects where a standard control
// already says the same, and answer themselves for what the layer draws.
#pragma once
#include <string>

#include "gui/Controls.h"

namespace gui {

enum class AccessibleRole {
  Frame,        // the main window
  Dialog,       // a window shown modally, or with a dialog's border
  PushButton,
  CheckBox,
  RadioButton,
  Text,         // edits and memos
  Label,
  Grouping,     // a group box
  Pane,         // a panel
  Graphic,      // a picture
  List,
  ComboBox,
  ProgressBar,  // the gauge
};

enum class NameSource {
  Caption,   // its own caption, access marks left out
  GroupBox,  // the caption of the nearest group box that holds it: the
             // kinds that have no caption of their own (an edit's text is
             // its value, not its name)
  AltText,   // the text a picture is given for what it shows
};

struct AccessibleTraits {
  AccessibleRole role;
  NameSource name;
  bool hasValue;  // a value read out beside the name (the gauge's "45%")
};

// The table, by kind. A form's role is decided per form (AccessibleRoleOf).
AccessibleTraits AccessibleTraitsOf(ControlKind kind);

AccessibleRole AccessibleRoleOf(const TControl& control);
std::string AccessibleNameOf(const TControl& control);
// The gauge's percentage as drawn; empty for a kind without a value.
std::string AccessibleValueOf(const TControl& control);
// A form the user must answer before any other window takes input.
bool AccessibleModal(const TControl& control);

// "C&ancel" -> "Cancel", "&&" -> "&": the caption as it is read.
std::string WithoutAccessMarks(const std::string& caption);

}  // namespace gui
