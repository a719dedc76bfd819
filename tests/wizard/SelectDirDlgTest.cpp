// "Browse..." and the "Select Directory" dialog: the start folder, the
// lists that follow the process's current folder, cancelling, the
// confirmation of a folder that does not exist and its creation, a drive
// root, the empty name's error, and the current folder put back.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ModalScript.h"
#include "WizardFixture.h"
#include "platform/AnsiText.h"
#include "support/ScriptedSystem.h"
#include "wizard/SelectDirDlg.h"
#include "wizard/Unit2.h"

namespace {

using namespace wizard;
using gui::testing::ClickAt;
using gui::testing::CloseBox;
using gui::testing::DoubleClickAt;
using gui::testing::PressKey;
using gui_testing::ModalScript;
using wizard_testing::WizardTest;

// The text Edit1 holds after StartUp: tests that never set the field compare against it to show
// that it was left alone. The tests here that need an existing start folder make another one.
constexpr const char* kProgramFolder = "c:\\Program Files\\Tovra\\VANTIRA";
constexpr const char* kConfirmText = "The specified directory does not exist. Create it?";

// What the dialog showed when a step looked at it.
struct Seen {
  // shown is the dialog's own idea of its folder and field is the text in DirEdit. They are kept
  // apart because typing changes the second without the first.
  std::string shown;
  std::string field;
  // -1 can't be a real selection, so a step that never ran shows up as a mismatch instead of
  // passing as "nothing selected".
  int selStart = -1;
  int selLength = -1;
  std::string currentFolder;
  std::string drive;
};

// Drives the dialog from inside its modal loop. Steps given to Browse copy what they need into
// locals, and the test checks those after the dialog has closed. Message boxes don't appear on
// screen: a presenter records each request and answers it from answers_.
class SelectDirTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    // Taken before anything opens the dialog, which moves the current folder as the user browses.
    // TearDown goes back here even when a test failed halfway.
    hostCwd_ = std::filesystem::current_path();
    // Every box lands in boxes_, in the order shown, whether or not an answer was prepared for it.
    // A test can therefore check both what was asked and that nothing was asked.
    gui::Application().SetMessageBoxPresenter([this](const gui::MessageBoxRequest& r) {
      boxes_.push_back({r, true});
      // With no answer left, the box is answered as if dismissed, by its own escape button. For
      // the Confirm box that means No, so a test that forgets to queue an answer creates no
      // folder.
      if (answers_.empty()) return gui::MessageButtonResult(r.escapeButton);
      const gui::TModalResult answer = answers_.front();
      answers_.pop_front();
      return answer;
    });
  }

  void TearDown() override {
    // Done before the base class tears down, so that its work runs from the folder the test began
    // in and not from one the dialog moved to.
    std::filesystem::current_path(hostCwd_);
    WizardTest::TearDown();
  }

  // nullopt: the system cannot tell its folder.
  void UseSystemFolder(std::optional<std::string> folder) {
    // The scripted system takes ownership of the present one and wraps it. host_.system is empty
    // from here until the wrapper is put in its place below, so nothing may use it in between.
    auto system = std::make_unique<testing_support::ScriptedSystem>(std::move(host_.system));
    if (folder) {
      system->FolderIs(std::move(*folder));
    } else {
      system->FolderUnknown();
    }
    host_.system = std::move(system);
  }

  void MakeFolder(const std::string& windowsPath) {
    // Makes all missing levels and accepts a folder that is already there, so tests may call it
    // with overlapping paths. It writes to the host's file system directly, past the port the
    // wizard uses.
    std::filesystem::create_directories(HostPath(windowsPath));
  }
  // The stream is a temporary, closed at the end of the statement, so the file is complete on
  // return. The parent folder isn't made here: call MakeFolder first.
  void MakeFile(const std::string& windowsPath) { std::ofstream(HostPath(windowsPath)) << "x"; }
  bool FolderExists(const std::string& windowsPath) const {
    // Asks through the wizard's own port, so the answer is the one the dialog itself would get for
    // the same path.
    return host_.files->DirectoryExists(windowsPath);
  }

  // Presses "Browse..." and runs the steps in the dialog (and again after
  // it reappears); the process's current folder must be back afterwards.
  void Browse(std::vector<std::function<void(TSelectDirDlg&)>> steps) {
    // Read before the click, because the dialog changes the current folder while it is open. The
    // last check compares against this value whichever way the dialog was closed.
    const std::string before = host_.files->CurrentFolder();
    ModalScript script;
    // One step is used up per appearance of the dialog. A test that expects it back after a
    // refused confirmation passes two steps, and a test that expects it to close passes one.
    for (auto& step : steps) {
      script.Then([step](gui::TForm& modal) {
        // Another form could be modal at this moment. The assertion then reports that form's
        // caption and leaves this lambda, so the step never runs on a null dialog.
        auto* dialog = dynamic_cast<TSelectDirDlg*>(&modal);
        ASSERT_NE(dialog, nullptr) << modal.Caption();
        step(*dialog);
      });
    }
    // The script has to be waiting before the click: ClickAt doesn't come back until the modal
    // dialog has closed, so nothing after it could drive the dialog.
    script.Start();
    ClickAt(*Form2->Button1);
    EXPECT_EQ(script.Finish(), 0) << "the dialog did not come up as often as expected";
    EXPECT_EQ(host_.files->CurrentFolder(), before) << "the current folder was not put back";
  }

  Seen Look(TSelectDirDlg& d) const {
    // The values are matched to Seen's members by position. Four of the six are strings, so a
    // changed order would still compile and fill the wrong fields.
    return {d.ShownDirectory(),           d.DirEdit->Text(),
            d.DirEdit->SelStart(),        d.DirEdit->SelLength(),
            host_.files->CurrentFolder(), d.DriveList->Text()};
  }

  static void Cancel(TSelectDirDlg& d) { ClickAt(*d.CancelButton); }

  // Typing stands for the user's: the field takes any path.
  static std::function<void(TSelectDirDlg&)> TypeAndOk(const std::string& path) {
    // The path is copied into the lambda, which runs later inside Browse, when the argument, often
    // a temporary, is gone.
    return [path](TSelectDirDlg& d) {
      d.DirEdit->SetFocus();
      d.DirEdit->SetText(path);
      // After this click the dialog may have closed, so nothing here touches it again.
      ClickAt(*d.OKButton);
    };
  }

  void ExpectConfirmBox(const gui::MessageBoxRequest& box) {
    EXPECT_EQ(box.title, "Confirm");
    EXPECT_EQ(box.icon, gui::MessageIcon::Question);
    EXPECT_EQ(box.text, kConfirmText);
    EXPECT_EQ(box.buttons, gui::mbYes | gui::mbNo);
    // Yes is the default and No the escape button: Enter creates the folder, while Esc leaves the
    // disk as it is.
    EXPECT_EQ(box.defaultButton, gui::mbYes);
    EXPECT_EQ(box.escapeButton, gui::mbNo);
  }

  std::filesystem::path hostCwd_;
  // Answers for the coming boxes, used from the front, one per box. Set it before Browse, since
  // the boxes come up during that call.
  std::deque<gui::TModalResult> answers_;
};

