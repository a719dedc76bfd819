// Start-up's share of the wizard: stock glyphs and the four windows.
#include "wizard/Startup.h"

#include <memory>
#include <string>

#include "gui/Buttons.h"
#include "wizard/Assets.h"
#include "wizard/Design.h"
#include "wizard/Licencja.h"
#include "wizard/LicencjaE.h"
#include "wizard/Unit2.h"
#include "wizard/Unit3.h"

namespace wizard {

void RegisterStockGlyphs() {
  gui::RegisterStockGlyph(gui::bkOK, design::Scaled(assets::StockOk(), assets::StockOk));
  gui::RegisterStockGlyph(gui::bkCancel, design::Scaled(assets::StockCancel(), assets::StockCancel));
  gui::RegisterStockGlyph(gui::bkNo, design::Scaled(assets::StockNo(), assets::StockNo));
}

void CreateWizardForms(gui::TApplication& application, const platform::Host& host) {
  application.CreateForm<TForm2>(host);
  application.CreateForm<TForm3>(host);
  application.CreateForm<TFormLicencja>();
  application.CreateForm<TFormLicencjaE>();
}

int RunSetup(gui::TApplication& application, const platform::Host& host) {
  // One Setup at a time: a second start shows nothing of its own, brings
  // the running one forward and ends, as users know it from other setups.
  const std::unique_ptr<platform::InstanceClaim> claim = host.system->ClaimInstance();
  const std::string channel = host.system->InstanceChannel();
  if (!claim) {
    application.BringRunningProgramForward(channel);
    return 0;
  }
  application.Initialize(host.system->ModuleFileName());
  const platform::HRESULT com = host.shell->CoInitialize();
  RegisterStockGlyphs();
  CreateWizardForms(application, host);
  application.ListenForLaterStarts(channel);
  // Without its main window (its creation failed, and the error display
  // said why) the program has nothing to show: it ends, with an exit code
  // that says so.
  const bool haveMainWindow = Form2 != nullptr && application.MainForm() == Form2;
  if (haveMainWindow) application.Run();
  application.DestroyForms();
  if (com >= 0) host.shell->CoUninitialize();  // SUCCEEDED: S_OK or S_FALSE
  return haveMainWindow ? 0 : 1;
}

}  // namespace wizard
