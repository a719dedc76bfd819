// The shared forms and the recording fixture of the widget-layer tests.
#include "GuiFixture.h"

#include <initializer_list>

namespace gui_testing {

using namespace gui;

namespace {

// Lays out the dialogs the tests drive and redirects message boxes while a test runs. Make builds
// a control under its parent and names it after its caption without the "&", so "&Plain" is named
// "Plain". KeyForm's click handlers record those names in pressed, in click order.
template <class T>
T* Make(TWinControl* parent, const std::string& caption, int left, int top) {
  auto* c = new T(parent);
  c->SetCaption(caption);
  c->SetLeft(left);
  c->SetTop(top);
  std::string name = caption;
  std::erase(name, '&');
  c->SetName(name);
  return c;
}

}  // namespace

KeyForm::KeyForm() {
  SetClientWidth(300);
  SetClientHeight(200);
  Ok = Make<TButton>(this, "Ok", 10, 160);
  Ok->SetDefault(true);
  Ok->SetModalResult(mrYes);
  Cancel = Make<TButton>(this, "Cancel", 100, 160);
  Cancel->SetCancel(true);
  Cancel->SetModalResult(mrNo);
  Plain = Make<TButton>(this, "&Plain", 190, 160);
  Edit = Make<TEdit>(this, "", 10, 10);
  // An empty caption gives an empty name, so the name is set separately.
  Edit->SetName("Edit");
  Memo = Make<TMemo>(this, "", 150, 10);
  Memo->SetName("Memo");
  Memo->SetHeight(60);
  Group = Make<TGroupBox>(this, "&Group", 10, 40);
  Group->SetBounds(10, 40, 130, 70);
  Accept = Make<TRadioButton>(Group, "&Accept", 8, 16);
  Decline = Make<TRadioButton>(Group, "&Decline", 8, 40);
  Decline->SetChecked(true);
  Check = Make<TCheckBox>(this, "&Check", 150, 80);
  Label = Make<TLabel>(this, "&Edit:", 150, 110);
  Label->SetFocusControl(Edit);
  for (TWinControl* c :
       std::initializer_list<TWinControl*>{Ok, Cancel, Plain, Accept, Decline, Check}) {
    // Captures c by value, because the loop variable is gone when the click comes.
    c->OnClick = [this, c](TObject*) { pressed.push_back(c->Name()); };
  }
}

GaugeForm::GaugeForm() {
  SetClientWidth(334);
  SetClientHeight(233);
  SetColor(clSkyBlue);
  Panel = new TPanel(this);
  Panel->SetBounds(0, 0, 334, 233);
  Panel->SetBevelOuter(bvLowered);
  Gauge = new TGauge(Panel);
  Gauge->SetHeight(22);
  Gauge->SetAlign(alBottom);
  Gauge->SetForeColor(clActiveCaption);
  Gauge->SetBackColor(clBtnFace);
  Gauge->SetBorderStyle(gbsNone);
  TFont font;
  font.Style = fsBold;
  font.Color = clWhite;
  Gauge->SetFont(font);
  Gauge->Hide();
  Memo = new TMemo(Panel);
  Memo->SetAlign(alClient);
}

TGauge& GaugeForm::ShowGauge(int maxValue) {
  Show();
  Gauge->Show();
  // Lets the gauge paint before its range changes, so callers start from a painted gauge.
  gui::testing::ProcessEvents();
  Gauge->SetMaxValue(maxValue);
  return *Gauge;
}

void GuiTest::SetUp() {
  // The handler holds this fixture's address, so TearDown must put the previous presenter back
  // before the fixture is destroyed.
  previous_ = Application().SetMessageBoxPresenter([this](const MessageBoxRequest& r) {
    boxes.push_back(r);
    return MessageButtonResult(r.defaultButton);
  });
}

void GuiTest::TearDown() { Application().SetMessageBoxPresenter(previous_); }

}  // namespace gui_testing
