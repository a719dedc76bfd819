// The licence dialogs: the English one shown through ShowLicence with its
// choice, keys, results and the state it keeps between showings; the
// Polish twin's design.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ModalScript.h"
#include "WizardFixture.h"
#include "gui/Testing.h"
#include "gui/Vcl.h"
#include "wizard/Licencja.h"
#include "wizard/LicencjaE.h"

namespace {

using namespace wizard;
using gui::testing::ClickAt;
using gui::testing::FocusedControl;
using gui::testing::PressKey;

// Drives the English licence dialog from inside its own modal showing and compares what
// ShowLicence returns with the way the dialog was closed. The fixture makes one form per test.
// ShowWith passes a script of clicks and keys to ShowModalWith, which opens the dialog through
// ShowLicence, and the script ends by closing it. Since the same form serves every showing within
// a test, a second ShowWith sees the choice, focus and place the first one left. The Polish form
// is built on its own and checked without being shown.
class LicenceDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { dialog_ = gui::MakeForm<TFormLicencjaE>(); }
  void TearDown() override {
    // The form goes first and the event queue is run after it, so that nothing still pending from
    // this form reaches the next test.
    dialog_.reset();
    gui::testing::ProcessEvents();
  }

  // ShowLicence takes no form, yet the scripts inspect D() while it runs, so it has to show the
  // very form SetUp made. The script must close the dialog itself, because the result exists only
  // once the modal showing is over.
  bool ShowWith(const std::function<void()>& inside) {
    return gui_testing::ShowModalWith(inside, [] { return ShowLicence(); });
  }

  TFormLicencjaE& D() { return *dialog_; }

  std::unique_ptr<TFormLicencjaE> dialog_;
};

// Bounds are left, top, right, bottom within the parent. The text area and the panel share the
// client height without a gap: 426 for the text plus 42 for the panel gives 468. A change to one
// of them has to be matched in the other.
TEST_F(LicenceDialogTest, HasItsDesignedLayout) {
  EXPECT_EQ(D().Caption(), "Licence agreement");
  EXPECT_EQ(D().BorderStyle(), gui::bsToolWindow);
  EXPECT_EQ(D().Position(), gui::poScreenCenter);
  EXPECT_EQ(D().ClientWidth(), 476);
  EXPECT_EQ(D().ClientHeight(), 468);
  EXPECT_EQ(D().Memo1->BoundsRect(), (gui::TRect{0, 0, 476, 426}));
  EXPECT_EQ(D().Panel1->BoundsRect(), (gui::TRect{0, 426, 476, 468}));
  EXPECT_EQ(D().BitBtn1->BoundsRect(), (gui::TRect{289, 9, 364, 34}));
  EXPECT_EQ(D().BitBtn2->BoundsRect(), (gui::TRect{388, 9, 463, 34}));
  EXPECT_EQ(D().GroupBox1->BoundsRect(), (gui::TRect{4, 1, 269, 36}));
  EXPECT_EQ(D().RadioButton1->BoundsRect(), (gui::TRect{12, 12, 125, 29}));
  EXPECT_EQ(D().RadioButton2->BoundsRect(), (gui::TRect{143, 12, 256, 29}));
  EXPECT_EQ(D().GroupBox1->Caption(), "");
  EXPECT_EQ(D().Panel1->BevelOuter(), gui::bvRaised);
  EXPECT_EQ(gui::ColorToRGB(D().Panel1->Color()), gui::MakeColor(166, 202, 240));
  // The glyph bitmap holds its pictures side by side, so 36 pixels for two of them make each 18
  // wide.
  EXPECT_EQ(D().BitBtn2->NumGlyphs(), 2);
  EXPECT_EQ(D().BitBtn2->Glyph().Width(), 36);
  EXPECT_EQ(D().BitBtn1->Glyph().Width(), 13);
}

TEST_F(LicenceDialogTest, TextAreaShowsTheLicenceInCourierReadOnlyWithAScrollBar) {
  const gui::TMemo& memo = *D().Memo1;
  // The same count LicenceTextTest demands of the English text, so a line lost or added on the way
  // into the memo shows here.
  EXPECT_EQ(memo.Lines().Count(), 81);
  EXPECT_EQ(memo.Lines()[0], "                  SOFTWARE LICENCE AGREEMENT");
  EXPECT_TRUE(memo.ReadOnly());
  EXPECT_EQ(memo.ScrollBars(), gui::ssVertical);
  EXPECT_TRUE(memo.WordWrap());
  EXPECT_EQ(memo.Font().Name, "Courier New");
  EXPECT_EQ(memo.Font().PixelHeight(), 12);
  EXPECT_EQ(memo.Font().Charset, gui::EastEuropeCharset);
  EXPECT_EQ(gui::ColorToRGB(memo.Color()), gui::MakeColor(166, 202, 240));
  EXPECT_EQ(D().BitBtn1->Font().PixelHeight(), 11);
}

// The text has the focus at first, and from there neither Alt+N, Enter nor Esc may end the dialog.
// Modal() is checked after each key, so a failure names the key that closed it. Only the close box
// then ends the showing, which counts as a refusal.
TEST_F(LicenceDialogTest, FirstShowingDeclinesWithNextDisabledAndTheTextFocused) {
  const bool accepted = ShowWith([&] {
    EXPECT_TRUE(D().RadioButton2->Checked());
    EXPECT_FALSE(D().RadioButton1->Checked());
    EXPECT_FALSE(D().BitBtn1->Enabled());
    EXPECT_EQ(FocusedControl(D()), D().Memo1);
    const std::pair<gui::Key, gui::TShiftState> keys[] = {
        {gui::KeyOf('N'), gui::ssAlt}, {gui::Key::Return, 0}, {gui::Key::Escape, 0}};
    for (auto [key, shift] : keys) {
      PressKey(D(), key, shift);
      EXPECT_TRUE(D().Modal()) << "key " << gui::KeyCode(key)
                               << " acted while the text had the focus";
    }
    gui::testing::CloseBox(D());
  });
  EXPECT_FALSE(accepted);
}

TEST_F(LicenceDialogTest, ChoosingAcceptEnablesNextAndDeclineDisablesItAgain) {
  ShowWith([&] {
    ClickAt(*D().RadioButton1);
    EXPECT_TRUE(D().RadioButton1->Checked());
    EXPECT_FALSE(D().RadioButton2->Checked());
    EXPECT_TRUE(D().BitBtn1->Enabled());
    ClickAt(*D().RadioButton2);
    EXPECT_FALSE(D().BitBtn1->Enabled());
    // The click on RadioButton2 left the focus in the group, so the arrow moves the choice back to
    // RadioButton1, and Next has to follow a choice made by key as it does one made by mouse.
    PressKey(D(), gui::Key::Left);
    EXPECT_TRUE(D().RadioButton1->Checked()) << "an arrow key chooses too";
    EXPECT_TRUE(D().BitBtn1->Enabled());
    gui::testing::CloseBox(D());
  });
}

// One way of closing the dialog: act performs it with "accept" already chosen, and accepted is
// what ShowLicence must then return. A plain function pointer is enough because the lambdas
// capture nothing.
struct CloseCase {
  const char* name;
  void (*act)(TFormLicencjaE&);
  bool accepted;
};

// Lets a failed case be printed by its name instead of its raw bytes.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class LicenceCloseTest : public LicenceDialogTest,
                         public ::testing::WithParamInterface<CloseCase> {};

