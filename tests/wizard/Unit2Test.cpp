// The main wizard window from start-up to its close: the four windows, the
// layout, the caption and title from the program's name, the welcome text
// with the edition version, the start-up errors of the file list, and the
// keys of the state ready.
#include <gtest/gtest.h>

#include <ostream>

#include "WizardFixture.h"
#include "wizard/Licencja.h"
#include "wizard/LicencjaE.h"
#include "wizard/Unit2.h"
#include "wizard/Unit3.h"

namespace {

using namespace wizard;
using gui::TRect;
using wizard_testing::WizardTest;

// The ten lines the text area must hold, compared with MemoLines() exactly. Blank rows are a
// single space, not an empty string. The version goes into the tenth line unchecked, so an empty
// one leaves two spaces: "version  Hungarian".
std::vector<std::string> WelcomeLines(const std::string& version) {
  return {" ",
          " ",
          "This will install service software",
          "of security system control panel",
          " ",
          "Tovra VANTIRA",
          " ",
          "- RuvodO -",
          " ",
          "version " + version + " Hungarian"};
}

using MainWindowTest = WizardTest;

// The windows exist only while the loop runs, so they are checked inside the action and Form2 is
// null afterwards. A failed ASSERT there leaves only the lambda; checked is set first and proves
// that the action ran at all.
TEST_F(MainWindowTest, RunCreatesFourWindowsShowsOnlyTheMainOneAndEndsWithZero) {
  // The recorder must be in host_ before the run, since RunSetup works with that host. host_ owns
  // it, so the reference can still be read after the loop has ended.
  auto& shell = UseRecordingShell();
  bool checked = false;
  const int code = RunWithLoop([&] {
    checked = true;
    ASSERT_NE(Form3, nullptr);
    ASSERT_NE(FormLicencja, nullptr);
    ASSERT_NE(FormLicencjaE, nullptr);
    EXPECT_EQ(gui::Application().MainForm(), Form2);
    EXPECT_TRUE(Form2->Visible());
    EXPECT_FALSE(Form3->Visible());
    EXPECT_FALSE(FormLicencja->Visible());
    EXPECT_FALSE(FormLicencjaE->Visible());
    EXPECT_EQ(shell.comDepth, 1) << "COM is initialised while the loop runs";
  });
  EXPECT_TRUE(checked);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"CoInitialize", "CoUninitialize"}));
  EXPECT_EQ(Form2, nullptr) << "the windows are destroyed when the loop ends";
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(MainWindowTest, WindowHasItsDesignedFrameAndColour) {
  StartUp();
  EXPECT_EQ(Form2->ClientWidth(), 555);
  EXPECT_EQ(Form2->ClientHeight(), 316);
  EXPECT_EQ(Form2->BorderStyle(), gui::bsSingle);
  EXPECT_EQ(Form2->BorderIcons(), gui::biSystemMenu);
  EXPECT_EQ(Form2->Position(), gui::poScreenCenter);
  EXPECT_EQ(gui::ColorToRGB(Form2->Color()), gui::MakeColor(166, 202, 240));
}

// One row of the layout table. The control is fetched by a function because Form2 is a global that
// start-up fills in. The bounds are left, top, right and bottom within the parent: BtnDalej, from
// 378 to 453 and from 288 to 312, is 75 wide and 24 high.
struct Placement {
  const char* name;
  gui::TControl* (*control)();
  const char* parent;
  TRect bounds;
};

