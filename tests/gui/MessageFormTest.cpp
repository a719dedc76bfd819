// The message dialog the layer builds (MessageForm.cpp), shown for real
// rather than through a recording presenter: its layout from the text and
// the buttons, the keys and the close box answering as the kind says, and
// the activation handed back to the window that opened it, also when no
// window of the program was active at the opening.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ModalScript.h"
#include "gui/Testing.h"
#include "gui/Vcl.h"

namespace {

using namespace gui;
using gui_testing::ModalScript;

constexpr const char* kConfirmText = "The specified directory does not exist. Create it?";
// Carries a single "&", which belongs to the text and marks no access key, and a lone carriage
// return, which has to start a second line.
constexpr const char* kErrorText = "Unable to create folder: q:\\x & y. \rChose another one.";
constexpr const char* kBusyText =
    "Setup cannot replace files that are in use: RuvodO.exe. \r"
    "Close the program that uses them and choose Retry.";

// Builds the request by hand, so that the layout can be tested without showing a box. The choice
// of default and escape button covers mbOK, where both are OK, and mbYesNo, where they are Yes and
// No; the Retry box is tested through MessageDlg instead.
MessageBoxRequest Request(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
  MessageBoxRequest request;
  request.title = MessageDlgCaption(type);
  request.text = text;
  request.icon = type == mtConfirmation ? MessageIcon::Question : MessageIcon::Stop;
  request.buttons = buttons;
  request.defaultButton = (buttons & mbOK) ? mbOK : mbYes;
  request.escapeButton = (buttons & mbNo) ? mbNo : mbOK;
  return request;
}

// Looks through the form's own list of controls, and the first one with the name decides: if it is
// not a T the answer is null, just as when the name is missing.
template <class T>
T* Find(TForm& form, const std::string& name) {
  for (TControl* c : form.Controls()) {
    if (c->Name() == name) return dynamic_cast<T*>(c);
  }
  return nullptr;
}

TRect Bounds(const TControl& c) { return c.BoundsRect(); }

// --- layout ---

TEST(MessageFormTest, AConfirmationIsAQuestionIconTheTextAndYesNoCentredBelow) {
  const auto form = CreateMessageDialog(Request(kConfirmText, mtConfirmation, mbYesNo));
  EXPECT_EQ(form->Caption(), "Confirm");
  EXPECT_EQ(form->BorderStyle(), bsDialog);
  EXPECT_EQ(form->Position(), poScreenCenter);
  auto* image = Find<TImage>(*form, "Image");
  auto* message = Find<TLabel>(*form, "Message");
  auto* yes = Find<TButton>(*form, "Yes");
  auto* no = Find<TButton>(*form, "No");
  // Everything below dereferences these four pointers, so a missing control has to end the test
  // here.
  ASSERT_TRUE(image && message && yes && no);
  EXPECT_EQ(Find<TButton>(*form, "OK"), nullptr);

  EXPECT_EQ(message->Caption(), kConfirmText);
  // Without this an "&" in a folder's name would disappear and underline the letter after it.
  EXPECT_FALSE(message->ShowAccelChar());
  EXPECT_EQ(yes->Caption(), "&Yes");
  EXPECT_EQ(no->Caption(), "&No");
  EXPECT_TRUE(yes->Default());
  EXPECT_FALSE(yes->Cancel());
  EXPECT_TRUE(no->Cancel());
  EXPECT_FALSE(no->Default());
  EXPECT_EQ(yes->ModalResult(), mrYes);
  EXPECT_EQ(no->ModalResult(), mrNo);

  // The icon is drawn (not the face alone), 32 x 32 at the top left; the
  // text stands right of it, and the buttons, of one size, in a row below
  // both, centred in the form.
  const TBitmap& icon = image->Picture();
  ASSERT_EQ(icon.Width(), 32);
  ASSERT_EQ(icon.Height(), 32);
  int drawn = 0;
  // The corner pixel serves as the background, and the mask leaves the alpha byte out, so only a
  // difference in colour counts. More than 100 of the 1024 pixels must differ from it.
  for (std::uint32_t p : icon.Pixels()) drawn += (p & 0xFFFFFF) != (icon.Pixel(0, 0) & 0xFFFFFF);
  EXPECT_GT(drawn, 100) << "the icon shows nothing";
  const TRect i = Bounds(*image), m = Bounds(*message), y = Bounds(*yes), n = Bounds(*no);
  EXPECT_GT(m.Left, i.Right);
  EXPECT_EQ(m.Top, i.Top);
  // The right margin equals the left one only because the text, not the row of buttons, sets the
  // form's width.
  EXPECT_EQ(form->ClientWidth() - m.Right, i.Left) << "the text is wider than the buttons";
  EXPECT_EQ(y.Width(), n.Width());
  EXPECT_EQ(y.Height(), n.Height());
  EXPECT_GE(y.Width(), 75);
  EXPECT_EQ(y.Top, n.Top);
  EXPECT_GT(y.Top, std::max(i.Bottom, m.Bottom));
  EXPECT_GT(n.Left, y.Right);
  // One pixel of difference is allowed, since an odd remainder cannot be halved.
  EXPECT_LE(std::abs(y.Left - (form->ClientWidth() - n.Right)), 1) << "the row is centred";
  EXPECT_EQ(form->ClientHeight() - y.Bottom, i.Top) << "the bottom margin is the top's";
}

TEST(MessageFormTest, TheErrorBoxBreaksItsTextAtTheCarriageReturnAndHasOneOk) {
  // A box with a single line gives the height of a line, so the test needs no number that depends
  // on the font.
  const auto one = CreateMessageDialog(Request("Chose another one.", mtError, mbOK));
  const auto two = CreateMessageDialog(Request(kErrorText, mtError, mbOK));
  EXPECT_EQ(two->Caption(), "Error");
  auto* ok = Find<TButton>(*two, "OK");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->Caption(), "OK");
  EXPECT_TRUE(ok->Default());
  EXPECT_TRUE(ok->Cancel());
  EXPECT_EQ(Find<TButton>(*two, "Yes"), nullptr);
  const TRect line = Bounds(*Find<TLabel>(*one, "Message"));
  const TRect lines = Bounds(*Find<TLabel>(*two, "Message"));
  EXPECT_EQ(lines.Height(), 2 * line.Height()) << "the CR starts a second line";
  // The first of the two lines is the longer one and sets the width; the second is the very text
  // of the other box.
  EXPECT_GT(lines.Width(), line.Width());
  // Text taller than the icon makes the form taller by the difference.
  const auto four = CreateMessageDialog(Request("1\r2\r\n3\n4", mtError, mbOK));
  const TRect fourLines = Bounds(*Find<TLabel>(*four, "Message"));
  EXPECT_EQ(fourLines.Height(), 4 * line.Height());
  EXPECT_EQ(four->ClientHeight() - one->ClientHeight(), std::max(0, fourLines.Height() - 32));
  EXPECT_EQ(two->ClientHeight() - one->ClientHeight(), std::max(0, lines.Height() - 32));
  EXPECT_LE(std::abs(Bounds(*ok).Left - (two->ClientWidth() - Bounds(*ok).Right)), 1);
}

