// The shortcut options dialog: its design after the main window's first
// showing, its three ways to close and their results, the shortcuts that
// "Yes" asks for (desktop first, from the target field's current text),
// and an error of the desktop link stopping the Start-menu link.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "ModalScript.h"
#include "WizardFixture.h"
#include "wizard/Unit2.h"
#include "wizard/Unit3.h"

namespace {

using namespace wizard;
using gui::testing::ClickAt;
using gui::testing::PressKey;
using wizard_testing::RecordingShell;
using wizard_testing::WizardTest;

// The values under this key name the user's folders. The tests read "Desktop" and "Programs" from
// it to work out where the links should go.
constexpr const char* kShellFolders =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

class ShortcutDialogTest : public WizardTest {
 protected:
  // Gives the dialog's result. `inside` runs while Form3 is modal and has to close it, or
  // ShowModal() would not return.
  gui::TModalResult ShowWith(const std::function<void()>& inside) {
    return gui_testing::ShowModalWith(inside, [] { return Form3->ShowModal(); });
  }

  // The calls of the recording shell that start with `prefix`, prefix cut.
  static std::vector<std::string> Calls(const RecordingShell& shell, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& call : shell.calls) {
      // Searching backwards from position 0 can match only at the very start, so a prefix found
      // further inside a call does not count. For "save=", the entry "save=c:\a.lnk" gives
      // "c:\a.lnk".
      if (call.rfind(prefix, 0) == 0) out.push_back(call.substr(prefix.size()));
    }
    return out;
  }

  std::string ShellFolder(const std::string& name) {
    platform::RegKey key;
    platform::RegType type{};
    std::string data;
    host_.registry->OpenKey(kShellFolders, platform::RegAccess::Read, key);
    host_.registry->QueryValue(key, name, type, data);
    key.Close();
    // Registry strings are usually stored with their final zero, which must not get into a path.
    // If there is no zero, find() gives npos and the whole text is kept.
    return data.substr(0, data.find('\0'));
  }
};

TEST_F(ShortcutDialogTest, HasItsDesignAndTheEnglishTextsWithoutAccessKeys) {
  StartUp();
  EXPECT_EQ(Form3->ClientWidth(), 221);
  EXPECT_EQ(Form3->ClientHeight(), 88);
  EXPECT_EQ(Form3->BorderStyle(), gui::bsToolWindow);
  EXPECT_EQ(Form3->Position(), gui::poScreenCenter);
  EXPECT_EQ(gui::ColorToRGB(Form3->Color()), gui::MakeColor(166, 202, 240));
  EXPECT_EQ(Form3->Font().PixelHeight(), 11);
  // Left, top, right and bottom: this button and BitBtn2 are both 75 by 25, with BitBtn2 one pixel
  // lower.
  EXPECT_EQ(Form3->BitBtn1->BoundsRect(), (gui::TRect{21, 57, 96, 82}));
  EXPECT_EQ(Form3->GroupBox1->BoundsRect(), (gui::TRect{0, 2, 220, 48}));
  EXPECT_EQ(Form3->CheckBox1->BoundsRect(), (gui::TRect{17, 19, 114, 36}));
  EXPECT_EQ(Form3->CheckBox2->BoundsRect(), (gui::TRect{112, 20, 209, 37}));
  EXPECT_EQ(Form3->BitBtn2->BoundsRect(), (gui::TRect{120, 58, 195, 83}));
  EXPECT_EQ(Form3->CheckBox1->Parent(), Form3->GroupBox1);
  // Both links are chosen from the start, which is why the closing cases expect two for a plain
  // Yes.
  EXPECT_TRUE(Form3->CheckBox1->Checked());
  EXPECT_TRUE(Form3->CheckBox2->Checked());
  // The kind decides the result: this button, called Yes in these tests, closes the dialog with
  // mrOk and not with mrYes.
  EXPECT_EQ(Form3->BitBtn1->Kind(), gui::bkOK);
  EXPECT_EQ(Form3->BitBtn2->Kind(), gui::bkNo);
  EXPECT_FALSE(Form3->BitBtn1->Glyph().Empty());
  EXPECT_FALSE(Form3->BitBtn2->Glyph().Empty());
  // The list's type is spelled out because the controls are pointers to different classes, from
  // which no common type can be deduced.
  for (const gui::TControl* c : std::initializer_list<const gui::TControl*>{
           Form3, Form3->BitBtn1, Form3->GroupBox1, Form3->CheckBox1, Form3->CheckBox2,
           Form3->BitBtn2}) {
    EXPECT_EQ(c->Caption().find('&'), std::string::npos) << c->Caption();
  }
}

