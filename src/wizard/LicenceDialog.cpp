// The licence dialog as both editions lay it out. Nothing here resets the
// dialog between showings: the choice, the state of "next", the scroll
// position and the focus stay as the user left them.
#include "wizard/LicenceDialog.h"

#include <string>

#include "wizard/Assets.h"
#include "wizard/Design.h"

namespace wizard {

using namespace gui;
using design::Place;

TLicenceDialog::TLicenceDialog(const LicenceDesign& design) {
  SetName(design.name);
  SetCaption(design.caption);
  SetBorderStyle(bsToolWindow);
  SetPosition(poScreenCenter);
  SetClientWidth(design.clientWidth);
  SetClientHeight(design.clientHeight);
  SetColor(clBtnFace);

  Memo1 = new TMemo(this);
  Memo1->SetName("Memo1");
  Memo1->SetAlign(alClient);
  Memo1->SetReadOnly(true);
  Memo1->SetScrollBars(ssVertical);
  Memo1->SetWordWrap(true);
  Memo1->SetTabStop(design.textTakesFocus);
  Memo1->SetFont(design::CourierNew(12));
  Memo1->SetColor(clSkyBlue);
  Memo1->SetText(std::string(design.text));

  Panel1 = new TPanel(this);
  Panel1->SetName("Panel1");
  Panel1->SetHeight(42);
  Panel1->SetAlign(alBottom);
  Panel1->SetColor(clSkyBlue);
  Panel1->SetBevelOuter(bvRaised);
  Panel1->SetBevelWidth(1);
  Panel1->SetFont(design::SansSerif(11, clWindowText));
  CreateButtons(design);
  CreateChoice(design);
  if (design.textTakesFocus) SetActiveControl(Memo1);
}

void TLicenceDialog::CreateButtons(const LicenceDesign& design) {
  BitBtn1 = new TBitBtn(Panel1);
  BitBtn1->SetName("BitBtn1");
  Place(*BitBtn1, design.nextLeft, 9, 75, 25);
  BitBtn1->SetCaption(design.nextCaption);
  BitBtn1->SetDefault(true);
  BitBtn1->SetEnabled(false);
  BitBtn1->SetModalResult(mrYes);
  BitBtn1->SetGlyph(design::Scaled(assets::NextArrow(), assets::NextArrow));

  BitBtn2 = new TBitBtn(Panel1);
  BitBtn2->SetName("BitBtn2");
  Place(*BitBtn2, design.cancelLeft, 9, 75, 25);
  design.makeCancel(*BitBtn2);
}

// "Do not accept" is chosen before the handler is attached, so that
// building the dialog runs no handler.
void TLicenceDialog::CreateChoice(const LicenceDesign& design) {
  GroupBox1 = new TGroupBox(Panel1);
  GroupBox1->SetName("GroupBox1");
  Place(*GroupBox1, 4, 1, 265, 35);

  RadioButton1 = new TRadioButton(GroupBox1);
  RadioButton1->SetName("RadioButton1");
  Place(*RadioButton1, design.acceptAt.left, design.acceptAt.top, 113, 17);
  RadioButton1->SetCaption(design.acceptCaption);

  RadioButton2 = new TRadioButton(GroupBox1);
  RadioButton2->SetName("RadioButton2");
  Place(*RadioButton2, design.declineAt.left, design.declineAt.top, 113, 17);
  RadioButton2->SetCaption(design.declineCaption);
  RadioButton2->SetChecked(true);

  RadioButton1->OnClick = [this](TObject* sender) { RadioButton1Click(sender); };
  RadioButton2->OnClick = [this](TObject* sender) { RadioButton1Click(sender); };
}

void TLicenceDialog::RadioButton1Click(TObject*) { BitBtn1->SetEnabled(RadioButton1->Checked()); }

}  // namespace wizard