TEST(MessageFormTest, ALongTextIsBrokenBetweenWordsInsteadOfWideningTheForm) {
  std::string longText;
  for (int i = 0; i < 60; ++i) longText += "folder ";
  const auto form = CreateMessageDialog(Request(longText, mtError, mbOK));
  const auto single = CreateMessageDialog(Request("folder", mtError, mbOK));
  const TRect m = Bounds(*Find<TLabel>(*form, "Message"));
  const TRect word = Bounds(*Find<TLabel>(*single, "Message"));
  EXPECT_GE(m.Height(), 2 * word.Height());
  // Sixty words without the blanks between them are already narrower than the unbroken text would
  // be.
  EXPECT_LT(m.Width(), 60 * word.Width()) << "the text stands on one line";
}

// --- keys and the close box, on the form itself ---

// MessageDlg without a recording presenter: the form is shown.
class ShownMessageTest : public ::testing::Test {
 protected:
  // With no presenter set, MessageDlg opens its real form. The application object is shared by all
  // tests, so the earlier presenter is kept here and put back in TearDown.
  void SetUp() override { saved_ = Application().SetMessageBoxPresenter(nullptr); }
  void TearDown() override {
    Application().SetMessageBoxPresenter(saved_);
    Application().DestroyForms();
  }

 private:
  MessageBoxPresenter saved_;
};

