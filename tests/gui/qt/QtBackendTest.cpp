// What only the Qt backend shows: the DejaVu fonts that
// stand in for the Windows ones, memo scroll bars drawn the Windows way,
// title bars (and Openbox's quirk), the toolkit's message box and the JPEG
// decoder on libjpeg.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>

#include "GuiFixture.h"
#include "base/Exception.h"
#include "gui/Testing.h"
#include "gui/Vcl.h"
#include "gui/qt/QtImaging.h"
#include "gui/qt/QtPeer.h"
#include "gui/qt/QtSupport.h"
#include "gui/qt/QtTesting.h"

namespace {

using namespace gui;
using gui_testing::GuiTest;
using gui_testing::KeyForm;

// Forms are built and changed through the layer's own calls, and the result is then read from the
// live Qt objects behind them. WidgetOf casts a control's peer to QtPeer to reach its widget, so
// the pointer is good only while the form lives. Tests that look at geometry or pixels show the
// form and run ProcessEvents first. The message box tests post their answer before opening the
// box, because the opening call does not return until the box closes. The picture tests need no
// form: they build pixels in memory and compare them after conversion.
QWidget* WidgetOf(const TControl& control) {
  return static_cast<qt::QtPeer*>(control.Peer())->Widget();
}

// --- fonts ---

TEST_F(GuiTest, WindowsFontsFallBackToDejaVuAtTheSamePixelHeights) {
  auto form = MakeForm<KeyForm>();
  TFont courier;
  courier.Name = "Courier New";
  // A negative height is the character height in pixels, so -12 must come back as a pixelSize of
  // 12.
  courier.Height = -12;
  form->Memo->SetFont(courier);
  // QFontInfo reports the font Qt really matched, where QFont would just repeat the family that
  // was asked for.
  const QFontInfo sans(WidgetOf(*form->Label)->font());
  EXPECT_EQ(sans.family().toStdString(), "DejaVu Sans");
  EXPECT_EQ(sans.pixelSize(), 11);
  const QFontInfo mono(WidgetOf(*form->Memo)->font());
  EXPECT_EQ(mono.family().toStdString(), "DejaVu Sans Mono");
  EXPECT_EQ(mono.pixelSize(), 12);
  TFont bold;
  bold.Height = -13;
  bold.Style = fsBold;
  // The memo was given its own font above, so this change must reach the label and leave the memo
  // in its monospaced face.
  form->SetFont(bold);
  EXPECT_TRUE(QFontInfo(WidgetOf(*form->Label)->font()).bold())
      << "a child without its own font follows";
  EXPECT_EQ(QFontInfo(WidgetOf(*form->Memo)->font()).family().toStdString(), "DejaVu Sans Mono");
}

// --- memo scroll bars ---

QTextEdit* TextOf(const TMemo& memo) { return static_cast<QTextEdit*>(WidgetOf(memo)); }

// Two sky-blue memos of 60 lines, one with a vertical scroll bar.
class MemoForm : public TForm {
 public:
  MemoForm() {
    SetClientWidth(300);
    SetClientHeight(200);
    Scrolled = new TMemo(this);
    Scrolled->SetBounds(0, 0, 150, 200);
    Scrolled->SetScrollBars(ssVertical);
    Plain = new TMemo(this);
    Plain->SetBounds(150, 0, 150, 200);
    for (TMemo* memo : {Scrolled, Plain}) {
      memo->SetColor(clSkyBlue);
      memo->SetReadOnly(true);
      // Sixty lines cannot fit into 200 pixels, so both memos have something to scroll.
      for (int i = 1; i <= 60; ++i) memo->Lines().Add("line " + std::to_string(i));
    }
  }
  TMemo *Scrolled, *Plain;
};

// The part of the memo's picture that its vertical scroll bar covers.
QImage ScrollBarPicture(QTextEdit& text) {
  // The bar sits in a container inside the text widget, so its own position would be relative to
  // that container; mapTo gives the corner in the coordinates of the grabbed picture.
  QScrollBar* bar = text.verticalScrollBar();
  return text.grab().toImage().copy(QRect(bar->mapTo(&text, QPoint(0, 0)), bar->size()));
}

// Counts exact matches only, so blended edge pixels are left out. ColorToRGB first turns a system
// colour such as clBtnFace into the RGB value it stands for.
int CountColour(const QImage& image, TColor color) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x)
      count += qt::FromQColor(image.pixelColor(x, y)) == ColorToRGB(color);
  }
  return count;
}