struct ClosingCase {
  const char* name;
  // Reads Form3 when it is called, not when the table is filled: gtest builds its parameters
  // before a test has run StartUp().
  void (*act)();
  gui::TModalResult result;
  bool makesLinks;
};

void PrintTo(const ClosingCase& c, std::ostream* os) { *os << c.name; }

class ShortcutCloseTest : public ShortcutDialogTest,
                          public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(ShortcutCloseTest, GivesItsResultAndMakesLinksOnlyForYes) {
  // Put in place before StartUp(), so the program works with the recording shell from the
  // beginning and no link files are written.
  auto& shell = UseRecordingShell();
  StartUp();
  const auto result = ShowWith([] {
    EXPECT_EQ(gui::testing::FocusedControl(*Form3), Form3->BitBtn1) << "focus starts on Yes";
    GetParam().act();
  });
  EXPECT_EQ(result, GetParam().result);
  // One "save=" for each link, and none at all for the ways that do not confirm.
  EXPECT_EQ(Calls(shell, "save=").size(), GetParam().makesLinks ? 2u : 0u);
  EXPECT_FALSE(Form3->Visible());
}

// The ways out give three results: confirming gives mrOk, the No button and Esc give mrNo, and the
// close box and Alt+F4 give mrCancel.
INSTANTIATE_TEST_SUITE_P(
    Ways, ShortcutCloseTest,
    ::testing::Values(
        ClosingCase{"YesClicked", [] { ClickAt(*Form3->BitBtn1); }, gui::mrOk, true},
        ClosingCase{"EnterOnYes", [] { PressKey(*Form3, gui::Key::Return); }, gui::mrOk, true},
        ClosingCase{"EnterFromCheckBox",
                  [] {
                    // Enter on a check box goes to the default button, so it confirms without
                    // changing the box.
                    Form3->CheckBox2->SetFocus();
                    PressKey(*Form3, gui::Key::Return);
                  },
                  gui::mrOk, true},
        ClosingCase{"NoClicked", [] { ClickAt(*Form3->BitBtn2); }, gui::mrNo, false},
        ClosingCase{"Esc", [] { PressKey(*Form3, gui::Key::Escape); }, gui::mrNo, false},
        ClosingCase{"EnterOnNo",
                  [] {
                    // A focused button takes Enter for itself, ahead of the default one, so the
                    // same key now means No.
                    Form3->BitBtn2->SetFocus();
                    PressKey(*Form3, gui::Key::Return);
                  },
                  gui::mrNo, false},
        ClosingCase{"CloseBox", [] { gui::testing::CloseBox(*Form3); }, gui::mrCancel, false},
        ClosingCase{"AltF4", [] { PressKey(*Form3, gui::Key::F4, gui::ssAlt); }, gui::mrCancel,
                  false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ShortcutDialogTest, YesMakesTheDesktopLinkFirstThenTheStartMenuLink) {
  auto& shell = UseRecordingShell();
  StartUp();
  Form2->Edit1->SetText("c:\\Program Files\\Tovra\\VANTIRA");
  ShowWith([] { ClickAt(*Form3->BitBtn1); });
  EXPECT_EQ(Calls(shell, "create").size(), 2u);
  // Both links point to the same program, start in the same folder and have a single space as
  // their arguments; they differ only in where they are saved.
  EXPECT_EQ(Calls(shell, "path="),
            std::vector<std::string>(2, "c:\\Program Files\\Tovra\\VANTIRA\\RuvodO.exe"));
  EXPECT_EQ(Calls(shell, "dir="), std::vector<std::string>(2, "c:\\Program Files\\Tovra\\VANTIRA"));
  EXPECT_EQ(Calls(shell, "args="), std::vector<std::string>(2, " "));
  // Compared as an ordered list, so the Start-menu link coming first would fail. That link goes
  // into a "Tovra" subfolder, the desktop link straight onto the desktop.
  EXPECT_EQ(Calls(shell, "save="),
            (std::vector<std::string>{ShellFolder("Desktop") + "\\RuvodO.lnk",
                                      ShellFolder("Programs") + "\\Tovra\\RuvodO.lnk"}));
}

struct ChoiceCase {
  const char* name;
  bool desktop;
  bool startMenu;
  std::vector<std::string> folders;  // shell-folder values whose links are saved, in order
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class ShortcutChoiceTest : public ShortcutDialogTest,
                           public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ShortcutChoiceTest, YesMakesOnlyTheCheckedLinks) {
  auto& shell = UseRecordingShell();
  StartUp();
  // Set before the dialog is shown, which works because showing it does not reset the boxes.
  Form3->CheckBox1->SetChecked(GetParam().desktop);
  Form3->CheckBox2->SetChecked(GetParam().startMenu);
  EXPECT_EQ(ShowWith([] { ClickAt(*Form3->BitBtn1); }), gui::mrOk);
  std::vector<std::string> expected;
  for (const auto& folder : GetParam().folders) {
    // Builds the path from the registry value: "Programs" gets the "\Tovra" level, "Desktop" does
    // not.
    expected.push_back(ShellFolder(folder) + (folder == "Programs" ? "\\Tovra" : "") +
                       "\\RuvodO.lnk");
  }
  EXPECT_EQ(Calls(shell, "save="), expected);
}

INSTANTIATE_TEST_SUITE_P(Choices, ShortcutChoiceTest,
                         ::testing::Values(ChoiceCase{"DesktopOnly", true, false, {"Desktop"}},
                                           ChoiceCase{"StartMenuOnly", false, true, {"Programs"}},
                                           ChoiceCase{"Neither", false, false, {}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ShortcutDialogTest, TargetFolderIsReadAfreshAndJoinedUnchanged) {
  auto& shell = UseRecordingShell();
  StartUp();
  // Leaves the desktop link alone, so one entry of each kind is expected.
  Form3->CheckBox2->SetChecked(false);
  // Changed after StartUp(), so a path remembered from the start would show up as wrong.
  Form2->Edit1->SetText("d:\\");
  ShowWith([] { ClickAt(*Form3->BitBtn1); });
  // The folder's own backslash and the joining one both stay: "d:\" and "\RuvodO.exe" give two in
  // a row. The working folder is passed on as it stands.
  EXPECT_EQ(Calls(shell, "path="), std::vector<std::string>{"d:\\\\RuvodO.exe"});
  EXPECT_EQ(Calls(shell, "dir="), std::vector<std::string>{"d:\\"});
}

TEST_F(ShortcutDialogTest, CheckBoxesKeepTheirStateBetweenShowings) {
  StartUp();
  // The first showing clears one box and ends with No, so the second also shows that declining
  // does not bring the old choice back.
  ShowWith([] {
    ClickAt(*Form3->CheckBox1);
    ClickAt(*Form3->BitBtn2);
  });
  ShowWith([] {
    EXPECT_FALSE(Form3->CheckBox1->Checked());
    EXPECT_TRUE(Form3->CheckBox2->Checked());
    ClickAt(*Form3->BitBtn2);
  });
}

TEST_F(ShortcutDialogTest, NumberTypedDesktopStopsTheStartMenuLinkAndTheDialogStillGivesOk) {
  auto& shell = UseRecordingShell();
  platform::RegKey key;
  ASSERT_EQ(host_.registry->CreateKey(kShellFolders, platform::RegAccess::AllAccess, key), 0u);
  // A number where the program expects text. The length of 4 is given because the zero bytes would
  // otherwise end the string after the first byte; read with the low byte first, the value is 42.
  ASSERT_EQ(host_.registry->SetValue(key, "Desktop", platform::RegType::Dword,
                                     std::string("\x2a\0\0\0", 4)),
            0u);
  key.Close();
  StartUp();

  // The error is shown in a box and does not reach the caller, so the dialog still closes with
  // mrOk.
  EXPECT_EQ(ShowWith([] { ClickAt(*Form3->BitBtn1); }), gui::mrOk);
  // One "create" and no "save=": the desktop link was begun before its folder was read, and the
  // error stopped it there and kept the second one from starting.
  EXPECT_EQ(Calls(shell, "create").size(), 1u) << "the Start-menu link is not tried";
  EXPECT_TRUE(Calls(shell, "save=").empty());
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].request.text, "Invalid data type for 'Desktop'");
  EXPECT_EQ(boxes_[0].request.icon, gui::MessageIcon::Stop);
  EXPECT_EQ(boxes_[0].request.title, "Setup");
}

TEST_F(ShortcutDialogTest, YesWritesBothLinkFilesOnTheMachine) {
  StartUp();
  // This test uses the machine's own shell port instead of the recording one. COM has to be
  // initialized on the thread that makes the links, and each successful call needs its
  // CoUninitialize().
  ASSERT_EQ(host_.shell->CoInitialize(), platform::kSOk);
  ShowWith([] { ClickAt(*Form3->BitBtn1); });
  host_.shell->CoUninitialize();
  EXPECT_TRUE(boxes_.empty());
  // Looks at the host's file system, not at recorded calls. No test code makes the "Tovra" level
  // of the second path, so the program must have done so.
  EXPECT_TRUE(std::filesystem::is_regular_file(HostPath(ShellFolder("Desktop") + "\\RuvodO.lnk")));
  EXPECT_TRUE(
      std::filesystem::is_regular_file(HostPath(ShellFolder("Programs") + "\\Tovra\\RuvodO.lnk")));
}

}  // namespace