struct AnswerCase {
  // Only printed in messages. The suite gives no name generator, so the tests are numbered and
  // this text may contain blanks and signs.
  const char* what;
  TMsgDlgButtons buttons;
  std::function<void(TForm&)> answer;
  TModalResult want;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.what; }

class MessageAnswerTest : public ShownMessageTest,
                          public ::testing::WithParamInterface<AnswerCase> {};

// The three boxes the program shows, by their buttons.
struct BoxKind {
  TMsgDlgType type;
  const char* text;
  const char* caption;
  const char* focus;  // the default button's caption
};

// The order matters: OK is matched as the whole set, Retry by its flag, and whatever remains is
// taken for the Yes and No question.
BoxKind KindOf(TMsgDlgButtons buttons) {
  if (buttons == mbOK) return {mtError, kErrorText, "Error", "OK"};
  if (buttons & mbRetry) return {mtWarning, kBusyText, "Warning", "&Retry"};
  return {mtConfirmation, kConfirmText, "Confirm", "&Yes"};
}

TEST_P(MessageAnswerTest, TheBoxAnswersAsTheKeyOrTheCloseBoxSays) {
  const AnswerCase& c = GetParam();
  std::string caption, focused;
  // The script is started before MessageDlg, which does not return until the box is answered, and
  // its step runs inside the box's loop. Caption and focus are copied there because the box is
  // gone when MessageDlg returns.
  ModalScript script;
  script
      .Then([&](TForm& box) {
        caption = box.Caption();
        TWinControl* focus = gui::testing::FocusedControl(box);
        focused = focus ? focus->Caption() : "(none)";
        c.answer(box);
      })
      .Start();
  const BoxKind kind = KindOf(c.buttons);
  const TModalResult result = MessageDlg(kind.text, kind.type, c.buttons);
  EXPECT_EQ(script.Finish(), 0) << "no box came up";
  EXPECT_EQ(result, c.want);
  EXPECT_EQ(caption, kind.caption);
  // Also where it is not the first of the row ("Cancel" comes before "Retry").
  EXPECT_EQ(focused, kind.focus) << "the default button has the focus";
}

// Esc, the close box and Alt+F4 give the refusing answer of each set: No, Cancel, or OK where
// there is nothing else. Plain letters work as access keys because a button has the focus. Tab
// moves the focus from Yes to No, and Enter then presses the focused button, not the default one.
INSTANTIATE_TEST_SUITE_P(
    Keys, MessageAnswerTest,
    ::testing::Values(
        AnswerCase{"Enter on Yes", mbYesNo,
                   [](TForm& f) { gui::testing::PressKey(f, Key::Return); }, mrYes},
        AnswerCase{"Esc", mbYesNo, [](TForm& f) { gui::testing::PressKey(f, Key::Escape); }, mrNo},
        AnswerCase{"the close box", mbYesNo, [](TForm& f) { gui::testing::CloseBox(f); }, mrNo},
        AnswerCase{"Alt+F4", mbYesNo, [](TForm& f) { gui::testing::PressKey(f, Key::F4, ssAlt); },
                   mrNo},
        AnswerCase{"y", mbYesNo, [](TForm& f) { gui::testing::PressKey(f, KeyOf('Y')); }, mrYes},
        AnswerCase{"n", mbYesNo, [](TForm& f) { gui::testing::PressKey(f, KeyOf('N')); }, mrNo},
        AnswerCase{"Tab then Enter", mbYesNo,
                   [](TForm& f) {
                     gui::testing::PressKey(f, Key::Tab);
                     gui::testing::PressKey(f, Key::Return);
                   },
                   mrNo},
        AnswerCase{"Esc on OK", mbOK, [](TForm& f) { gui::testing::PressKey(f, Key::Escape); },
                   mrOk},
        AnswerCase{"the close box on OK", mbOK, [](TForm& f) { gui::testing::CloseBox(f); },
                   mrOk},
        AnswerCase{"Enter on Retry", mbRetry | mbCancel,
                   [](TForm& f) { gui::testing::PressKey(f, Key::Return); }, mrRetry},
        AnswerCase{"Esc on Retry", mbRetry | mbCancel,
                   [](TForm& f) { gui::testing::PressKey(f, Key::Escape); }, mrCancel},
        AnswerCase{"the close box on Retry", mbRetry | mbCancel,
                   [](TForm& f) { gui::testing::CloseBox(f); }, mrCancel}));