// BtnKoniec and BtnOK have the same rectangle on purpose of the table: the ready state shows the
// first and hides the second, so moving one means moving both.
TEST_F(MainWindowTest, EveryControlSitsAtItsPlaceInItsParent) {
  StartUp();
  const Placement table[] = {
      {"BtnDalej",
       []() -> gui::TControl* { return Form2->BtnDalej; },
       "Form2",
       {378, 288, 453, 312}},
      {"BtnKoniec",
       []() -> gui::TControl* { return Form2->BtnKoniec; },
       "Form2",
       {477, 288, 552, 312}},
      {"GroupBox1",
       []() -> gui::TControl* { return Form2->GroupBox1; },
       "Form2",
       {219, 238, 555, 282}},
      {"Button1",
       []() -> gui::TControl* { return Form2->Button1; },
       "GroupBox1",
       {254, 15, 332, 40}},
      {"Edit1", []() -> gui::TControl* { return Form2->Edit1; }, "GroupBox1", {7, 16, 250, 37}},
      {"Panel1", []() -> gui::TControl* { return Form2->Panel1; }, "Form2", {0, 0, 1, 316}},
      {"Panel2", []() -> gui::TControl* { return Form2->Panel2; }, "Form2", {219, 3, 553, 236}},
      {"BtnOK", []() -> gui::TControl* { return Form2->BtnOK; }, "Form2", {477, 288, 552, 312}},
      {"Image2", []() -> gui::TControl* { return Form2->Image2; }, "Form2", {1, 0, 215, 316}},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    gui::TControl* control = row.control();
    EXPECT_EQ(control->Name(), row.name);
    EXPECT_EQ(control->Parent()->Name(), row.parent);
    EXPECT_EQ(control->BoundsRect(), row.bounds);
  }
  EXPECT_EQ(Form2->Image1->Parent(), Form2->Panel1);
  EXPECT_EQ(Form2->M1->Parent(), Form2->Panel2);
  EXPECT_EQ(Form2->G1->Parent(), Form2->Panel2);
}

// Panel2 is 334 by 233 (553 - 219, 236 - 3), and the text area fills it but for one pixel on each
// side: 332 by 231. Showing the gauge takes 22 rows from the text area, 231 - 22 = 209, and the
// last check proves that the two meet without gap or overlap.
TEST_F(MainWindowTest, TextAreaFillsPanel2AndGivesTheGaugeItsBottomWhenShown) {
  StartUp();
  EXPECT_FALSE(Form2->G1->Visible());
  EXPECT_EQ(Form2->M1->Width(), 332);
  EXPECT_EQ(Form2->M1->Height(), 231);
  Form2->G1->Show();
  EXPECT_EQ(Form2->G1->Width(), 332);
  EXPECT_EQ(Form2->G1->Height(), 22);
  EXPECT_EQ(Form2->M1->Height(), 209);
  EXPECT_EQ(Form2->G1->BoundsRect().Top, Form2->M1->BoundsRect().Bottom);
}

TEST_F(MainWindowTest, ControlsHaveTheirDesignedLook) {
  StartUp();
  const gui::TMemo& memo = *Form2->M1;
  EXPECT_TRUE(memo.ReadOnly());
  EXPECT_EQ(memo.Alignment(), gui::taCenter);
  EXPECT_TRUE(memo.WordWrap());
  EXPECT_EQ(memo.ScrollBars(), gui::ssNone);
  EXPECT_EQ(gui::ColorToRGB(memo.Color()), gui::MakeColor(166, 202, 240));
  EXPECT_EQ(memo.Font().PixelHeight(), 13);
  EXPECT_EQ(memo.Font().Style, gui::fsBold);
  EXPECT_EQ(gui::ColorToRGB(memo.Font().Color), gui::MakeColor(0, 0, 255));

  // The gauge's colours are compared as the named constants, without ColorToRGB, so a fixed colour
  // that merely looks the same does not pass.
  const gui::TGauge& gauge = *Form2->G1;
  EXPECT_EQ(gauge.ForeColor(), gui::clActiveCaption);
  EXPECT_EQ(gauge.BackColor(), gui::clBtnFace);
  EXPECT_EQ(gauge.BorderStyle(), gui::gbsNone);
  EXPECT_EQ(gauge.Font().Style, gui::fsBold);
  EXPECT_EQ(gauge.Font().Color, gui::clWhite);
  EXPECT_EQ(gauge.Font().PixelHeight(), 11);

  EXPECT_TRUE(Form2->Edit1->ReadOnly());
  EXPECT_FALSE(Form2->Edit1->TabStop());
  EXPECT_EQ(Form2->Edit1->Color(), gui::clBtnFace);
  for (gui::TBitBtn* button : {Form2->BtnDalej, Form2->BtnKoniec, Form2->BtnOK}) {
    EXPECT_EQ(button->Font().PixelHeight(), 11) << button->Name();
    EXPECT_EQ(button->Font().Color, gui::clBlack) << button->Name();
    EXPECT_FALSE(button->Glyph().Empty()) << button->Name();
  }
  EXPECT_EQ(Form2->BtnDalej->Glyph().Width(), 13);
  EXPECT_EQ(Form2->BtnDalej->Glyph().Height(), 13);
  EXPECT_EQ(Form2->Image2->Picture().Width(), 212);
  EXPECT_EQ(Form2->Image2->Picture().Height(), 312);
  EXPECT_TRUE(Form2->Image1->Picture().Empty());
}

