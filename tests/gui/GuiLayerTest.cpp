// The widget layer through its testing interface only, so that the same
// suite checks every backend: the Windows keyboard rules, modal results,
// the default error display, the gauge and its paints, alignment, colours,
// fonts, lists, edit selections in bytes and pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "GuiFixture.h"
#include "ModalScript.h"
#include "base/Exception.h"
#include "gui/Keyboard.h"
#include "gui/Testing.h"
#include "gui/Vcl.h"
#include "support/AnsiSpelling.h"

namespace {

using namespace gui;
using gui::testing::ClickAt;
using gui::testing::FocusedControl;
using gui::testing::PaintCount;
using gui::testing::PressKey;
using gui_testing::GaugeForm;
using gui_testing::GuiTest;
using gui_testing::KeyForm;
using gui_testing::ShowModalWith;
using testing_support::NoSpellingReason;
using testing_support::Spellings;
using testing_support::Spelt;

// Each test gets its own freshly shown KeyForm, so a changed focus, tab order or list of pressed
// names cannot reach the next test.
class KeyTest : public GuiTest {
 protected:
  void SetUp() override {
    // GoogleTest calls only the most derived SetUp, so without this line the base fixture's own
    // preparation would be skipped.
    GuiTest::SetUp();
    form = MakeForm<KeyForm>();
    form->Show();
  }
  // Turns a null from FocusedControl into "(none)", so that a lost focus fails as a readable
  // comparison instead of a null dereference.
  std::string FocusName() {
    TWinControl* c = FocusedControl(*form);
    return c ? c->Name() : "(none)";
  }
  // Names only the form; which control reacts depends on the focus at that moment, so tests call
  // SetFocus first where it matters.
  void Press(Key key, TShiftState shift = 0) { PressKey(*form, key, shift); }
  std::unique_ptr<KeyForm> form;
};

// --- pure rules ---

TEST(GuiRulesTest, ApplicationTitleIsTheNameCutAtItsFirstFullStopLowerCasedAfterTheFirstLetter) {
  // The directory goes before the cut, so the full stop in "my.dir" does not count. "SETUP.V2.EXE"
  // is cut to "SETUP" and then lowered to "Setup". The first letter is kept as it is, never raised
  // ("setup" stays), and a name that begins with the full stop leaves an empty title.
  const std::pair<const char*, const char*> cases[] = {
      {"c:\\Downloads\\Setup.exe", "Setup"},
      {"c:\\Downloads\\SETUP.V2.EXE", "Setup"},
      {"z:\\home\\me\\setup", "setup"},
      {"c:\\my.dir\\INSTALL.EXE", "Install"},
      {"SETUP", "Setup"},
      {"c:\\x\\.hidden", ""},
      {"z:\\opt\\MixedCase.Tool.exe", "Mixedcase"},
  };
  for (const auto& [path, title] : cases) EXPECT_EQ(TitleFromModuleFileName(path), title) << path;
}

// Every letter, not only A to Z; a first letter beyond ASCII stays whole.
// Spelt for the code page the program runs in (1250 for a Hungarian user).
TEST(GuiRulesTest, ApplicationTitleLowersEveryLetterAfterTheFirst) {
  // Each text is given twice, in UTF-8 and in code page bytes. The literals are split after \xC1
  // and \xE1 because a hex escape takes every hex digit that follows it, and the next letter, C or
  // c, is one.
  const std::pair<Spellings, Spellings> cases[] = {
      {{"c:\\x\\INSTALÁCIÓ.EXE",
        "c:\\x\\INSTAL\xC1"
        "CI\xD3.EXE"},
       {"Instaláció",
        "Instal\xE1"
        "ci\xF3"}},
      {{"c:\\x\\ÁRVÍZ.exe", "c:\\x\\\xC1RV\xCDZ.exe"}, {"Árvíz", "\xC1rv\xEDz"}},
      {{"c:\\x\\ŐRŰ.exe", "c:\\x\\\xD5R\xDB.exe"}, {"Őrű", "\xD5r\xFB"}},
  };
  // Must come before the loop, which dereferences what Spelt gives without asking whether there is
  // a spelling.
  if (!Spelt(cases[0].first)) GTEST_SKIP() << NoSpellingReason();
  for (const auto& [path, title] : cases) {
    EXPECT_EQ(TitleFromModuleFileName(*Spelt(path)), *Spelt(title)) << path.utf8;
  }
}

TEST(GuiRulesTest, ErrorTextGetsAFullStopOnlyAfterACharacterAboveIt) {
  // The last byte is compared with '.', code 46: ')' is 41 and a blank 32, so they get nothing,
  // while 'd' is 100 and gets the full stop. The last byte of the UTF-8 letter is 0xB3, which a
  // signed char would hold as a negative number, so the comparison has to be unsigned. An empty
  // message has no last character and stays empty.
  const std::pair<const char*, const char*> cases[] = {
      {"Resource file_lst not found", "Resource file_lst not found."},
      {"List index out of bounds (-1)", "List index out of bounds (-1)"},
      {"Done.", "Done."},
      {"trailing blank ", "trailing blank "},
      {"dash-", "dash-"},     // '-' is below '.'
      {"slash/", "slash/."},  // '/' is above '.'
      {"digit 7", "digit 7."},
      {"\xC3\xB3", "\xC3\xB3."},  // a byte of a UTF-8 letter counts as above '.'
      {"", ""},
  };
  for (const auto& [message, shown] : cases) EXPECT_EQ(ErrorDisplayText(message), shown) << message;
}

TEST(GuiRulesTest, AccessKeyIsTheLetterAfterASingleAmpersand) {
  // A doubled ampersand is a literal one and is consumed as a pair: "&&&x" is one pair followed by
  // "&x", which gives 'X'. The key comes back in upper case, and 0 means that the caption has
  // none, also when the ampersand is the last character.
  const std::pair<const char*, char> cases[] = {
      {"&Next", 'N'}, {"C&ancel", 'A'}, {"a&&b", 0}, {"&&&x", 'X'},
      {"x&", 0},      {"Plain", 0},     {"&7", '7'},
  };
  for (const auto& [caption, key] : cases) EXPECT_EQ(AccessKeyOf(caption), key) << caption;
}

TEST(GuiRulesTest, StringListChecksBoundsAndSplitsAndJoinsLines) {
  TStrings list;
  // All three line ends occur here: CR LF, LF alone and CR alone. The final CR LF ends "d" and
  // does not begin a fifth line; Text() then writes CR LF after every line, the last included.
  list.SetText("a\r\nb\nc\rd\r\n");
  EXPECT_EQ(list.Lines(), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(list.Text(), "a\r\nb\r\nc\r\nd\r\n");
  // The first break ends "x" and the second ends an empty line, so there are two lines, neither
  // one nor three.
  list.SetText("x\r\n\r\n");
  EXPECT_EQ(list.Lines(), (std::vector<std::string>{"x", ""})) << "an empty last line stays";
  // The search ignores case: "X" finds the line "x".
  EXPECT_EQ(list.IndexOf("X"), 0);
  // Caught by hand because the message matters as well as the type; ADD_FAILURE is reached only if
  // the index is accepted.
  try {
    (void)list[2];
    ADD_FAILURE() << "no error";
  } catch (const base::Exception& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (2)");
  }
  EXPECT_THROW(list.Delete(-1), base::Exception);
  // With two lines, 2 is the highest position Insert takes and means appending; 3 would leave a
  // gap.
  EXPECT_THROW(list.Insert(3, "y"), base::Exception);
  list.Insert(2, "end");
  EXPECT_EQ(list[2], "end");
}

// --- the default error display ---

TEST_F(GuiTest, ErrorDisplayShowsTheTextWithTheStopIconOneOkAndTheTitle) {
  // Guard runs the function, turns an exception into a message box and answers false. The boxes
  // are recorded by the fixture, so nobody has to press OK.
  EXPECT_FALSE(Application().Guard([] { throw base::Exception("Resource file_lst not found"); }));
  EXPECT_FALSE(Application().Guard([] { throw base::Exception("List index out of bounds (-1)"); }));
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Resource file_lst not found.");
  EXPECT_EQ(boxes[1].text, "List index out of bounds (-1)");
  for (const auto& box : boxes) {
    EXPECT_EQ(box.title, Application().Title());
    EXPECT_EQ(box.icon, MessageIcon::Stop);
    EXPECT_EQ(box.buttons, mbOK);
  }
  // A function that returns normally gives true and adds no box, so the count stays at 2.
  EXPECT_TRUE(Application().Guard([] {}));
  EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(GuiTest, AnErrorInAClickEndsTheHandlerThereAndTheProgramGoesOn) {
  auto form = MakeForm<KeyForm>();
  form->Show();
  int steps = 0;
  // On the first click steps goes from 0 to 1 and the throw skips the second increment. On the
  // next click it goes from 1 to 2, the condition fails, and it ends at 3.
  form->Plain->OnClick = [&](TObject*) {
    ++steps;
    if (steps == 1) throw base::Exception("Desktop value has a wrong type");
    ++steps;
  };
  ClickAt(*form->Plain);
  EXPECT_EQ(steps, 1) << "the handler stopped at the failing step";
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Desktop value has a wrong type.");
  ClickAt(*form->Plain);
  EXPECT_EQ(steps, 3) << "the next click runs as usual";
  // Enter presses the focused button, so this time the handler is reached through the keyboard.
  // The exception is a std::runtime_error, which has to be shown in the same way as
  // base::Exception, added full stop included.
  form->Plain->SetFocus();
  form->Plain->OnClick = [](TObject*) { throw std::runtime_error("from a key"); };
  PressKey(*form, Key::Return);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, "from a key.");
  EXPECT_TRUE(form->Visible());
}

// Sets its handler in the constructor, because CreateForm runs OnCreate itself and the caller gets
// the form only afterwards. Before throwing, the handler leaves a caption and the number of boxes
// shown so far, which the test reads back from the surviving form.
class FailingCreateForm : public TForm {
 public:
  explicit FailingCreateForm(std::vector<MessageBoxRequest>* boxes) {
    OnCreate = [this, boxes](TObject*) {
      caption = "set before the error";
      SetCaption(caption);
      boxesBefore = boxes->size();
      throw base::Exception("Resource file_lst not found");
    };
  }
  std::string caption;
  // Starts at a number the test does not expect, so that a 0 proves the handler ran.
  std::size_t boxesBefore = 99;
};

// Fails before there is a complete object, so CreateForm has no form to return and gives null.
// That is the difference from an error in OnCreate, after which the form stays usable.
class ThrowingConstructorForm : public TForm {
 public:
  ThrowingConstructorForm() { throw base::Exception("no window"); }
};

TEST_F(GuiTest, AnErrorInCreationIsShownBeforeAnyWindowAndTheFormStillExists) {
  auto* form = Application().CreateForm<FailingCreateForm>(&boxes);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->boxesBefore, 0u);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Resource file_lst not found.");
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(form->Caption(), "set before the error");
  // The form became the main form in spite of its failed OnCreate.
  EXPECT_EQ(Application().MainForm(), form);
  EXPECT_EQ(Application().CreateForm<ThrowingConstructorForm>(), nullptr);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, "no window.");
  // Destroys the form that the local pointer refers to; it must not be used below this line.
  Application().DestroyForms();
  EXPECT_EQ(Application().MainForm(), nullptr);
}

