// The Polish twin of the licence dialog: the same design with Polish texts,
// a wider text for the longer Polish lines, and a stock Cancel button.
#include "wizard/Licencja.h"

#include <string>

#include "wizard/Assets.h"
#include "wizard/Design.h"

namespace wizard {

TFormLicencja* FormLicencja = nullptr;

using namespace gui;
using design::Place;

TFormLicencja::TFormLicencja() {
  FormLicencja = this;
  SetName("FormLicencja");
  SetCaption("Umowa licencyjna");
  SetBorderStyle(bsToolWindow);
  SetPosition(poScreenCenter);
  SetClientWidth(521);
  SetClientHeight(466);
  SetColor(clBtnFace);

  Memo1 = new TMemo(this);
  Memo1->SetName("Memo1");
  Memo1->SetAlign(alClient);
  Memo1->SetReadOnly(true);
  Memo1->SetScrollBars(ssVertical);
  Memo1->SetWordWrap(true);
  Memo1->SetTabStop(false);
  Memo1->SetFont(design::CourierNew(12));
  Memo1->SetColor(clSkyBlue);
  Memo1->SetText(std::string(assets::LicencePolish()));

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
}

TFormLicencja::~TFormLicencja() {
  if (FormLicencja == this) FormLicencja = nullptr;
}

void TFormLicencja::CreateButtons() {
  BitBtn1 = new TBitBtn(Panel1);
  BitBtn1->SetName("BitBtn1");
  Place(*BitBtn1, 334, 9, 75, 25);
  BitBtn1->SetCaption("&Dalej");
  BitBtn1->SetDefault(true);
  BitBtn1->SetEnabled(false);
  BitBtn1->SetModalResult(mrYes);
  BitBtn1->SetGlyph(design::Picture(assets::NextArrow()));

  BitBtn2 = new TBitBtn(Panel1);
  BitBtn2->SetName("BitBtn2");
  Place(*BitBtn2, 433, 9, 75, 25);
  BitBtn2->SetKind(bkCancel);
  BitBtn2->SetCaption("Anuluj");
}

void TFormLicencja::CreateChoice() {
  GroupBox1 = new TGroupBox(Panel1);
  GroupBox1->SetName("GroupBox1");
  Place(*GroupBox1, 4, 1, 265, 35);

  RadioButton1 = new TRadioButton(GroupBox1);
  RadioButton1->SetName("RadioButton1");
  Place(*RadioButton1, 9, 13, 113, 17);
  RadioButton1->SetCaption("akceptuję umowę");

  RadioButton2 = new TRadioButton(GroupBox1);
  RadioButton2->SetName("RadioButton2");
  Place(*RadioButton2, 142, 13, 113, 17);
  RadioButton2->SetCaption("nie akceptuję");
  RadioButton2->SetChecked(true);

  RadioButton1->OnClick = [this](TObject* sender) { RadioButton1Click(sender); };
  RadioButton2->OnClick = [this](TObject* sender) { RadioButton1Click(sender); };
}

void TFormLicencja::RadioButton1Click(TObject*) { BitBtn1->SetEnabled(RadioButton1->Checked()); }

}  // namespace wizard