TEST_F(GuiTest, AVerticalScrollBarIsDrawnAsRaisedGreyButtonsAndReachesTheLastLine) {
  auto form = MakeForm<MemoForm>();
  form->Show();
  gui::testing::ProcessEvents();
  QTextEdit& text = *TextOf(*form->Scrolled);
  QScrollBar* bar = text.verticalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  EXPECT_GE(bar->width(), 16);
  // QRect::right() is the last column inside the rectangle, so one more is where the bar must
  // begin, with neither gap nor overlap.
  EXPECT_EQ(text.viewport()->geometry().right() + 1, bar->mapTo(&text, QPoint(0, 0)).x());
  const QImage picture = ScrollBarPicture(text);
  const int area = picture.width() * picture.height();
  // The limits follow the size of the picture: one of 16 by 190 has an area of 3040 and needs more
  // than 608 face pixels and more than 32 shadow pixels.
  EXPECT_GT(CountColour(picture, clBtnFace), area / 5)
      << "arrow buttons and thumb in the button face colour";
  EXPECT_GT(CountColour(picture, clBtnShadow), 2 * picture.width()) << "their shadowed edges";
  EXPECT_GT(CountColour(picture, clBtnText), 6) << "the arrows";
  bar->setValue(bar->maximum());
  const int last = text.cursorForPosition(QPoint(4, text.viewport()->height() - 4)).blockNumber();
  EXPECT_EQ(last, 59) << "the last line shows at the bottom";
  // The scroll was made on Qt's bar directly, and the layer must see it too.
  EXPECT_GT(form->Scrolled->TopLine(), 0);
}

TEST_F(GuiTest, AMemoWithoutScrollBarsShowsNone) {
  auto form = MakeForm<MemoForm>();
  form->Show();
  gui::testing::ProcessEvents();
  QTextEdit& text = *TextOf(*form->Plain);
  EXPECT_FALSE(text.verticalScrollBar()->isVisible());
  EXPECT_FALSE(text.horizontalScrollBar()->isVisible());
  // In a memo 150 wide this is column 144, which a bar of 16 pixels at the right edge would cover;
  // the short lines do not reach it.
  EXPECT_EQ(gui::testing::PixelAt(*form->Plain, form->Plain->Width() - 6, 100), clSkyBlue);
}

// --- title bars ---

struct BorderCase {
  const char* form;
  TFormBorderStyle style;
  TBorderIcons icons;
  // The expected outcome, not a setting: the tool window and the dialog ask for biMinimize as
  // well, yet no box is expected for them.
  bool minimiseBox;
};
// GoogleTest finds this by its name and prints the case's label instead of its raw bytes.
void PrintTo(const BorderCase& c, std::ostream* os) { *os << c.form; }

class TitleBarTest : public GuiTest, public ::testing::WithParamInterface<BorderCase> {
 protected:
  void TearDown() override {
    // The pretended name is not tied to a form and would carry over into later tests. TearDown
    // also runs after a failed ASSERT, so the name is cleared in that case too.
    gui::qt::testing::PretendWindowManager("");
    GuiTest::TearDown();
  }
  std::unique_ptr<TForm> ShownForm() {
    auto form = MakeForm<TForm>();
    form->SetBorderStyle(GetParam().style);
    form->SetBorderIcons(GetParam().icons);
    form->SetClientWidth(221);
    form->SetClientHeight(88);
    form->Show();
    return form;
  }
  static QWidget* WindowOf(TForm& form) { return static_cast<qt::QtPeer*>(form.Peer())->Widget(); }
};

TEST_P(TitleBarTest, OnlyTheCloseBoxUnlessAMinimiseBoxIsAskedForAndNoResizing) {
  auto form = ShownForm();
  QWidget* window = WindowOf(*form);
  const Qt::WindowFlags flags = window->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(bool(flags & Qt::WindowMinimizeButtonHint), GetParam().minimiseBox);
  // Equal minimum and maximum sizes pin the window to its client size, which is what rules out
  // resizing.
  EXPECT_EQ(window->minimumSize(), QSize(221, 88));
  EXPECT_EQ(window->maximumSize(), QSize(221, 88));
}

