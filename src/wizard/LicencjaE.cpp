// The English licence agreement dialog and ShowLicence.
#include "wizard/LicencjaE.h"

#include "wizard/Assets.h"
#include "wizard/Design.h"

namespace wizard {

// Set by the constructor and cleared by the destructor; ShowLicence dereferences it unchecked, so
// the dialog must exist by then.
TFormLicencjaE* FormLicencjaE = nullptr;

namespace {

LicenceDesign English() {
  LicenceDesign d{};
  d.name = "FormLicencjaE";
  d.caption = "Licence agreement";
  d.clientWidth = 476;
  d.clientHeight = 468;
  d.text = assets::LicenceEnglish();
  d.textTakesFocus = true;
  d.nextCaption = "&Next";
  d.nextLeft = 289;
  d.cancelLeft = 388;
  // Must capture nothing: makeCancel is a plain function pointer.
  d.makeCancel = [](gui::TBitBtn& button) {
    button.SetCaption("C&ancel");
    button.SetCancel(true);
    button.SetModalResult(gui::mrCancel);
    button.SetGlyph(design::Scaled(assets::CancelPair(), assets::CancelPair));
    // The 36 x 18 picture holds two 18 x 18 glyphs, the cross and its disabled outline.
    button.SetNumGlyphs(2);
  };
  d.acceptCaption = "Accept";
  d.declineCaption = "Do not accept";
  d.acceptAt = {12, 12};
  d.declineAt = {143, 12};
  return d;
}

}  // namespace

TFormLicencjaE::TFormLicencjaE() : TLicenceDialog(English()) { FormLicencjaE = this; }

TFormLicencjaE::~TFormLicencjaE() {
  // A newer instance may hold the pointer by now; its entry must stay.
  if (FormLicencjaE == this) FormLicencjaE = nullptr;
}

// Any result but mrYes, such as mrCancel, counts as declined.
bool ShowLicence() { return FormLicencjaE->ShowModal() == gui::mrYes; }

}  // namespace wizard
