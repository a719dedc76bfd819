// The wizard's forms on a test machine: a host with the file list the test
// wants, a program file name of its choosing, message boxes recorded
// instead of shown, and, where a test needs it, a shell that records the
// links it is asked for instead of writing them.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/Testing.h"
#include "gui/Vcl.h"
#include "support/TestSupport.h"

namespace wizard_testing {

// The program's own file name as the test sets it; the rest is the port's.
class NamedSystem : public platform::System {
 public:
  NamedSystem(std::unique_ptr<platform::System> inner, std::string moduleFileName)
      : inner_(std::move(inner)), name_(std::move(moduleFileName)) {}
  unsigned GetSystemFolder(char* buffer, unsigned size) const override {
    return inner_->GetSystemFolder(buffer, size);
  }
  std::string ModuleFileName() const override { return name_; }
  std::string SystemErrorText(std::uint32_t code) const override {
    return inner_->SystemErrorText(code);
  }

 private:
  std::unique_ptr<platform::System> inner_;
  std::string name_;
};

// One line per call the shortcut code makes: "create", "args=<a>",
// "path=<p>", "dir=<d>", "save=<file>".
class RecordingShell : public platform::Shell {
 public:
  platform::HRESULT CoInitialize() override;
  void CoUninitialize() override;
  platform::HRESULT CreateShellLink(std::unique_ptr<platform::ShellLinkObject>& out) override;

  std::vector<std::string> calls;
  int comDepth = 0;
};

struct ShownBox {
  gui::MessageBoxRequest request;
  bool mainWindowVisible = false;  // whether Form2 was on the screen then
};

class WizardTest : public testing_support::MachineTest {
 public:
  static constexpr const char* kEditionList =
      "RuvodO.cnt\r\nRuvodO.exe\r\nRUVODO.HLP\r\nruvodO.hu\r\nSorbiX.HU\r\nfile.lst\r\n"
      "VT-16.def\r\nVT-32.def\r\nVT-64P.def\r\nVT-8.def\r\n1.05.001\r\n";

 protected:
  void SetUp() override;
  void TearDown() override;

  void SetProgramName(const std::string& windowsPath);
  // nullopt: no file list at all.
  void UseFileList(const std::optional<std::string>& text);
  RecordingShell& UseRecordingShell();

  // Start-up without the message loop: the four windows, then the main
  // window shown as the loop would show it.
  void StartUp();
  // The whole of start-up and the loop; `inLoop` runs inside the loop, and
  // the main window is closed after it if it is still open.
  int RunWithLoop(const std::function<void()>& inLoop);

  std::vector<std::string> MemoLines() const;

  std::vector<ShownBox> boxes_;

 private:
  gui::MessageBoxPresenter savedPresenter_;
};

}  // namespace wizard_testing