// --- keys ---

TEST_F(KeyTest, FocusStartsOnTheFirstTabStop) {
  // The same focus is asked for in three ways, through the testing interface, the form and the
  // control, and the answers must agree.
  EXPECT_EQ(FocusName(), "Ok");
  EXPECT_EQ(form->ActiveControl(), form->Ok);
  EXPECT_TRUE(form->Ok->Focused());
}

TEST_F(KeyTest, EnterPressesTheFocusedButtonOrElseTheDefaultOne) {
  // A focused push button wins over the default one, so Plain and Cancel press themselves. The
  // edit and the check box have no use for Enter and leave it to Ok, the default button.
  const std::pair<TWinControl*, const char*> cases[] = {
      {form->Plain, "Plain"}, {form->Cancel, "Cancel"}, {form->Ok, "Ok"},
      {form->Edit, "Ok"},     {form->Check, "Ok"},
  };
  for (const auto& [control, expected] : cases) {
    // The whole list is compared below, so what the previous control added has to go first.
    form->pressed.clear();
    control->SetFocus();
    Press(Key::Return);
    EXPECT_EQ(form->pressed, std::vector<std::string>{expected}) << control->Name();
  }
  form->pressed.clear();
  form->Decline->SetFocus();
  Press(Key::Return);
  EXPECT_EQ(form->pressed, std::vector<std::string>{"Ok"}) << "from a radio button";
}

