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
#include "support/RecordingShell.h"
#include "support/TestSupport.h"

namespace wizard_testing {

using testing_support::RecordingShell;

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
