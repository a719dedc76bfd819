// The pictures start-up decodes: those the program carries are the
// pictures of assets/, and when they cannot be decoded (a damaged banner,
// or a system whose imaging component fails every picture) the error goes
// to the default error display, the windows are made without the picture,
// and the program runs and ends as usual. And one Setup at a time: a second
// start on the same machine brings the running one forward and ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "WizardFixture.h"
#include "base/Exception.h"
#include "support/TestSupport.h"
#include "wizard/Assets.h"
#include "wizard/Startup.h"
#include "wizard/Unit2.h"

namespace {

using wizard::Form2;
using wizard_testing::WizardTest;

std::string SourceAsset(const std::string& name) {
  const char* source = std::getenv("TOVRA_SOURCE_DIR");
  if (!source) return {};
#ifdef _WIN32
  const std::string root = std::string("Z:") + source;  // the host's root, seen from Wine
#else
  const std::string root = source;
#endif
  std::ifstream in(root + "/assets/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The largest difference of one channel between two pictures' pixels.
int LargestDifference(const gui::TBitmap& a, const gui::TBitmap& b) {
  int largest = 0;
  for (std::size_t i = 0; i < a.Pixels().size() && i < b.Pixels().size(); ++i) {
    for (int shift = 0; shift < 32; shift += 8) {
      const auto channel = [shift](std::uint32_t pixel) {
        return static_cast<int>((pixel >> shift) & 0xFFu);
      };
      largest = std::max(largest, std::abs(channel(a.Pixels()[i]) - channel(b.Pixels()[i])));
    }
  }
  return largest;
}

// The program carries its pictures as bitmaps that the build makes; they
// must be the pictures drawn, alpha included: the same pixels, but
// for the JPEG banner, where two decoders may round one level apart.
TEST(CarriedPictureTest, EachIsThePictureOfAssetsPixelForPixel) {
  const struct {
    const char* file;
    std::string_view (*carried)();
    int tolerance;
  } pictures[] = {{"banner.jpg", wizard::assets::Banner, 1},
                  {"icon.png", wizard::assets::WindowIcon, 0},
                  {"next.png", wizard::assets::NextArrow, 0},
                  {"cancel-pair.png", wizard::assets::CancelPair, 0},
                  {"stock-ok.png", wizard::assets::StockOk, 0},
                  {"stock-cancel.png", wizard::assets::StockCancel, 0},
                  {"stock-no.png", wizard::assets::StockNo, 0}};
  for (const auto& picture : pictures) {
    const std::string drawn = SourceAsset(picture.file);
    ASSERT_FALSE(drawn.empty()) << "TOVRA_SOURCE_DIR names the source tree: " << picture.file;
    const gui::TBitmap expected = gui::testing::DecodeWithBackend(drawn);
    const gui::TBitmap carried = gui::testing::DecodeWithBackend(picture.carried());
    EXPECT_EQ(carried.Width(), expected.Width()) << picture.file;
    EXPECT_EQ(carried.Height(), expected.Height()) << picture.file;
    EXPECT_LE(LargestDifference(carried, expected), picture.tolerance) << picture.file;
  }
}

struct PictureCase {
  const char* name;
  // The decoder put in for the run, given the backend's own.
  gui::TApplication::ImageDecoder (*decoder)();
  bool bannerShown;
  bool nextArrowShown;
};
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

// The banner's first bytes alone: a picture whose header breaks off, decoded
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

// The second start is a host of its own on the same machine, as a second
// process has; it makes no window, and the running one takes its call in
// its own loop, with its window in front.
TEST_F(WizardTest, ASecondStartBringsTheRunningOneForwardAndEnds) {
  int second = -1;
  gui::TForm* formsOfTheSecond = nullptr;
  int calls = 0;
  gui::TForm* activeAtTheCall = nullptr;
  gui::TForm* running = nullptr;
  gui::Application().OnLaterStart = [&](gui::TObject*) {
    ++calls;
    activeAtTheCall = gui::testing::ActiveForm();
  };
  const int code = RunWithLoop([&] {
    const platform::Host secondHost =
        machine().MakeHost(std::make_unique<testing_support::MemoryResourceStore>());
    // Else the second start would run a whole Setup inside this one.
    ASSERT_EQ(secondHost.system->ClaimInstance(), nullptr) << "the claim was granted twice";
    running = Form2;
    gui::testing::LeaveForAnotherProgram();
    second = wizard::RunSetup(gui::Application(), secondHost);
    formsOfTheSecond = Form2 == running ? nullptr : Form2;
    for (int turn = 0; turn < 1000 && calls == 0; ++turn) gui::testing::ProcessEvents();
  });
  gui::Application().OnLaterStart = nullptr;
  EXPECT_EQ(code, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(formsOfTheSecond, nullptr) << "the second start made windows";
  EXPECT_EQ(calls, 1) << "the running Setup was not called";
  EXPECT_EQ(activeAtTheCall, running) << "the running Setup did not come to the front";
}

}  // namespace
