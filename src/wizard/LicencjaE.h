// The English licence agreement dialog, shown before every installation
// run; its choice between "Accept" and "Do not accept" lasts between
// showings.
#pragma once
#include "wizard/LicenceDialog.h"

namespace wizard {

class TFormLicencjaE : public TLicenceDialog {
 public:
  TFormLicencjaE();
  ~TFormLicencjaE() override;
};

extern TFormLicencjaE* FormLicencjaE;

// Shows FormLicencjaE modally; true when it ended with "&Next" (mrYes).
bool ShowLicence();

}  // namespace wizard
