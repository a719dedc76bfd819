// Pictures of the windows the user sees, as drawn at 96 dpi, written
// to screenshots/ in the test's working folder (the build tree). Each must
// have its window's client size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "WizardFixture.h"
#include "wizard/LicencjaE.h"
#include "wizard/Unit2.h"
#include "wizard/Unit3.h"

namespace {

using namespace wizard;
using wizard_testing::WizardTest;

class ScreenshotTest : public WizardTest {
 protected:
  // Shows the form if it is hidden, saves its picture and reads it back.
  gui::TBitmap Shoot(gui::TForm& form, const std::string& name) {
    const bool wasVisible = form.Visible();
    if (!wasVisible) form.Show();
    gui::testing::ProcessEvents();
    const auto folder = std::filesystem::current_path() / "screenshots";
    std::filesystem::create_directories(folder);
    // Runs of this test go side by side (both locales at once, the stress
    // command's copies): each reads back a picture of its own, and the
    // last one renamed into place stays for a look.
    const auto file = folder / name;
    const auto own = folder / (name + "." + std::to_string(std::random_device{}()) + ".new");
    EXPECT_TRUE(gui::testing::SaveScreenshot(form, own.string()));
    if (!wasVisible) form.Hide();
    std::string bytes;
    {
      std::ifstream in(own, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::error_code ignored;
    std::filesystem::rename(own, file, ignored);
    return gui::TBitmap::FromBytes(bytes);
  }
};

TEST_F(ScreenshotTest, EachWindowIsDrawnAtItsClientSize) {
  StartUp();
  struct Shot {
    gui::TForm* form;
    const char* file;
    int width;
    int height;
  };
  // The form pointers are read here, after StartUp(), and not in a table at file level, which
  // would be filled before the forms are there.
  for (const Shot& shot : {Shot{Form2, "main-window.png", 555, 316},
                           Shot{FormLicencjaE, "licence-dialog.png", 476, 468},
                           Shot{Form3, "shortcut-dialog.png", 221, 88}}) {
    SCOPED_TRACE(shot.file);
    const gui::TBitmap picture = Shoot(*shot.form, shot.file);
    EXPECT_EQ(picture.Width(), shot.width);
    EXPECT_EQ(picture.Height(), shot.height);
  }
}

// The two message dialogs the wizard shows, as the layer builds them.
TEST_F(ScreenshotTest, TheMessageDialogsAreDrawnAtTheSizeTheyWereBuiltTo) {
  StartUp();
  struct Box {
    const char* file;
    const char* text;
    gui::TMsgDlgType type;
    gui::TMsgDlgButtons buttons;
  };
  for (const Box& box :
       {Box{"confirm-box.png", "The specified directory does not exist. Create it?",
            gui::mtConfirmation, gui::mbYesNo},
        Box{"error-box.png", "Unable to create folder: q:\\Tovra. \rChose another one.",
            gui::mtError, gui::mbOK}}) {
    SCOPED_TRACE(box.file);
    gui::MessageBoxRequest request;
    request.title = gui::MessageDlgCaption(box.type);
    request.text = box.text;
    request.icon = box.type == gui::mtError ? gui::MessageIcon::Stop : gui::MessageIcon::Question;
    request.buttons = box.buttons;
    // A box with OK alone has OK for Enter and for Esc; the Yes/No box has Yes for Enter and No
    // for Esc.
    request.defaultButton = box.buttons == gui::mbOK ? gui::mbOK : gui::mbYes;
    request.escapeButton = box.buttons == gui::mbOK ? gui::mbOK : gui::mbNo;
    const auto form = gui::CreateMessageDialog(request);
    const gui::TBitmap picture = Shoot(*form, box.file);
    // The expected size is the form's own, not a fixed number as for the designed windows.
    EXPECT_EQ(picture.Width(), form->ClientWidth());
    EXPECT_EQ(picture.Height(), form->ClientHeight());
  }
}

TEST_F(ScreenshotTest, MainWindowShowsTheBannerAndTheSkyBlueBackground) {
  StartUp();
  const gui::TBitmap picture = Shoot(*Form2, "main-window.png");
  ASSERT_EQ(picture.Width(), 555);
  const std::uint32_t sky = 0xFFA6CAF0;  // 0xAARRGGBB
  EXPECT_EQ(picture.Pixel(214, 10), sky) << "the strip right of the banner";
  EXPECT_EQ(picture.Pixel(100, 314), sky) << "the strip below the banner";
  EXPECT_EQ(picture.Pixel(216, 290), sky) << "the window between banner and buttons";
  EXPECT_NE(picture.Pixel(100, 150), sky) << "the banner itself";
}

#ifdef _WIN32
// The windows at 96 dpi under the classic scheme, as Setup.exe drew them
// before it scaled itself and followed high contrast
// (tests/wizard/win32/reference-96dpi/, Wine's drawing on x86 and x64
// alike): laying out at the DPI and pairing the colours by side must leave
// them pixel for pixel as they were.
std::string Reference(const std::string& name) {
  const char* source = std::getenv("TOVRA_SOURCE_DIR");
  if (!source) return {};
  std::ifstream in(std::string("Z:") + source + "/tests/wizard/win32/reference-96dpi/" + name,
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(ScreenshotTest, AtNinetySixDpiEachWindowIsPixelForPixelAsBefore) {
  StartUp();
  auto compare = [&](gui::TForm& form, const std::string& name) {
    SCOPED_TRACE(name);
    const std::string bytes = Reference(name);
    ASSERT_FALSE(bytes.empty()) << "TOVRA_SOURCE_DIR names the source tree";
    const gui::TBitmap before = gui::TBitmap::FromBytes(bytes);
    const gui::TBitmap now = Shoot(form, name);
    ASSERT_EQ(now.Width(), before.Width());
    ASSERT_EQ(now.Height(), before.Height());
    int differing = 0;
    for (int y = 0; y < now.Height(); ++y)
      for (int x = 0; x < now.Width(); ++x)
        differing += (now.Pixel(x, y) | 0xFF000000u) != (before.Pixel(x, y) | 0xFF000000u);
    EXPECT_EQ(differing, 0) << "of " << now.Width() * now.Height() << " pixels";
  };
  compare(*Form2, "main-window.png");
  compare(*FormLicencjaE, "licence-dialog.png");
  compare(*Form3, "shortcut-dialog.png");
  gui::MessageBoxRequest request;
  request.title = gui::MessageDlgCaption(gui::mtConfirmation);
  request.text = "The specified directory does not exist. Create it?";
  request.icon = gui::MessageIcon::Question;
  request.buttons = gui::mbYesNo;
  request.defaultButton = gui::mbYes;
  request.escapeButton = gui::mbNo;
  compare(*gui::CreateMessageDialog(request), "confirm-box.png");
}
#endif

}  // namespace