// "Accept" is chosen first because Next is disabled until then. The click also puts the focus on
// the radio button, which the cases named FromRadio start from. Every way out but Next must return
// false although "accept" stays chosen, so the result comes from the button and not from the
// radio.
TEST_P(LicenceCloseTest, OnlyNextAcceptsEvenWithAcceptChosen) {
  const bool accepted = ShowWith([&] {
    ClickAt(*D().RadioButton1);
    GetParam().act(D());
  });
  EXPECT_EQ(accepted, GetParam().accepted);
  EXPECT_TRUE(D().RadioButton1->Checked()) << "closing leaves the choice";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LicenceCloseTest,
    ::testing::Values(
        CloseCase{"NextClicked", [](TFormLicencjaE& d) { ClickAt(*d.BitBtn1); }, true},
        CloseCase{"NextAccessKey",
                  [](TFormLicencjaE& d) { PressKey(d, gui::KeyOf('N'), gui::ssAlt); }, true},
        CloseCase{"EnterFromRadio", [](TFormLicencjaE& d) { PressKey(d, gui::Key::Return); }, true},
        CloseCase{"EnterOnNext",
                  [](TFormLicencjaE& d) {
                    // With the focus on a button, Enter presses that button. Here it is Next and
                    // the licence is accepted; EnterOnCancel sends the same key with the focus on
                    // Cancel and must be refused.
                    d.BitBtn1->SetFocus();
                    PressKey(d, gui::Key::Return);
                  },
                  true},
        CloseCase{"CancelClicked", [](TFormLicencjaE& d) { ClickAt(*d.BitBtn2); }, false},
        CloseCase{"CancelAccessKey",
                  [](TFormLicencjaE& d) { PressKey(d, gui::KeyOf('A'), gui::ssAlt); }, false},
        CloseCase{"EscFromRadio", [](TFormLicencjaE& d) { PressKey(d, gui::Key::Escape); }, false},
        CloseCase{"EnterOnCancel",
                  [](TFormLicencjaE& d) {
                    d.BitBtn2->SetFocus();
                    PressKey(d, gui::Key::Return);
                  },
                  false},
        CloseCase{"EscFromNext",
                  [](TFormLicencjaE& d) {
                    // Esc has to cancel even while Next holds the focus.
                    d.BitBtn1->SetFocus();
                    PressKey(d, gui::Key::Escape);
                  },
                  false},
        CloseCase{"CloseBox", [](TFormLicencjaE& d) { gui::testing::CloseBox(d); }, false},
        CloseCase{"AltF4", [](TFormLicencjaE& d) { PressKey(d, gui::Key::F4, gui::ssAlt); },
                  false}),
    [](const auto& test) { return std::string(test.param.name); });

// Four showings of one form, each depending on the one before: accept chosen but cancelled,
// accepted with Next, changed to decline and closed, then only looked at. Next's enabled state
// must come back together with the choice, so their order cannot be changed.
TEST_F(LicenceDialogTest, EveryShowingStartsInTheStateTheLastOneEndedIn) {
  EXPECT_FALSE(ShowWith([&] {
    ClickAt(*D().RadioButton1);
    ClickAt(*D().BitBtn2);
  }));
  auto expectAccepted = [&] {
    EXPECT_TRUE(D().RadioButton1->Checked());
    EXPECT_TRUE(D().BitBtn1->Enabled());
  };
  EXPECT_TRUE(ShowWith([&] {
    expectAccepted();
    ClickAt(*D().BitBtn1);
  }));
  EXPECT_FALSE(ShowWith([&] {
    expectAccepted();
    ClickAt(*D().RadioButton2);
    gui::testing::CloseBox(D());
  }));
  EXPECT_FALSE(ShowWith([&] {
    EXPECT_TRUE(D().RadioButton2->Checked());
    EXPECT_FALSE(D().BitBtn1->Enabled());
    gui::testing::CloseBox(D());
  }));
}

// The form is designed to open at the screen's centre, so the second showing must not centre it
// again. Moved by 40 and 30, it has to reappear at exactly that offset, with the focus still on
// Cancel.
TEST_F(LicenceDialogTest, FocusAndPlaceAreKeptFromTheLastShowing) {
  int left = 0;
  int top = 0;
  ShowWith([&] {
    left = D().Left();
    top = D().Top();
    D().SetBounds(left + 40, top + 30, D().Width(), D().Height());
    D().BitBtn2->SetFocus();
    gui::testing::CloseBox(D());
  });
  ShowWith([&] {
    EXPECT_EQ(D().Left(), left + 40);
    EXPECT_EQ(D().Top(), top + 30);
    EXPECT_EQ(FocusedControl(D()), D().BitBtn2);
    gui::testing::CloseBox(D());
  });
}