// --- activation handed back ---

// A main form with an edit, and a dialog with a check box, each focused
// on its control before anything opens over it.
struct Windows {
  // Has no value until Prepare has run, like edit and check. The application keeps this form, and
  // DestroyForms in TearDown ends it.
  TForm* main;
  TEdit* edit;
  // Owned here, so the dialog goes at the end of the test's body, before TearDown.
  std::unique_ptr<TForm> dialog = MakeForm<TForm>();
  TCheckBox* check;
};

void Prepare(Windows& w) {
  w.main = Application().CreateForm<TForm>();
  w.main->SetBounds(100, 100, 300, 200);
  w.edit = new TEdit(w.main);
  // A second control that could take the focus, so that finding it on the edit afterwards means
  // something; the dialog gets a button for the same purpose.
  new TButton(w.main);
  w.check = new TCheckBox(w.dialog.get());
  w.check->SetCaption("&Agree");
  new TButton(w.dialog.get());
  w.main->Show();
  w.edit->SetFocus();
}

struct ActivationCase {
  const char* what;
  bool leaveFirst;  // the user is in another program as the box opens
  bool overDialog;  // the box opens from a modal dialog over the main form
};

void PrintTo(const ActivationCase& c, std::ostream* os) { *os << c.what; }

class MessageActivationTest : public ShownMessageTest,
                              public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(MessageActivationTest, TheWindowThatOpenedTheBoxIsActiveWithItsFocusAfterward) {
  const ActivationCase& c = GetParam();
  Windows w;
  Prepare(w);
  TForm* activeAfterBox = nullptr;
  TWinControl* focusAfterBox = nullptr;
  const auto openBox = [&] {
    // Before MessageDlg, so that no window of the program is active when the box opens.
    if (c.leaveFirst) gui::testing::LeaveForAnotherProgram();
    // Run by the box's own loop, which may sit inside the dialog's.
    std::string answered;
    // Posted beforehand, because MessageDlg blocks until something inside its loop answers. If no
    // modal form is there, the text stays empty and the comparison with "Confirm" fails.
    gui::testing::Post([&answered] {
      TForm* box = Application().ModalForm();
      if (!box) return;
      answered = box->Caption();
      gui::testing::PressKey(*box, Key::Escape);
    });
    EXPECT_EQ(MessageDlg(kConfirmText, mtConfirmation, mbYesNo), mrNo);
    EXPECT_EQ(answered, "Confirm");
    // Lets pending activation events arrive before the active form is read.
    gui::testing::ProcessEvents();
    activeAfterBox = gui::testing::ActiveForm();
  };
  if (c.overDialog) {
    ModalScript dialogScript;
    dialogScript
        .Then([&](TForm& dialog) {
          w.check->SetFocus();
          // Opens the box from within the dialog's loop, so two modal loops are nested. The
          // dialog's focus is read while it is still open, and only then does the result end it.
          openBox();
          focusAfterBox = gui::testing::FocusedControl(dialog);
          dialog.SetModalResult(mrOk);
        })
        .Start();
    w.dialog->ShowModal();
    EXPECT_EQ(dialogScript.Finish(), 0);
    EXPECT_EQ(activeAfterBox, w.dialog.get()) << "the box did not hand back to the dialog";
    EXPECT_EQ(focusAfterBox, w.check);
    gui::testing::ProcessEvents();
  } else {
    openBox();
    EXPECT_EQ(activeAfterBox, w.main) << "the box did not hand back to the main form";
  }
  // Both paths must end here: once everything is closed the main form is active, with the focus on
  // its edit, although the dialog case had moved the focus elsewhere meanwhile.
  EXPECT_EQ(gui::testing::ActiveForm(), w.main);
  EXPECT_EQ(gui::testing::FocusedControl(*w.main), w.edit);
}

INSTANTIATE_TEST_SUITE_P(Openings, MessageActivationTest,
                         ::testing::Values(ActivationCase{"from the main form", false, false},
                                           ActivationCase{"with no window active", true, false},
                                           ActivationCase{"from a dialog", false, true},
                                           ActivationCase{"from a dialog, no window active", true,
                                                          true}));

}  // namespace
