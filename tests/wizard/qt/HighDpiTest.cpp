// The wizard on a screen at twice the design's scale (QT_SCALE_FACTOR=2,
// set while the program starts, before its main makes the application): the banner is the one drawn at 200 %, shown pixel for
// pixel, not the 100 % one blown up.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>

#include "WizardFixture.h"
#include "gui/Testing.h"
#include "gui/qt/QtPeer.h"
#include "wizard/Assets.h"
#include "wizard/Unit2.h"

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

}  // namespace

