// What the widget-layer tests share: a dialog with one control of each
// kind the keyboard rules treat apart, a panel with a gauge, and a fixture
// that records the message boxes instead of showing them.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/Testing.h"
#include "gui/Vcl.h"

namespace gui_testing {

// A dialog with one control of each kind the keyboard rules treat apart.
// Creation order: Ok, Cancel, Plain, Edit, Memo, Group(Accept, Decline), Check.
class KeyForm : public gui::TForm {
 public:
  KeyForm();

  gui::TButton *Ok, *Cancel, *Plain;
  gui::TEdit* Edit;
  gui::TMemo* Memo;
  gui::TGroupBox* Group;
  gui::TRadioButton *Accept, *Decline;
  gui::TCheckBox* Check;
  gui::TLabel* Label;
  std::vector<std::string> pressed;
};

// A sky-blue form with a lowered panel holding a hidden bottom gauge (white
// bold text) and a memo filling the rest, as the main window has them.
class GaugeForm : public gui::TForm {
 public:
  GaugeForm();
  // Shows the form with its gauge, painted, ranging 0..maxValue.
  gui::TGauge& ShowGauge(int maxValue);
  gui::TPanel* Panel;
  gui::TGauge* Gauge;
  gui::TMemo* Memo;
};

// Message boxes are recorded and answered with their default button.
class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::vector<gui::MessageBoxRequest> boxes;

 private:
  gui::MessageBoxPresenter previous_;
};

}  // namespace gui_testing
