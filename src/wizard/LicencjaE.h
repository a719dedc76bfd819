// The English licence agreement dialog, shown before every installation
// run; its choice between "Accept" and "Do not accept" lasts between
// showings.
#pragma once
#include "gui/Vcl.h"

namespace wizard {

class TFormLicencjaE : public gui::TForm {
 public:
  TFormLicencjaE();
  ~TFormLicencjaE() override;

  gui::TMemo* Memo1;
  gui::TPanel* Panel1;
  gui::TBitBtn* BitBtn1;
  gui::TBitBtn* BitBtn2;
  gui::TGroupBox* GroupBox1;
  gui::TRadioButton* RadioButton1;
  gui::TRadioButton* RadioButton2;

  void RadioButton1Click(gui::TObject* sender);

 private:
  void CreateButtons();
  void CreateChoice();
};

extern TFormLicencjaE* FormLicencjaE;

// Shows FormLicencjaE modally; true when it ended with "&Next" (mrYes).
bool ShowLicence();

}  // namespace wizard
