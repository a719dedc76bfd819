// Start-up when pictures cannot be decoded: a damaged banner, or a system
// whose imaging component fails every picture. The error goes to the
// default error display, the windows are made without the picture, and
// the program runs and ends as usual.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "WizardFixture.h"
#include "base/Exception.h"
#include "wizard/Assets.h"
#include "wizard/Unit2.h"

namespace {

using wizard::Form2;
using wizard_testing::WizardTest;

struct PictureCase {
  const char* name;
  // The decoder put in for the run, given the backend's own.
  gui::TApplication::ImageDecoder (*decoder)();
  bool bannerShown;
  bool nextArrowShown;
};
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

// The banner's first bytes alone: a JPEG whose header breaks off, decoded
// by the backend's real decoder.
gui::TApplication::ImageDecoder DamagedBanner() {
  return [](std::string_view bytes) {
    const std::string_view banner = wizard::assets::Banner();
    return gui::testing::DecodeWithBackend(bytes.data() == banner.data() ? banner.substr(0, 20)
                                                                         : bytes);
  };
}

gui::TApplication::ImageDecoder NoImagingComponent() {
  return
      [](std::string_view) -> gui::TBitmap { throw base::Exception("Bitmap image is not valid"); };
}

class PictureFailureTest : public WizardTest, public ::testing::WithParamInterface<PictureCase> {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    saved_ = gui::Application().SetImageDecoder(GetParam().decoder());
  }
  void TearDown() override {
    gui::Application().SetImageDecoder(saved_);
    WizardTest::TearDown();
  }
  gui::TApplication::ImageDecoder saved_;
};

TEST_P(PictureFailureTest, GoesToTheErrorDisplayAndStartUpGoesOn) {
  bool shown = false;
  bool banner = false;
  bool arrow = false;
  const int code = RunWithLoop([&] {
    shown = Form2->Visible();
    banner = !Form2->Image2->Picture().Empty();
    arrow = !Form2->BtnDalej->Glyph().Empty();
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(shown) << "the main window came up";
  EXPECT_EQ(banner, GetParam().bannerShown);
  EXPECT_EQ(arrow, GetParam().nextArrowShown);
  ASSERT_FALSE(boxes_.empty()) << "the failure was not shown";
  for (const auto& box : boxes_) {
    EXPECT_EQ(box.request.title, "Setup");
    EXPECT_EQ(box.request.icon, gui::MessageIcon::Stop);
    EXPECT_EQ(box.request.buttons, gui::mbOK);
    EXPECT_FALSE(box.request.text.empty());
    EXPECT_FALSE(box.mainWindowVisible) << "pictures are decoded before the window is shown";
  }
  if (GetParam().nextArrowShown) {
    EXPECT_EQ(boxes_.size(), 1u) << "only the banner failed";
  } else {
    EXPECT_EQ(boxes_.front().request.text, "Bitmap image is not valid.");
  }
}

INSTANTIATE_TEST_SUITE_P(Decoders, PictureFailureTest,
                         ::testing::Values(PictureCase{"DamagedBanner", DamagedBanner, false, true},
                                           PictureCase{"NoImagingComponent", NoImagingComponent,
                                                       false, false}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