// The picture is 212 by 312 in a control of 214 by 316, so it covers columns 0 to 211 and rows 0
// to 311. Column 212 is the first one right of it and row 313 lies below it; the point (5, 5)
// shows that the picture itself is drawn.
TEST_F(MainWindowTest, BannerLeavesTheWindowColourRightOfAndBelowIt) {
  StartUp();
  gui::TImage& banner = *Form2->Image2;
  const gui::TColor sky = gui::MakeColor(166, 202, 240);
  EXPECT_EQ(gui::testing::PixelAt(banner, 212, 100), sky);
  EXPECT_EQ(gui::testing::PixelAt(banner, 213, 313), sky);
  EXPECT_EQ(gui::testing::PixelAt(banner, 100, 313), sky);
  EXPECT_NE(gui::testing::PixelAt(banner, 5, 5), sky);
}

TEST_F(MainWindowTest, ReadyStateAfterTheFirstShowing) {
  StartUp();
  // The version is the last line of kEditionList, which the fixture's SetUp installs for each
  // test.
  EXPECT_EQ(MemoLines(), WelcomeLines("1.05.001"));
  EXPECT_TRUE(Form2->BtnDalej->Enabled());
  EXPECT_TRUE(Form2->Button1->Enabled());
  EXPECT_TRUE(Form2->BtnKoniec->Visible());
  EXPECT_FALSE(Form2->BtnOK->Visible());
  EXPECT_FALSE(Form2->G1->Visible());
  EXPECT_EQ(Form2->Edit1->Text(), "c:\\Program Files\\Tovra\\VANTIRA");
  EXPECT_EQ(Form2->GroupBox1->Caption(), "Target folder:");
  EXPECT_EQ(Form2->Button1->Caption(), "Browse...");
  EXPECT_EQ(Form2->BtnDalej->Caption(), "Next");
  EXPECT_EQ(Form2->BtnKoniec->Caption(), "Cancel");
  EXPECT_EQ(Form2->BtnOK->Caption(), "OK");
  EXPECT_EQ(gui::testing::FocusedControl(*Form2), Form2->BtnDalej);
}

// StartUp shows Form2 alone, so the shortcut dialog must have these texts before it is ever shown
// itself. A newly made TForm3 has Polish captions; the English ones replace them later.
TEST_F(MainWindowTest, FirstShowingGivesTheShortcutDialogItsEnglishTexts) {
  StartUp();
  EXPECT_EQ(Form3->Caption(), "Shorcut");
  EXPECT_EQ(Form3->GroupBox1->Caption(), "Create shortcut to program:");
  EXPECT_EQ(Form3->CheckBox1->Caption(), "on desktop");
  EXPECT_EQ(Form3->CheckBox2->Caption(), "in Menu Start");
  EXPECT_EQ(Form3->BitBtn1->Caption(), "Yes");
  EXPECT_EQ(Form3->BitBtn2->Caption(), "No");
}

