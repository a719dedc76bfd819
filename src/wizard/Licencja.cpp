// The Polish twin of the licence dialog: the same design with Polish texts,
// a wider text for the longer Polish lines, and a stock Cancel button.
#include "wizard/Licencja.h"

#include "wizard/Assets.h"

namespace wizard {

TFormLicencja* FormLicencja = nullptr;

namespace {

LicenceDesign Polish() {
  LicenceDesign d{};
  d.name = "FormLicencja";
  d.caption = "Umowa licencyjna";
  d.clientWidth = 521;
  d.clientHeight = 466;
  d.text = assets::LicencePolish();
  d.textTakesFocus = false;
  d.nextCaption = "&Dalej";
  d.nextLeft = 334;
  d.cancelLeft = 433;
  d.makeCancel = [](gui::TBitBtn& button) {
    button.SetKind(gui::bkCancel);
    button.SetCaption("Anuluj");
  };
  d.acceptCaption = "akceptuję umowę";
  d.declineCaption = "nie akceptuję";
  d.acceptAt = {9, 13};
  d.declineAt = {142, 13};
  return d;
}

}  // namespace

TFormLicencja::TFormLicencja() : TLicenceDialog(Polish()) { FormLicencja = this; }

TFormLicencja::~TFormLicencja() {
  if (FormLicencja == this) FormLicencja = nullptr;
}

}  // namespace wizard
