// The widget layer on Qt's offscreen platform: the Windows keyboard rules,
// modal results, the default error display, the gauge painting inside its
// setters, alignment, colours, fonts, lists, edit selections in bytes, memo
// scroll bars (the licence text's among them), title bars and the JPEG
// decoder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFontInfo>
#include <QImage>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gui/Keyboard.h"
#include "gui/Testing.h"
#include "gui/Vcl.h"
#include "gui/qt/Jpeg.h"
#include "gui/qt/QtPeers.h"
#include "gui/qt/QtTesting.h"
#include "WizardFixture.h"
#include "gui/qt/QtSupport.h"
#include "base/Exception.h"
#include "wizard/LicencjaE.h"
#include "wizard/Unit2.h"

namespace {

using namespace gui;
using gui::testing::ClickAt;
using gui::testing::FocusedControl;
using gui::testing::PressKey;

// The name is the caption without its ampersands, so "&Plain" is found as "Plain" in the lists of
// pressed controls. An empty caption gives an empty name, which is why the edit and the memo are
// named again by their creator.
template <class T>
T* Make(TWinControl* parent, const std::string& caption, int left, int top) {
  auto* c = new T(parent);
  c->SetCaption(caption);
  c->SetLeft(left);
  c->SetTop(top);
  std::string name = caption;
  std::erase(name, '&');
  c->SetName(name);
  return c;
}

// A dialog with one control of each kind the keyboard rules treat apart.
// Creation order: Ok, Cancel, Plain, Edit, Memo, Group(Accept, Decline), Check.
class KeyForm : public TForm {
 public:
  // The order of creation matters: the tests expect the first focus and the tab order to follow
  // it. The buttons' results, mrYes and mrNo, differ from the mrCancel of a closed window, so a
  // modal result tells which way the dialog ended.
  KeyForm() {
    SetClientWidth(300);
    SetClientHeight(200);
    Ok = Make<TButton>(this, "Ok", 10, 160);
    Ok->SetDefault(true);
    Ok->SetModalResult(mrYes);
    Cancel = Make<TButton>(this, "Cancel", 100, 160);
    Cancel->SetCancel(true);
    Cancel->SetModalResult(mrNo);
    Plain = Make<TButton>(this, "&Plain", 190, 160);
    Edit = Make<TEdit>(this, "", 10, 10);
    Edit->SetName("Edit");
    Memo = Make<TMemo>(this, "", 150, 10);
    Memo->SetName("Memo");
    Memo->SetHeight(60);
    Group = Make<TGroupBox>(this, "&Group", 10, 40);
    Group->SetBounds(10, 40, 130, 70);
    Accept = Make<TRadioButton>(Group, "&Accept", 8, 16);
    Decline = Make<TRadioButton>(Group, "&Decline", 8, 40);
    // Decline is chosen before the handlers are attached below, so the initial choice leaves
    // nothing in pressed.
    Decline->SetChecked(true);
    Check = Make<TCheckBox>(this, "&Check", 150, 80);
    Label = Make<TLabel>(this, "&Edit:", 150, 110);
    Label->SetFocusControl(Edit);
    for (TWinControl* c : std::initializer_list<TWinControl*>{Ok, Cancel, Plain, Accept, Decline, Check}) {
      // The control is captured by value because the loop variable is gone when the handler runs.
      // Handlers only note names, so pressed holds the clicks in the order they happened.
      c->OnClick = [this, c](TObject*) { pressed.push_back(c->Name()); };
    }
  }

  TButton *Ok, *Cancel, *Plain;
  TEdit* Edit;
  TMemo* Memo;
  TGroupBox* Group;
  TRadioButton *Accept, *Decline;
  TCheckBox* Check;
  TLabel* Label;
  std::vector<std::string> pressed;
};

// Message boxes are recorded and answered with their default button.
class GuiTest : public ::testing::Test {
 protected:
  // No real box opens, so an error display or a question cannot block a test. The answer is the
  // request's default button, which makes a yes/no question come back as Yes.
  void SetUp() override {
    previous_ = Application().SetMessageBoxPresenter([this](const MessageBoxRequest& r) {
      boxes.push_back(r);
      return MessageButtonResult(r.defaultButton);
    });
  }
  // The application object outlives the fixture and the presenter captures this, so the former
  // presenter must be put back before the fixture goes.
  void TearDown() override { Application().SetMessageBoxPresenter(previous_); }

  // Shows `form` modally with `inside` run in its loop; a dialog that
  // `inside` leaves open is ended with mrAbort rather than hanging the test.
  static TModalResult ShowModalWith(TForm& form, std::function<void()> inside) {
    // The flag is shared with a posted function that can still be waiting when ShowModal returns,
    // so both sides hold it on the heap.
    auto over = std::make_shared<bool>(false);
    // ShowModal does not return until the dialog ends, so the work is posted beforehand and runs
    // inside the dialog's own loop. The check for an open dialog is posted only after `inside` has
    // finished.
    gui::testing::Post([&form, over, inside = std::move(inside)] {
      inside();
      gui::testing::Post([&form, over] {
        // The flag is asked first, so that a check which comes late does nothing to a form whose
        // showing is over.
        if (!*over && form.Modal()) {
          ADD_FAILURE() << "the dialog stayed open";
          form.SetModalResult(mrAbort);
        }
      });
    });
    const TModalResult result = form.ShowModal();
    *over = true;
    // A check that is still queued runs here, while the form exists and the flag is already set;
    // left in the queue, it could run after the caller had destroyed the form.
    gui::testing::ProcessEvents();
    return result;
  }

  std::vector<MessageBoxRequest> boxes;

 private:
  MessageBoxPresenter previous_;
};

// The form is shown modeless, so keys can be sent to it directly and no modal loop has to be
// ended.
class KeyTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    form = MakeForm<KeyForm>();
    form->Show();
  }
  std::string FocusName() {
    TWinControl* c = FocusedControl(*form);
    // With no focused control a readable name is compared instead of a null pointer being
    // followed.
    return c ? c->Name() : "(none)";
  }
  void Press(Key key, TShiftState shift = 0) { PressKey(*form, key, shift); }
  std::unique_ptr<KeyForm> form;
};

// --- pure rules ---