TEST_F(KeyTest, EscPressesTheCancelButtonFromAnyControlButTheMemo) {
  // The list type is spelt out because the elements are pointers to different classes, from which
  // no common type could be deduced.
  for (TWinControl* c :
       std::initializer_list<TWinControl*>{form->Ok, form->Edit, form->Decline, form->Check}) {
    form->pressed.clear();
    c->SetFocus();
    Press(Key::Escape);
    EXPECT_EQ(form->pressed, std::vector<std::string>{"Cancel"}) << c->Name();
  }
}

TEST_F(KeyTest, HiddenOrDisabledButtonsAreNeverPressedByAKey) {
  struct Case {
    const char* name;
    std::function<void(KeyForm&)> change;
  };
  const Case cases[] = {
      {"hidden", [](KeyForm& f) { f.Ok->Hide(), f.Cancel->Hide(), f.Plain->Hide(); }},
      {"disabled",
       [](KeyForm& f) {
         f.Ok->SetEnabled(false), f.Cancel->SetEnabled(false), f.Plain->SetEnabled(false);
       }},
  };
  for (const auto& c : cases) {
    // A form of its own for each case, so that hiding and disabling are tested apart from each
    // other.
    auto f = MakeForm<KeyForm>();
    f->Show();
    // Changed after the form is shown: the state of a button has to be looked at when the key
    // arrives, not only when the form opens.
    c.change(*f);
    f->Edit->SetFocus();
    PressKey(*f, Key::Return);
    PressKey(*f, Key::Escape);
    PressKey(*f, KeyOf('P'), ssAlt);
    // A plain letter would be typed into the edit, so the access key without Alt is tried from the
    // check box.
    f->Check->SetFocus();
    PressKey(*f, KeyOf('P'));
    EXPECT_TRUE(f->pressed.empty()) << c.name << ": " << ::testing::PrintToString(f->pressed);
  }
}

TEST_F(KeyTest, EnterGoesToTheFirstDefaultButtonThatIsVisibleAndEnabled) {
  // There are now two default buttons, Ok and Plain. Ok comes first and takes the first Enter;
  // once it is hidden the second Enter falls to Plain.
  form->Plain->SetDefault(true);
  form->Edit->SetFocus();
  Press(Key::Return);
  form->Ok->Hide();
  Press(Key::Return);
  EXPECT_EQ(form->pressed, (std::vector<std::string>{"Ok", "Plain"}));
}

TEST_F(KeyTest, AMemoKeepsEnterAndEsc) {
  form->Memo->SetFocus();
  Press(Key::Return);
  Press(Key::Escape);
  Press(KeyOf('X'));
  EXPECT_TRUE(form->pressed.empty());
  // Enter splits the empty memo into two empty lines, and X without Shift types a small "x" into
  // the second.
  EXPECT_EQ(form->Memo->Lines().Lines(), (std::vector<std::string>{"", "x"}))
      << "Enter made a new line";
  form->Memo->SetReadOnly(true);
  // The program may still change the lines of a read-only memo. After this the count must stay 0:
  // the memo swallows Enter without writing a line.
  form->Memo->Lines().Clear();
  Press(Key::Return);
  Press(Key::Escape);
  EXPECT_TRUE(form->pressed.empty()) << "read-only too";
  EXPECT_EQ(form->Memo->Lines().Count(), 0);
}

TEST_F(KeyTest, TabFollowsTabOrderOverVisibleEnabledStopsIntoContainers) {
  // Presses Tab until the first name comes round again and returns the names on the way, the start
  // included. At the beginning the first and last names are the same one, hence the check for
  // fewer than two. The limit of 7 presses is one full round of KeyForm's seven stops, so a broken
  // order ends the loop instead of hanging it.
  auto walk = [&](TShiftState shift) {
    std::vector<std::string> seen{FocusName()};
    for (int i = 0; i < 7 && (seen.size() < 2 || seen.back() != seen.front()); ++i) {
      Press(Key::Tab, shift);
      seen.push_back(FocusName());
    }
    return seen;
  };
  // Decline is reached inside its group box, between Memo and Check. Accept is missing because an
  // unchosen radio button is no tab stop.
  EXPECT_EQ(walk(0), (std::vector<std::string>{"Ok", "Cancel", "Plain", "Edit", "Memo", "Decline",
                                               "Check", "Ok"}));
  EXPECT_EQ(walk(ssShift), (std::vector<std::string>{"Ok", "Check", "Decline", "Memo", "Edit",
                                                     "Plain", "Cancel", "Ok"}));
  // Three ways for a control to drop out of the round, disabled, hidden and without a tab stop,
  // and one that moves to the front: with order 0 Check comes before Ok.
  form->Cancel->SetEnabled(false);
  form->Plain->Hide();
  form->Edit->SetTabStop(false);
  form->Check->SetTabOrder(0);
  form->Check->SetFocus();
  EXPECT_EQ(walk(0), (std::vector<std::string>{"Check", "Ok", "Memo", "Decline", "Check"}));
  form->Edit->SetFocus();  // a click can still put it there; Tab goes on from it
  Press(Key::Tab);
  EXPECT_EQ(FocusName(), "Memo");
  EXPECT_TRUE(form->pressed.empty());
}

