// The Polish licence agreement dialog. Start-up makes it; this edition
// never shows it.
#pragma once
#include "gui/Vcl.h"

namespace wizard {

class TFormLicencja : public gui::TForm {
 public:
  TFormLicencja();
  ~TFormLicencja() override;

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

extern TFormLicencja* FormLicencja;

}  // namespace wizard
