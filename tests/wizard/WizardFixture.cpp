// The wizard fixture: host, program name, recorded message boxes, and the
// recording shell in place of the port's.
#include "WizardFixture.h"

#include "support/ScriptedSystem.h"
#include "wizard/Startup.h"
#include "wizard/Unit2.h"

namespace wizard_testing {

void WizardTest::SetUp() {
  MachineTest::SetUp();
  wizard::EditionVersion = "_____";
  SetProgramName("c:\\Program Files\\Setup.exe");
  UseFileList(kEditionList);
  savedPresenter_ =
      gui::Application().SetMessageBoxPresenter([this](const gui::MessageBoxRequest& r) {
        boxes_.push_back({r, wizard::Form2 != nullptr && wizard::Form2->Visible()});
        return gui::mrOk;
      });
}

void WizardTest::TearDown() {
  gui::Application().DestroyForms();
  gui::testing::ProcessEvents();
  gui::Application().SetMessageBoxPresenter(savedPresenter_);
  MachineTest::TearDown();
}

void WizardTest::SetProgramName(const std::string& windowsPath) {
  auto system = std::make_unique<testing_support::ScriptedSystem>(std::move(host_.system));
  system->ModuleIs(windowsPath);
  host_.system = std::move(system);
}

void WizardTest::UseFileList(const std::optional<std::string>& text) {
  auto& store = UseResources();
  if (text) store.Add("FILE_LST", *text);
}

RecordingShell& WizardTest::UseRecordingShell() {
  auto shell = std::make_unique<RecordingShell>();
  auto& ref = *shell;
  host_.shell = std::move(shell);
  return ref;
}

void WizardTest::StartUp() {
  gui::Application().Initialize(host_.system->ModuleFileName());
  wizard::RegisterStockGlyphs();
  wizard::CreateWizardForms(gui::Application(), host_);
  wizard::Form2->Show();
  gui::testing::ProcessEvents();
}

// The action waits until the loop has shown the main window, in case an
// event is dispatched earlier (while the windows are made).
int WizardTest::RunWithLoop(const std::function<void()>& inLoop) {
  std::function<void()> step = [&] {
    if (wizard::Form2 == nullptr || !wizard::Form2->Visible()) {
      gui::testing::Post(step);
      return;
    }
    inLoop();
    if (wizard::Form2 != nullptr && wizard::Form2->Visible()) wizard::Form2->Close();
  };
  gui::testing::Post(step);
  return wizard::RunSetup(gui::Application(), host_);
}

std::vector<std::string> WizardTest::MemoLines() const {
  return wizard::Form2->M1->Lines().Lines();
}

}  // namespace wizard_testing