TEST_F(KeyTest, ArrowsChooseAmongTheRadioButtonsAndOnlyTheChosenOneIsATabStop) {
  EXPECT_FALSE(form->Accept->TabStop());
  EXPECT_TRUE(form->Decline->TabStop());
  form->Decline->SetFocus();
  // The arrow moves focus, choice and tab stop together: Accept gains all three and Decline loses
  // them.
  Press(Key::Left);
  EXPECT_TRUE(form->Accept->Checked());
  EXPECT_FALSE(form->Decline->Checked());
  EXPECT_EQ(FocusName(), "Accept");
  EXPECT_TRUE(form->Accept->TabStop());
  EXPECT_FALSE(form->Decline->TabStop());
  // From Accept, Down goes to Decline, the second Down wraps to Accept, and Up wraps back to
  // Decline. With the earlier Left that makes four choices, and each ran its handler once.
  Press(Key::Down);
  Press(Key::Down);  // wraps round to the first
  Press(Key::Up);
  EXPECT_EQ(form->pressed, (std::vector<std::string>{"Accept", "Decline", "Accept", "Decline"}));
  EXPECT_TRUE(form->Decline->Checked());
  form->pressed.clear();
  ClickAt(*form->Decline);
  EXPECT_TRUE(form->pressed.empty()) << "choosing the chosen one runs no handler";
  EXPECT_TRUE(form->Decline->Checked());
  form->Ok->SetFocus();
  Press(Key::Right);
  EXPECT_EQ(FocusName(), "Ok") << "arrows do not move between push buttons";
}

TEST_F(KeyTest, AccessKeysActOnEnabledVisibleControlsWithAltAndWithoutItOutsideEdits) {
  Press(KeyOf('P'), ssAlt);
  EXPECT_EQ(form->pressed, std::vector<std::string>{"Plain"});
  EXPECT_EQ(FocusName(), "Ok") << "a button's access key clicks it without taking the focus";
  // The focus is still on Ok, where a letter cannot be typed, so it counts as an access key.
  Press(KeyOf('P'));
  EXPECT_EQ(form->pressed.size(), 2u) << "without Alt from a button";
  Press(KeyOf('E'), ssAlt);
  EXPECT_EQ(FocusName(), "Edit") << "a label's key focuses its control";
  Press(KeyOf('P'));
  EXPECT_EQ(form->pressed.size(), 2u) << "in an edit a letter is typed";
  EXPECT_EQ(form->Edit->Text(), "p");
  // Unlike a push button, a check box takes the focus when its access key changes it; the radio
  // button below does too.
  Press(KeyOf('C'), ssAlt);
  EXPECT_TRUE(form->Check->Checked());
  EXPECT_EQ(FocusName(), "Check");
  Press(KeyOf('A'), ssAlt);
  EXPECT_TRUE(form->Accept->Checked());
  EXPECT_EQ(FocusName(), "Accept");
  // Moves the focus out of the group first, so that G has something to do. The first stop inside
  // is Accept, because it has just been chosen.
  form->Ok->SetFocus();
  Press(KeyOf('G'), ssAlt);
  EXPECT_EQ(FocusName(), "Accept") << "a group box's key goes to its first stop";
  form->Plain->SetEnabled(false);
  form->pressed.clear();
  Press(KeyOf('P'), ssAlt);
  // Enabled again before it is hidden, so that hiding alone has to stop the key.
  form->Plain->SetEnabled(true);
  form->Plain->Hide();
  Press(KeyOf('P'), ssAlt);
  EXPECT_TRUE(form->pressed.empty());
}

TEST_F(KeyTest, AltF4ClosesAModelessFormAsItsCloseBoxDoes) {
  int closes = 0;
  // The handler refuses the first attempt through the action it gets by reference and leaves the
  // second one alone. Alt+F4 is thus refused and the close box succeeds, and a count of 2 shows
  // that both ways asked OnClose.
  form->OnClose = [&](TObject*, TCloseAction& action) {
    ++closes;
    if (closes == 1) action = caNone;
  };
  Press(Key::F4, ssAlt);
  EXPECT_TRUE(form->Visible()) << "OnClose refused";
  gui::testing::CloseBox(*form);
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(closes, 2);
}

// --- modal showing ---

struct ModalCase {
  // Also becomes part of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  // Runs on the dialog while its modal loop is running, and has to end that loop.
  std::function<void(KeyForm&)> act;
  TModalResult result;
};
// GoogleTest finds this by argument-dependent lookup and prints the name in messages instead of
// the bytes of the structure.
void PrintTo(const ModalCase& c, std::ostream* os) { *os << c.name; }

class ModalTest : public GuiTest, public ::testing::WithParamInterface<ModalCase> {};

TEST_P(ModalTest, EveryWayOfClosingGivesItsResult) {
  auto form = MakeForm<KeyForm>();
  form->SetPosition(poScreenCenter);
  // ShowModal returns only when the form has closed, so the action is handed over beforehand and
  // runs inside the loop.
  const TModalResult result = ShowModalWith(*form, [&] { GetParam().act(*form); });
  EXPECT_EQ(result, GetParam().result);
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(form->Modal());
}

// The focus is on a control that is not the owner's first Tab stop, so
// that only the owner's own memory of it can bring it back; the dialog is
// answered at once, as the forms' tests answer theirs.
TEST_P(ModalTest, TheOwnerGetsItsFocusedControlBackWhicheverWayTheDialogCloses) {
  auto owner = MakeForm<KeyForm>();
  owner->Show();
  owner->Check->SetFocus();
  // Settles the starting point; without it a focus that never reached Check would look like a
  // fault in handing it back.
  ASSERT_EQ(FocusedControl(*owner), owner->Check);
  auto dialog = MakeForm<KeyForm>();
  EXPECT_EQ(ShowModalWith(*dialog, [&] { GetParam().act(*dialog); }), GetParam().result);
  EXPECT_EQ(FocusedControl(*owner), owner->Check);
}

