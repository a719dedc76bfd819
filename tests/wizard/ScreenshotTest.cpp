// Pictures of the windows the user sees, as drawn at 96 dpi, written
// to screenshots/ in the test's working folder (the build tree). Each must
// have its window's client size.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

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
    request.defaultButton = box.buttons == gui::mbOK ? gui::mbOK : gui::mbYes;
    request.escapeButton = box.buttons == gui::mbOK ? gui::mbOK : gui::mbNo;
    const auto form = gui::CreateMessageDialog(request);
    const gui::TBitmap picture = Shoot(*form, box.file);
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

}  // namespace