// A file list as raw text with its CRLF line ends, and the version that start-up must take from
// it.
struct VersionCase {
  const char* name;
  const char* fileList;
  const char* version;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class WelcomeVersionTest : public WizardTest, public ::testing::WithParamInterface<VersionCase> {};

// The list must be set before StartUp, which reads it while it makes and shows the windows. SetUp
// put "_____" into EditionVersion, so a version that was not read would show.
TEST_P(WelcomeVersionTest, TenthLineCarriesTheFileListsLastLine) {
  UseFileList(std::string(GetParam().fileList));
  StartUp();
  EXPECT_EQ(MemoLines(), WelcomeLines(GetParam().version));
  EXPECT_EQ(EditionVersion, GetParam().version);
  EXPECT_TRUE(boxes_.empty());
}

// A final CRLF ends the last line and starts no new one, so the edition's list gives "1.05.001".
// With a second CRLF the last line is empty: "RuvodO.exe", "1.05.001", "" gives "", not the line
// before it. A text without any line end still counts as one line.
INSTANTIATE_TEST_SUITE_P(
    FileLists, WelcomeVersionTest,
    ::testing::Values(VersionCase{"Edition", WizardTest::kEditionList, "1.05.001"},
                      VersionCase{"LastLineEmpty", "RuvodO.exe\r\n1.05.001\r\n\r\n", ""},
                      VersionCase{"VersionLineAlone", "2.00.007", "2.00.007"}),
    [](const auto& test) { return std::string(test.param.name); });

struct NameCase {
  const char* moduleFileName;
  const char* caption;
  const char* title;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.moduleFileName; }

class ProgramNameTest : public WizardTest, public ::testing::WithParamInterface<NameCase> {};

// The caption loses only the last extension; the title is cut at the first dot, and its letters
// after the first become lower case. "SETUP.V2.EXE" gives the caption "SETUP.V2" and the title
// "Setup", while "sETUP" gives "setup" because the first letter stays as it is.
TEST_P(ProgramNameTest, CaptionKeepsCaseAndDropsTheLastExtensionTitleIsCut) {
  SetProgramName(GetParam().moduleFileName);
  RunWithLoop([&] {
    EXPECT_EQ(Form2->Caption(), GetParam().caption);
    EXPECT_EQ(gui::Application().Title(), GetParam().title);
  });
}

INSTANTIATE_TEST_SUITE_P(Names, ProgramNameTest,
                         ::testing::Values(NameCase{"c:\\Downloads\\Setup.exe", "Setup", "Setup"},
                                           NameCase{"c:\\Downloads\\SETUP.V2.EXE", "SETUP.V2",
                                                    "Setup"},
                                           NameCase{"z:\\home\\me\\sETUP", "sETUP", "setup"}),
                         [](const auto& test) {
                           std::string name = test.param.caption;
                           // GoogleTest allows only letters, digits and underscores in a case's
                           // name, so "SETUP.V2" becomes "SETUP_V2". The names must also differ
                           // from each other, so each new row needs a caption of its own.
                           for (char& c : name) c = c == '.' ? '_' : c;
                           return name;
                         });

struct BrokenListCase {
  const char* name;
  // nullopt means that no list is added to the resources; an empty string is a list that is there
  // but has no lines.
  std::optional<std::string> fileList;
  const char* shown;
};

void PrintTo(const BrokenListCase& c, std::ostream* os) { *os << c.name; }

class BrokenFileListTest : public WizardTest,
                           public ::testing::WithParamInterface<BrokenListCase> {};

// The recorded box carries whether Form2 was visible at that moment, which proves the order: the
// error first, the window after it. Start-up then goes on with the placeholder "_____" that SetUp
// stored, both in the welcome text and in EditionVersion.
TEST_P(BrokenFileListTest, ErrorBoxComesBeforeTheMainWindowThenStartUpGoesOn) {
  UseFileList(GetParam().fileList);
  RunWithLoop([&] {
    ASSERT_NE(FormLicencjaE, nullptr);
    EXPECT_EQ(Form2->Caption(), "Setup");
    EXPECT_EQ(MemoLines(), WelcomeLines("_____"));
  });
  ASSERT_EQ(boxes_.size(), 1u);
  const auto& box = boxes_[0];
  EXPECT_EQ(box.request.text, GetParam().shown);
  EXPECT_EQ(box.request.icon, gui::MessageIcon::Stop);
  EXPECT_EQ(box.request.buttons, gui::mbOK);
  EXPECT_EQ(box.request.title, "Setup");
  EXPECT_FALSE(box.mainWindowVisible);
  EXPECT_EQ(EditionVersion, "_____");
}

// An empty text has no lines, so the index of its last line is 0 - 1 = -1, the number in the
// message.
INSTANTIATE_TEST_SUITE_P(Lists, BrokenFileListTest,
                         ::testing::Values(BrokenListCase{"Missing", std::nullopt,
                                                          "Resource file_lst not found."},
                                           BrokenListCase{"WithoutLines", std::string(),
                                                          "List index out of bounds (-1)"}),
                         [](const auto& test) { return std::string(test.param.name); });

// Visibility is read inside the loop: RunWithLoop closes a window that is still open, and Form2 is
// null after the run, so a later check could not tell whether the key closed it.
TEST_F(MainWindowTest, EscPressesCancelAndEndsTheProgram) {
  bool closedByKey = false;
  RunWithLoop([&] {
    gui::testing::PressKey(*Form2, gui::Key::Escape);
    closedByKey = !Form2->Visible();
  });
  EXPECT_TRUE(closedByKey);
  EXPECT_TRUE(boxes_.empty()) << "no question is asked";
}

TEST_F(MainWindowTest, CloseBoxEndsTheProgramWithoutAQuestion) {
  bool closed = false;
  RunWithLoop([&] {
    gui::testing::CloseBox(*Form2);
    closed = !Form2->Visible();
  });
  EXPECT_TRUE(closed);
  EXPECT_TRUE(boxes_.empty());
}

// The two buttons share one place, so Cancel is hidden before OK is shown and clicked. Without the
// loop, closing only hides the window, and Form2 can still be read until TearDown destroys it.
TEST_F(MainWindowTest, OkEndsTheProgramOnceShown) {
  StartUp();
  Form2->BtnKoniec->Hide();
  Form2->BtnOK->Show();
  gui::testing::ClickAt(*Form2->BtnOK);
  EXPECT_FALSE(Form2->Visible());
}

TEST_F(MainWindowTest, EnterPressesNextWhichHoldsTheFocus) {
  StartUp();
  int nextPressed = 0;
  // Replacing the handler counts the presses and keeps the button's own action from running.
  Form2->BtnDalej->OnClick = [&](gui::TObject*) { ++nextPressed; };
  gui::testing::PressKey(*Form2, gui::Key::Return);
  EXPECT_EQ(nextPressed, 1);
  EXPECT_TRUE(Form2->Visible());
}

// The name is noted before each Tab, so the first entry is the focus at start-up and the fifth
// shows the order wrapping round. Edit1 is no tab stop, and BtnOK is hidden here.
TEST_F(MainWindowTest, TabVisitsNextCancelBrowseAndTheTextAreaSkippingEdit1) {
  StartUp();
  std::vector<std::string> visited;
  for (int i = 0; i < 5; ++i) {
    visited.push_back(gui::testing::FocusedControl(*Form2)->Name());
    gui::testing::PressKey(*Form2, gui::Key::Tab);
  }
  EXPECT_EQ(visited,
            (std::vector<std::string>{"BtnDalej", "BtnKoniec", "Button1", "M1", "BtnDalej"}));
}

// The text area is the last stop while OK is hidden; once shown, OK comes right after it, before
// the round starts again.
TEST_F(MainWindowTest, TabReachesOkOnceItIsShown) {
  StartUp();
  Form2->BtnOK->Show();
  Form2->M1->SetFocus();
  gui::testing::PressKey(*Form2, gui::Key::Tab);
  EXPECT_EQ(gui::testing::FocusedControl(*Form2), Form2->BtnOK);
}

// Elsewhere in the window Enter presses Next and Esc presses Cancel; with the focus in the text
// area neither key may reach those buttons.
TEST_F(MainWindowTest, TextAreaKeepsEnterAndEsc) {
  StartUp();
  int nextPressed = 0;
  Form2->BtnDalej->OnClick = [&](gui::TObject*) { ++nextPressed; };
  Form2->M1->SetFocus();
  gui::testing::PressKey(*Form2, gui::Key::Return);
  gui::testing::PressKey(*Form2, gui::Key::Escape);
  EXPECT_EQ(nextPressed, 0);
  EXPECT_TRUE(Form2->Visible());
  EXPECT_EQ(MemoLines(), WelcomeLines("1.05.001")) << "a read-only memo takes no new line";
}

// Tab skips Edit1, but a click still gives it the focus. The ASSERT makes sure of that, as Enter
// would otherwise press Next merely because Next had the focus.
TEST_F(MainWindowTest, EnterFromTheTargetFieldPressesTheDefaultButton) {
  StartUp();
  int nextPressed = 0;
  Form2->BtnDalej->OnClick = [&](gui::TObject*) { ++nextPressed; };
  gui::testing::ClickAt(*Form2->Edit1);
  ASSERT_EQ(gui::testing::FocusedControl(*Form2), Form2->Edit1);
  gui::testing::PressKey(*Form2, gui::Key::Return);
  EXPECT_EQ(nextPressed, 1);
}

}  // namespace