// A button gives its own result: Ok mrYes, and Cancel mrNo, which Esc gets by pressing it. Closing
// without a button, by the close box, Alt+F4 or Close(), gives mrCancel, and a result set directly
// comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Ways, ModalTest,
    ::testing::Values(
        ModalCase{"ButtonClick", [](KeyForm& f) { ClickAt(*f.Ok); }, mrYes},
        ModalCase{"EnterOnDefault", [](KeyForm& f) { PressKey(f, Key::Return); }, mrYes},
        ModalCase{"Esc", [](KeyForm& f) { PressKey(f, Key::Escape); }, mrNo},
        ModalCase{"CloseBox", [](KeyForm& f) { gui::testing::CloseBox(f); }, mrCancel},
        ModalCase{"AltF4", [](KeyForm& f) { PressKey(f, Key::F4, ssAlt); }, mrCancel},
        ModalCase{"Close", [](KeyForm& f) { f.Close(); }, mrCancel},
        ModalCase{"SetModalResult", [](KeyForm& f) { f.SetModalResult(mrRetry); }, mrRetry}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(GuiTest, AButtonsModalResultIsSetBeforeItsHandlerAndEndsTheLoopAfterIt) {
  auto form = MakeForm<KeyForm>();
  std::vector<std::string> seen;
  // Replaces the form's own handler to look at the state in the middle of a click: the result is
  // already there, yet the form is still modal and visible. The throw then checks that an error
  // neither keeps the dialog open nor clears its result.
  form->Ok->OnClick = [&](TObject*) {
    seen.push_back("result " + std::to_string(form->ModalResult()));
    seen.push_back(form->Modal() && form->Visible() ? "still shown" : "gone");
    throw base::Exception("Unable to write the link");
  };
  EXPECT_EQ(ShowModalWith(*form, [&] { ClickAt(*form->Ok); }), mrYes)
      << "the error does not change the result";
  // 6 is the number of mrYes.
  EXPECT_EQ(seen, (std::vector<std::string>{"result 6", "still shown"}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Unable to write the link.");
}

TEST_F(GuiTest, AModalFormKeepsItsFocusAndPlaceBetweenShowingsAndRefusesToBeShownTwice) {
  auto form = MakeForm<KeyForm>();
  form->SetPosition(poScreenCenter);
  int left = 0, top = 0;
  ShowModalWith(*form, [&] {
    // Called from inside the form's own loop, where a second showing has to fail at once instead
    // of starting a nested loop.
    EXPECT_THROW(form->ShowModal(), base::Exception);
    form->Check->SetFocus();
    // Moves the form 40 pixels off the centre. Its position is still poScreenCenter, so the second
    // showing would undo the move if it centred the form again.
    form->SetLeft(form->Left() + 40);
    left = form->Left();
    top = form->Top();
    gui::testing::CloseBox(*form);
  });
  ShowModalWith(*form, [&] {
    EXPECT_EQ(FocusedControl(*form), form->Check);
    EXPECT_EQ(form->Left(), left);
    EXPECT_EQ(form->Top(), top);
    // The second showing needs an end of its own, or ShowModal would not return.
    PressKey(*form, Key::Escape);
  });
}

TEST_F(GuiTest, OnlyTheModalFormTakesKeys) {
  auto owner = MakeForm<KeyForm>();
  owner->Show();
  auto dialog = MakeForm<KeyForm>();
  ShowModalWith(*dialog, [&] {
    // Would press the owner's Ok button if the owner still took keys.
    PressKey(*owner, Key::Return);
    EXPECT_TRUE(owner->pressed.empty());
    PressKey(*dialog, Key::Escape);
  });
  EXPECT_EQ(dialog->pressed, std::vector<std::string>{"Cancel"});
}

// --- the gauge ---

// The percentage is white over the caption-blue done part, but white on the
// grey face would be unreadable: over each part it takes the text colour
// that belongs with that part (both are the scheme's colours).
TEST_F(GuiTest, GaugeDrawsTheDonePartAndThePercentageInTheTextColourOfThePartBehind) {
  auto form = MakeForm<GaugeForm>();
  TGauge& g = form->ShowGauge(1000);
  // 509 of 1000 is 50.9 percent; the percentage is cut, not rounded to 51.
  g.SetProgress(509);
  EXPECT_EQ(g.PercentText(), "50%");
  g.SetProgress(2000);
  EXPECT_EQ(g.Progress(), 1000) << "clamped";
  // A refused maximum leaves the old one in force.
  EXPECT_THROW(g.SetMaxValue(-1), base::Exception);
  EXPECT_EQ(g.MaxValue(), 1000);
  // The gauge is 332 pixels wide, so a quarter done reaches to 83: x = 5 lies in the done part and
  // x = 300 on the face. Both samples are taken near the top edge, clear of the digits.
  g.SetProgress(250);
  EXPECT_EQ(gui::testing::PixelAt(g, 5, 2), ColorToRGB(clActiveCaption));
  EXPECT_EQ(gui::testing::PixelAt(g, 300, 2), ColorToRGB(clBtnFace));
  // Counts the pixels of one exact colour in a window 35 wide and 14 high around the gauge's
  // middle, where the percentage stands. At 250 the middle lies over the face, at 750 over the
  // done part, which then reaches to 249.
  const auto count = [&g](TColor colour) {
    int n = 0;
    for (int x = 150; x < 185; ++x) {
      for (int y = 4; y < 18; ++y) n += gui::testing::PixelAt(g, x, y) == colour;
    }
    return n;
  };
  EXPECT_GT(count(ColorToRGB(clBtnText)), 10) << "over the face, in the button text's colour";
  EXPECT_EQ(count(clWhite), 0);
  g.SetProgress(750);
  EXPECT_GT(count(ColorToRGB(clCaptionText)), 10) << "over the done part, in the caption's";
  EXPECT_EQ(count(ColorToRGB(clBtnText)), 0);
}

// The installation's progress must reach the screen while the run still
// holds the thread, and the run sets the gauge once per byte block.
TEST_F(GuiTest, GaugePaintsInsideItsSetterOnlyWhenTheWholePercentageChanges) {
  auto form = MakeForm<GaugeForm>();
  TGauge& g = form->ShowGauge(1000);
  // Showing the gauge may have painted it already, so only the difference from here on counts.
  const int before = PaintCount(g);
  // No events are processed between setter and check, so a paint that was merely queued would not
  // be counted. 500 gives 50 percent, 509 still 50, and 510 gives 51, the next paint.
  g.SetProgress(500);
  EXPECT_EQ(PaintCount(g), before + 1) << "painted before the setter returned";
  g.SetProgress(509);
  EXPECT_EQ(PaintCount(g), before + 1) << "still 50%";
  g.SetProgress(510);
  EXPECT_EQ(PaintCount(g), before + 2);
}

TEST_F(GuiTest, AlignedChildrenFillThePanelInsideItsBevelAndFollowVisibility) {
  auto form = MakeForm<GaugeForm>();
  // The right and bottom edges are exclusive: a panel of 334 x 233 loses one pixel of bevel on
  // each side, which leaves 1 to 333 and 1 to 232.
  EXPECT_EQ(form->Panel->ClientRect(), (TRect{1, 1, 333, 232}));
  EXPECT_EQ(form->Memo->BoundsRect(), (TRect{1, 1, 333, 232}))
      << "332 x 231 while the gauge is hidden";
  form->Gauge->Show();
  EXPECT_EQ(form->Memo->BoundsRect(), (TRect{1, 1, 333, 210})) << "332 x 209";
  EXPECT_EQ(form->Gauge->BoundsRect(), (TRect{1, 210, 333, 232}));
  // A bevel of 2 leaves 2 to 332 across and 2 to 231 down; the gauge keeps its 22 pixels at the
  // bottom, so the memo ends at 231 - 22 = 209.
  form->Panel->SetBevelWidth(2);
  EXPECT_EQ(form->Memo->BoundsRect(), (TRect{2, 2, 332, 209}));
  auto* left1 = new TPanel(form.get());
  left1->SetWidth(1);
  left1->SetAlign(alLeft);
  auto* left2 = new TImage(form.get());
  left2->SetWidth(214);
  left2->SetAlign(alLeft);
  // Children aligned left stand side by side: the picture begins at 1, behind the panel one pixel
  // wide, ends at 1 + 214 = 215, and takes the form's full height.
  EXPECT_EQ(left2->BoundsRect(), (TRect{1, 0, 215, 233}));
}

// --- colours and fonts ---

TEST_F(GuiTest, ColoursAreVclValuesAndFormsPaintThem) {
  EXPECT_EQ(clSkyBlue, MakeColor(166, 202, 240));
  EXPECT_EQ(ColorToRGB(clSkyBlue), clSkyBlue);
  EXPECT_EQ(clBlue, MakeColor(0, 0, 255));
  // clBtnFace names a colour of the scheme and has to be looked up, while clSkyBlue is already a
  // plain colour and passes through unchanged.
  EXPECT_NE(ColorToRGB(clBtnFace), clBtnFace);
  auto form = MakeForm<GaugeForm>();
  // The panel would cover the pixel sampled below.
  form->Panel->Hide();
  form->Show();
  EXPECT_EQ(gui::testing::PixelAt(*form, 10, 10), clSkyBlue);
  // Controls that show their parent's colour, and those with their own.
  auto keys = MakeForm<KeyForm>();
  keys->SetColor(clSkyBlue);
  // The memo has a colour of its own and needs this call; the edit gets none and must keep the
  // window colour although the form's has changed.
  keys->Memo->SetColor(clSkyBlue);
  keys->Show();
  for (TControl* c : std::initializer_list<TControl*>{keys->Check, keys->Accept, keys->Label}) {
    EXPECT_EQ(gui::testing::PixelAt(*c, c->Width() - 3, c->Height() - 4), clSkyBlue) << c->Name();
  }
  EXPECT_EQ(gui::testing::PixelAt(*keys->Group, 120, 62), clSkyBlue)
      << "inside the group box's frame";
  EXPECT_EQ(gui::testing::PixelAt(*keys->Edit, keys->Edit->Width() - 5, 10), ColorToRGB(clWindow));
  EXPECT_EQ(gui::testing::PixelAt(*keys->Memo, 20, 30), clSkyBlue);
}

TEST_F(GuiTest, AControlFollowsItsParentsFontUntilGivenItsOwn) {
  auto form = MakeForm<KeyForm>();
  EXPECT_EQ(form->Label->Font(), TFont{}) << "MS Sans Serif, 8 points";
  // 8 points at 96 dots per inch are 8 * 96 / 72 = 10.67 pixels, rounded to 11.
  EXPECT_EQ(TFont{}.PixelHeight(), 11);
  TFont courier;
  courier.Name = "Courier New";
  courier.Height = -12;
  // Given before the form's font changes, so that the change has an own font to pass over.
  form->Memo->SetFont(courier);
  TFont bold;
  bold.Height = -13;
  bold.Style = fsBold;
  bold.Color = clBlue;
  form->SetFont(bold);
  EXPECT_EQ(form->Label->Font(), bold) << "a child without its own font follows";
  EXPECT_TRUE(form->Label->ParentFont());
  EXPECT_EQ(form->Memo->Font(), courier) << "one with its own keeps it";
  EXPECT_FALSE(form->Memo->ParentFont());
}

// --- lists, edits, check boxes ---

TEST_F(GuiTest, ListAndComboReportTheUsersChoiceButNotTheProgramsOwn) {
  auto form = MakeForm<KeyForm>();
  auto* list = new TListBox(form.get());
  auto* combo = new TComboBox(form.get());
  form->Show();
  int clicks = 0, doubles = 0, changes = 0;
  // The handlers are in place before the program fills the lists and chooses, so an event from
  // those calls would show in the counts.
  list->OnClick = [&](TObject*) { ++clicks; };
  list->OnDblClick = [&](TObject*) { ++doubles; };
  combo->OnChange = [&](TObject*) { ++changes; };
  list->Items().Assign({"c:\\", "Program Files", "Tovra"});
  combo->Items().Assign({"c:", "z:"});
  // An index beyond the three lines means no choice, -1, and is no error.
  list->SetItemIndex(7);
  EXPECT_EQ(list->ItemIndex(), -1);
  list->SetItemIndex(0);
  combo->SetItemIndex(1);
  EXPECT_EQ(combo->Text(), "z:");
  EXPECT_EQ(clicks + changes, 0);
  gui::testing::ChooseItem(*list, 2);
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(clicks, 1);
  gui::testing::DoubleClickAt(*list);
  EXPECT_EQ(doubles, 1);
  gui::testing::ChooseItem(*combo, 0);
  EXPECT_EQ(combo->ItemIndex(), 0);
  EXPECT_EQ(changes, 1);
  // Removing the chosen line clears the choice; it does not slide to a neighbour.
  list->Items().Delete(2);
  EXPECT_EQ(list->ItemIndex(), -1) << "the chosen line went";
}

TEST_F(GuiTest, EditSelectionAndChangeAndCheckBoxClicks) {
  auto form = MakeForm<KeyForm>();
  form->Show();
  int changes = 0;
  // Ends at 1, for SetText alone: selecting, going read-only and the refused key change no text.
  form->Edit->OnChange = [&](TObject*) { ++changes; };
  form->Edit->SetText("c:\\Program Files\\Tovra\\VANTIRA");
  form->Edit->SelectAll();
  EXPECT_EQ(form->Edit->SelStart(), 0);
  EXPECT_EQ(form->Edit->SelLength(), 30);
  form->Edit->SetReadOnly(true);
  form->Edit->SetFocus();
  // Everything is still selected, so a letter that got through would replace the whole text.
  PressKey(*form, KeyOf('X'));
  EXPECT_EQ(form->Edit->Text(), "c:\\Program Files\\Tovra\\VANTIRA") << "read-only";
  EXPECT_EQ(changes, 1);
  ClickAt(*form->Check);
  ClickAt(*form->Check);
  // Two clicks turn the box on and off again. Setting it from the program runs the handler as
  // well, unlike the choice in a list, which makes the third entry.
  form->Check->SetChecked(true);
  EXPECT_EQ(form->pressed, (std::vector<std::string>{"Check", "Check", "Check"}));
  EXPECT_TRUE(form->Check->Checked());
}

TEST_F(GuiTest, EditSelectionCountsBytesOfTheUtf8TextAndTakesWholeCharacters) {
#ifdef _WIN32
  GTEST_SKIP() << "a Windows program's strings are in its ANSI code page, one byte per character";
#endif
  auto form = MakeForm<KeyForm>();
  form->Show();
  TEdit& edit = *form->Edit;
  // Bytes: "c:\Tovra\" 0-8, "Zażółć" 9-18 (ż 11-12, ó 13-14, ł 15-16, ć 17-18),
  // " gęślą" 19-27, "\" 28, a character outside the BMP (two UTF-16 units) 29-32.
  const std::string text = "c:\\Tovra\\Zażółć gęślą\\\xF0\x9D\x84\x9E";
  // Every position below rests on this length: 9 + 10 + 9 + 1 + 4 bytes. A source read in another
  // encoding stops here instead of failing case by case.
  ASSERT_EQ(text.size(), 33u);
  edit.SetText(text);
  edit.SelectAll();
  EXPECT_EQ(gui::testing::SelectedText(edit), text);
  EXPECT_EQ(edit.SelStart(), 0);
  EXPECT_EQ(edit.SelLength(), 33);
  // start and length are what is asked for; the last three members are what the edit must report.
  struct Case {
    int start, length;
    const char* selected;
    int selStart, selLength;
  };
  // A start inside a character moves back to its first byte, and an end inside one moves on past
  // its last. 12 + 4 becomes 11 + 4, as the length counts from the moved start. 13 + 3 ends at 16,
  // inside a character, and grows to 17, length 4. 31 + 1 takes the whole four-byte character from
  // 29 to 33, and 19 + 1000 stops at the end of the text, 33 - 19 = 14.
  for (const Case& c :
       {Case{9, 10, "Zażółć", 9, 10}, Case{12, 4, "żó", 11, 4}, Case{13, 3, "ół", 13, 4},
        Case{29, 4, "\xF0\x9D\x84\x9E", 29, 4}, Case{31, 1, "\xF0\x9D\x84\x9E", 29, 4},
        Case{19, 1000, " gęślą\\\xF0\x9D\x84\x9E", 19, 14}}) {
    SCOPED_TRACE(std::to_string(c.start) + "+" + std::to_string(c.length));
    // The start comes first, because the length is counted from it and setting the start leaves
    // the selection empty.
    edit.SetSelStart(c.start);
    edit.SetSelLength(c.length);
    EXPECT_EQ(gui::testing::SelectedText(edit), c.selected);
    EXPECT_EQ(edit.SelStart(), c.selStart);
    EXPECT_EQ(edit.SelLength(), c.selLength);
  }
  edit.SetSelStart(14);
  EXPECT_EQ(edit.SelStart(), 13) << "a caret inside a character stands before it";
  EXPECT_EQ(edit.SelLength(), 0);
  gui::testing::SelectAsUser(edit, 9, 10);
  EXPECT_EQ(gui::testing::SelectedText(edit), "Zażółć");
  EXPECT_EQ(edit.SelStart(), 9);
  EXPECT_EQ(edit.SelLength(), 10);
  // The position behind the last byte is a valid place for the caret.
  gui::testing::SelectAsUser(edit, 33, 0);
  EXPECT_EQ(edit.SelStart(), 33);
  EXPECT_EQ(edit.SelLength(), 0);
}

// --- message boxes ---

TEST_F(GuiTest, MessageDlgGivesTheKindsCaptionIconAndKeyButtons) {
  EXPECT_EQ(MessageDlg("Unable to create folder: q:\\x. \rChose another one.", mtError, mbOK),
            mrOk);
  EXPECT_EQ(MessageDlg("Create it?", mtConfirmation, mbYesNo), mrYes);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].title, "Error");
  EXPECT_EQ(boxes[0].icon, MessageIcon::Stop);
  // With OK as the only button Esc answers OK too; with Yes and No below, Esc stands for No while
  // Yes is the default.
  EXPECT_EQ(boxes[0].escapeButton, mbOK);
  EXPECT_EQ(boxes[1].title, "Confirm");
  EXPECT_EQ(boxes[1].icon, MessageIcon::Question);
  EXPECT_EQ(boxes[1].defaultButton, mbYes);
  EXPECT_EQ(boxes[1].escapeButton, mbNo);
}

// --- pictures ---

TEST(GuiPictureTest, TheBannerAssetDecodesTo212By312OpaquePixels) {
  // The variable names the source tree; without it the tree is taken to be two directories above
  // the one holding this source.
  const char* root = std::getenv("TOVRA_SOURCE_DIR");
  const std::filesystem::path source =
      root ? std::filesystem::path(root)
           : std::filesystem::path(__FILE__).parent_path() / ".." / "..";
  // Binary mode, because Windows would otherwise translate line ends within the picture's bytes.
  std::ifstream in(source / "assets" / "banner.jpg", std::ios::binary);
  ASSERT_TRUE(in) << "assets/banner.jpg";
  std::stringstream bytes;
  bytes << in.rdbuf();
  const TBitmap banner = TBitmap::FromBytes(bytes.str());
  EXPECT_EQ(banner.Width(), 212);
  EXPECT_EQ(banner.Height(), 312);
  // A pixel is 0xAARRGGBB, so the shift leaves the alpha byte, and 0xFF is opaque.
  EXPECT_EQ(banner.Pixel(0, 0) >> 24, 0xFFu);
}

// A 32-bit bitmap with an alpha mask, 2 x 2, as the build lays in the
// program's pictures (rows top-down when `topDown`), built byte by byte.
std::string PlainBitmap(bool topDown, std::size_t pixelBytes = 16) {
  std::string bmp;
  // Writes the low byte first whatever the machine's own order, as the bitmap format wants it.
  const auto le = [&bmp](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) bmp += static_cast<char>((value >> (8 * i)) & 0xFFu);
  };
  bmp += "BM";
  le(122 + 16, 4), le(0, 4), le(122, 4);  // file size, reserved, pixels' offset
  // A negative height marks rows stored from the top down; written as unsigned, -2 gives the four
  // bytes the format expects.
  le(108, 4), le(2, 4), le(topDown ? static_cast<std::uint32_t>(-2) : 2u, 4);
  le(1, 2), le(32, 2), le(3 /* BI_BITFIELDS */, 4), le(16, 4), le(2835, 4), le(2835, 4), le(0, 4),
      le(0, 4);
  // The masks of red, green, blue and alpha, which make each stored value 0xAARRGGBB.
  le(0x00FF0000u, 4), le(0x0000FF00u, 4), le(0x000000FFu, 4), le(0xFF000000u, 4);
  le(0x73524742u, 4), bmp += std::string(48, '\0');  // sRGB; end points and gamma unused
  // As stored: the first row in the file, then the second.
  for (std::uint32_t pixel : {0xFF112233u, 0x80445566u, 0x00778899u, 0xFFAABBCCu}) le(pixel, 4);
  // Cut only after building, so the headers go on promising 16 bytes of pixels when fewer follow.
  return bmp.substr(0, 122 + pixelBytes);
}

