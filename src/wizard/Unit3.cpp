// The shortcut options dialog. Its own texts are Polish; the main window's
// welcome routine gives it the English ones before it can be shown.
#include "wizard/Unit3.h"

#include <string>

#include "tools/MyTools.h"
#include "wizard/Design.h"
#include "wizard/Unit2.h"

namespace wizard {

TForm3* Form3 = nullptr;

using namespace gui;
using design::Place;

TForm3::TForm3(const platform::Host& host) : host_(host) {
  Form3 = this;
  SetName("Form3");
  SetCaption("Skrót");
  SetBorderStyle(bsToolWindow);
  SetPosition(poScreenCenter);
  SetClientWidth(221);
  SetClientHeight(88);
  SetColor(clSkyBlue);
  SetFont(design::SansSerif(11, clWindowText));

  BitBtn1 = new TBitBtn(this);
  BitBtn1->SetName("BitBtn1");
  Place(*BitBtn1, 21, 57, 75, 25);
  BitBtn1->SetKind(bkOK);
  BitBtn1->SetCaption("Tak");
  BitBtn1->OnClick = [this](TObject* sender) { BitBtn1Click(sender); };

  GroupBox1 = new TGroupBox(this);
  GroupBox1->SetName("GroupBox1");
  Place(*GroupBox1, 0, 2, 220, 46);
  GroupBox1->SetCaption("Utwórz skrót do programu:");

  CheckBox1 = new TCheckBox(GroupBox1);
  CheckBox1->SetName("CheckBox1");
  Place(*CheckBox1, 17, 19, 97, 17);
  CheckBox1->SetCaption("na pulpicie");
  CheckBox1->SetChecked(true);

  CheckBox2 = new TCheckBox(GroupBox1);
  CheckBox2->SetName("CheckBox2");
  Place(*CheckBox2, 112, 20, 97, 17);
  CheckBox2->SetCaption("w Menu Start");
  CheckBox2->SetChecked(true);

  BitBtn2 = new TBitBtn(this);
  BitBtn2->SetName("BitBtn2");
  Place(*BitBtn2, 120, 58, 75, 25);
  BitBtn2->SetKind(bkNo);
  BitBtn2->SetCaption("Nie");
}

TForm3::~TForm3() {
  if (Form3 == this) Form3 = nullptr;
}

// The OK kind has set the modal result before this runs, so the dialog
// closes with OK even when a shortcut raises an error. The desktop link
// comes first; an error there stops the Start-menu link.
void TForm3::BitBtn1Click(TObject*) {
  const std::string folder = Form2->Edit1->Text();
  const std::string program = folder + "\\RuvodO.exe";
  if (CheckBox1->Checked()) tools::CreateShortcut(host_, program, " ", folder, "Tovra", true);
  if (CheckBox2->Checked()) tools::CreateShortcut(host_, program, " ", folder, "Tovra", false);
}

}  // namespace wizard
