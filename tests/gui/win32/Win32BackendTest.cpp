// What the Win32 backend adds to the layer, seen from outside as a user or
// another program sees it: the system's message box with its title, lines
// and keys; modal forms that disable the program's other windows; fonts at
// their pixel heights; pictures decoded by WIC.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace
