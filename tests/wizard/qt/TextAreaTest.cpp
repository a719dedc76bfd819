// The wizard's text areas as Qt draws them: the licence text scrolls with a
// visible bar through all its lines unwrapped; the main window's has none.
#include <gtest/gtest.h>

#include <QImage>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include "GuiFixture.h"
#include "WizardFixture.h"
#include "gui/Testing.h"
#include "gui/Vcl.h"
#include "gui/qt/QtPeer.h"
#include "gui/qt/QtSupport.h"
#include "wizard/LicencjaE.h"
#include "wizard/Unit2.h"

namespace {

using namespace gui;

// The casts are unchecked: the memo must already have a Qt peer whose widget is a QTextEdit. The
// caller does not own the result.
QTextEdit* TextOf(const TMemo& memo) {
  return static_cast<QTextEdit*>(static_cast<qt::QtPeer*>(memo.Peer())->Widget());
}

// The part of the memo's picture that its vertical scroll bar covers.
QImage ScrollBarPicture(QTextEdit& text) {
  // The bar sits in a container of its own inside the text edit, so its origin is mapped to the
  // text edit's coordinates before the cut.
  QScrollBar* bar = text.verticalScrollBar();
  return text.grab().toImage().copy(QRect(bar->mapTo(&text, QPoint(0, 0)), bar->size()));
}

class LicenceTextAreaTest : public gui_testing::GuiTest {};

TEST_F(LicenceTextAreaTest, TheLicenceTextScrollsWithAVisibleBarThroughAllItsLinesUnwrapped) {
  auto dialog = MakeForm<wizard::TFormLicencjaE>();
  dialog->Show();
  gui::testing::ProcessEvents();
  QTextEdit& text = *TextOf(*dialog->Memo1);
  QScrollBar* bar = text.verticalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  const QImage picture = ScrollBarPicture(text);
  // The arrow button is taken to be as high as the bar is wide, so a bar 16 wide is probed at (8,
  // 20), four pixels into the thumb while the text is at its top.
  EXPECT_EQ(qt::FromQColor(picture.pixelColor(picture.width() / 2, picture.width() + 4)),
            ColorToRGB(clBtnFace))
      << "the thumb, below the up arrow";
  ASSERT_EQ(text.document()->blockCount(), 81);
  for (QTextBlock block = text.document()->begin(); block.isValid(); block = block.next()) {
    EXPECT_EQ(block.layout()->lineCount(), 1) << "line " << block.blockNumber() + 1 << " wraps";
  }
  // Blocks count from 0, so the last of the 81 is number 80.
  bar->setValue(bar->maximum());
  EXPECT_EQ(text.cursorForPosition(QPoint(4, text.viewport()->height() - 4)).blockNumber(), 80);
}

class MainWindowTextTest : public wizard_testing::WizardTest {};

TEST_F(MainWindowTextTest, TheMainWindowsTextAreaHasNoScrollBars) {
  StartUp();
  QTextEdit& text = *TextOf(*wizard::Form2->M1);
  EXPECT_FALSE(text.verticalScrollBar()->isVisible());
  EXPECT_FALSE(text.horizontalScrollBar()->isVisible());
  // The viewport spans all but the frame on both sides, so no room is kept for a hidden bar.
  EXPECT_EQ(text.viewport()->width(), text.width() - 2 * text.frameWidth());
}

}  // namespace
