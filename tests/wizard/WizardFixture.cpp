// The wizard fixture: host, program name, recorded message boxes, and the
// recording shell.
#include "WizardFixture.h"

#include "wizard/Startup.h"
#include "wizard/Unit2.h"

namespace wizard_testing {

namespace {

class RecordingLink : public platform::ShellLinkObject,
                      public platform::IShellLinkA,
                      public platform::IPersistFile {
 public:
  explicit RecordingLink(std::vector<std::string>& calls) : calls_(calls) {}
  platform::IShellLinkA* QueryShellLink() override { return this; }
  platform::IPersistFile* QueryPersistFile() override { return this; }
  platform::HRESULT SetArguments(const std::string& args) override { return Log("args=" + args); }
  platform::HRESULT SetPath(const std::string& path) override { return Log("path=" + path); }
  platform::HRESULT SetWorkingDirectory(const std::string& dir) override { return Log("dir=" + dir); }
  platform::HRESULT Save(const std::u16string& fileName, bool) override {
    std::string narrow;
    for (char16_t c : fileName) narrow += static_cast<char>(c);
    return Log("save=" + narrow);
  }

 private:
  platform::HRESULT Log(std::string call) {
    calls_.push_back(std::move(call));
    return platform::kSOk;
  }
  std::vector<std::string>& calls_;
};

}  // namespace

platform::HRESULT RecordingShell::CoInitialize() {
  calls.push_back("CoInitialize");
  return comDepth++ == 0 ? platform::kSOk : platform::kSFalse;
}

void RecordingShell::CoUninitialize() {
  calls.push_back("CoUninitialize");
  --comDepth;
}

platform::HRESULT RecordingShell::CreateShellLink(std::unique_ptr<platform::ShellLinkObject>& out) {
  calls.push_back("create");
  out = std::make_unique<RecordingLink>(calls);
  return platform::kSOk;
}

void WizardTest::SetUp() {
  MachineTest::SetUp();
  wizard::EditionVersion = "_____";
  SetProgramName("c:\\Program Files\\Setup.exe");
  UseFileList(kEditionList);
  savedPresenter_ = gui::Application().SetMessageBoxPresenter([this](const gui::MessageBoxRequest& r) {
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
  host_.system = std::make_unique<NamedSystem>(std::move(host_.system), windowsPath);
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

std::vector<std::string> WizardTest::MemoLines() const { return wizard::Form2->M1->Lines().Lines(); }

}  // namespace wizard_testing
