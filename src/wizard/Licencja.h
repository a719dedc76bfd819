// The Polish licence agreement dialog. Start-up makes it; this edition
// never shows it.
#pragma once
#include "wizard/LicenceDialog.h"

namespace wizard {

class TFormLicencja : public TLicenceDialog {
 public:
  TFormLicencja();
  ~TFormLicencja() override;
};

extern TFormLicencja* FormLicencja;

}  // namespace wizard
