// The main wizard window: welcome text, target folder, the progress gauge
// and the buttons that lead through one installation.
#pragma once
#include <string>

#include "gui/Vcl.h"
#include "platform/Host.h"

namespace wizard {

// The edition's version shown in the welcome text; FormCreate sets it once
// from the file list's last line.
extern std::string EditionVersion;

class TForm2 : public gui::TForm {
 public:
  explicit TForm2(const platform::Host& host);
  ~TForm2() override;

  gui::TBitBtn* BtnDalej;
  gui::TBitBtn* BtnKoniec;
  gui::TGroupBox* GroupBox1;
  gui::TButton* Button1;
  gui::TEdit* Edit1;
  gui::TPanel* Panel1;
  gui::TImage* Image1;
  gui::TPanel* Panel2;
  gui::TGauge* G1;
  gui::TMemo* M1;
  gui::TBitBtn* BtnOK;
  gui::TImage* Image2;

  void FormCreate(gui::TObject* sender);
  void FormShow(gui::TObject* sender);
  void RG1Click(gui::TObject* sender);
  void BtnKoniecClick(gui::TObject* sender);
  void BtnOKClick(gui::TObject* sender);
  void Button1Click(gui::TObject* sender);
  void BtnDalejClick(gui::TObject* sender);

 private:
  void CreateButtons();
  void CreateTargetFolderBox();
  void CreateTextArea();
  void CreateBanner();
  void WireEvents();

  const platform::Host& host_;
};

extern TForm2* Form2;

}  // namespace wizard
