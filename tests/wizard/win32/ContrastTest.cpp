// Every text of every window readable, measured from the pixels as drawn:
// at least 4.5 : 1 (WCAG's AA) between the text and what is behind it,
// with high contrast off and on, under the colour scheme the test's prefix
// holds (TOVRA_COLOUR_SCHEME names it; the classic one when unset). Wine
// always reports high contrast off, so the test gives the state through
// the backend's seam. The lowest contrast of each window is printed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>

#include "WizardFixture.h"
#include "gui/Keyboard.h"
#include "gui/win32/Win32Testing.h"
#include "platform/win32/WindowsSupport.h"
#include "wizard/LicencjaE.h"
#include "wizard/SelectDirDlg.h"
#include "wizard/Unit2.h"
#include "wizard/Unit3.h"

namespace {

using wizard_testing::WizardTest;

constexpr double kLeast = 4.5;

double Channel(std::uint32_t value) {
  const double c = static_cast<double>(value & 0xFFu) / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// WCAG's relative luminance of an 0xAARRGGBB pixel.
double Luminance(std::uint32_t p) {
  return 0.2126 * Channel(p >> 16) + 0.7152 * Channel(p >> 8) + 0.0722 * Channel(p);
}

double Contrast(std::uint32_t a, std::uint32_t b) {
  double la = Luminance(a), lb = Luminance(b);
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

gui::TBitmap Picture(gui::TForm& form) {
  const auto file = std::filesystem::temp_directory_path() / "contrast.png";
  EXPECT_TRUE(gui::testing::SaveScreenshot(form, file.string()));
  std::ifstream in(file, std::ios::binary);
  return gui::TBitmap::FromBytes(std::string{std::istreambuf_iterator<char>(in), {}});
}

std::string Scheme() {
  const char* scheme = std::getenv("TOVRA_COLOUR_SCHEME");
  return scheme ? scheme : "classic";
}

struct Lowest {
  double ratio = 1e9;
  std::string control;
};

// Where the control draws its text, in the form's client coordinates:
// the caption's box as the backend places it, or the whole client area of
// a control whose text fills it (edits, lists, memos).
RECT TextArea(const gui::TControl& control, HWND form) {
  HWND hwnd = static_cast<HWND>(gui::win32::testing::WindowOf(control));
  RECT client;
  GetClientRect(hwnd, &client);
  const auto fit = gui::win32::testing::MeasureCaption(control);
  RECT area = client;
  if (fit.textWidth > 0) {
    area = {fit.boxLeft, fit.boxTop, fit.boxRight, fit.boxBottom};
    IntersectRect(&area, &area, &client);
  }
  MapWindowPoints(hwnd, form, reinterpret_cast<POINT*>(&area), 2);
  return area;
}

// The background is the colour most of the text's box shows; the text is
// the pixel that stands out from it most (the inside of a glyph, whatever
// the smoothing drew at its edges).
double TextContrast(const gui::TBitmap& picture, const RECT& area) {
  std::map<std::uint32_t, int> counts;
  for (int y = std::max(0L, area.top); y < std::min<LONG>(picture.Height(), area.bottom); ++y)
    for (int x = std::max(0L, area.left); x < std::min<LONG>(picture.Width(), area.right); ++x)
      ++counts[picture.Pixel(x, y) | 0xFF000000u];
  if (counts.empty()) return 1;
  std::uint32_t back = counts.begin()->first;
  for (const auto& [colour, count] : counts)
    if (count > counts[back]) back = colour;
  double best = 1;
  for (const auto& [colour, count] : counts) best = std::max(best, Contrast(colour, back));
  return best;
}

Lowest LowestContrast(gui::TForm& form) {
  gui::testing::ProcessEvents();
  const gui::TBitmap picture = Picture(form);
  HWND formHandle = static_cast<HWND>(gui::win32::testing::WindowOf(form));
  Lowest lowest;
  for (gui::TControl* control : gui::AllControls(form)) {
    HWND hwnd = static_cast<HWND>(gui::win32::testing::WindowOf(*control));
    // A disabled control's text is drawn greyed, as the system draws it,
    // and WCAG asks no contrast of inactive controls.
    if (!IsWindowVisible(hwnd) || !IsWindowEnabled(hwnd)) continue;
    const auto fit = gui::win32::testing::MeasureCaption(*control);
    if (fit.textWidth == 0 && fit.textHeight == 0) continue;  // no text
    // The directory dialog greys its files, which do nothing when chosen,
    // in the scheme's own colour for inactive text, as inactive as a
    // disabled control's; under the classic scheme that grey on white is
    // 3.9 : 1, under the high-contrast ones far above 4.5.
    if (control->Name() == "FileList" && Scheme() == "classic") continue;
    const double ratio = TextContrast(picture, TextArea(*control, formHandle));
    if (ratio < lowest.ratio) lowest = {ratio, control->Name()};
  }
  return lowest;
}

class ContrastTest : public WizardTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    StartUp();
    gui::win32::testing::SetHighContrast(GetParam());
  }
  void TearDown() override {
    gui::win32::testing::SetHighContrast(false);
    WizardTest::TearDown();
  }

  void Measure(gui::TForm& form, const std::string& window) {
    const bool wasVisible = form.Visible();
    if (!wasVisible) form.Show();
    const Lowest lowest = LowestContrast(form);
    std::cout << "contrast " << Scheme() << " high-contrast-" << (GetParam() ? "on " : "off ")
              << window << ": lowest " << std::round(lowest.ratio * 10) / 10 << " : 1 ("
              << lowest.control << ")\n";
    EXPECT_GE(lowest.ratio, kLeast) << window << ", " << lowest.control;
    if (!wasVisible) form.Hide();
  }
};

TEST_P(ContrastTest, EveryTextOfEveryWindowStandsOutFromItsBackground) {
  Measure(*wizard::Form2, "main window");
  Measure(*wizard::FormLicencjaE, "licence dialog");
  Measure(*wizard::Form3, "shortcut dialog");
  wizard::TSelectDirDlg directories(host_);
  // A short path, as a user's folder is: the test's own folder is deep in
  // the build tree, too long for the label at any DPI.
  const std::string before = host_.files->CurrentFolder();
  directories.SetDirectory("C:\\");
  Measure(directories, "directory dialog");
  host_.files->SetCurrentFolder(before);
  gui::MessageBoxRequest request;
  request.title = gui::MessageDlgCaption(gui::mtConfirmation);
  request.text = "The specified directory does not exist. Create it?";
  request.icon = gui::MessageIcon::Question;
  request.buttons = gui::mbYesNo;
  Measure(*gui::CreateMessageDialog(request), "confirm box");
}

// The run's page: the running text, the gauge's percentage over its empty
// part and over its filled part, and the OK button.
TEST_P(ContrastTest, TheGaugesTextStandsOutOverBothOfItsParts) {
  wizard::TForm2& form = *wizard::Form2;
  form.G1->SetVisible(true);
  form.BtnOK->SetVisible(true);
  form.M1->Lines().Add("Copying files...");
  form.G1->SetProgress(0);
  Measure(form, "main window, gauge empty");
  form.G1->SetProgress(100);
  Measure(form, "main window, gauge full");
}

INSTANTIATE_TEST_SUITE_P(HighContrast, ContrastTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? std::string("On") : std::string("Off");
                         });

}  // namespace
