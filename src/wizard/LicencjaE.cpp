// The English licence agreement dialog and ShowLicence. Nothing here resets
// the dialog: the radio choice, the state of "&Next", the scroll position
// and the focus stay as the user left them.
#include "wizard/LicencjaE.h"

#include <string>

#include "wizard/Assets.h"
#include "wizard/Design.h"

namespace wizard {

TFormLicencjaE* FormLicencjaE = nullptr;

using namespace gui;
using design::Place;

TFormLicencjaE::TFormLicencjaE() {
  FormLicencjaE = this;
  SetName("FormLicencjaE");
  SetCaption("Licence agreement");
  SetBorderStyle(bsToolWindow);
  SetPosition(poScreenCenter);
  SetClientWidth(476);
  SetClientHeight(468);
  SetColor(clBtnFace);

  Memo1 = new TMemo(this);
  Memo1->SetName("Memo1");
  Memo1->SetAlign(alClient);
  Memo1->SetReadOnly(true);
  Memo1->SetScrollBars(ssVertical);
  Memo1->SetWordWrap(true);
  Memo1->SetFont(design::CourierNew(12));
  Memo1->SetColor(clSkyBlue);
  Memo1->SetText(std::string(assets::LicenceEnglish()));

  Panel1 = new TPanel(this);
  Panel1->SetName("Panel1");
  Panel1->SetHeight(42);
  Panel1->SetAlign(alBottom);
  Panel1->SetColor(clSkyBlue);
  Panel1->SetBevelOuter(bvRaised);
  Panel1->SetBevelWidth(1);
  Panel1->SetFont(design::SansSerif(11, clWindowText));
  CreateButtons();
  CreateChoice();
  SetActiveControl(Memo1);
}

TFormLicencjaE::~TFormLicencjaE() {
  if (FormLicencjaE == this) FormLicencjaE = nullptr;
}

void TFormLicencjaE::CreateButtons() {
  BitBtn1 = new TBitBtn(Panel1);
  BitBtn1->SetName("BitBtn1");
  Place(*BitBtn1, 289, 9, 75, 25);
  BitBtn1->SetCaption("&Next");
  BitBtn1->SetDefault(true);
  BitBtn1->SetEnabled(false);
  BitBtn1->SetModalResult(mrYes);
  BitBtn1->SetGlyph(design::Picture(assets::NextArrow()));

  BitBtn2 = new TBitBtn(Panel1);
  BitBtn2->SetName("BitBtn2");
  Place(*BitBtn2, 388, 9, 75, 25);
  BitBtn2->SetCaption("C&ancel");
  BitBtn2->SetCancel(true);
  BitBtn2->SetModalResult(mrCancel);
  BitBtn2->SetGlyph(design::Picture(assets::CancelPair()));
  BitBtn2->SetNumGlyphs(2);
}

// "Do not accept" is chosen before the handler is attached, so that
// building the dialog runs no handler.
void TFormLicencjaE::CreateChoice() {
  GroupBox1 = new TGroupBox(Panel1);
  GroupBox1->SetName("GroupBox1");
  Place(*GroupBox1, 4, 1, 265, 35);

  RadioButton1 = new TRadioButton(GroupBox1);
  RadioButton1->SetName("RadioButton1");
  Place(*RadioButton1, 12, 12, 113, 17);
  RadioButton1->SetCaption("Accept");

  RadioButton2 = new TRadioButton(GroupBox1);
  RadioButton2->SetName("RadioButton2");
  Place(*RadioButton2, 143, 12, 113, 17);
  RadioButton2->SetCaption("Do not accept");
  RadioButton2->SetChecked(true);

  RadioButton1->OnClick = [this](TObject* sender) { RadioButton1Click(sender); };
  RadioButton2->OnClick = [this](TObject* sender) { RadioButton1Click(sender); };
}

void TFormLicencjaE::RadioButton1Click(TObject*) { BitBtn1->SetEnabled(RadioButton1->Checked()); }

bool ShowLicence() { return FormLicencjaE->ShowModal() == mrYes; }

}  // namespace wizard