TEST_F(SelectDirTest, HasTheElementsOfTheDirectoryDialogAndNoHelpButton) {
  StartUp();
  Browse({[](TSelectDirDlg& d) {
    EXPECT_EQ(d.Caption(), "Select Directory");
    EXPECT_EQ(d.BorderStyle(), gui::bsDialog);
    EXPECT_EQ(d.Position(), gui::poScreenCenter);
    EXPECT_TRUE(d.Modal());
    // Each label must point at the control it names, so that its "&" letter moves the focus there.
    // The pairs are in the order of the captions checked below.
    const std::vector<std::pair<gui::TLabel*, gui::TWinControl*>> labels = {
        {d.NameLabel, d.DirEdit},
        {d.DirsLabel, d.DirList},
        {d.FilesLabel, d.FileList},
        {d.DrivesLabel, d.DriveList}};
    std::vector<std::string> captions;
    for (const auto& [label, target] : labels) {
      captions.push_back(label->Caption());
      EXPECT_EQ(label->FocusControl(), target) << label->Caption();
    }
    EXPECT_EQ(captions, (std::vector<std::string>{
                            "Directory &Name:", "&Directories:", "&Files: (*.*)", "D&rives:"}));
    EXPECT_EQ(d.FileList->Font().Color, gui::clGrayText);
    // The test machine has exactly these two drives, which is why other tests use z: as the other
    // drive and q: as an absent one.
    EXPECT_EQ(d.DriveList->Items().Lines(), (std::vector<std::string>{"c:\\", "z:\\"}));
    // OK and Cancel only, side by side at the right end of the button row.
    int buttons = 0;
    // Counts plain and bitmap buttons alike, so a Help button of either kind would bring the sum
    // to 3.
    for (gui::TControl* c : d.Controls()) {
      buttons += (c->WidgetKind() == gui::ControlKind::Button ||
                  c->WidgetKind() == gui::ControlKind::BitBtn);
    }
    EXPECT_EQ(buttons, 2);
    EXPECT_EQ(d.OKButton->Caption(), "OK");
    EXPECT_TRUE(d.OKButton->Default());
    EXPECT_EQ(d.CancelButton->Caption(), "Cancel");
    EXPECT_TRUE(d.CancelButton->Cancel());
    EXPECT_LT(d.OKButton->BoundsRect().Right, d.CancelButton->BoundsRect().Left);
    // Cancel must end no more than 10 pixels short of the client area's right edge, which together
    // with the check above pins the row to the right.
    EXPECT_GE(d.CancelButton->BoundsRect().Right, d.ClientWidth() - 10);
    EXPECT_EQ(gui::testing::FocusedControl(d), d.DirEdit);
    Cancel(d);
  }});
}

