// The "Next" flow: the licence asked at every press, the target folder made
// with every missing level or refused with the error box, the running text
// and gauge painted before the run, the texts and button states of each
// outcome, the shortcut dialog over the success text, and no second run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ModalScript.h"
#include "WizardFixture.h"
#include "support/TestSupport.h"
#include "tools/MyTools.h"
#include "wizard/LicencjaE.h"
#include "wizard/Unit2.h"
#include "wizard/Unit3.h"

namespace {

using namespace wizard;
using gui::testing::ClickAt;
using gui::testing::CloseBox;
using gui::testing::FocusedControl;
using gui::testing::PaintCount;
using gui::testing::PressKey;
using gui_testing::ModalScript;
using wizard_testing::WizardTest;

constexpr const char* kDefaultFolder = "c:\\Program Files\\Tovra\\VANTIRA";

// Runs an action once, at the next look-up of a resource: the first thing
// the installation run does.
class WatchedStore : public platform::ResourceStore {
 public:
  explicit WatchedStore(std::unique_ptr<platform::ResourceStore> inner)
      : inner_(std::move(inner)) {}
  std::optional<platform::ResourceView> Find(std::string_view name) const override {
    if (onNextFind && (!when || when())) {
      auto action = std::move(onNextFind);
      onNextFind = nullptr;
      action();
    }
    return inner_->Find(name);
  }
  mutable std::function<void()> onNextFind;
  // Holds the action back until this is true (the checks before the run
  // read the list too).
  std::function<bool()> when;

 private:
  std::unique_ptr<platform::ResourceStore> inner_;
};

// What the user sees of the main window's state.
struct WindowState {
  std::vector<std::string> lines;
  bool nextEnabled = false;
  bool browseEnabled = false;
  bool koniecVisible = false;
  std::string koniecCaption;
  bool okVisible = false;
  bool gaugeVisible = false;
  bool operator==(const WindowState&) const = default;
};

void PrintTo(const WindowState& s, std::ostream* os) {
  *os << "{lines " << ::testing::PrintToString(s.lines) << ", next " << s.nextEnabled << ", browse "
      << s.browseEnabled << ", koniec " << s.koniecVisible << " \"" << s.koniecCaption << "\", ok "
      << s.okVisible << ", gauge " << s.gaugeVisible << "}";
}

WindowState Snapshot() {
  return {Form2->M1->Lines().Lines(),  Form2->BtnDalej->Enabled(),  Form2->Button1->Enabled(),
          Form2->BtnKoniec->Visible(), Form2->BtnKoniec->Caption(), Form2->BtnOK->Visible(),
          Form2->G1->Visible()};
}

const std::vector<std::string> kRunningLines = {" ", " ", " ", " ",
                                                "Copy files to target folder..."};

WindowState Installed() {
  return {{" ", " ", " ", " ", "RUVODO installed successfully."},
          false,
          false,
          false,
          "Cancel",
          true,
          true};
}

WindowState Failed(const std::string& statusLine) {
  std::vector<std::string> lines = kRunningLines;
  lines.push_back(statusLine);
  lines.push_back("Setup failed.");
  return {lines, false, false, true, "Exit", false, true};
}

void AcceptLicence(gui::TForm& modal) {
  ASSERT_EQ(&modal, FormLicencjaE);
  ClickAt(*FormLicencjaE->RadioButton1);
  ClickAt(*FormLicencjaE->BitBtn1);
}

void DeclineShortcuts(gui::TForm& modal) {
  ASSERT_EQ(&modal, Form3) << modal.Caption();
  ClickAt(*Form3->BitBtn2);
}

class NextFlowTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    UsePayload();
    UseRecordingShell();
  }

  // The edition's list and a small block for every listed file, behind a
  // store that can act at the run's first look-up.
  void UsePayload() {
    auto memory = std::make_unique<testing_support::MemoryResourceStore>();
    memory->Add("FILE_LST", kEditionList);
    for (const char* name : {"RuvodO.cnt", "RuvodO.exe", "RUVODO.HLP", "ruvodO.hu", "SorbiX.HU",
                             "VT-16.def", "VT-32.def", "VT-64P.def", "VT-8.def"}) {
      memory->Add(tools::ResourceNameOf(name), std::string("payload of ") + name);
    }
    auto watched = std::make_unique<WatchedStore>(std::move(memory));
    store_ = watched.get();
    host_.resources = std::move(watched);
  }

  // Start-up, with a count of the licence's showings.
  void StartUpCounting() {
    StartUp();
    FormLicencjaE->OnShow = [this](gui::TObject*) { ++licenceShown_; };
  }

  // A folder where the run copies a model file, so that the copy fails on
  // every machine: a read-only file does not stop Wine run by root
  // (KnownDifferences.h, ReadOnlyFileOverwritten), a folder stops everyone.
  void BlockModelFile() {
    std::filesystem::create_directories(HostPath(std::string(kDefaultFolder) + "\\VT-32.def"));
  }

  void MakeReadOnlyFile(const std::string& windowsPath, const std::string& bytes) {
    const auto path = HostPath(windowsPath);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    machine().MakeReadOnly(windowsPath);
  }

  void MakeRegistryReadOnly() {
    ASSERT_TRUE(tools::WriteRegString(host_, "Software\\Probe", "made", "yes"));
    machine().MakeRegistryReadOnly();
  }

  // Presses "Next" with the licence accepted; `afterRun` answers the
  // shortcut dialog when the run succeeds.
  void InstallWith(ModalScript::Step afterRun = nullptr) {
    ModalScript script;
    script.Then(AcceptLicence);
    if (afterRun) script.Then(afterRun);
    script.Start();
    ClickAt(*Form2->BtnDalej);
    EXPECT_EQ(script.Finish(), 0) << "a dialog of the flow did not come up";
  }

  WatchedStore* store_ = nullptr;
  int licenceShown_ = 0;
};