// Openbox draws a minimise box on every window but toolbars and menus,
// whatever the Motif hints say.
TEST_P(TitleBarTest, UnderOpenboxAWindowWithoutAMinimiseBoxIsAnnouncedAsAToolbarFirst) {
  // KWin is the counter-check: "licence" must be announced as a toolbar under Openbox but not
  // under KWin, and "with minimise" under neither.
  for (const char* manager : {"Openbox", "KWin"}) {
    SCOPED_TRACE(manager);
    gui::qt::testing::PretendWindowManager(manager);
    // A new form for each manager, made after the name is set, so that it is shown under that
    // manager from the start.
    auto form = ShownForm();
    QWindow* window = WindowOf(*form)->windowHandle();
    ASSERT_NE(window, nullptr);
    const QVariant kind = window->property("_q_xcb_wm_window_type");
    const bool toolbar = kind.isValid() && kind.toInt() == 0x8;
    EXPECT_EQ(toolbar, std::string(manager) == "Openbox" && !GetParam().minimiseBox);
    EXPECT_EQ(window->flags(), WindowOf(*form)->windowFlags()) << "the flags are left as they were";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, TitleBarTest,
    ::testing::Values(
        BorderCase{"main window", bsSingle, biSystemMenu, false},
        BorderCase{"licence", bsToolWindow, biSystemMenu | biMinimize | biMaximize, false},
        BorderCase{"directory", bsDialog, biSystemMenu | biMinimize | biMaximize, false},
        BorderCase{"with minimise", bsSingle, biSystemMenu | biMinimize, true}),
    [](const auto& param) {
      std::string name = param.param.form;
      // GoogleTest allows only letters, digits and underscores here, so "main window" becomes
      // "main_window".
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

// --- message boxes ---

// The default error display is the toolkit's own box, as on Windows the
// system's: the text on its lines (a CR alone starts one), Enter and Esc
// both answer OK.
TEST(GuiMessageBoxTest, TheErrorDisplayIsTheToolkitsBoxWithTheTextOnItsLines) {
  std::vector<std::string> seen;
  auto answer = [&](int key) {
    // The posted call runs inside the box's loop, after this lambda has returned, so key is
    // captured by value; seen lives in the test body and can be a reference.
    gui::testing::Post([&seen, key] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return ADD_FAILURE() << "no box";
      seen.push_back(box->windowTitle().toStdString() + "|" + box->text().toStdString());
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      QApplication::sendEvent(box->focusWidget() ? box->focusWidget() : box, &press);
    });
  };
  for (int key : {Qt::Key_Escape, Qt::Key_Return}) {
    answer(key);
    Application().ShowException("Unable to create folder: q:\\x. \rChose another one");
  }
  ASSERT_EQ(seen.size(), 2u);
  // Besides the CR turned into a line feed, the text gains a closing full stop that the message
  // passed in does not have.
  EXPECT_EQ(seen[0], "Setup|Unable to create folder: q:\\x. \nChose another one.");
}

// MessageDlg is the layer's form, not the toolkit's box: its label shows
// the CR as a line break, as the Windows label does.
TEST(GuiMessageBoxTest, MessageDlgIsTheLayersFormWithTheTextOnItsLines) {
  // With no presenter set, MessageDlg shows its own form. This test has no fixture to put the old
  // presenter back, so it does so itself below.
  const MessageBoxPresenter saved = Application().SetMessageBoxPresenter(nullptr);
  std::string kind, text;
  gui::testing::Post([&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return ADD_FAILURE() << "no box";
    kind = qobject_cast<QMessageBox*>(modal) ? "QMessageBox" : "form";
    // The texts of all labels are joined, so a second label with text would fail the comparison.
    for (QLabel* label : modal->findChildren<QLabel*>()) text += label->text().toStdString();
    // Closing the window rather than pressing its button must still give mrOk, as OK is the only
    // button offered.
    modal->close();
  });
  EXPECT_EQ(MessageDlg("Unable to create folder: q:\\x. \rChose another one.", mtError, mbOK),
            mrOk);
  Application().SetMessageBoxPresenter(saved);
  EXPECT_EQ(kind, "form");
  EXPECT_EQ(text, "Unable to create folder: q:\\x. \nChose another one.");
}

// --- pictures ---

std::string JpegOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Quality 100 keeps the compression loss well inside the tolerance used by the tests.
  image.save(&buffer, "JPG", 100);
  return bytes.toStdString();
}

TEST(GuiJpegTest, DecodesColourAndGreyPicturesWithLibjpeg) {
  QImage colour(16, 8, QImage::Format_RGB32);
  colour.fill(QColor(255, 0, 0));
  for (int y = 0; y < 8; ++y) {
    for (int x = 8; x < 16; ++x) colour.setPixelColor(x, y, QColor(0, 0, 255));
  }
  const TBitmap rgb = qt::DecodeJpeg(JpegOf(colour));
  ASSERT_EQ(rgb.Width(), 16);
  ASSERT_EQ(rgb.Height(), 8);
  // Pixels are 0xAARRGGBB. Each colour may be off by up to 23, as JPEG is lossy, but alpha must be
  // exactly 0xFF.
  auto near = [](std::uint32_t p, int r, int g, int b) {
    return std::abs(static_cast<int>((p >> 16) & 0xFF) - r) < 24 &&
           std::abs(static_cast<int>((p >> 8) & 0xFF) - g) < 24 &&
           std::abs(static_cast<int>(p & 0xFF) - b) < 24 && (p >> 24) == 0xFF;
  };
  // Columns 2 and 13 stay clear of the colour change at column 8, where compression may blend red
  // and blue.
  EXPECT_TRUE(near(rgb.Pixel(2, 4), 255, 0, 0));
  EXPECT_TRUE(near(rgb.Pixel(13, 4), 0, 0, 255));
  QImage grey(4, 4, QImage::Format_Grayscale8);
  grey.fill(QColor(128, 128, 128));
  // The grey picture goes in through TBitmap::FromBytes, so the general entry point is covered as
  // well as DecodeJpeg.
  const TBitmap g = TBitmap::FromBytes(JpegOf(grey));
  EXPECT_TRUE(near(g.Pixel(1, 1), 128, 128, 128));
}

TEST(GuiJpegTest, RefusesDataThatIsNoJpegWithLibjpegsErrorNumber) {
  for (const std::string& bytes :
       {std::string(), std::string("\xFF\xD8\xFF\xE0garbage", 11), std::string("not a picture")}) {
    try {
      (void)qt::DecodeJpeg(bytes);
      ADD_FAILURE() << "decoded " << bytes.size() << " bytes";
    } catch (const base::Exception& e) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      EXPECT_EQ(std::string(e.what()).rfind("JPEG error #", 0), 0u) << e.what();
    }
  }
}

