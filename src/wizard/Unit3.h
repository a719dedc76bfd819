// The shortcut options dialog: after a successful installation it makes
// shortcuts to the installed program on the desktop and in the Start menu.
#pragma once
#include "gui/Vcl.h"
#include "platform/Host.h"

namespace wizard {

class TForm3 : public gui::TForm {
 public:
  explicit TForm3(const platform::Host& host);
  ~TForm3() override;

  gui::TBitBtn* BitBtn1;
  gui::TGroupBox* GroupBox1;
  gui::TCheckBox* CheckBox1;
  gui::TCheckBox* CheckBox2;
  gui::TBitBtn* BitBtn2;

  void BitBtn1Click(gui::TObject* sender);

 private:
  const platform::Host& host_;
};

extern TForm3* Form3;

}  // namespace wizard
