// What the Win32 backend adds to the layer, seen from outside as a user or
// another program sees it: the system's box for the error display and the
// layer's form for every other message; the application window that
// carries the title for the task bar, shown at the first paint, and
// minimises and restores the program as one; modal forms that disable the
// program's other windows; labels with and without access marks; fonts at
// their pixel heights; pictures decoded by WIC.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/Exception.h"
#include "gui/Testing.h"
#include "gui/Vcl.h"
#include "gui/win32/Win32Testing.h"
#include "platform/win32/WindowsSupport.h"

namespace {

using namespace gui;

HWND HandleOf(const TControl& control) {
  return static_cast<HWND>(win32::testing::WindowOf(control));
}

std::string TextOf(HWND hwnd) {
  char buffer[256] = {};
  if (hwnd) GetWindowTextA(hwnd, buffer, sizeof buffer);
  return buffer;
}

std::string ClassOf(HWND hwnd) {
  char name[64] = {};
  GetClassNameA(hwnd, name, sizeof name);
  return name;
}

struct BoxSearch {
  HWND owner, found;
};

BOOL CALLBACK FindOwnedBox(HWND hwnd, LPARAM lp) {
  auto* search = reinterpret_cast<BoxSearch*>(lp);
  if (!IsWindowVisible(hwnd) || GetWindow(hwnd, GW_OWNER) != search->owner) return TRUE;
  search->found = hwnd;
  return FALSE;
}

// The visible window of this thread that the owner's modal box is.
HWND OpenBoxOwnedBy(HWND owner) {
  BoxSearch search{owner, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), FindOwnedBox, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The first form shown in this program (so this suite comes first): the
// application window, and with it the task-bar entry, is shown from a
// message posted at the form's first paint. A message posted after that
// paint finds it shown; a timer would still be waiting for an idle queue.
TEST(Win32TaskBarTest, TheEntryIsShownBeforeAnythingPostedAfterTheFirstPaintRuns) {
  HWND application = static_cast<HWND>(win32::testing::ApplicationWindowHandle());
  ASSERT_FALSE(IsWindowVisible(application)) << "a form was shown before this test";
  auto form = MakeForm<TForm>();
  form->Show();
  UpdateWindow(HandleOf(*form));  // the first paint, now
  bool shownThen = false;
  gui::testing::Post([&] { shownThen = IsWindowVisible(application) != FALSE; });
  gui::testing::ProcessEvents();
  EXPECT_TRUE(shownThen);
}

// The default error display is the system's own box, owned by the window
// the user was in; every other message is the layer's form, a window of the
// backend's class with real buttons.
TEST(Win32MessageBoxTest, TheErrorDisplayIsTheSystemBoxAndMessageDlgAForm) {
  auto main = MakeForm<TForm>();
  main->Show();
  struct Seen {
    std::string kind, title, text;
    HWND owner = nullptr;
    bool active = false;
  };
  // The box is found among the thread's windows, not taken to be the active
  // one: if the test is wrong about activation, it fails on the owner check
  // below instead of leaving the box open and the test waiting for ever.
  const auto look = [&main](Seen& seen, bool answer) {
    HWND box = OpenBoxOwnedBy(HandleOf(*main));
    seen.kind = ClassOf(box);
    seen.title = TextOf(box);
    char buffer[512] = {};
    GetDlgItemTextA(box, 0xFFFF, buffer, sizeof buffer);  // the system box's text
    seen.text = buffer;
    seen.owner = GetWindow(box, GW_OWNER);
    seen.active = GetActiveWindow() == box;
    if (answer) PostMessageA(GetFocus() ? GetFocus() : box, WM_KEYDOWN, VK_RETURN, 1);
  };
  Seen error;
  gui::testing::Post([&] { look(error, true); });
  Application().ShowException("Resource file_lst not found");
  EXPECT_EQ(error.kind, "#32770");
  EXPECT_EQ(error.title, "Setup");
  EXPECT_EQ(error.text, "Resource file_lst not found.");
  EXPECT_EQ(error.owner, HandleOf(*main));
  EXPECT_TRUE(error.active);
  EXPECT_EQ(GetActiveWindow(), HandleOf(*main)) << "the error box did not hand back";

  const MessageBoxPresenter saved = Application().SetMessageBoxPresenter(nullptr);
  Seen confirm;
  std::vector<std::string> buttons;
  gui::testing::Post([&] {
    look(confirm, false);
    HWND box = OpenBoxOwnedBy(HandleOf(*main));
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (ClassOf(c) == "Button") buttons.push_back(TextOf(c));
    PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0);
  });
  EXPECT_EQ(
      MessageDlg("The specified directory does not exist. Create it?", mtConfirmation, mbYesNo),
      mrNo);
  Application().SetMessageBoxPresenter(saved);
  EXPECT_EQ(confirm.kind, "TForm");
  EXPECT_EQ(confirm.title, "Confirm");
  EXPECT_EQ(buttons, (std::vector<std::string>{"&Yes", "&No"}));
  EXPECT_EQ(confirm.owner, HandleOf(*main));
  EXPECT_TRUE(confirm.active);
}

class Win32FormTest : public ::testing::Test {
 protected:
  void TearDown() override {
    dialog.reset();
    main.reset();
  }
  std::unique_ptr<TForm> main = MakeForm<TForm>();
  std::unique_ptr<TForm> dialog = MakeForm<TForm>();
};

TEST_F(Win32FormTest, AModalFormDisablesTheOtherWindowsUntilItEnds) {
  main->Show();
  HWND mainWindow = HandleOf(*main);
  ASSERT_NE(mainWindow, nullptr);
  bool enabledInside = true;
  bool dialogActive = false;
  gui::testing::Post([&] {
    enabledInside = IsWindowEnabled(mainWindow) != FALSE;
    dialogActive = GetActiveWindow() == HandleOf(*dialog);
    dialog->SetModalResult(mrOk);
  });
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_FALSE(enabledInside);
  EXPECT_TRUE(dialogActive);
  EXPECT_TRUE(IsWindowEnabled(mainWindow));
}

// The task-bar entry minimises and restores the whole program: a modal
// dialog, owned by the main form rather than by the application window,
// goes with it, and comes back active with its focused control.
TEST_F(Win32FormTest, MinimisingTheEntryHidesEveryFormAndRestoringBringsBackTheDialog) {
  HWND application = static_cast<HWND>(win32::testing::ApplicationWindowHandle());
  main->Show();
  new TButton(dialog.get());
  auto* edit = new TEdit(dialog.get());
  struct Seen {
    bool mainShown = true, dialogShown = true, iconic = false;
    bool mainBack = false, dialogBack = false, dialogActive = false, editFocused = false;
  } seen;
  gui::testing::Post([&] {
    edit->SetFocus();
    HWND dialogWindow = HandleOf(*dialog);
    SendMessageA(application, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    seen.mainShown = IsWindowVisible(HandleOf(*main)) != FALSE;
    seen.dialogShown = IsWindowVisible(dialogWindow) != FALSE;
    seen.iconic = IsIconic(application) != FALSE;
    SendMessageA(application, WM_SYSCOMMAND, SC_RESTORE, 0);
    seen.mainBack = IsWindowVisible(HandleOf(*main)) != FALSE;
    seen.dialogBack = IsWindowVisible(dialogWindow) != FALSE;
    seen.dialogActive = GetActiveWindow() == dialogWindow;
    seen.editFocused = GetFocus() == HandleOf(*edit);
    dialog->SetModalResult(mrOk);
  });
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_FALSE(seen.mainShown);
  EXPECT_FALSE(seen.dialogShown) << "the dialog floats over a minimised program";
  EXPECT_TRUE(seen.iconic);
  EXPECT_TRUE(seen.mainBack);
  EXPECT_TRUE(seen.dialogBack);
  EXPECT_TRUE(seen.dialogActive);
  EXPECT_TRUE(seen.editFocused);
  EXPECT_FALSE(IsIconic(application));
  EXPECT_TRUE(main->Visible());
}

// Choosing the entry when the window last worked in is gone or disabled
// activates the main form, so the keys never go to a window of no size.
TEST_F(Win32FormTest, ActivatingTheEntryWithNoUsablePopupActivatesTheMainForm) {
  TForm* mainForm = Application().CreateForm<TForm>();
  auto* edit = new TEdit(mainForm);
  mainForm->Show();
  edit->SetFocus();
  // The window last worked in goes behind the program's back.
  dialog->Show();
  ShowWindow(HandleOf(*dialog), SW_HIDE);
  HWND application = static_cast<HWND>(win32::testing::ApplicationWindowHandle());
  SetActiveWindow(application);
  gui::testing::ProcessEvents();
  EXPECT_EQ(GetActiveWindow(), HandleOf(*mainForm));
  EXPECT_EQ(GetFocus(), HandleOf(*edit));
  Application().DestroyForms();
}

TEST_F(Win32FormTest, ControlsDrawInTheirFontAtItsPixelHeight) {
  main->SetFont([] {
    TFont f;
    f.Height = -13;
    f.Style = fsBold;
    return f;
  }());
  auto* edit = new TEdit(main.get());
  main->Show();
  edit->SetFocus();
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(GetFocus(), WM_GETFONT, 0, 0));
  LOGFONTA log{};
  ASSERT_NE(GetObjectA(font, sizeof log, &log), 0);
  EXPECT_EQ(log.lfHeight, -13);
  EXPECT_EQ(log.lfWeight, FW_BOLD);
  EXPECT_STREQ(log.lfFaceName, "MS Sans Serif");
}

// The task bar shows visible windows without an owner: the application
// window, titled with the application title, owns every form, so the entry
// reads "Setup" while the main window keeps its caption "SETUP.V2". The
// entry comes once the first form has painted.
TEST_F(Win32FormTest, TheApplicationWindowOwnsTheFormsAndCarriesTheTitleForTheTaskBar) {
  main->SetCaption("SETUP.V2");
  main->Show();
  HWND application = GetWindow(HandleOf(*main), GW_OWNER);
  ASSERT_NE(application, nullptr) << "the main window has no task-bar entry of its own";
  EXPECT_EQ(TextOf(application), "Setup");
  EXPECT_EQ(TextOf(HandleOf(*main)), "SETUP.V2");
  for (const ULONGLONG end = GetTickCount64() + 5000;
       !IsWindowVisible(application) && GetTickCount64() < end;) {
    gui::testing::ProcessEvents();
    Sleep(5);
  }
  EXPECT_TRUE(IsWindowVisible(application));
  EXPECT_EQ(GetWindow(application, GW_OWNER), nullptr);
  EXPECT_FALSE(GetWindowLongPtrA(application, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  RECT r;
  GetWindowRect(application, &r);
  EXPECT_EQ(r.right - r.left, 0) << "nothing of it is seen but its entry";

  bool enabledInside = false;
  gui::testing::Post([&] {
    enabledInside = IsWindowEnabled(application) != FALSE;
    dialog->SetModalResult(mrOk);
  });
  dialog->ShowModal();
  EXPECT_TRUE(enabledInside) << "the entry still brings the modal dialog up";

  Application().SetTitle("Other");
  EXPECT_EQ(TextOf(application), "Other");
  Application().SetTitle("Setup");
}

// A form's windows are made when it is first shown, or when a window of it
// is asked for, and take everything the layer set on the controls before.
TEST_F(Win32FormTest, AHiddenFormMakesItsWindowsWhenNeededWithTheStateSetBefore) {
  using win32::testing::WindowMade;
  auto* panel = new TPanel(dialog.get());
  panel->SetBounds(8, 8, 200, 100);
  auto* edit = new TEdit(panel);
  edit->SetBounds(4, 4, 120, 21);
  auto* check = new TCheckBox(dialog.get());
  dialog->SetCaption("Licence");
  dialog->SetBounds(40, 50, 300, 200);
  dialog->SetIcon(TBitmap(16, 16, std::vector<std::uint32_t>(16 * 16, 0xFF0000FFu)));
  edit->SetText("typed before");
  check->SetChecked(true);
  check->SetEnabled(false);
  for (const TControl* c : std::initializer_list<const TControl*>{dialog.get(), panel, edit, check})
    EXPECT_FALSE(WindowMade(*c)) << "a window was made before the form was shown";
  EXPECT_EQ(dialog->Left(), 40);
  EXPECT_EQ(dialog->Top(), 50);

  // Asking for one window makes the form's, still hidden.
  HWND editWindow = HandleOf(*edit);
  ASSERT_NE(editWindow, nullptr);
  HWND form = HandleOf(*dialog);
  EXPECT_TRUE(WindowMade(*check));
  EXPECT_FALSE(IsWindowVisible(form));
  EXPECT_EQ(GetParent(editWindow), HandleOf(*panel));
  EXPECT_EQ(GetParent(HandleOf(*panel)), form);
  EXPECT_EQ(GetWindow(form, GW_CHILD), HandleOf(*panel)) << "children stack in creation order";
  EXPECT_EQ(GetWindow(HandleOf(*panel), GW_HWNDNEXT), HandleOf(*check));

  dialog->Show();
  EXPECT_TRUE(IsWindowVisible(form));
  EXPECT_TRUE(IsWindowVisible(editWindow));
  EXPECT_EQ(TextOf(form), "Licence");
  EXPECT_EQ(TextOf(editWindow), "typed before");
  EXPECT_EQ(SendMessageA(HandleOf(*check), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_FALSE(IsWindowEnabled(HandleOf(*check)));
  gui::testing::ProcessEvents();  // the icon comes after the first paint
  EXPECT_NE(SendMessageA(form, WM_GETICON, ICON_SMALL, 0), 0);
  RECT client;
  GetClientRect(form, &client);
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 200);
  RECT box;
  GetWindowRect(editWindow, &box);
  MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&box), 2);
  EXPECT_EQ(box.left, 12);
  EXPECT_EQ(box.top, 12);
}

// A form's window is made in its place at once: where the layer put it, or
// in the middle of the work area when it is to be centred; a disabled form
// is made disabled.
TEST_F(Win32FormTest, AFormIsMadeWhereItIsToBeShownAndAsEnabledAsTheLayerSays) {
  RECT work;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  dialog->SetBounds(40, 50, 300, 200);
  dialog->Show();
  POINT origin{0, 0};
  ClientToScreen(HandleOf(*dialog), &origin);
  EXPECT_EQ(origin.x, 40);
  EXPECT_EQ(origin.y, 50);

  auto centred = MakeForm<TForm>();
  centred->SetBounds(0, 0, 300, 200);
  centred->SetPosition(poScreenCenter);
  centred->SetEnabled(false);
  centred->Show();
  HWND window = HandleOf(*centred);
  RECT outer, client;
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 200);
  EXPECT_LE(std::abs((outer.left + outer.right) - (work.left + work.right)), 1);
  EXPECT_LE(std::abs((outer.top + outer.bottom) - (work.top + work.bottom)), 1);
  POINT centredOrigin{0, 0};
  ClientToScreen(window, &centredOrigin);
  EXPECT_EQ(centred->Left(), centredOrigin.x) << "the layer reads the place the window was made in";
  EXPECT_EQ(centred->Top(), centredOrigin.y);
  EXPECT_FALSE(IsWindowEnabled(window));
  centred->SetEnabled(true);
  EXPECT_TRUE(IsWindowEnabled(window));
}

// A label's "&" marks an access key unless the label shows its caption as
// it is (a path: "C:\R&D", drawn with SS_NOPREFIX, so one "&" stays one).
TEST_F(Win32FormTest, ALabelShowsAccessMarksOrItsCaptionAsItIs) {
  auto* path = new TLabel(main.get());
  path->SetShowAccelChar(false);
  path->SetCaption("C:\\R&D");
  auto* named = new TLabel(main.get());
  named->SetCaption("Directory &Name:");
  main->Show();
  for (auto [label, prefix] : {std::pair{path, false}, std::pair{named, true}}) {
    HWND hwnd = HandleOf(*label);
    EXPECT_EQ(TextOf(hwnd), label->Caption());
    EXPECT_EQ((GetWindowLongPtrA(hwnd, GWL_STYLE) & SS_NOPREFIX) == 0, prefix) << label->Caption();
  }
}

std::string ReadAsset(const char* name) {
  const char* source = std::getenv("TOVRA_SOURCE_DIR");
  if (!source) return {};
  // A host path seen from Wine: drive Z: is the host's root.
  std::ifstream in(std::string("Z:") + source + "/assets/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Win32PictureTest, TheSystemsImagingComponentDecodesTheBannerJpegAndThePngGlyphs) {
  const std::string banner = ReadAsset("banner.jpg");
  const std::string glyph = ReadAsset("stock-ok.png");
  ASSERT_FALSE(banner.empty()) << "TOVRA_SOURCE_DIR names the source tree";
  const TBitmap jpeg = TBitmap::FromBytes(banner);
  EXPECT_EQ(jpeg.Width(), 212);
  EXPECT_EQ(jpeg.Height(), 312);
  const TBitmap png = TBitmap::FromBytes(glyph);
  EXPECT_EQ(png.Width(), 18);
  EXPECT_EQ(png.Height(), 18);
  EXPECT_THROW(TBitmap::FromBytes("no picture at all"), base::Exception);
}

// A 24-bit BMP of two pixels, blue then green, built here byte by byte.
std::string TwoPixelBmp() {
  std::string bmp;
  const auto le = [&bmp](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) bmp += static_cast<char>((value >> (8 * i)) & 0xFFu);
  };
  bmp += "BM";
  le(62, 4), le(0, 4), le(54, 4);                      // file size, reserved, pixels' offset
  le(40, 4), le(2, 4), le(1, 4), le(1, 2), le(24, 2);  // header size, 2 x 1, planes, bits
  le(0, 4), le(8, 4), le(2835, 4), le(2835, 4), le(0, 4), le(0, 4);
  bmp += std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00", 8);  // B G R, B G R, row padding
  return bmp;
}

// The decoder is picked from the first bytes; a GIF has no decoder named
// that way and is left to the factory's own search.
TEST(Win32PictureTest, EachFormatDecodesWhetherItsDecoderIsNamedOrSearchedFor) {
  const std::string gif(
      "GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\x00\x00\x00\x00\x00"
      "\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3B",
      35);
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::uint32_t> pixels;
  } cases[] = {
      {"BMP", TwoPixelBmp(), {0xFF0000FFu, 0xFF00FF00u}},
      {"GIF", gif, {0xFFFF0000u}},
  };
  for (const auto& c : cases) {
    const TBitmap picture = TBitmap::FromBytes(c.bytes);
    EXPECT_EQ(picture.Pixels(), c.pixels) << c.what;
  }
}

// Bytes that begin as a known format but are damaged are refused, whether
// the named decoder or the factory's search gives up on them.
TEST(Win32PictureTest, DamagedPicturesOfEachNamedFormatAreRefused) {
  const std::string png = ReadAsset("stock-ok.png");
  ASSERT_FALSE(png.empty()) << "TOVRA_SOURCE_DIR names the source tree";
  for (const std::string& bytes : {png.substr(0, 8), png.substr(0, 40) + std::string(60, 'x'),
                                   std::string("\xFF\xD8\xFF\xE0garbage", 11),
                                   TwoPixelBmp().substr(0, 20), std::string("GIF89a")}) {
    EXPECT_THROW((void)TBitmap::FromBytes(bytes), base::Exception) << bytes.size() << " bytes";
  }
}

}  // namespace
