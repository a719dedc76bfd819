// What the Win32 backend adds to the layer, seen from outside as a user or
// another program sees it: the system's message box with its title, lines,
// keys and the program's own button words; the application window that
// carries the title for the task bar; modal forms that disable the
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

// Answers the message box that is up with a key, after reading its title and text.
struct BoxAnswer {
  std::string title;
  std::string text;
};

HWND ActiveBox() {
  HWND box = GetActiveWindow();
  char name[64] = {};
  GetClassNameA(box, name, sizeof name);
  return std::string(name) == "#32770" ? box : nullptr;
}

void AnswerBox(BoxAnswer& seen, WPARAM key) {
  gui::testing::Post([&seen, key] {
    HWND box = ActiveBox();
    if (!box) return ADD_FAILURE() << "no message box is up";
    char buffer[512] = {};
    GetWindowTextA(box, buffer, sizeof buffer);
    seen.title = buffer;
    GetDlgItemTextA(box, 0xFFFF, buffer, sizeof buffer);  // the box's text
    seen.text = buffer;
    HWND focus = GetFocus();
    PostMessageA(focus ? focus : box, WM_KEYDOWN, key, 1);
  });
}

TEST(Win32MessageBoxTest, ShowsTitleAndTextAndAnswersEnterAndEscAsTheKindSays) {
  struct Case {
    TMsgDlgType type;
    TMsgDlgButtons buttons;
    WPARAM key;
    TModalResult want;
  };
  for (const Case& c : {Case{mtError, mbOK, VK_ESCAPE, mrOk}, Case{mtError, mbOK, VK_RETURN, mrOk},
                        Case{mtConfirmation, mbYesNo, VK_ESCAPE, mrNo},
                        Case{mtConfirmation, mbYesNo, VK_RETURN, mrYes}}) {
    SCOPED_TRACE(c.key == VK_ESCAPE ? "Esc" : "Enter");
    BoxAnswer seen;
    AnswerBox(seen, c.key);
    EXPECT_EQ(MessageDlg("Unable to create folder: q:\\x. \rChose another one.", c.type, c.buttons),
              c.want);
    EXPECT_EQ(seen.title, c.type == mtError ? "Error" : "Confirm");
    EXPECT_EQ(seen.text, "Unable to create folder: q:\\x. \rChose another one.");
  }
}

TEST(Win32MessageBoxTest, TheErrorDisplayIsCaptionedWithTheApplicationTitle) {
  BoxAnswer seen;
  AnswerBox(seen, VK_RETURN);
  Application().ShowException("Resource file_lst not found");
  EXPECT_EQ(seen.title, "Setup");
  EXPECT_EQ(seen.text, "Resource file_lst not found.");
}

std::string TextOf(HWND hwnd) {
  char buffer[256] = {};
  if (hwnd) GetWindowTextA(hwnd, buffer, sizeof buffer);
  return buffer;
}

RECT RectIn(HWND parent, HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The system's box with the program's words: "&Yes" and "&No" whatever the
// system's language, the two centred, and a close box (which a system Yes/No
// box lacks) answering No, as Esc does.
TEST(Win32MessageBoxTest, YesNoBoxHasTheProgramsButtonTextsAndACloseBoxThatAnswersNo) {
  struct Seen {
    std::string yes, no;
    bool cancelShown = true;
    bool closeBox = false;
    bool yesFocused = false;
    int leftGap = -1, rightGap = -2;
  } seen;
  gui::testing::Post([&seen] {
    HWND box = ActiveBox();
    if (!box) return ADD_FAILURE() << "no message box is up";
    HWND yes = GetDlgItem(box, IDYES), no = GetDlgItem(box, IDNO);
    seen.yes = TextOf(yes);
    seen.no = TextOf(no);
    HWND cancel = GetDlgItem(box, IDCANCEL);
    seen.cancelShown = cancel && IsWindowVisible(cancel);
    HMENU menu = GetSystemMenu(box, FALSE);
    const bool sysMenu = (GetWindowLongPtrA(box, GWL_STYLE) & WS_SYSMENU) != 0;
    seen.closeBox = sysMenu && menu && !(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
    seen.yesFocused = GetFocus() == yes;
    RECT client;
    GetClientRect(box, &client);
    seen.leftGap = RectIn(box, yes).left;
    seen.rightGap = client.right - RectIn(box, no).right;
    PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0);
  });
  EXPECT_EQ(
      MessageDlg("The specified directory does not exist. Create it?", mtConfirmation, mbYesNo),
      mrNo);
  EXPECT_EQ(seen.yes, "&Yes");
  EXPECT_EQ(seen.no, "&No");
  EXPECT_FALSE(seen.cancelShown) << "only Yes and No are shown";
  EXPECT_TRUE(seen.closeBox);
  EXPECT_TRUE(seen.yesFocused) << "Yes is the default button";
  EXPECT_LE(std::abs(seen.leftGap - seen.rightGap), 1) << "Yes and No stand centred";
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