// The image reads the bitmap's pixels where they are: it must keep them
// after the bitmap it was made from is gone, and draw an opaque picture
// as RGB32 and a transparent one with its alpha.
TEST(GuiPictureImageTest, OutlivesItsBitmapAndIsOpaqueUnlessAPixelIsTransparent) {
  const std::uint32_t opaque = 0xFF102030u, clear = 0x00FFFFFFu;
  QImage solid, holed;
  {
    const TBitmap a(3, 2, std::vector<std::uint32_t>(6, opaque));
    std::vector<std::uint32_t> pixels(6, opaque);
    // With three pixels to a row, index 4 is column 1 of row 1.
    pixels[4] = clear;
    const TBitmap b(3, 2, std::move(pixels));
    solid = qt::ToQImage(a);
    holed = qt::ToQImage(b);
  }
  EXPECT_EQ(solid.format(), QImage::Format_RGB32);
  EXPECT_EQ(holed.format(), QImage::Format_ARGB32);
  EXPECT_EQ(solid.pixel(2, 1), opaque);
  // The colour under zero alpha must survive too; a premultiplied format would have lost the
  // 0xFFFFFF.
  EXPECT_EQ(holed.pixel(1, 1), clear);
  EXPECT_EQ(holed.pixel(0, 1), opaque);
  // Copies of a QImage share their pixels until one is written to, so the write must not reach
  // solid.
  QImage changed = solid;
  changed.setPixel(0, 0, 0xFF000000u);  // writes to a copy of its own
  EXPECT_EQ(solid.pixel(0, 0), opaque);
}

}  // namespace