TEST(GuiRulesTest, ApplicationTitleIsTheNameCutAtItsFirstFullStopLowerCasedAfterTheFirstLetter) {
  // Only the file name counts: the full stop in "my.dir" cuts nothing. The first letter keeps its
  // case, so "setup" stays lower case while "SETUP.V2.EXE" gives "Setup". A name that begins with
  // a full stop leaves an empty title.
  const std::pair<const char*, const char*> cases[] = {
      {"c:\\Downloads\\Setup.exe", "Setup"},  {"c:\\Downloads\\SETUP.V2.EXE", "Setup"},
      {"z:\\home\\me\\setup", "setup"},       {"c:\\my.dir\\INSTALL.EXE", "Install"},
      {"SETUP", "Setup"},                     {"c:\\x\\.hidden", ""},
      {"z:\\opt\\MixedCase.Tool.exe", "Mixedcase"},
  };
  for (const auto& [path, title] : cases) EXPECT_EQ(TitleFromModuleFileName(path), title) << path;
}

TEST(GuiRulesTest, ErrorTextGetsAFullStopOnlyAfterACharacterAboveIt) {
  // The rule compares the last byte with '.', so ')' and a blank, which are lower in ASCII, get no
  // full stop, nor does '.' itself. The UTF-8 row needs an unsigned comparison: as a signed char,
  // 0xB3 would be negative and count as below.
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
  // Ampersands are read in pairs from the left: in "&&&x" the first two stand for a literal one
  // and the third marks x. The key comes back in upper case, and an ampersand with nothing after
  // it marks none.
  const std::pair<const char*, char> cases[] = {
      {"&Next", 'N'}, {"C&ancel", 'A'}, {"a&&b", 0}, {"&&&x", 'X'}, {"x&", 0}, {"Plain", 0}, {"&7", '7'},
  };
  for (const auto& [caption, key] : cases) EXPECT_EQ(AccessKeyOf(caption), key) << caption;
}

TEST(GuiRulesTest, StringListChecksBoundsAndSplitsAndJoinsLines) {
  TStrings list;
  // CR LF, LF and CR alone each end a line. The last line end closes "d" and does not open an
  // empty fifth line; joining puts CR LF after each line, the last included.
  list.SetText("a\r\nb\nc\rd\r\n");
  EXPECT_EQ(list.Lines(), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(list.Text(), "a\r\nb\r\nc\r\nd\r\n");
  list.SetText("x\r\n\r\n");
  EXPECT_EQ(list.Lines(), (std::vector<std::string>{"x", ""})) << "an empty last line stays";
  EXPECT_EQ(list.IndexOf("X"), 0);
  // The error is caught by hand because its text, with the offending index in it, is checked as
  // well as its type.
  try {
    (void)list[2];
    ADD_FAILURE() << "no error";
  } catch (const base::Exception& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (2)");
  }
  EXPECT_THROW(list.Delete(-1), base::Exception);
  // With two lines, index 2 is a valid place to insert and appends; 3 is the first one out of
  // bounds.
  EXPECT_THROW(list.Insert(3, "y"), base::Exception);
  list.Insert(2, "end");
  EXPECT_EQ(list[2], "end");
}

// --- the default error display ---

TEST_F(GuiTest, ErrorDisplayShowsTheTextWithTheStopIconOneOkAndTheTitle) {
  // Guard swallows the exception after showing it and reports it as false. A function that returns
  // normally gives true and adds no box, as the last two checks show.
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
  EXPECT_TRUE(Application().Guard([] {}));
  EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(GuiTest, AnErrorInAClickEndsTheHandlerThereAndTheProgramGoesOn) {
  auto form = MakeForm<KeyForm>();
  form->Show();
  int steps = 0;
  // The first click raises steps to 1 and throws. The second takes it to 2, passes the condition
  // and ends at 3, so 3 proves that the handler ran through.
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
  form->Plain->SetFocus();
  // A standard exception thrown on the way from a key must be displayed too, not only a
  // base::Exception from a mouse click.
  form->Plain->OnClick = [](TObject*) { throw std::runtime_error("from a key"); };
  PressKey(*form, Key::Return);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, "from a key.");
  EXPECT_TRUE(form->Visible());
}

class FailingCreateForm : public TForm {
 public:
  explicit FailingCreateForm(std::vector<MessageBoxRequest>* boxes) {
    // The handler is only set in the constructor and runs later, from CreateForm, when the object
    // is complete. That is why the form can outlive its error, unlike one whose constructor
    // throws.
    OnCreate = [this, boxes](TObject*) {
      caption = "set before the error";
      SetCaption(caption);
      boxesBefore = boxes->size();
      throw base::Exception("Resource file_lst not found");
    };
  }
  std::string caption;
  // The start value differs from the expected 0, so a handler that never ran is noticed.
  std::size_t boxesBefore = 99;
};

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
  // The form becomes the main form although its creation handler threw. The second form threw in
  // its constructor, so there is no object and CreateForm can only give null.
  EXPECT_EQ(Application().MainForm(), form);
  EXPECT_EQ(Application().CreateForm<ThrowingConstructorForm>(), nullptr);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, "no window.");
  // Forms made by CreateForm belong to the application. They are destroyed here so that no main
  // form is left for the next test; `form` must not be used after this.
  Application().DestroyForms();
  EXPECT_EQ(Application().MainForm(), nullptr);
}

// --- keys ---

TEST_F(KeyTest, FocusStartsOnTheFirstTabStop) {
  EXPECT_EQ(FocusName(), "Ok");
  EXPECT_EQ(form->ActiveControl(), form->Ok);
  EXPECT_TRUE(form->Ok->Focused());
}

