// The forms at the display's DPI, as a user of a scaled screen sees them:
// the program runs at the DPI the test's prefix gives (TOVRA_EXPECTED_DPI,
// 96 when unset), each window's client area and each control's rectangle
// are the design's times DPI / 96, no text is cut by its control, and a
// WM_DPICHANGED lays the form out anew in the rectangle it suggests, with
// the focus and the texts as they were. Pictures of each window at that DPI
// go to screenshots/dpi<N>/ in the test's working folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "WizardFixture.h"
#include "gui/Keyboard.h"
#include "gui/win32/Win32Testing.h"
#include "platform/win32/WindowsSupport.h"
#include "wizard/Assets.h"
#include "wizard/LicencjaE.h"
#include "wizard/SelectDirDlg.h"
#include "wizard/Unit2.h"
#include "wizard/Unit3.h"

namespace {

using wizard_testing::WizardTest;

int ExpectedDpi() {
  const char* dpi = std::getenv("TOVRA_EXPECTED_DPI");
  return dpi ? std::atoi(dpi) : 96;
}

// The design length at a DPI, rounded to the nearest pixel.
int At(int value, int dpi) { return (value * dpi + 48) / 96; }

HWND HandleOf(const gui::TControl& control) {
  return static_cast<HWND>(gui::win32::testing::WindowOf(control));
}

// The control's window in its parent's client coordinates.
RECT PlaceOf(const gui::TControl& control) {
  HWND hwnd = HandleOf(control);
  RECT r;
  GetWindowRect(hwnd, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

std::string TextOf(HWND hwnd) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The control's name and rectangle, for the failure messages.
std::string Describe(const gui::TControl& control, const RECT& r) {
  return control.Name() + " at " + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
         std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

// Every control's window is its design rectangle at `dpi`: left, top,
// width and height each scaled (a closed combo box's height is the
// system's, from its font).
void ExpectLaidOutAt(gui::TForm& form, int dpi) {
  RECT client;
  GetClientRect(HandleOf(form), &client);
  EXPECT_EQ(client.right, At(form.ClientWidth(), dpi)) << form.Name();
  EXPECT_EQ(client.bottom, At(form.ClientHeight(), dpi)) << form.Name();
  for (gui::TControl* control : gui::AllControls(form)) {
    const gui::TRect design = control->BoundsRect();
    const RECT r = PlaceOf(*control);
    SCOPED_TRACE(Describe(*control, r));
    EXPECT_EQ(r.left, At(design.Left, dpi));
    EXPECT_EQ(r.top, At(design.Top, dpi));
    EXPECT_EQ(r.right - r.left, At(design.Width(), dpi));
    if (control->WidgetKind() != gui::ControlKind::ComboBox) {
      EXPECT_EQ(r.bottom - r.top, At(design.Height(), dpi));
    }
    EXPECT_EQ(gui::win32::testing::DpiOf(*control), dpi);
  }
}

// No text wider or taller than the room its control gives it; the names
// of the controls whose text is cut, for the log.
std::string ExpectNoTextCut(gui::TForm& form) {
  std::string cut;
  for (gui::TControl* control : gui::AllControls(form)) {
    const auto fit = gui::win32::testing::MeasureCaption(*control);
    if (fit.textWidth == 0 && fit.textHeight == 0) continue;  // no text to cut
    SCOPED_TRACE(control->Name() + " \"" + control->Caption() + "\"");
    EXPECT_LE(fit.textWidth, fit.roomWidth);
    EXPECT_LE(fit.textHeight, fit.roomHeight);
    if (fit.textWidth > fit.roomWidth || fit.textHeight > fit.roomHeight)
      cut += (cut.empty() ? "" : ", ") + control->Name();
  }
  return cut.empty() ? "none" : cut;
}

class DpiLayoutTest : public WizardTest {
 protected:
  void Check(gui::TForm& form, const std::string& file) {
    SCOPED_TRACE(file);
    const bool wasVisible = form.Visible();
    if (!wasVisible) form.Show();
    gui::testing::ProcessEvents();
    ExpectLaidOutAt(form, ExpectedDpi());
    const std::string cut = ExpectNoTextCut(form);
    RECT client;
    GetClientRect(HandleOf(form), &client);
    std::cout << "dpi " << ExpectedDpi() << " " << file << ": client " << client.right << " x "
              << client.bottom << ", texts cut: " << cut << "\n";
    // The 96-dpi pictures are the screenshot test's.
    if (std::getenv("TOVRA_EXPECTED_DPI")) {
      // Taken once, at the first window: the directory dialog moves the
      // process's current folder to the one it shows.
      static const auto folder = std::filesystem::current_path() / "screenshots" /
                                 ("dpi" + std::to_string(ExpectedDpi()));
      std::filesystem::create_directories(folder);
      EXPECT_TRUE(gui::testing::SaveScreenshot(form, (folder / file).string()));
    }
    if (!wasVisible) form.Hide();
  }
};

TEST_F(DpiLayoutTest, EveryWindowIsItsDesignAtTheDisplaysDpiWithNoTextCut) {
  StartUp();
  ASSERT_EQ(gui::win32::testing::DpiOf(*wizard::Form2), ExpectedDpi())
      << "the prefix's LogPixels is the DPI the program lays itself out at";
  Check(*wizard::Form2, "main-window.png");
  Check(*wizard::FormLicencjaE, "licence-dialog.png");
  Check(*wizard::Form3, "shortcut-dialog.png");
  wizard::TSelectDirDlg directories(host_);
  // A short path, as a user's folder is: the test's own folder is deep in
  // the build tree, too long for the label at any DPI.
  const std::string before = host_.files->CurrentFolder();
  directories.SetDirectory("C:\\");
  Check(directories, "directory-dialog.png");
  host_.files->SetCurrentFolder(before);
  gui::MessageBoxRequest request;
  request.title = gui::MessageDlgCaption(gui::mtConfirmation);
  request.text = "The specified directory does not exist. Create it?";
  request.icon = gui::MessageIcon::Question;
  request.buttons = gui::mbYesNo;
  const auto box = gui::CreateMessageDialog(request);
  Check(*box, "confirm-box.png");
}

// A picture smoothed to a size as GDI's HALFTONE stretch does it.
gui::TBitmap Smoothed(const gui::TBitmap& picture, int width, int height) {
  BITMAPINFO from{};
  from.bmiHeader = {sizeof(BITMAPINFOHEADER), picture.Width(), -picture.Height(), 1, 32, BI_RGB,
                    0, 0, 0, 0, 0};
  BITMAPINFO to = from;
  to.bmiHeader.biWidth = width;
  to.bmiHeader.biHeight = -height;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP target = CreateDIBSection(screen, &to, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, target);
  SetStretchBltMode(dc, HALFTONE);
  SetBrushOrgEx(dc, 0, 0, nullptr);
  StretchDIBits(dc, 0, 0, width, height, 0, 0, picture.Width(), picture.Height(),
                picture.Pixels().data(), &from, DIB_RGB_COLORS, SRCCOPY);
  GdiFlush();
  const auto* first = static_cast<const std::uint32_t*>(bits);
  std::vector<std::uint32_t> pixels(first, first + static_cast<std::size_t>(width) * height);
  for (std::uint32_t& p : pixels) p |= 0xFF000000u;
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(target);
  ReleaseDC(nullptr, screen);
  return gui::TBitmap(width, height, std::move(pixels));
}

gui::TBitmap ReadPicture(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return gui::TBitmap::FromBytes(std::string{std::istreambuf_iterator<char>(in), {}});
}

// The banner at 100, 150 and 200 %: at 96, 144 and 192 dpi the one made
// for the scale is shown as it is; at 120 the 150 % one is smoothed down
// (not the 100 % one blown up).
TEST_F(DpiLayoutTest, TheBannerIsDrawnFromThePictureMadeForItsScale) {
  StartUp();
  const int dpi = ExpectedDpi();
  const int percent = At(100, dpi);
  const std::string_view made = percent <= 100   ? wizard::assets::Banner()
                                : percent <= 150 ? wizard::assets::Banner150()
                                                 : wizard::assets::Banner200();
  const gui::TBitmap source = gui::TBitmap::FromBytes(made);
  const int width = At(212, dpi), height = At(312, dpi);
  const gui::TBitmap expected =
      source.Width() == width ? source : Smoothed(source, width, height);
  gui::testing::ProcessEvents();
  const auto file = std::filesystem::temp_directory_path() / "banner.png";
  ASSERT_TRUE(gui::testing::SaveScreenshot(*wizard::Form2, file.string()));
  const gui::TBitmap shown = ReadPicture(file.string());
  const RECT place = PlaceOf(*wizard::Form2->Image2);
  int differing = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      differing += (shown.Pixel(place.left + x, place.top + y) | 0xFF000000u) !=
                   (expected.Pixel(x, y) | 0xFF000000u);
  EXPECT_EQ(differing, 0) << "of " << width * height << " pixels at " << percent << " %";
}

// The glyph of "Next" likewise: the one drawn for 150 or 200 %, its key
// colour the button's face, shown as it is at 144 and 192 dpi and smoothed
// down at 120, where the button's layout puts it (centred with its caption,
// the design's 4 pixels between them).
TEST_F(DpiLayoutTest, TheNextGlyphIsDrawnFromThePictureMadeForItsScale) {
  StartUp();
  const int dpi = ExpectedDpi();
  const int percent = At(100, dpi);
  const std::string_view made = percent <= 100   ? wizard::assets::NextArrow()
                                : percent <= 150 ? wizard::assets::NextArrow(150)
                                                 : wizard::assets::NextArrow(200);
  const gui::TBitmap source = gui::TBitmap::FromBytes(made);
  const std::uint32_t key = source.Pixel(0, source.Height() - 1) | 0xFF000000u;
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const std::uint32_t back = 0xFF000000u | (GetRValue(face) << 16) | (GetGValue(face) << 8) |
                             GetBValue(face);
  std::vector<std::uint32_t> keyed(source.Pixels());
  for (std::uint32_t& p : keyed) p = (p | 0xFF000000u) == key ? back : p;
  const gui::TBitmap onFace(source.Width(), source.Height(), std::move(keyed));
  const int size = At(13, dpi);
  const gui::TBitmap expected = source.Width() == size ? onFace : Smoothed(onFace, size, size);

  gui::TBitBtn& next = *wizard::Form2->BtnDalej;
  gui::testing::ProcessEvents();
  const auto file = std::filesystem::temp_directory_path() / "glyph.png";
  ASSERT_TRUE(gui::testing::SaveScreenshot(*wizard::Form2, file.string()));
  const gui::TBitmap shown = ReadPicture(file.string());
  const RECT button = PlaceOf(next);
  const auto fit = gui::win32::testing::MeasureCaption(next);
  const int left = button.left + fit.boxLeft - At(4, dpi) - size;
  const int top = button.top + (button.bottom - button.top) / 2 - size / 2;
  int differing = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      differing += (shown.Pixel(left + x, top + y) | 0xFF000000u) !=
                   (expected.Pixel(x, y) | 0xFF000000u);
  EXPECT_EQ(differing, 0) << "of " << size * size << " pixels at " << percent << " %";
}

// The width of the window's icon as the title bar and task bar get it.
int IconWidth(HWND hwnd) {
  auto* icon = reinterpret_cast<HICON>(SendMessageA(hwnd, WM_GETICON, ICON_BIG, 0));
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return 0;
  BITMAP bitmap{};
  GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return bitmap.bmWidth;
}

// The icon drawn for the nearest scale at or above the DPI's: 32, 48 or 64 px.
int IconMadeFor(int dpi) {
  const int percent = At(100, dpi);
  return percent <= 100 ? 32 : percent <= 150 ? 48 : 64;
}

TEST_F(DpiLayoutTest, TheWindowsIconIsThePictureMadeForItsScale) {
  StartUp();
  gui::testing::ProcessEvents();
  EXPECT_EQ(IconWidth(HandleOf(*wizard::Form2)), IconMadeFor(ExpectedDpi()));
}

// Wine never sends WM_DPICHANGED; the test sends it as Windows does when
// the window is dragged to a monitor of another scale, then sends the
// first DPI back: the window must be what it was, pixel for pixel.
TEST_F(DpiLayoutTest, DpiChangedLaysTheFormOutAgainInTheSuggestedRectangle) {
  StartUp();
  gui::TForm& form = *wizard::Form2;
  gui::testing::ProcessEvents();
  const int first = ExpectedDpi();
  const int next = first == 144 ? 192 : 144;
  wizard::Form2->Edit1->SetFocus();
  std::vector<std::string> texts;
  for (gui::TControl* control : gui::AllControls(form)) texts.push_back(TextOf(HandleOf(*control)));
  // In the prefix's own temporary folder: each run has its prefix.
  const auto folder = std::filesystem::temp_directory_path();
  const std::string before = (folder / "dpichanged-before.png").string();
  const std::string after = (folder / "dpichanged-after.png").string();
  ASSERT_TRUE(gui::testing::SaveScreenshot(form, before));
  RECT window;
  GetWindowRect(HandleOf(form), &window);

  // The frame's own thickness is Wine's at its DPI whatever the message
  // says, so the suggested rectangle is the new client size in that frame.
  RECT client;
  GetClientRect(HandleOf(form), &client);
  const int frameW = (window.right - window.left) - client.right;
  const int frameH = (window.bottom - window.top) - client.bottom;
  RECT suggested{window.left + 10, window.top + 5, 0, 0};
  suggested.right = suggested.left + At(form.ClientWidth(), next) + frameW;
  suggested.bottom = suggested.top + At(form.ClientHeight(), next) + frameH;
  SendMessageA(HandleOf(form), WM_DPICHANGED, MAKEWPARAM(next, next),
               reinterpret_cast<LPARAM>(&suggested));
  gui::testing::ProcessEvents();

  RECT now;
  GetWindowRect(HandleOf(form), &now);
  EXPECT_TRUE(EqualRect(&now, &suggested)) << "the window takes the suggested rectangle";
  ExpectLaidOutAt(form, next);
  ExpectNoTextCut(form);
  LOGFONTA font{};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(HandleOf(*wizard::Form2->Edit1), WM_GETFONT, 0, 0)),
             sizeof font, &font);
  EXPECT_EQ(font.lfHeight, -At(11, next)) << "the edit's font at the new DPI";
  EXPECT_EQ(gui::testing::FocusedControl(form), wizard::Form2->Edit1);
  EXPECT_EQ(IconWidth(HandleOf(form)), IconMadeFor(next)) << "the icon made anew";
  std::size_t i = 0;
  for (gui::TControl* control : gui::AllControls(form))
    EXPECT_EQ(TextOf(HandleOf(*control)), texts[i++]) << control->Name();

  SendMessageA(HandleOf(form), WM_DPICHANGED, MAKEWPARAM(first, first),
               reinterpret_cast<LPARAM>(&window));
  gui::testing::ProcessEvents();
  ExpectLaidOutAt(form, first);
  EXPECT_EQ(gui::testing::FocusedControl(form), wizard::Form2->Edit1);
  ASSERT_TRUE(gui::testing::SaveScreenshot(form, after));
  EXPECT_EQ(ReadPicture(before).Pixels(), ReadPicture(after).Pixels())
      << "back at the first DPI as it was";
}

}  // namespace