TEST_F(LicenceDialogTest, TabSkipsDisabledNextAndStopsOnTheChosenRadioOnly) {
  // Notes the focused control before each Tab, so a round over n stops needs n + 1 presses to show
  // the return to the start. With Next disabled there are three stops and four presses; once it is
  // enabled, four stops and five presses. Setting the focus to Memo1 first makes every round start
  // alike.
  auto tabRound = [&](int presses) {
    std::vector<std::string> visited;
    D().Memo1->SetFocus();
    for (int i = 0; i < presses; ++i) {
      visited.push_back(FocusedControl(D())->Name());
      PressKey(D(), gui::Key::Tab);
    }
    return visited;
  };
  ShowWith([&] {
    EXPECT_EQ(tabRound(4), (std::vector<std::string>{"Memo1", "BitBtn2", "RadioButton2", "Memo1"}));
    // Choosing "accept" changes two stops at once: Next joins the round, and the group's single
    // stop moves from RadioButton2 to RadioButton1.
    ClickAt(*D().RadioButton1);
    EXPECT_EQ(tabRound(5),
              (std::vector<std::string>{"Memo1", "BitBtn1", "BitBtn2", "RadioButton1", "Memo1"}));
    gui::testing::CloseBox(D());
  });
}

// Needs no fixture, since the form is never shown and its properties are read straight after it is
// made.
TEST(PolishLicenceDialog, IsTheSameDesignWithPolishTexts) {
  auto dialog = gui::MakeForm<TFormLicencja>();
  TFormLicencja& d = *dialog;
  // Making the form also sets the global pointer FormLicencja to it.
  EXPECT_EQ(FormLicencja, dialog.get());
  EXPECT_EQ(d.Caption(), "Umowa licencyjna");
  EXPECT_EQ(d.ClientWidth(), 521);
  EXPECT_EQ(d.ClientHeight(), 466);
  EXPECT_EQ(d.Memo1->Width(), 521);
  EXPECT_EQ(d.Memo1->Height(), 424);
  EXPECT_FALSE(d.Memo1->TabStop());
  EXPECT_EQ(d.Memo1->Lines().Count(), 86);
  EXPECT_EQ(d.BitBtn1->Caption(), "&Dalej");
  EXPECT_EQ(d.BitBtn1->BoundsRect(), (gui::TRect{334, 9, 409, 34}));
  EXPECT_TRUE(d.BitBtn1->Default());
  EXPECT_FALSE(d.BitBtn1->Enabled());
  EXPECT_EQ(d.BitBtn1->ModalResult(), gui::mrYes);
  EXPECT_EQ(d.BitBtn2->Caption(), "Anuluj");
  EXPECT_EQ(d.BitBtn2->Kind(), gui::bkCancel);
  EXPECT_TRUE(d.BitBtn2->Cancel());
  EXPECT_EQ(d.BitBtn2->ModalResult(), gui::mrCancel);
  EXPECT_EQ(d.BitBtn2->Left(), 433);
  EXPECT_EQ(d.RadioButton1->Caption(), "akceptuję umowę");
  EXPECT_EQ(d.RadioButton1->Left(), 9);
  EXPECT_EQ(d.RadioButton2->Caption(), "nie akceptuję");
  EXPECT_EQ(d.RadioButton2->Left(), 142);
  EXPECT_TRUE(d.RadioButton2->Checked());
  // Setting the choice from code, without a click, must switch Next on and off as well.
  d.RadioButton1->SetChecked(true);
  EXPECT_TRUE(d.BitBtn1->Enabled());
  d.RadioButton2->SetChecked(true);
  EXPECT_FALSE(d.BitBtn1->Enabled());
}

}  // namespace