TEST_F(KeyTest, EnterPressesTheFocusedButtonOrElseTheDefaultOne) {
  const std::pair<TWinControl*, const char*> cases[] = {
      {form->Plain, "Plain"}, {form->Cancel, "Cancel"}, {form->Ok, "Ok"}, {form->Edit, "Ok"}, {form->Check, "Ok"},
  };
  for (const auto& [control, expected] : cases) {
    // The record is emptied for each control, since the comparison is with the whole list and
    // would also catch a second button pressed by the same key.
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
  for (TWinControl* c : std::initializer_list<TWinControl*>{form->Ok, form->Edit, form->Decline, form->Check}) {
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
      {"disabled", [](KeyForm& f) { f.Ok->SetEnabled(false), f.Cancel->SetEnabled(false), f.Plain->SetEnabled(false); }},
  };
  for (const auto& c : cases) {
    // Each case changes the buttons for good, so it gets a fresh form instead of the fixture's.
    auto f = MakeForm<KeyForm>();
    f->Show();
    c.change(*f);
    f->Edit->SetFocus();
    PressKey(*f, Key::Return);
    PressKey(*f, Key::Escape);
    PressKey(*f, KeyOf('P'), ssAlt);
    // The access key without Alt is tried from the check box, because in the edit a plain letter
    // would be typed and prove nothing about the hidden or disabled button.
    f->Check->SetFocus();
    PressKey(*f, KeyOf('P'));
    EXPECT_TRUE(f->pressed.empty()) << c.name << ": " << ::testing::PrintToString(f->pressed);
  }
}

TEST_F(KeyTest, EnterGoesToTheFirstDefaultButtonThatIsVisibleAndEnabled) {
  // Two buttons are now default. Ok, created first, takes the first Enter; once it is hidden the
  // second Enter falls to Plain.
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
  // Enter split the empty memo into two lines, and X without Shift was typed as a small x on the
  // second.
  EXPECT_EQ(form->Memo->Lines().Lines(), (std::vector<std::string>{"", "x"})) << "Enter made a new line";
  form->Memo->SetReadOnly(true);
  form->Memo->Lines().Clear();
  Press(Key::Return);
  Press(Key::Escape);
  EXPECT_TRUE(form->pressed.empty()) << "read-only too";
  EXPECT_EQ(form->Memo->Lines().Count(), 0);
}

TEST_F(KeyTest, TabFollowsTabOrderOverVisibleEnabledStopsIntoContainers) {
  // The walk presses Tab until the starting name comes round again. The size test is needed
  // because a list of one has equal ends, and the limit of 7 presses stops a walk that never
  // returns. The full form has seven stops, so a complete round gives eight names.
  auto walk = [&](TShiftState shift) {
    std::vector<std::string> seen{FocusName()};
    for (int i = 0; i < 7 && (seen.size() < 2 || seen.back() != seen.front()); ++i) {
      Press(Key::Tab, shift);
      seen.push_back(FocusName());
    }
    return seen;
  };
  // The group box is no stop itself; it is entered at its chosen radio button, so Decline appears
  // and Accept does not.
  EXPECT_EQ(walk(0), (std::vector<std::string>{"Ok", "Cancel", "Plain", "Edit", "Memo", "Decline", "Check", "Ok"}));
  EXPECT_EQ(walk(ssShift), (std::vector<std::string>{"Ok", "Check", "Decline", "Memo", "Edit", "Plain", "Cancel", "Ok"}));
  form->Cancel->SetEnabled(false);
  form->Plain->Hide();
  form->Edit->SetTabStop(false);
  // Order 0 puts Check in front of Ok. With Cancel disabled, Plain hidden and Edit no longer a
  // stop, the round is Check, Ok, Memo, Decline.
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
  Press(Key::Left);
  EXPECT_TRUE(form->Accept->Checked());
  EXPECT_FALSE(form->Decline->Checked());
  EXPECT_EQ(FocusName(), "Accept");
  EXPECT_TRUE(form->Accept->TabStop());
  EXPECT_FALSE(form->Decline->TabStop());
  // Accept is chosen at this point. The two Downs go to Decline and round to Accept, and Up goes
  // round the other way to Decline; with the Left before them that makes the four clicks expected
  // below.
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
  Press(KeyOf('P'));
  EXPECT_EQ(form->pressed.size(), 2u) << "without Alt from a button";
  Press(KeyOf('E'), ssAlt);
  EXPECT_EQ(FocusName(), "Edit") << "a label's key focuses its control";
  Press(KeyOf('P'));
  EXPECT_EQ(form->pressed.size(), 2u) << "in an edit a letter is typed";
  EXPECT_EQ(form->Edit->Text(), "p");
  // Only the check box answers to C: the Cancel button's caption has no ampersand and so no access
  // key.
  Press(KeyOf('C'), ssAlt);
  EXPECT_TRUE(form->Check->Checked());
  EXPECT_EQ(FocusName(), "Check");
  Press(KeyOf('A'), ssAlt);
  EXPECT_TRUE(form->Accept->Checked());
  EXPECT_EQ(FocusName(), "Accept");
  form->Ok->SetFocus();
  Press(KeyOf('G'), ssAlt);
  EXPECT_EQ(FocusName(), "Accept") << "a group box's key goes to its first stop";
  form->Plain->SetEnabled(false);
  form->pressed.clear();
  Press(KeyOf('P'), ssAlt);
  form->Plain->SetEnabled(true);
  form->Plain->Hide();
  Press(KeyOf('P'), ssAlt);
  EXPECT_TRUE(form->pressed.empty());
}

TEST_F(KeyTest, AltF4ClosesAModelessFormAsItsCloseBoxDoes) {
  int closes = 0;
  // The first close is refused through the action and the second is let through. The count of 2
  // shows that Alt+F4 and the close box both ask OnClose.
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
  const char* name;
  std::function<void(KeyForm&)> act;
  TModalResult result;
};

// Each case runs `act` inside the modal loop. Esc expects mrNo because it presses the Cancel
// button, while ways that close the window without a button expect mrCancel; mrRetry belongs to no
// button, so it can only come from the direct setting.
class ModalTest : public GuiTest, public ::testing::WithParamInterface<ModalCase> {};

TEST_P(ModalTest, EveryWayOfClosingGivesItsResult) {
  auto form = MakeForm<KeyForm>();
  form->SetPosition(poScreenCenter);
  const TModalResult result = ShowModalWith(*form, [&] { GetParam().act(*form); });
  EXPECT_EQ(result, GetParam().result);
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(form->Modal());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ModalTest,
    ::testing::Values(ModalCase{"ButtonClick", [](KeyForm& f) { ClickAt(*f.Ok); }, mrYes},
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
  // The handler looks at the form from within the click: mrYes, which is 6, is already set, yet
  // the dialog is still shown. The exception then goes to the error display and leaves the result
  // alone.
  form->Ok->OnClick = [&](TObject*) {
    seen.push_back("result " + std::to_string(form->ModalResult()));
    seen.push_back(form->Modal() && form->Visible() ? "still shown" : "gone");
    throw base::Exception("Unable to write the link");
  };
  EXPECT_EQ(ShowModalWith(*form, [&] { ClickAt(*form->Ok); }), mrYes) << "the error does not change the result";
  EXPECT_EQ(seen, (std::vector<std::string>{"result 6", "still shown"}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Unable to write the link.");
}

TEST_F(GuiTest, AModalFormKeepsItsFocusAndPlaceBetweenShowingsAndRefusesToBeShownTwice) {
  auto form = MakeForm<KeyForm>();
  form->SetPosition(poScreenCenter);
  int left = 0, top = 0;
  ShowModalWith(*form, [&] {
    // The form is already in its modal loop here, so a second ShowModal must throw instead of
    // nesting.
    EXPECT_THROW(form->ShowModal(), base::Exception);
    form->Check->SetFocus();
    // Moving the form off its centred place makes the second showing meaningful: centring it again
    // would put it 40 pixels away from the remembered Left.
    form->SetLeft(form->Left() + 40);
    left = form->Left();
    top = form->Top();
    gui::testing::CloseBox(*form);
  });
  ShowModalWith(*form, [&] {
    EXPECT_EQ(FocusedControl(*form), form->Check);
    EXPECT_EQ(form->Left(), left);
    EXPECT_EQ(form->Top(), top);
    PressKey(*form, Key::Escape);
  });
}

TEST_F(GuiTest, OnlyTheModalFormTakesKeys) {
  auto owner = MakeForm<KeyForm>();
  owner->Show();
  auto dialog = MakeForm<KeyForm>();
  ShowModalWith(*dialog, [&] {
    // The owner is visible and its default button would take Enter, so an empty record means that
    // the dialog blocked the key.
    PressKey(*owner, Key::Return);
    EXPECT_TRUE(owner->pressed.empty());
    PressKey(*dialog, Key::Escape);
  });
  EXPECT_EQ(dialog->pressed, std::vector<std::string>{"Cancel"});
}

// --- the gauge ---

class GaugeForm : public TForm {
 public:
  // The gauge is docked at the bottom and starts hidden, and the memo takes what remains of the
  // panel. Showing the gauge must therefore shrink the memo by its 22 pixels. The size and the
  // one-pixel bevel give the rectangles that the alignment test expects.
  GaugeForm() {
    SetClientWidth(334);
    SetClientHeight(233);
    SetColor(clSkyBlue);
    Panel = new TPanel(this);
    Panel->SetBounds(0, 0, 334, 233);
    Panel->SetBevelOuter(bvLowered);
    Gauge = new TGauge(Panel);
    Gauge->SetHeight(22);
    Gauge->SetAlign(alBottom);
    Gauge->SetForeColor(clActiveCaption);
    Gauge->SetBackColor(clBtnFace);
    Gauge->SetBorderStyle(gbsNone);
    TFont font;
    font.Style = fsBold;
    font.Color = clWhite;
    Gauge->SetFont(font);
    Gauge->Hide();
    Memo = new TMemo(Panel);
    Memo->SetAlign(alClient);
  }
  TPanel* Panel;
  TGauge* Gauge;
  TMemo* Memo;
};

TEST_F(GuiTest, GaugePaintsInsideItsSetterOnlyWhenTheWholePercentageChanges) {
  auto form = MakeForm<GaugeForm>();
  form->Show();
  form->Gauge->Show();
  // Paints still pending from the showing are done first; otherwise they could be counted as the
  // setter's.
  gui::testing::ProcessEvents();
  TGauge& g = *form->Gauge;
  g.SetMaxValue(1000);
  const int before = gui::qt::testing::PaintCount(g);
  g.SetProgress(500);
  EXPECT_EQ(gui::qt::testing::PaintCount(g), before + 1) << "painted before the setter returned";
  // 509 of 1000 is 50.9, still 50 as a whole percentage, so nothing is painted; 510 reaches 51.
  g.SetProgress(509);
  EXPECT_EQ(gui::qt::testing::PaintCount(g), before + 1) << "still 50%";
  g.SetProgress(510);
  EXPECT_EQ(gui::qt::testing::PaintCount(g), before + 2);
  EXPECT_EQ(g.PercentText(), "51%");
  g.SetProgress(250);
  // At 250 of 1000 the bar covers a quarter of 332 pixels, 83. Column 5 is therefore filled and
  // column 300 is background.
  EXPECT_EQ(gui::testing::PixelAt(g, 5, 2), ColorToRGB(clActiveCaption));
  EXPECT_EQ(gui::testing::PixelAt(g, 300, 2), ColorToRGB(clBtnFace));
  // The middle of the gauge is unfilled at 25%, so white pixels there can only be the text. Only
  // exact white is counted, without blended edge pixels, hence the low limit.
  int white = 0;
  for (int x = 150; x < 185; ++x) {
    for (int y = 4; y < 18; ++y) white += gui::testing::PixelAt(g, x, y) == clWhite;
  }
  EXPECT_GT(white, 10) << "the percentage is drawn in white in the middle";
}

TEST_F(GuiTest, AlignedChildrenFillThePanelInsideItsBevelAndFollowVisibility) {
  auto form = MakeForm<GaugeForm>();
  // Right and bottom lie just outside the rectangle: a bevel of 1 in 334 by 233 leaves 333 - 1 =
  // 332 by 232 - 1 = 231.
  EXPECT_EQ(form->Panel->ClientRect(), (TRect{1, 1, 333, 232}));
  EXPECT_EQ(form->Memo->BoundsRect(), (TRect{1, 1, 333, 232})) << "332 x 231 while the gauge is hidden";
  form->Gauge->Show();
  EXPECT_EQ(form->Memo->BoundsRect(), (TRect{1, 1, 333, 210})) << "332 x 209";
  EXPECT_EQ(form->Gauge->BoundsRect(), (TRect{1, 210, 333, 232}));
  form->Panel->SetBevelWidth(2);
  // A bevel of 2 makes the inner area end at 231, and the gauge's 22 pixels leave the memo's
  // bottom at 209. Changing the bevel must lay out the children again by itself.
  EXPECT_EQ(form->Memo->BoundsRect(), (TRect{2, 2, 332, 209}));
  auto* left1 = new TPanel(form.get());
  left1->SetWidth(1);
  left1->SetAlign(alLeft);
  auto* left2 = new TImage(form.get());
  left2->SetWidth(214);
  left2->SetAlign(alLeft);
  // The second left-aligned child starts where the first ends, at 1, and ends at 1 + 214 = 215. It
  // gets the form's full height of 233, as the panel has no alignment and takes no space away.
  EXPECT_EQ(left2->BoundsRect(), (TRect{1, 0, 215, 233}));
}

// --- colours and fonts ---

TEST_F(GuiTest, ColoursAreVclValuesAndFormsPaintThem) {
  EXPECT_EQ(clSkyBlue, MakeColor(166, 202, 240));
  // Sky blue is a plain colour and translates to itself. clBtnFace is a system colour, so it has
  // to go through ColorToRGB before it can be compared with a pixel.
  EXPECT_EQ(ColorToRGB(clSkyBlue), clSkyBlue);
  EXPECT_EQ(clBlue, MakeColor(0, 0, 255));
  EXPECT_NE(ColorToRGB(clBtnFace), clBtnFace);
  auto form = MakeForm<GaugeForm>();
  // The panel covers the whole form and would hide the form's own colour at the sampled point.
  form->Panel->Hide();
  form->Show();
  EXPECT_EQ(gui::testing::PixelAt(*form, 10, 10), clSkyBlue);
  // Controls that show their parent's colour, and those with their own.
  auto keys = MakeForm<KeyForm>();
  keys->SetColor(clSkyBlue);
  keys->Memo->SetColor(clSkyBlue);
  keys->Show();
  for (TControl* c : std::initializer_list<TControl*>{keys->Check, keys->Accept, keys->Label}) {
    EXPECT_EQ(gui::testing::PixelAt(*c, c->Width() - 3, c->Height() - 4), clSkyBlue) << c->Name();
  }
  EXPECT_EQ(gui::testing::PixelAt(*keys->Group, 120, 62), clSkyBlue) << "inside the group box's frame";
  EXPECT_EQ(gui::testing::PixelAt(*keys->Edit, keys->Edit->Width() - 5, 10), ColorToRGB(clWindow));
  EXPECT_EQ(gui::testing::PixelAt(*keys->Memo, 20, 30), clSkyBlue);
}

TEST_F(GuiTest, WindowsFontsFallBackToDejaVuAtTheSamePixelHeights) {
  auto form = MakeForm<KeyForm>();
  TFont courier;
  courier.Name = "Courier New";
  // A negative height is the character height in pixels, so 12 is expected of the font that takes
  // its place.
  courier.Height = -12;
  form->Memo->SetFont(courier);
  // The cast relies on the controls' peers being Qt peers. The fonts are then read with QFontInfo,
  // which reports the font really used after substitution; the QFont itself would only repeat the
  // request.
  auto widgetOf = [](TControl& c) { return static_cast<qt::QtPeer*>(c.Peer())->Widget(); };
  const QFontInfo sans(widgetOf(*form->Label)->font());
  EXPECT_EQ(sans.family().toStdString(), "DejaVu Sans");
  EXPECT_EQ(sans.pixelSize(), 11);
  const QFontInfo mono(widgetOf(*form->Memo)->font());
  EXPECT_EQ(mono.family().toStdString(), "DejaVu Sans Mono");
  EXPECT_EQ(mono.pixelSize(), 12);
  TFont bold;
  bold.Height = -13;
  bold.Style = fsBold;
  bold.Color = clBlue;
  form->SetFont(bold);
  EXPECT_TRUE(QFontInfo(widgetOf(*form->Label)->font()).bold()) << "a child without its own font follows";
  EXPECT_EQ(form->Label->Font().Color, clBlue);
  EXPECT_EQ(form->Memo->Font().Name, "Courier New") << "one with its own keeps it";
}

// --- lists, edits, check boxes ---

TEST_F(GuiTest, ListAndComboReportTheUsersChoiceButNotTheProgramsOwn) {
  auto form = MakeForm<KeyForm>();
  auto* list = new TListBox(form.get());
  auto* combo = new TComboBox(form.get());
  form->Show();
  int clicks = 0, doubles = 0, changes = 0;
  list->OnClick = [&](TObject*) { ++clicks; };
  list->OnDblClick = [&](TObject*) { ++doubles; };
  combo->OnChange = [&](TObject*) { ++changes; };
  list->Items().Assign({"c:\\", "Program Files", "Tovra"});
  combo->Items().Assign({"c:", "z:"});
  // Three lines have indexes 0 to 2, so 7 chooses none and reads back as -1 instead of being cut
  // to the last line.
  list->SetItemIndex(7);
  EXPECT_EQ(list->ItemIndex(), -1);
  list->SetItemIndex(0);
  combo->SetItemIndex(1);
  EXPECT_EQ(combo->Text(), "z:");
  EXPECT_EQ(clicks + changes, 0);
  auto* view = static_cast<qt::QtPeer*>(list->Peer())->Widget();
  // Changing the row on the Qt widget, behind the control's back, stands for the user's choice and
  // must therefore run OnClick once, unlike SetItemIndex.
  static_cast<QListWidget*>(view)->setCurrentRow(2);
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(clicks, 1);
  gui::testing::DoubleClickAt(*list);
  EXPECT_EQ(doubles, 1);
  auto* box = static_cast<QComboBox*>(static_cast<qt::QtPeer*>(combo->Peer())->Widget());
  // Qt emits activated when the user chooses an entry, so the signal is sent by hand. Emitting it
  // does not move the combo box's own current row; the control has to follow the index it carries.
  emit box->activated(0);
  EXPECT_EQ(combo->ItemIndex(), 0);
  EXPECT_EQ(changes, 1);
  list->Items().Delete(2);
  EXPECT_EQ(list->ItemIndex(), -1) << "the chosen line went";
}

TEST_F(GuiTest, EditSelectionAndChangeAndCheckBoxClicks) {
  auto form = MakeForm<KeyForm>();
  form->Show();
  int changes = 0;
  form->Edit->OnChange = [&](TObject*) { ++changes; };
  form->Edit->SetText("c:\\Program Files\\Tovra\\VANTIRA");
  form->Edit->SelectAll();
  EXPECT_EQ(form->Edit->SelStart(), 0);
  EXPECT_EQ(form->Edit->SelLength(), 30);
  form->Edit->SetReadOnly(true);
  form->Edit->SetFocus();
  PressKey(*form, KeyOf('X'));
  EXPECT_EQ(form->Edit->Text(), "c:\\Program Files\\Tovra\\VANTIRA") << "read-only";
  // The one change is the program's SetText: unlike the lists, an edit reports that too. Selecting
  // and the key refused by the read-only edit add none.
  EXPECT_EQ(changes, 1);
  ClickAt(*form->Check);
  ClickAt(*form->Check);
  // Two clicks have switched the box on and off again, so this really changes it and runs OnClick
  // a third time.
  form->Check->SetChecked(true);
  EXPECT_EQ(form->pressed, (std::vector<std::string>{"Check", "Check", "Check"}));
  EXPECT_TRUE(form->Check->Checked());
}

TEST_F(GuiTest, EditSelectionCountsBytesOfTheUtf8TextAndTakesWholeCharacters) {
  auto form = MakeForm<KeyForm>();
  form->Show();
  TEdit& edit = *form->Edit;
  // Bytes: "c:\Tovra\" 0-8, "Zażółć" 9-18 (ż 11-12, ó 13-14, ł 15-16, ć 17-18),
  // " gęślą" 19-27, "\" 28, a character outside the BMP (two UTF-16 units) 29-32.
  const std::string text = "c:\\Tovra\\Zażółć gęślą\\\xF0\x9D\x84\x9E";
  // The byte positions below hold only if the source was compiled as UTF-8, so the length is
  // checked first.
  ASSERT_EQ(text.size(), 33u);
  edit.SetText(text);
  auto* line = static_cast<QLineEdit*>(static_cast<qt::QtPeer*>(edit.Peer())->Widget());
  edit.SelectAll();
  EXPECT_EQ(line->selectedText().toStdString(), text);
  EXPECT_EQ(edit.SelStart(), 0);
  EXPECT_EQ(edit.SelLength(), 33);
  struct Case {
    int start, length;
    const char* selected;
    int selStart, selLength;
  };
  // A start inside a character moves back, the length counts from there, and an end inside a
  // character moves forward. Start 12 becomes 11, and 11 + 4 = 15 ends after "żó". For 13 + 3 = 16
  // the end lies inside ł and goes on to 17, giving 4 bytes. A length of 1000 stops at the end of
  // the text: 33 - 19 = 14.
  for (const Case& c : {Case{9, 10, "Zażółć", 9, 10}, Case{12, 4, "żó", 11, 4}, Case{13, 3, "ół", 13, 4},
                        Case{29, 4, "\xF0\x9D\x84\x9E", 29, 4}, Case{31, 1, "\xF0\x9D\x84\x9E", 29, 4},
                        Case{19, 1000, " gęślą\\\xF0\x9D\x84\x9E", 19, 14}}) {
    SCOPED_TRACE(std::to_string(c.start) + "+" + std::to_string(c.length));
    edit.SetSelStart(c.start);
    edit.SetSelLength(c.length);
    EXPECT_EQ(line->selectedText().toStdString(), c.selected);
    EXPECT_EQ(edit.SelStart(), c.selStart);
    EXPECT_EQ(edit.SelLength(), c.selLength);
  }
  edit.SetSelStart(14);
  EXPECT_EQ(edit.SelStart(), 13) << "a caret inside a character stands before it";
  EXPECT_EQ(edit.SelLength(), 0);
  // Qt counts UTF-16 units, the control bytes. The nine leading characters are ASCII, so the start
  // stays 9, while the six characters of "Zażółć" take 10 bytes.
  line->setSelection(9, 6);  // the user's: characters
  EXPECT_EQ(edit.SelStart(), 9);
  EXPECT_EQ(edit.SelLength(), 10);
  // The end of the text is position 24 for Qt, since the last character counts as two units, and
  // byte 33 for the control.
  line->setCursorPosition(static_cast<int>(line->text().size()));
  EXPECT_EQ(edit.SelStart(), 33);
}

// --- memo scroll bars ---

QTextEdit* TextOf(const TMemo& memo) {
  return static_cast<QTextEdit*>(static_cast<qt::QtPeer*>(memo.Peer())->Widget());
}

// Two sky-blue memos of 60 lines, one with a vertical scroll bar.
class MemoForm : public TForm {
 public:
  // Sixty lines are more than 200 pixels can show, so both memos have something to scroll. Both
  // are sky blue, so the greys in the scroll bar's picture cannot come from the memo's background.
  MemoForm() {
    SetClientWidth(300);
    SetClientHeight(200);
    Scrolled = new TMemo(this);
    Scrolled->SetBounds(0, 0, 150, 200);
    Scrolled->SetScrollBars(ssVertical);
    Plain = new TMemo(this);
    Plain->SetBounds(150, 0, 150, 200);
    for (TMemo* memo : {Scrolled, Plain}) {
      memo->SetColor(clSkyBlue);
      memo->SetReadOnly(true);
      for (int i = 1; i <= 60; ++i) memo->Lines().Add("line " + std::to_string(i));
    }
  }
  TMemo *Scrolled, *Plain;
};

// The part of the memo's picture that its vertical scroll bar covers.
QImage ScrollBarPicture(QTextEdit& text) {
  QScrollBar* bar = text.verticalScrollBar();
  // The bar need not be a direct child of the text widget, so its position is mapped into the
  // widget's coordinates before the picture is cut.
  return text.grab().toImage().copy(QRect(bar->mapTo(&text, QPoint(0, 0)), bar->size()));
}

int CountColour(const QImage& image, TColor color) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    // Each match adds 1 through the comparison's bool. The wanted colour goes through ColorToRGB,
    // so system colours can be passed in as they are.
    for (int x = 0; x < image.width(); ++x) count += qt::FromQColor(image.pixelColor(x, y)) == ColorToRGB(color);
  }
  return count;
}

TEST_F(GuiTest, AVerticalScrollBarIsDrawnAsRaisedGreyButtonsAndReachesTheLastLine) {
  auto form = MakeForm<MemoForm>();
  form->Show();
  gui::testing::ProcessEvents();
  QTextEdit& text = *TextOf(*form->Scrolled);
  QScrollBar* bar = text.verticalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  EXPECT_GE(bar->width(), 16);
  // QRect's right() is the last column inside, so one more is the first outside it. The bar must
  // start there, neither covering text nor leaving a gap.
  EXPECT_EQ(text.viewport()->geometry().right() + 1, bar->mapTo(&text, QPoint(0, 0)).x());
  const QImage picture = ScrollBarPicture(text);
  const int area = picture.width() * picture.height();
  // The limits are lower bounds, not exact counts, as the split between buttons, thumb and track
  // depends on the bar's size.
  EXPECT_GT(CountColour(picture, clBtnFace), area / 5) << "arrow buttons and thumb in the button face colour";
  EXPECT_GT(CountColour(picture, clBtnShadow), 2 * picture.width()) << "their shadowed edges";
  EXPECT_GT(CountColour(picture, clBtnText), 6) << "the arrows";
  bar->setValue(bar->maximum());
  // The point lies 4 pixels above the lower edge of the visible text. Blocks are numbered from 0,
  // so 59 is the sixtieth line.
  const int last = text.cursorForPosition(QPoint(4, text.viewport()->height() - 4)).blockNumber();
  EXPECT_EQ(last, 59) << "the last line shows at the bottom";
  EXPECT_GT(form->Scrolled->TopLine(), 0);
}

TEST_F(GuiTest, AMemoWithoutScrollBarsShowsNone) {
  auto form = MakeForm<MemoForm>();
  form->Show();
  gui::testing::ProcessEvents();
  QTextEdit& text = *TextOf(*form->Plain);
  EXPECT_FALSE(text.verticalScrollBar()->isVisible());
  EXPECT_FALSE(text.horizontalScrollBar()->isVisible());
  // Six pixels from the right edge is where a bar would stand; the memo's own colour there shows
  // that no strip was kept for one.
  EXPECT_EQ(gui::testing::PixelAt(*form->Plain, form->Plain->Width() - 6, 100), clSkyBlue);
}

TEST_F(GuiTest, TheLicenceTextScrollsWithAVisibleBarThroughAllItsLinesUnwrapped) {
  auto dialog = MakeForm<wizard::TFormLicencjaE>();
  dialog->Show();
  gui::testing::ProcessEvents();
  QTextEdit& text = *TextOf(*dialog->Memo1);
  QScrollBar* bar = text.verticalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  const QImage picture = ScrollBarPicture(text);
  // The sample is taken 4 pixels below a square as high as the bar is wide, which is the up arrow.
  // The text stands at its top, so the thumb begins right there.
  EXPECT_EQ(qt::FromQColor(picture.pixelColor(picture.width() / 2, picture.width() + 4)), ColorToRGB(clBtnFace))
      << "the thumb, below the up arrow";
  // An exact count is needed: the last check scrolls to the end and expects block 80, the
  // eighty-first.
  ASSERT_EQ(text.document()->blockCount(), 81);
  for (QTextBlock block = text.document()->begin(); block.isValid(); block = block.next()) {
    // A block is one line of the text, and a layout of more than one line means that it was
    // wrapped.
    EXPECT_EQ(block.layout()->lineCount(), 1) << "line " << block.blockNumber() + 1 << " wraps";
  }
  bar->setValue(bar->maximum());
  EXPECT_EQ(text.cursorForPosition(QPoint(4, text.viewport()->height() - 4)).blockNumber(), 80);
}

class MainWindowTextTest : public wizard_testing::WizardTest {};

TEST_F(MainWindowTextTest, TheMainWindowsTextAreaHasNoScrollBars) {
  StartUp();
  QTextEdit& text = *TextOf(*wizard::Form2->M1);
  EXPECT_FALSE(text.verticalScrollBar()->isVisible());
  EXPECT_FALSE(text.horizontalScrollBar()->isVisible());
  // Taking away only the frame on both sides leaves the full text width, so no room is reserved
  // for a hidden bar.
  EXPECT_EQ(text.viewport()->width(), text.width() - 2 * text.frameWidth());
}

// --- title bars ---

struct BorderCase {
  const char* form;
  TFormBorderStyle style;
  TBorderIcons icons;
  bool minimiseBox;
};
// GoogleTest finds this overload by the argument's type and prints the form's name instead of the
// struct's raw bytes.
void PrintTo(const BorderCase& c, std::ostream* os) { *os << c.form; }

class TitleBarTest : public GuiTest, public ::testing::WithParamInterface<BorderCase> {
 protected:
  void TearDown() override {
    // The pretended name would otherwise stay in force for later tests in the same process.
    gui::qt::testing::PretendWindowManager("");
    GuiTest::TearDown();
  }
  std::unique_ptr<TForm> ShownForm() {
    auto form = MakeForm<TForm>();
    form->SetBorderStyle(GetParam().style);
    form->SetBorderIcons(GetParam().icons);
    form->SetClientWidth(221);
    form->SetClientHeight(88);
    form->Show();
    return form;
  }
  static QWidget* WindowOf(TForm& form) { return static_cast<qt::QtPeer*>(form.Peer())->Widget(); }
};

TEST_P(TitleBarTest, OnlyTheCloseBoxUnlessAMinimiseBoxIsAskedForAndNoResizing) {
  auto form = ShownForm();
  QWidget* window = WindowOf(*form);
  const Qt::WindowFlags flags = window->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(bool(flags & Qt::WindowMinimizeButtonHint), GetParam().minimiseBox);
  // Equal minimum and maximum sizes are what rules out resizing.
  EXPECT_EQ(window->minimumSize(), QSize(221, 88));
  EXPECT_EQ(window->maximumSize(), QSize(221, 88));
}

// Openbox draws a minimise box on every window but toolbars and menus,
// whatever the Motif hints say.
TEST_P(TitleBarTest, UnderOpenboxAWindowWithoutAMinimiseBoxIsAnnouncedAsAToolbarFirst) {
  for (const char* manager : {"Openbox", "KWin"}) {
    SCOPED_TRACE(manager);
    // The window manager must be named before the form is shown, because the property read below
    // is already set by then.
    gui::qt::testing::PretendWindowManager(manager);
    auto form = ShownForm();
    QWindow* window = WindowOf(*form)->windowHandle();
    ASSERT_NE(window, nullptr);
    const QVariant kind = window->property("_q_xcb_wm_window_type");
    // An unset property counts as no toolbar, which is the normal case under KWin. Under Openbox
    // only the "with minimise" form is expected not to be announced as one.
    const bool toolbar = kind.isValid() && kind.toInt() == 0x8;
    EXPECT_EQ(toolbar, std::string(manager) == "Openbox" && !GetParam().minimiseBox);
    EXPECT_EQ(window->flags(), WindowOf(*form)->windowFlags()) << "the flags are left as they were";
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, TitleBarTest,
                         ::testing::Values(BorderCase{"main window", bsSingle, biSystemMenu, false},
                                           BorderCase{"licence", bsToolWindow, biSystemMenu | biMinimize | biMaximize, false},
                                           BorderCase{"directory", bsDialog, biSystemMenu | biMinimize | biMaximize, false},
                                           BorderCase{"with minimise", bsSingle, biSystemMenu | biMinimize, true}),
                         [](const auto& param) {
                           std::string name = param.param.form;
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so "main window" becomes "main_window".
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

// --- message boxes ---

TEST_F(GuiTest, MessageDlgGivesTheKindsCaptionIconAndKeyButtons) {
  EXPECT_EQ(MessageDlg("Unable to create folder: q:\\x. \rChose another one.", mtError, mbOK), mrOk);
  EXPECT_EQ(MessageDlg("Create it?", mtConfirmation, mbYesNo), mrYes);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].title, "Error");
  EXPECT_EQ(boxes[0].icon, MessageIcon::Stop);
  // A box with OK alone gives Esc that same button; with Yes and No, Enter means Yes and Esc means
  // No.
  EXPECT_EQ(boxes[0].escapeButton, mbOK);
  EXPECT_EQ(boxes[1].title, "Confirm");
  EXPECT_EQ(boxes[1].icon, MessageIcon::Question);
  EXPECT_EQ(boxes[1].defaultButton, mbYes);
  EXPECT_EQ(boxes[1].escapeButton, mbNo);
}

TEST(GuiMessageBoxTest, TheToolkitsBoxShowsTheTextOnItsLinesAndAnswersEnterAndEsc) {
  std::vector<std::string> seen;
  // MessageDlg blocks until the box is answered, so the key is posted before the call and finds
  // the box as the active modal widget. No recording presenter is installed here, which is why a
  // real QMessageBox opens.
  auto answer = [&](int key) {
    gui::testing::Post([&seen, key] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return ADD_FAILURE() << "no box";
      seen.push_back(box->windowTitle().toStdString() + "|" + box->text().toStdString());
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      // Qt hands a real key to the focused widget, so the event goes there, and to the box itself
      // only when nothing has the focus. sendEvent returns after delivery, so an event on the
      // stack is enough.
      QApplication::sendEvent(box->focusWidget() ? box->focusWidget() : box, &press);
    });
  };
  answer(Qt::Key_Escape);
  EXPECT_EQ(MessageDlg("Unable to create folder: q:\\x. \rChose another one.", mtError, mbOK), mrOk);
  answer(Qt::Key_Escape);
  EXPECT_EQ(MessageDlg("The specified directory does not exist. Create it?", mtConfirmation, mbYesNo), mrNo);
  answer(Qt::Key_Return);
  EXPECT_EQ(MessageDlg("Create it?", mtConfirmation, mbYesNo), mrYes);
  ASSERT_EQ(seen.size(), 3u);
  // The CR in the message must reach the box as a line feed to break the line.
  EXPECT_EQ(seen[0], "Error|Unable to create folder: q:\\x. \nChose another one.");
}

// --- pictures ---

std::string JpegOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // JPEG loses detail even at quality 100, so the pictures made here are compared with a
  // tolerance.
  image.save(&buffer, "JPG", 100);
  return bytes.toStdString();
}

TEST(GuiJpegTest, DecodesColourAndGreyPicturesWithLibjpeg) {
  QImage colour(16, 8, QImage::Format_RGB32);
  colour.fill(QColor(255, 0, 0));
  for (int y = 0; y < 8; ++y) {
    for (int x = 8; x < 16; ++x) colour.setPixelColor(x, y, QColor(0, 0, 255));
  }
  const TBitmap rgb = qt::DecodeJpeg(JpegOf(colour));
  ASSERT_EQ(rgb.Width(), 16);
  ASSERT_EQ(rgb.Height(), 8);
  // Pixels are read as alpha, red, green and blue from the top byte down. Each colour may be off
  // by up to 23, but alpha must be exactly 0xFF.
  auto near = [](std::uint32_t p, int r, int g, int b) {
    return std::abs(static_cast<int>((p >> 16) & 0xFF) - r) < 24 && std::abs(static_cast<int>((p >> 8) & 0xFF) - g) < 24 &&
           std::abs(static_cast<int>(p & 0xFF) - b) < 24 && (p >> 24) == 0xFF;
  };
  // Columns 2 and 13 lie well inside the red and the blue half, away from the edge at column 8
  // where JPEG smears the colours.
  EXPECT_TRUE(near(rgb.Pixel(2, 4), 255, 0, 0));
  EXPECT_TRUE(near(rgb.Pixel(13, 4), 0, 0, 255));
  QImage grey(4, 4, QImage::Format_Grayscale8);
  grey.fill(QColor(128, 128, 128));
  // The grey picture goes through TBitmap::FromBytes, so that way into the decoder is covered too,
  // and its single channel must come out as equal red, green and blue.
  const TBitmap g = TBitmap::FromBytes(JpegOf(grey));
  EXPECT_TRUE(near(g.Pixel(1, 1), 128, 128, 128));
}

TEST(GuiJpegTest, RefusesDataThatIsNoJpegWithLibjpegsErrorNumber) {
  // The second sample begins as a JPEG file does and then breaks off into junk, so looking at the
  // first bytes alone would not refuse it.
  for (const std::string& bytes : {std::string(), std::string("\xFF\xD8\xFF\xE0garbage", 11), std::string("not a picture")}) {
    try {
      (void)qt::DecodeJpeg(bytes);
      ADD_FAILURE() << "decoded " << bytes.size() << " bytes";
    } catch (const base::Exception& e) {
      // rfind with position 0 tests for a prefix; the number after it is left open.
      EXPECT_EQ(std::string(e.what()).rfind("JPEG error #", 0), 0u) << e.what();
    }
  }
  EXPECT_THROW((void)TBitmap::FromBytes("neither JPEG nor PNG"), base::Exception);
}

TEST(GuiJpegTest, TheBannerAssetIsABaselineJpegOf212By312) {
  const char* root = std::getenv("TOVRA_SOURCE_DIR");
  // The environment variable comes first because __FILE__ may be a path relative to the build
  // folder. Without it, the root is two folders above the one that holds this source.
  const std::filesystem::path source = root ? std::filesystem::path(root)
                                            : std::filesystem::path(__FILE__).parent_path() / ".." / "..";
  std::ifstream in(source / "assets" / "banner.jpg", std::ios::binary);
  ASSERT_TRUE(in) << "assets/banner.jpg";
  std::stringstream bytes;
  bytes << in.rdbuf();
  const TBitmap banner = qt::DecodeJpeg(bytes.str());
  EXPECT_EQ(banner.Width(), 212);
  EXPECT_EQ(banner.Height(), 312);
}

}  // namespace