// --- the licence ---

struct RefusalCase {
  const char* name;
  void (*refuse)();
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class LicenceRefusedTest : public NextFlowTest,
                           public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(LicenceRefusedTest, LeavesTheWindowReadyAndIsAskedAgainAtTheNextPress) {
  StartUpCounting();
  const WindowState ready = Snapshot();
  ModalScript script;
  const auto refuse = [](gui::TForm& modal) {
    ASSERT_EQ(&modal, FormLicencjaE);
    GetParam().refuse();
  };
  script.Then(refuse).Then(refuse).Start();
  ClickAt(*Form2->BtnDalej);
  EXPECT_EQ(Snapshot(), ready);
  PressKey(*Form2, gui::Key::Return);
  EXPECT_EQ(script.Finish(), 0);
  EXPECT_EQ(licenceShown_, 2);
  EXPECT_EQ(Snapshot(), ready);
  EXPECT_FALSE(std::filesystem::exists(HostPath(kDefaultFolder))) << "nothing is created";
  EXPECT_TRUE(boxes_.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LicenceRefusedTest,
    ::testing::Values(RefusalCase{"CancelButton", [] { ClickAt(*FormLicencjaE->BitBtn2); }},
                      RefusalCase{"CloseBox", [] { CloseBox(*FormLicencjaE); }},
                      RefusalCase{"EscFromTheChoice",
                                  [] {
                                    FormLicencjaE->RadioButton2->SetFocus();
                                    PressKey(*FormLicencjaE, gui::Key::Escape);
                                  }}),
    [](const auto& test) { return std::string(test.param.name); });

// --- the target folder ---

// The edition's longest names have ten characters: its files fit below a
// folder of up to 247.
const std::string kLongestFolder = testing_support::LongFolder("c:\\Long", 247);

struct FolderCase {
  const char* name;
  const char* folder;
  const char* existingLevel;  // made before the press, or null
};
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class TargetFolderTest : public NextFlowTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(TargetFolderTest, IsThereWithEveryLevelBeforeTheRunWritesIntoIt) {
  StartUpCounting();
  if (GetParam().existingLevel)
    std::filesystem::create_directories(HostPath(GetParam().existingLevel));
  Form2->Edit1->SetText(GetParam().folder);
  InstallWith(DeclineShortcuts);
  EXPECT_TRUE(std::filesystem::is_directory(HostPath(GetParam().folder)));
  EXPECT_EQ(ReadHostFile(std::string(GetParam().folder) + "\\RuvodO.exe"), "payload of RuvodO.exe");
  EXPECT_EQ(Snapshot(), Installed());
  EXPECT_TRUE(boxes_.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Folders, TargetFolderTest,
    ::testing::Values(FolderCase{"Existing", kDefaultFolder, kDefaultFolder},
                      FolderCase{"OneLevelMissing", kDefaultFolder, "c:\\Program Files\\Tovra"},
                      FolderCase{"FourLevelsMissing", "c:\\Tools\\Tovra\\VANTIRA\\1.05", nullptr},
                      FolderCase{"LongestThatHoldsTheEdition", kLongestFolder.c_str(), nullptr}),
    [](const auto& test) { return std::string(test.param.name); });

struct UncreatableCase {
  const char* name;
  std::string folder;
  const char* fileInTheWay;  // made before the press, or null
  const char* reason;        // between ". " and the line break
};
void PrintTo(const UncreatableCase& c, std::ostream* os) { *os << c.name; }

class UncreatableFolderTest : public NextFlowTest,
                              public ::testing::WithParamInterface<UncreatableCase> {};

// The empty text is the one that makes the folder creation throw; the user
// still gets the flow's own box, and only that one.
TEST_P(UncreatableFolderTest, ShowsTheErrorBoxAndLeavesTheWindowAsItWas) {
  StartUpCounting();
  if (GetParam().fileInTheWay) {
    std::ofstream(HostPath(GetParam().fileInTheWay), std::ios::binary) << "a file";
  }
  Form2->Edit1->SetText(GetParam().folder);
  const WindowState ready = Snapshot();
  ModalScript script;
  script.Then(AcceptLicence).Then(AcceptLicence).Start();
  ClickAt(*Form2->BtnDalej);
  ASSERT_EQ(boxes_.size(), 1u);
  const gui::MessageBoxRequest& box = boxes_[0].request;
  EXPECT_EQ(box.title, "Error");
  EXPECT_EQ(box.icon, gui::MessageIcon::Stop);
  EXPECT_EQ(box.text, "Unable to create folder: " + GetParam().folder + ". " + GetParam().reason +
                          "\rChose another one.");
  EXPECT_EQ(box.buttons, gui::mbOK);
  EXPECT_EQ(box.defaultButton, gui::mbOK);
  EXPECT_EQ(box.escapeButton, gui::mbOK);
  EXPECT_EQ(Snapshot(), ready);

  ClickAt(*Form2->BtnDalej);  // "Next" stays: the licence and the box again
  EXPECT_EQ(script.Finish(), 0);
  EXPECT_EQ(licenceShown_, 2);
  EXPECT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(Snapshot(), ready);
  // Refused before it was made: not even its first level is there.
  EXPECT_FALSE(std::filesystem::exists(HostPath("c:\\Long")));
}

constexpr const char* kTooLong = "The path is too long for the files to install. ";

INSTANTIATE_TEST_SUITE_P(
    Folders, UncreatableFolderTest,
    ::testing::Values(UncreatableCase{"DriveThatDoesNotExist", "q:\\Tovra\\VANTIRA", nullptr, ""},
                      UncreatableCase{"FileInTheWay", "c:\\Tovra\\VANTIRA", "c:\\Tovra", ""},
                      UncreatableCase{"EmptyText", "", nullptr, ""},
                      UncreatableCase{"TooLongForTheEdition",
                                      testing_support::LongFolder("c:\\Long", 300), nullptr,
                                      kTooLong},
                      UncreatableCase{"OneTooLongForItsFolder",
                                      testing_support::LongFolder("c:\\Long", 248), nullptr,
                                      kTooLong}),
    [](const auto& test) { return std::string(test.param.name); });

// --- the run ---

TEST_F(NextFlowTest, RunningTextAndGaugeArePaintedBeforeTheRunReadsItsFirstResource) {
  StartUpCounting();
  int memoPaintsBefore = 0, gaugePaintsBefore = 0;
  bool seen = false;
  WindowState atRun;
  int memoPaintsAtRun = 0, gaugePaintsAtRun = 0;
  ModalScript script;
  script.Then([&](gui::TForm& modal) {
    memoPaintsBefore = PaintCount(*Form2->M1);
    gaugePaintsBefore = PaintCount(*Form2->G1);
    // The checks before the run read the list too; the run's own reads
    // come once the gauge is shown, which is the last thing before it.
    store_->when = [&] { return Form2->G1->Visible(); };
    store_->onNextFind = [&] {
      seen = true;
      atRun = Snapshot();
      memoPaintsAtRun = PaintCount(*Form2->M1);
      gaugePaintsAtRun = PaintCount(*Form2->G1);
    };
    AcceptLicence(modal);
  });
  script.Then(DeclineShortcuts).Start();
  ClickAt(*Form2->BtnDalej);
  EXPECT_EQ(script.Finish(), 0);
  ASSERT_TRUE(seen) << "the gauge was never shown before a read";
  EXPECT_EQ(atRun.lines, kRunningLines);
  EXPECT_GT(memoPaintsAtRun, memoPaintsBefore) << "the running text was not painted";
  EXPECT_GT(gaugePaintsAtRun, gaugePaintsBefore) << "the gauge was not painted";
  // Running: the buttons are still those of ready.
  EXPECT_TRUE(atRun.nextEnabled);
  EXPECT_TRUE(atRun.browseEnabled);
  EXPECT_TRUE(atRun.koniecVisible);
  EXPECT_EQ(atRun.koniecCaption, "Cancel");
  EXPECT_FALSE(atRun.okVisible);
}

struct ShortcutCloseCase {
  const char* name;
  void (*close)();
};
void PrintTo(const ShortcutCloseCase& c, std::ostream* os) { *os << c.name; }

class SuccessTest : public NextFlowTest, public ::testing::WithParamInterface<ShortcutCloseCase> {};

TEST_P(SuccessTest, ShortcutDialogComesOverTheSuccessTextThenOnlyOkIsLeftWithTheFocus) {
  StartUpCounting();
  WindowState underDialog;
  bool mainVisible = false;
  InstallWith([&](gui::TForm& modal) {
    ASSERT_EQ(&modal, Form3);
    underDialog = Snapshot();
    mainVisible = Form2->Visible();
    GetParam().close();
  });
  WindowState expectedUnder = Installed();
  expectedUnder.nextEnabled = expectedUnder.browseEnabled = expectedUnder.koniecVisible = true;
  expectedUnder.okVisible = false;
  EXPECT_EQ(underDialog, expectedUnder) << "the buttons change only once the dialog is closed";
  EXPECT_TRUE(mainVisible);
  EXPECT_EQ(Snapshot(), Installed());
  EXPECT_EQ(Form2->G1->PercentText(), "100%");
  EXPECT_EQ(FocusedControl(*Form2), Form2->BtnOK);
  EXPECT_EQ(Form2->Edit1->Text(), kDefaultFolder);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SuccessTest,
    ::testing::Values(ShortcutCloseCase{"Yes", [] { ClickAt(*Form3->BitBtn1); }},
                      ShortcutCloseCase{"No", [] { ClickAt(*Form3->BitBtn2); }},
                      ShortcutCloseCase{"CloseBox", [] { CloseBox(*Form3); }}),
    [](const auto& test) { return std::string(test.param.name); });

struct FailureCase {
  const char* name;
  bool blockedModelFile;   // the copy fails: -333
  bool readOnlyOldModule;  // an earlier RuvodO.dll that cannot go: -444
  bool readOnlyRegistry;   // the locale value cannot be written: -222
  const char* statusLine;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailureTest : public NextFlowTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureTest, AddsTheOneStatusLineAndSetupFailedThenOnlyExitIsLeftWithTheFocus) {
  const FailureCase& c = GetParam();
  if (c.blockedModelFile) BlockModelFile();
  if (c.readOnlyOldModule)
    MakeReadOnlyFile(std::string(kDefaultFolder) + "\\RuvodO.dll", "old module");
  if (c.readOnlyRegistry) MakeRegistryReadOnly();
  StartUpCounting();
  InstallWith();  // no shortcut dialog after a failure
  EXPECT_EQ(Snapshot(), Failed(c.statusLine));
  EXPECT_EQ(FocusedControl(*Form2), Form2->BtnKoniec);
  EXPECT_TRUE(boxes_.empty());
  PressKey(*Form2, gui::Key::Escape);
  EXPECT_FALSE(Form2->Visible()) << "\"Exit\" still closes the window";
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, FailureTest,
    ::testing::Values(FailureCase{"Copy", true, false, false, "Errors encountered during copying."},
                      FailureCase{"LanguageFiles", false, true, false,
                                  "Errors encountered during installing language files."},
                      FailureCase{"Registry", false, false, true,
                                  "Errors encountered during creating registry keys."},
                      FailureCase{"CopyAndRegistryGiveTheLastOnly", true, false, true,
                                  "Errors encountered during creating registry keys."}),
    [](const auto& test) { return std::string(test.param.name); });

// --- files another program holds ---

// An earlier installation whose program runs: the box comes before any file
// changes; "Cancel" leaves every file and the window as they were, "&Retry"
// after the program has ended installs everything.
struct BusyCase {
  const char* name;
  gui::TModalResult answer;
};
void PrintTo(const BusyCase& c, std::ostream* os) { *os << c.name; }

class BusyFileTest : public NextFlowTest, public ::testing::WithParamInterface<BusyCase> {};

TEST_P(BusyFileTest, IsAskedAboutBeforeAnyFileChanges) {
  const std::string folder = kDefaultFolder;
  std::filesystem::create_directories(HostPath(folder));
  const std::map<std::string, std::string> earlier = {{"RuvodO.exe", "old program"},
                                                      {"RuvodO.dll", "old module"}};
  for (const auto& [name, bytes] : earlier) {
    testing_support::WriteBytes(HostPath(folder + "\\" + name), bytes);
  }
  auto program = machine().HoldWithoutSharing(folder + "\\RuvodO.exe");
  ASSERT_TRUE(program);
  StartUpCounting();
  const WindowState ready = Snapshot();
  std::vector<std::string> atTheBox;
  gui::Application().SetMessageBoxPresenter([&](const gui::MessageBoxRequest& r) {
    boxes_.push_back({r, Form2->Visible()});
    atTheBox = testing_support::HostNames(HostPath(folder));
    if (GetParam().answer == gui::mrRetry) program.reset();  // the user closes RuvodO
    return GetParam().answer;
  });

  InstallWith(GetParam().answer == gui::mrRetry ? DeclineShortcuts : nullptr);

  ASSERT_EQ(boxes_.size(), 1u);
  const gui::MessageBoxRequest& box = boxes_[0].request;
  EXPECT_EQ(box.title, "Warning");
  EXPECT_EQ(box.text,
            "Setup cannot replace files that are in use: RuvodO.exe. \r"
            "Close the program that uses them and choose Retry.");
  EXPECT_EQ(box.buttons, gui::mbRetry | gui::mbCancel);
  EXPECT_EQ(atTheBox, (std::vector<std::string>{"RuvodO.dll", "RuvodO.exe"}));
  if (GetParam().answer == gui::mrRetry) {
    EXPECT_EQ(Snapshot(), Installed());
    EXPECT_EQ(ReadHostFile(folder + "\\RuvodO.exe"), "payload of RuvodO.exe");
    EXPECT_EQ(ReadHostFile(folder + "\\ruvodO.dll"), "payload of ruvodO.hu");
  } else {
    EXPECT_EQ(Snapshot(), ready);
    program.reset();
    EXPECT_EQ(testing_support::HostNames(HostPath(folder)), atTheBox);
    for (const auto& [name, bytes] : earlier) EXPECT_EQ(ReadHostFile(folder + "\\" + name), bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, BusyFileTest,
                         ::testing::Values(BusyCase{"Cancel", gui::mrCancel},
                                           BusyCase{"RetryAfterTheProgramEnded", gui::mrRetry}),
                         [](const auto& test) { return std::string(test.param.name); });

// --- after the run ---

struct SecondRunCase {
  const char* name;
  bool failRun;
  void (*press)();
  bool windowCloses;  // the key reached the one button left
};
void PrintTo(const SecondRunCase& c, std::ostream* os) { *os << c.name; }

class NoSecondRunTest : public NextFlowTest, public ::testing::WithParamInterface<SecondRunCase> {};

TEST_P(NoSecondRunTest, NeitherAClickNorEnterStartsAnotherRun) {
  const SecondRunCase& c = GetParam();
  if (c.failRun) BlockModelFile();
  StartUpCounting();
  if (c.failRun) {
    InstallWith();
  } else {
    InstallWith(DeclineShortcuts);
  }
  const WindowState ended = Snapshot();
  ModalScript none;  // a licence coming up again would be left open and fail
  none.Start();
  c.press();
  EXPECT_EQ(none.Finish(), 0);
  EXPECT_EQ(licenceShown_, 1);
  EXPECT_EQ(Snapshot(), ended);
  EXPECT_EQ(!Form2->Visible(), c.windowCloses);
}

void FocusTargetFieldAndPressEnter() {
  Form2->Edit1->SetFocus();
  PressKey(*Form2, gui::Key::Return);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, NoSecondRunTest,
    ::testing::Values(
        SecondRunCase{"ClickNextAfterSuccess", false, [] { ClickAt(*Form2->BtnDalej); }, false},
        SecondRunCase{"EnterAfterSuccessPressesOk", false,
                      [] { PressKey(*Form2, gui::Key::Return); }, true},
        SecondRunCase{"EnterFromTheFieldAfterSuccessPressesOk", false,
                      FocusTargetFieldAndPressEnter, true},
        SecondRunCase{"ClickNextAfterFailure", true, [] { ClickAt(*Form2->BtnDalej); }, false},
        SecondRunCase{"EnterAfterFailurePressesExit", true,
                      [] { PressKey(*Form2, gui::Key::Return); }, true},
        SecondRunCase{"EnterFromTheFieldAfterFailureDoesNothing", true,
                      FocusTargetFieldAndPressEnter, false}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