// The program's own pictures are read without a decoder; what such a
// reading must not do is read past the bytes or misplace a row. It leaves
// a broken bitmap to the backend's decoder.
TEST(GuiPictureTest, PlainBitmapsAreReadInEitherRowOrderAndBrokenOnesLeftToTheDecoder) {
  const std::vector<std::uint32_t> filed{0xFF112233u, 0x80445566u, 0x00778899u, 0xFFAABBCCu};
  EXPECT_EQ(TBitmap::FromBytes(PlainBitmap(true)).Pixels(), filed);
  // Without the negative height the first row in the file is the bottom one, so the two rows
  // change places while the order within each row stays.
  const std::vector<std::uint32_t> flipped{0x00778899u, 0xFFAABBCCu, 0xFF112233u, 0x80445566u};
  EXPECT_EQ(TBitmap::FromBytes(PlainBitmap(false)).Pixels(), flipped);
  // 12 bytes hold three of the four pixels, and 60 bytes end inside the 122 bytes of headers. The
  // answer is an empty optional, not an exception.
  for (const auto& [what, bytes] :
       {std::pair{"rows cut short", PlainBitmap(true, 12)},
        std::pair{"headers cut short", PlainBitmap(true).substr(0, 60)}}) {
    EXPECT_FALSE(ReadPlainBitmap(bytes).has_value()) << what;
  }
}

TEST(GuiPictureTest, BytesThatAreNoPictureAreRefused) {
  // The second text begins with the marker of a JPEG file, so recognising the first bytes cannot
  // be enough to accept a picture.
  for (const std::string& bytes : {std::string(), std::string("\xFF\xD8\xFF\xE0garbage", 11),
                                   std::string("neither JPEG nor PNG")}) {
    EXPECT_THROW((void)TBitmap::FromBytes(bytes), base::Exception) << bytes.size() << " bytes";
  }
}

}  // namespace