struct StartCase {
  const char* name;
  const char* field;  // Edit1's text
  // nullopt makes the system unable to name its folder, which is a different case from a folder on
  // some other drive.
  std::optional<std::string> systemFolder;
  const char* expected;  // the folder the dialog opens on
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures, not
// the raw bytes of the struct. The other case types below do the same.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartFolderTest : public SelectDirTest, public ::testing::WithParamInterface<StartCase> {};

// The rule under test: the field's folder if it exists as a folder, otherwise the root of the
// system folder's drive, otherwise c:\. For "c:\Data\Tovra" the dialog shows that path with
// characters 0 to 13 selected and the drive "c:\"; for a missing folder with the system on
// "z:\windows\system32" it shows "z:\".
TEST_P(StartFolderTest, DialogOpensThereWithTheWholeNameSelectedAndItsDrive) {
  const StartCase& c = GetParam();
  MakeFolder("c:\\Data\\Tovra");
  MakeFile("c:\\Data\\notes.txt");
  UseSystemFolder(c.systemFolder);
  StartUp();
  // Comes after StartUp, which puts the default program folder into the field.
  Form2->Edit1->SetText(c.field);
  Seen seen;
  Browse({[&](TSelectDirDlg& d) {
    // Copied while the dialog is up, because its controls can't be read once Browse has returned.
    seen = Look(d);
    PressKey(d, gui::Key::Escape);
  }});
  EXPECT_EQ(seen.shown, c.expected);
  EXPECT_EQ(seen.field, c.expected);
  EXPECT_EQ(seen.selStart, 0);
  EXPECT_EQ(seen.selLength, static_cast<int>(std::string(c.expected).size()));
  EXPECT_EQ(seen.currentFolder, c.expected) << "the dialog shows the current folder";
  EXPECT_EQ(seen.drive, std::string(c.expected).substr(0, 3));
  EXPECT_EQ(Form2->Edit1->Text(), c.field) << "cancelled: the field keeps its text";
}

// kProgramFolder serves as the missing folder, as the test makes only c:\Data\Tovra and
// c:\Data\notes.txt. The latter exists, but as a file, and so must count as missing too.
INSTANTIATE_TEST_SUITE_P(
    Starts, StartFolderTest,
    ::testing::Values(
        StartCase{"FieldFolderExists", "c:\\Data\\Tovra", "c:\\windows\\system32",
                  "c:\\Data\\Tovra"},
        StartCase{"FieldMissingGivesTheSystemDrivesRoot", kProgramFolder, "c:\\windows\\system32",
                  "c:\\"},
        StartCase{"SystemFolderOnAnotherDrive", kProgramFolder, "z:\\windows\\system32", "z:\\"},
        StartCase{"FieldNamingAFileIsNoFolder", "c:\\Data\\notes.txt", "c:\\windows\\system32",
                  "c:\\"},
        StartCase{"SystemFolderUnreadableGivesC", kProgramFolder, std::nullopt, "c:\\"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SelectDirTest, ListsShowTheLevelsThenTheSubfoldersAndTheFilesInGreyThatDoNothing) {
  // Both lists are made in the reverse of the order expected below, so that a listing in order of
  // creation would fail.
  for (const char* folder : {"c:\\Data\\Tovra\\b2", "c:\\Data\\Tovra\\A1"}) MakeFolder(folder);
  for (const char* file : {"c:\\Data\\Tovra\\z.txt", "c:\\Data\\Tovra\\Readme.TXT"}) MakeFile(file);
  StartUp();
  Form2->Edit1->SetText("c:\\Data\\Tovra");
  Browse({[](TSelectDirDlg& d) {
    EXPECT_EQ(d.DirList->Items().Lines(),
              (std::vector<std::string>{"c:\\", "  Data", "    Tovra", "      A1", "      b2"}));
    // Row 0 is the drive root, row 1 Data and row 2 Tovra, the open folder. The subfolders follow
    // it, one level deeper.
    EXPECT_EQ(d.DirList->ItemIndex(), 2);
    EXPECT_EQ(d.DirListPath(0), "c:\\");
    // The row reads "      b2", with its indentation. The full path has to be put together from
    // the levels above it.
    EXPECT_EQ(d.DirListPath(4), "c:\\Data\\Tovra\\b2");
    EXPECT_EQ(d.FileList->Items().Lines(), (std::vector<std::string>{"Readme.TXT", "z.txt"}));
    ClickAt(*d.FileList);
    EXPECT_EQ(d.ShownDirectory(), "c:\\Data\\Tovra") << "choosing a file does nothing";
    EXPECT_EQ(d.DirEdit->Text(), "c:\\Data\\Tovra");
    Cancel(d);
  }});
}

// The folder list is the system's: its order for the user's locale, as the
// port's listing gives it (Windows: "Ügyfelek" among the U's; POSIX: the
// folded UTF-8 bytes, ASCII first), and no hidden folder. The names use
// letters that code pages 1250 and 1252 both have.
TEST_F(SelectDirTest, FoldersFollowTheSystemsOrderAndHiddenOnesAreLeftOut) {
  // The names are converted to the ANSI code page at run time, so that they are the same bytes the
  // list will return.
  const std::string uFolder = platform::WideToAnsi(u"\u00DCgyfelek");
  const std::string oFolder = platform::WideToAnsi(u"\u00D3lom");
  const std::string eFolder = platform::WideToAnsi(u"b\u00E9ta");
  // Made through the port, so that the names are the ANSI code page's.
  ASSERT_EQ(host_.files->CreateFolder("c:\\Data"), platform::kErrorSuccess);
  for (const std::string& name :
       {std::string("Zeta"), uFolder, oFolder, eFolder, std::string("Adat")})
    ASSERT_EQ(host_.files->CreateFolder("c:\\Data\\" + name), platform::kErrorSuccess) << name;
  // Hidden in whatever way the machine does it. The expected order has five names and not this
  // one, so listing it would fail the comparison; the returned name only goes into the failure
  // message.
  const std::string hidden = machine().MakeHiddenFolder("c:\\Data", "Rejtett");
  ASSERT_EQ(host_.files->CreateFolder("c:\\R&D"), platform::kErrorSuccess);
  StartUp();
  Form2->Edit1->SetText("c:\\Data");
#ifdef _WIN32
  // Accented letters sort beside their base letters: Ó and Ü come before Z.
  const std::vector<std::string> order{"Adat", eFolder, oFolder, uFolder, "Zeta"};
#else
  // By bytes, Ó and Ü start with 0xC3, above every ASCII letter, and so come after "Zeta". "béta"
  // starts with a plain b and stays second, its case folded.
  const std::vector<std::string> order{"Adat", eFolder, "Zeta", oFolder, uFolder};
#endif
  std::vector<std::string> listed;
  std::string pathLabel;
  Browse({[&](TSelectDirDlg& d) {
    // After "c:\" and "  Data", the subfolders, indented by four.
    for (int i = 2; i < d.DirList->Items().Count(); ++i)
      listed.push_back(d.DirList->Items()[i].substr(4));
    d.SetDirectory("c:\\R&D");
    pathLabel = d.DirLabel->Caption();
    EXPECT_EQ(pathLabel, d.ShownDirectory());
    EXPECT_FALSE(d.DirLabel->ShowAccelChar()) << "a path shows its \"&\" as it is";
    Cancel(d);
  }});
  EXPECT_EQ(listed, order) << "hidden: " << hidden;
  // The drive letter is cut off first, so that only the rest of the path, ":\R&D", is compared.
  EXPECT_EQ(pathLabel.substr(1), ":\\R&D") << "one \"&\", as the path has it";
}

struct MoveCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table can't capture anything and work on the
  // dialog alone.
  void (*move)(TSelectDirDlg&);
  const char* expected;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MoveTest : public SelectDirTest, public ::testing::WithParamInterface<MoveCase> {};

// The dialog stays open: Enter in the folder list opens the chosen folder
// instead of confirming.
TEST_P(MoveTest, OpeningAFolderMovesTheCurrentFolderAndSelectsTheNewName) {
  MakeFolder("c:\\Data\\Tovra\\A1");
  StartUp();
  Form2->Edit1->SetText("c:\\Data\\Tovra");
  Seen seen;
  bool stillOpen = false;
  Browse({[&](TSelectDirDlg& d) {
    GetParam().move(d);
    seen = Look(d);
    // Read before Escape is pressed, since closing the dialog sets a result of its own. mrNone
    // here means that the move didn't confirm the dialog.
    stillOpen = d.ModalResult() == gui::mrNone;
    PressKey(d, gui::Key::Escape);
  }});
  EXPECT_TRUE(stillOpen);
  const std::string expected = GetParam().expected;
  EXPECT_EQ(seen.shown, expected);
  EXPECT_EQ(seen.currentFolder, expected);
  EXPECT_EQ(seen.field, expected);
  EXPECT_EQ(seen.selStart, 0);
  EXPECT_EQ(seen.selLength, static_cast<int>(expected.size()));
  EXPECT_EQ(seen.drive, expected.substr(0, 3));
  EXPECT_EQ(Form2->Edit1->Text(), "c:\\Data\\Tovra");
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveTest,
                         ::testing::Values(MoveCase{"EnterOnASubfolder",
                                                    [](TSelectDirDlg& d) {
                                                      // The list starts on row 2, Tovra. Down goes to row
                                                      // 3, A1, and only Return opens it.
                                                      d.DirList->SetFocus();
                                                      PressKey(d, gui::Key::Down);
                                                      PressKey(d, gui::Key::Return);
                                                    },
                                                    "c:\\Data\\Tovra\\A1"},
                                           MoveCase{"EnterOnALevelAbove",
                                                    [](TSelectDirDlg& d) {
                                                      // Up goes from row 2 to row 1, "  Data", so Return
                                                      // leads to the parent of the open folder.
                                                      d.DirList->SetFocus();
                                                      PressKey(d, gui::Key::Up);
                                                      PressKey(d, gui::Key::Return);
                                                    },
                                                    "c:\\Data"},
                                           MoveCase{"AnotherDrive",
                                                    [](TSelectDirDlg& d) {
                                                      // The drive list needs no Return: going from c: to
                                                      // z: changes the folder at once.
                                                      d.DriveList->SetFocus();
                                                      PressKey(d, gui::Key::Down);
                                                    },
                                                    "z:\\"}),
                         [](const auto& test) { return std::string(test.param.name); });

// The middle of the list holds one of the many subfolders, whichever it is.
TEST_F(SelectDirTest, DoubleClickOpensTheFolderUnderTheMouse) {
  // One-letter names give every subfolder a path of the same length, so the test needn't know
  // which row lies under the mouse.
  for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H", "I"})
    MakeFolder(std::string("c:\\Data\\") + name);
  StartUp();
  Form2->Edit1->SetText("c:\\Data");
  Seen seen;
  Browse({[&](TSelectDirDlg& d) {
    DoubleClickAt(*d.DirList);
    seen = Look(d);
    Cancel(d);
  }});
  // "c:\Data\A" has 9 characters. A double click that did nothing would leave the 7 of "c:\Data",
  // and one that went to the root would leave 3.
  ASSERT_EQ(seen.shown.size(), std::string("c:\\Data\\A").size()) << seen.shown;
  EXPECT_EQ(seen.shown.substr(0, 8), "c:\\Data\\");
  EXPECT_EQ(seen.currentFolder, seen.shown);
  EXPECT_EQ(seen.field, seen.shown);
}

struct CancelCase {
  const char* name;
  void (*cancel)(TSelectDirDlg&);
};
void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class CancelTest : public SelectDirTest, public ::testing::WithParamInterface<CancelCase> {};

// The typed folder doesn't exist but its parent does, so it could be created. The absence of both
// the folder and any box shows that cancelling skips the confirmation altogether.
TEST_P(CancelTest, LeavesTheFieldAndCreatesNothing) {
  MakeFolder("c:\\Data");
  StartUp();
  Browse({[](TSelectDirDlg& d) {
    d.DirEdit->SetText("c:\\Data\\New");
    GetParam().cancel(d);
  }});
  EXPECT_EQ(Form2->Edit1->Text(), kProgramFolder);
  EXPECT_FALSE(FolderExists("c:\\Data\\New"));
  EXPECT_TRUE(boxes_.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CancelTest,
    ::testing::Values(CancelCase{"CancelButton",
                                 [](TSelectDirDlg& d) { ClickAt(*d.CancelButton); }},
                      CancelCase{"Esc", [](TSelectDirDlg& d) { PressKey(d, gui::Key::Escape); }},
                      CancelCase{"CloseBox", [](TSelectDirDlg& d) { CloseBox(d); }}),
    [](const auto& test) { return std::string(test.param.name); });

// created and belowNew are separate because c:\Data\New is checked on its own: it may exist only
// if the typed path lies below it and the creation succeeded.
struct YesCase {
  const char* name;
  std::string typed;
  bool created;   // an absent drive: nothing is said and the field takes it anyway
  bool belowNew;  // typed below c:\Data\New
};
void PrintTo(const YesCase& c, std::ostream* os) { *os << c.name; }

class ConfirmYesTest : public SelectDirTest, public ::testing::WithParamInterface<YesCase> {};

// A folder too long to hold the edition is not made at all: no level of it
// is left, and "Next" refuses it with the reason.
TEST_P(ConfirmYesTest, CreatesTheFolderWithEveryLevelAndTheFieldTakesItAsTyped) {
  MakeFolder("c:\\Data");
  StartUp();
  answers_ = {gui::mrYes};
  // A single step: after Yes the dialog closes in every case, even where no folder could be made.
  Browse({TypeAndOk(GetParam().typed)});
  ASSERT_EQ(boxes_.size(), 1u);
  ExpectConfirmBox(boxes_[0].request);
  EXPECT_EQ(Form2->Edit1->Text(), GetParam().typed);
  EXPECT_EQ(FolderExists(GetParam().typed), GetParam().created);
  // For the path that is too long this expects false, although it lies below New: the upper levels
  // mustn't be left behind. For q:\Tovra it is false because New was never asked for.
  EXPECT_EQ(FolderExists("c:\\Data\\New"), GetParam().created && GetParam().belowNew);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ConfirmYesTest,
    ::testing::Values(YesCase{"OneLevelBelowAFolder", "c:\\Data\\New", true, true},
                      YesCase{"SeveralMissingLevels", "c:\\Data\\New\\Deeper\\Deepest", true, true},
                      YesCase{"DriveThatDoesNotExist", "q:\\Tovra", false, false},
                      YesCase{"LongestThatHoldsTheEdition",
                              testing_support::LongFolder("c:\\Data\\New", 247), true, true},
                      YesCase{"TooLongForTheEdition",
                              testing_support::LongFolder("c:\\Data\\New", 300), false, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SelectDirTest, AnsweringNoKeepsTheDialogOpenWithItsFieldAndCreatesNothing) {
  MakeFolder("c:\\Data");
  StartUp();
  answers_ = {gui::mrNo};
  std::string fieldAfterNo;
  // The second step runs when the dialog is ready for input again after the No, and has to close
  // it, since the first step left it open.
  Browse({TypeAndOk("c:\\Data\\New"), [&](TSelectDirDlg& d) {
            fieldAfterNo = d.DirEdit->Text();
            Cancel(d);
          }});
  ASSERT_EQ(boxes_.size(), 1u);
  ExpectConfirmBox(boxes_[0].request);
  EXPECT_EQ(fieldAfterNo, "c:\\Data\\New");
  EXPECT_FALSE(FolderExists("c:\\Data\\New"));
  EXPECT_EQ(Form2->Edit1->Text(), kProgramFolder);
}

// Answers the Confirm box, the layer's own form, with a key once it is up;
// `seen` gets its caption. Run from the box's modal loop.
void AnswerConfirm(gui::Key key, std::string* seen, int turns = 0) {
  // Posted, not called directly, because the caller has yet to press the key that brings up the
  // box. `seen` must outlive the posted call.
  gui::testing::Post([key, seen, turns] {
    gui::TForm* box = gui::Application().ModalForm();
    // Until the box opens, the modal form is the Select Directory dialog itself, so the caption is
    // what tells the two apart.
    if (!box || box->Caption() != "Confirm") {
      // Posts itself again and counts the turns. After 20000 it gives up, which leaves `seen`
      // empty, so that the caller's check of the caption fails.
      if (turns < 20000) AnswerConfirm(key, seen, turns + 1);
      return;
    }
    *seen = box->Caption();
    // The caption was read first, as the key closes the box and the form may be gone afterwards.
    PressKey(*box, key);
  });
}

// The Confirm box as the user meets it: Esc answers "&No" and the dialog
// is active again with the focus on the control that had it; "y" answers
// "&Yes" and the folder is made.
TEST_F(SelectDirTest, TheConfirmBoxTakesEscAndYAndHandsTheFocusBackToTheDialog) {
  MakeFolder("c:\\Data");
  StartUp();
  // Takes out the fixture's presenter, so that the real box is shown. answers_ and boxes_ play no
  // part in this test.
  gui::Application().SetMessageBoxPresenter(nullptr);
  std::string first, second;
  std::string activeAfterEsc;
  bool okFocusedBefore = false;
  std::string fieldAfterEsc;
  Browse({[&](TSelectDirDlg& d) {
            // Queued before OK is clicked: the click doesn't return until the box has been
            // answered.
            AnswerConfirm(gui::Key::Escape, &first);
            TypeAndOk("c:\\Data\\New")(d);
          },
          [&](TSelectDirDlg& d) {
            // Lets the events left over from closing the box run first, so that the active form
            // and the focus are read once they have settled.
            gui::testing::ProcessEvents();
            gui::TForm* active = gui::testing::ActiveForm();
            activeAfterEsc = active ? active->Caption() : "(none)";
            // OK had the focus because the first step clicked it, so it is where the focus must
            // return.
            okFocusedBefore = gui::testing::FocusedControl(d) == d.OKButton;
            fieldAfterEsc = d.DirEdit->Text();
            AnswerConfirm(gui::KeyOf('Y'), &second);
            PressKey(d, gui::Key::Return);
          }});
  EXPECT_EQ(first, "Confirm");
  EXPECT_EQ(second, "Confirm");
  EXPECT_EQ(activeAfterEsc, "Select Directory") << "the dialog was not active after the box";
  EXPECT_TRUE(okFocusedBefore) << "the focus did not come back to OK";
  EXPECT_EQ(fieldAfterEsc, "c:\\Data\\New");
  EXPECT_TRUE(FolderExists("c:\\Data\\New"));
  EXPECT_EQ(Form2->Edit1->Text(), "c:\\Data\\New");
}

TEST_F(SelectDirTest, AnExistingFolderIsTakenAtOnce) {
  MakeFolder("c:\\Data\\Tovra");
  StartUp();
  // One step and no queued answer: OK closes the dialog directly, as there is nothing to create.
  Browse({TypeAndOk("c:\\Data\\Tovra")});
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(Form2->Edit1->Text(), "c:\\Data\\Tovra");
}

// Up to the root with the folder list, then Enter on the folder shown.
TEST_F(SelectDirTest, DriveRootKeepsItsBackslash) {
  MakeFolder("c:\\Data");
  StartUp();
  Form2->Edit1->SetText("c:\\Data");
  Browse({[](TSelectDirDlg& d) {
    d.DirList->SetFocus();
    // Up moves from "  Data" to the root row and Return opens it. The second Return finds the
    // chosen row already open, and so confirms the dialog instead of moving.
    PressKey(d, gui::Key::Up);
    PressKey(d, gui::Key::Return);
    EXPECT_EQ(d.DirEdit->Text(), "c:\\");
    PressKey(d, gui::Key::Return);
  }});
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(Form2->Edit1->Text(), "c:\\");
}

TEST_F(SelectDirTest, EmptyNameIsAskedAboutThenRefusedByTheErrorDisplay) {
  StartUp();
  // One answer for two boxes: Yes goes to the confirmation, and the error box that follows is
  // closed by its escape button.
  answers_ = {gui::mrYes};
  Browse({TypeAndOk("")});
  // Has to be an ASSERT, as both entries are indexed below.
  ASSERT_EQ(boxes_.size(), 2u);
  ExpectConfirmBox(boxes_[0].request);
  const gui::MessageBoxRequest& error = boxes_[1].request;
  EXPECT_EQ(error.title, "Setup");
  EXPECT_EQ(error.icon, gui::MessageIcon::Stop);
  EXPECT_EQ(error.text, "Unable to create directory.");
  EXPECT_EQ(error.buttons, gui::mbOK);
  // A failed creation leaves the field as it was, unlike the absent drive above, whose path is
  // taken.
  EXPECT_EQ(Form2->Edit1->Text(), kProgramFolder);
}

}  // namespace
