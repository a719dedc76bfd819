// What a screen reader is told of each control, by the layer's table: the
// role of each kind, names from captions (without access marks), from the
// group box around a control that has no caption, or from a picture's
// text; the gauge's value as drawn; a form a frame, or a dialog while
// modal or with a dialog's border.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "ModalScript.h"
#include "gui/Accessibility.h"
#include "gui/Testing.h"
#include "gui/Vcl.h"

namespace {

using namespace gui;
using gui_testing::ShowModalWith;

// A group box holding a caption-less edit, a button and a panel with a
// second edit inside; beside it a memo, two pictures, a radio button and a
// gauge outside any group box.
class ReadForm : public TForm {
 public:
  ReadForm() {
    SetBorderStyle(bsSingle);
    SetCaption("Setup");
    Group = new TGroupBox(this);
    Group->SetCaption("Target &folder:");
    Edit = new TEdit(Group);
    Edit->SetText("c:\\somewhere");
    Browse = new TButton(Group);
    Browse->SetCaption("&Browse...");
    Inner = new TPanel(Group);
    Deeper = new TEdit(Inner);
    Memo = new TMemo(this);
    Memo->Lines().Add("Welcome");
    Banner = new TImage(this);
    Banner->SetAltText("RuvodO");
    Blank = new TImage(this);
    Radio = new TRadioButton(this);
    Radio->SetCaption("Fish && &chips");
    Gauge = new TGauge(this);
  }
  TGroupBox* Group;
  TEdit *Edit, *Deeper;
  TButton* Browse;
  TPanel* Inner;
  TMemo* Memo;
  TImage *Banner, *Blank;
  TRadioButton* Radio;
  TGauge* Gauge;
};

struct ReadCase {
  const char* name;
  TControl* (*control)(ReadForm&);
  AccessibleRole role;
  const char* spoken;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadTest, EachControlHasTheRoleOfItsKindAndTheNameFromItsSource) {
  auto form = MakeForm<ReadForm>();
  const TControl& control = *GetParam().control(*form);
  EXPECT_EQ(AccessibleRoleOf(control), GetParam().role);
  EXPECT_EQ(AccessibleNameOf(control), GetParam().spoken);
  EXPECT_EQ(AccessibleValueOf(control), "") << "only the gauge has a value";
}

INSTANTIATE_TEST_SUITE_P(
    Controls, ReadTest,
    ::testing::Values(
        ReadCase{"Form", [](ReadForm& f) -> TControl* { return &f; }, AccessibleRole::Frame,
                 "Setup"},
        ReadCase{"GroupBoxByItsCaption", [](ReadForm& f) -> TControl* { return f.Group; },
                 AccessibleRole::Grouping, "Target folder:"},
        ReadCase{"EditByItsGroupBoxNotItsText", [](ReadForm& f) -> TControl* { return f.Edit; },
                 AccessibleRole::Text, "Target folder:"},
        ReadCase{"EditInAPanelInTheGroupBox",
                 [](ReadForm& f) -> TControl* { return f.Deeper; }, AccessibleRole::Text,
                 "Target folder:"},
        ReadCase{"ButtonByItsOwnCaption", [](ReadForm& f) -> TControl* { return f.Browse; },
                 AccessibleRole::PushButton, "Browse..."},
        ReadCase{"PanelWithoutCaption", [](ReadForm& f) -> TControl* { return f.Inner; },
                 AccessibleRole::Pane, ""},
        ReadCase{"MemoOutsideAnyGroupBox", [](ReadForm& f) -> TControl* { return f.Memo; },
                 AccessibleRole::Text, ""},
        ReadCase{"PictureByItsText", [](ReadForm& f) -> TControl* { return f.Banner; },
                 AccessibleRole::Graphic, "RuvodO"},
        ReadCase{"PictureWithoutText", [](ReadForm& f) -> TControl* { return f.Blank; },
                 AccessibleRole::Graphic, ""},
        ReadCase{"RadioButtonKeepsADoubledAmpersand",
                 [](ReadForm& f) -> TControl* { return f.Radio; }, AccessibleRole::RadioButton,
                 "Fish & chips"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(AccessibilityTest, TheGaugeIsAProgressBarValuedAsItDrawsItsPercentage) {
  auto form = MakeForm<ReadForm>();
  TGauge& gauge = *form->Gauge;
  EXPECT_EQ(AccessibleRoleOf(gauge), AccessibleRole::ProgressBar);
  EXPECT_EQ(AccessibleNameOf(gauge), "");
  gauge.SetMaxValue(7);
  gauge.SetProgress(3);
  EXPECT_EQ(AccessibleValueOf(gauge), "42%");
  EXPECT_EQ(AccessibleValueOf(gauge), gauge.PercentText());
}

TEST(AccessibilityTest, AFormIsADialogWhileModalOrWithADialogsBorder) {
  auto form = MakeForm<ReadForm>();
  EXPECT_EQ(AccessibleRoleOf(*form), AccessibleRole::Frame);
  EXPECT_FALSE(AccessibleModal(*form));
  AccessibleRole whileModal = AccessibleRole::Frame;
  bool modalWhileModal = false;
  ShowModalWith(*form, [&] {
    whileModal = AccessibleRoleOf(*form);
    modalWhileModal = AccessibleModal(*form);
    form->SetModalResult(mrOk);
  });
  EXPECT_EQ(whileModal, AccessibleRole::Dialog);
  EXPECT_TRUE(modalWhileModal);
  EXPECT_EQ(AccessibleRoleOf(*form), AccessibleRole::Frame) << "after the modal showing";
  for (TFormBorderStyle style : {bsDialog, bsToolWindow, bsSizeToolWin}) {
    form->SetBorderStyle(style);
    EXPECT_EQ(AccessibleRoleOf(*form), AccessibleRole::Dialog) << style;
    EXPECT_FALSE(AccessibleModal(*form)) << style;
  }
}

}  // namespace
