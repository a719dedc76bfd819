// What the two licence dialogs (TFormLicencja, TFormLicencjaE) share: the
// licence text over a bottom panel with "next" and "cancel" buttons and
// the accept/decline choice, "next" enabled only while the licence is
// accepted. Each dialog gives only its texts, sizes and cancel button.
#pragma once
#include <string_view>

#include "gui/Vcl.h"

namespace wizard {

struct LicenceDesign {
  struct At {
    int left, top;
  };
  const char* name;
  const char* caption;
  int clientWidth, clientHeight;
  std::string_view text;
  // The text takes the focus when the dialog opens (a tab stop); else the
  // focus starts on the choice.
  bool textTakesFocus;
  const char* nextCaption;
  int nextLeft;
  int cancelLeft;
  void (*makeCancel)(gui::TBitBtn& button);
  const char* acceptCaption;
  const char* declineCaption;
  At acceptAt, declineAt;  // in the choice's group box
};

class TLicenceDialog : public gui::TForm {
 public:
  gui::TMemo* Memo1;
  gui::TPanel* Panel1;
  gui::TBitBtn* BitBtn1;
  gui::TBitBtn* BitBtn2;
  gui::TGroupBox* GroupBox1;
  gui::TRadioButton* RadioButton1;
  gui::TRadioButton* RadioButton2;

  void RadioButton1Click(gui::TObject* sender);

 protected:
  explicit TLicenceDialog(const LicenceDesign& design);

 private:
  void CreateButtons(const LicenceDesign& design);
  void CreateChoice(const LicenceDesign& design);
};

}  // namespace wizard
