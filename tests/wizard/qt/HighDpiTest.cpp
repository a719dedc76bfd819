// The wizard on a screen at twice the design's scale (QT_SCALE_FACTOR=2,
// set while the program starts, before its main makes the application):
// the banner and the glyphs are the ones drawn at 200 %, shown pixel for
// pixel, not the 100 % ones blown up; every window's picture is twice its
// design's size, written to screenshots/2x/ in the test's working folder.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "WizardFixture.h"
#include "gui/Testing.h"
#include "gui/qt/QtPeer.h"
#include "wizard/Assets.h"
#include "wizard/LicencjaE.h"
#include "wizard/Unit2.h"
#include "wizard/Unit3.h"

namespace {

using wizard_testing::WizardTest;

// Qt reads the scale factor when the application is made, in main.
const bool kTwiceTheScale = [] { return setenv("QT_SCALE_FACTOR", "2", 1) == 0; }();

TEST_F(WizardTest, AtTwiceTheScaleTheBannerIsThePictureDrawnAt200Percent) {
  StartUp();
  gui::testing::ProcessEvents();
  QWidget* image = static_cast<gui::qt::QtPeer*>(wizard::Form2->Image2->Peer())->Widget();
  ASSERT_TRUE(kTwiceTheScale);
  ASSERT_EQ(image->devicePixelRatioF(), 2.0);
  const QImage shown = image->grab().toImage();
  const gui::TBitmap made = gui::TBitmap::FromBytes(wizard::assets::Banner200());
  ASSERT_EQ(made.Width(), 424);
  int differing = 0;
  for (int y = 0; y < made.Height(); ++y)
    for (int x = 0; x < made.Width(); ++x)
      differing += (shown.pixel(x, y) | 0xFF000000u) != (made.Pixel(x, y) | 0xFF000000u);
  EXPECT_EQ(differing, 0) << "of " << made.Width() * made.Height() << " pixels";
}

// Qt is given the 200 % glyph with its ratio: the icon at the button's
// (design) size and a ratio of 2 is that picture, its key colour clear.
TEST_F(WizardTest, AtTwiceTheScaleTheNextGlyphIsThePictureDrawnAt200Percent) {
  StartUp();
  gui::testing::ProcessEvents();
  auto* next = static_cast<QPushButton*>(
      static_cast<gui::qt::QtPeer*>(wizard::Form2->BtnDalej->Peer())->Widget());
  ASSERT_EQ(next->devicePixelRatioF(), 2.0);
  ASSERT_EQ(next->iconSize(), QSize(13, 13));
  const QImage shown = next->icon().pixmap(next->iconSize(), 2.0).toImage();
  const gui::TBitmap made = gui::TBitmap::FromBytes(wizard::assets::NextArrow(200));
  ASSERT_EQ(made.Width(), 26);
  ASSERT_EQ(shown.size(), QSize(26, 26));
  const std::uint32_t key = made.Pixel(0, made.Height() - 1);
  int differing = 0;
  for (int y = 0; y < made.Height(); ++y)
    for (int x = 0; x < made.Width(); ++x) {
      const std::uint32_t want = made.Pixel(x, y) == key ? 0u : made.Pixel(x, y) | 0xFF000000u;
      differing += (qAlpha(shown.pixel(x, y)) == 0 ? 0u : shown.pixel(x, y)) != want;
    }
  EXPECT_EQ(differing, 0) << "of " << made.Width() * made.Height() << " pixels";
}

// The window's icon carries the pictures drawn for 150 and 200 %, so that
// a title bar or task bar at twice the scale gets the 64 px one.
TEST_F(WizardTest, AtTwiceTheScaleTheWindowsIconCarriesItsLargerPictures) {
  StartUp();
  const QIcon icon = static_cast<gui::qt::QtPeer*>(wizard::Form2->Peer())->Widget()->windowIcon();
  const QList<QSize> sizes = icon.availableSizes();
  for (const QSize size : {QSize(32, 32), QSize(48, 48), QSize(64, 64)})
    EXPECT_TRUE(sizes.contains(size)) << size.width();
  const QImage shown = icon.pixmap(QSize(64, 64)).toImage();
  const gui::TBitmap made = gui::TBitmap::FromBytes(wizard::assets::WindowIcon(200));
  ASSERT_EQ(shown.size(), QSize(made.Width(), made.Height()));
  int differing = 0;
  for (int y = 0; y < made.Height(); ++y)
    for (int x = 0; x < made.Width(); ++x)
      differing += (qAlpha(made.Pixel(x, y)) == 0 ? 0u : made.Pixel(x, y)) !=
                   (qAlpha(shown.pixel(x, y)) == 0 ? 0u : shown.pixel(x, y));
  EXPECT_EQ(differing, 0) << "of " << made.Width() * made.Height() << " pixels";
}

TEST_F(WizardTest, AtTwiceTheScaleEveryWindowIsDrawnAtTwiceItsSize) {
  StartUp();
  const auto folder = std::filesystem::current_path() / "screenshots" / "2x";
  std::filesystem::create_directories(folder);
  struct Shot {
    gui::TForm* form;
    const char* file;
  };
  for (const Shot& shot : {Shot{wizard::Form2, "main-window.png"},
                           Shot{wizard::FormLicencjaE, "licence-dialog.png"},
                           Shot{wizard::Form3, "shortcut-dialog.png"}}) {
    SCOPED_TRACE(shot.file);
    const bool wasVisible = shot.form->Visible();
    if (!wasVisible) shot.form->Show();
    gui::testing::ProcessEvents();
    const QPixmap picture =
        static_cast<gui::qt::QtPeer*>(shot.form->Peer())->Widget()->grab();
    EXPECT_TRUE(picture.save(QString::fromStdString((folder / shot.file).string()), "PNG"));
    EXPECT_EQ(picture.width(), 2 * shot.form->ClientWidth());
    EXPECT_EQ(picture.height(), 2 * shot.form->ClientHeight());
    if (!wasVisible) shot.form->Hide();
  }
}

}  // namespace

