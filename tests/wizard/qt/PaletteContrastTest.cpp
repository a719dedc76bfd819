// The wizard's windows under a user's dark or high-contrast Qt palette:
// every text, check mark and radio dot stands out from what is behind it
// by at least 4.5 : 1 (WCAG's AA), measured from the widgets' pictures.
// The layer's colours are the design's (and the classic scheme's), so a
// text drawn from the user's palette on one of them, or one of them on the
// user's palette, is what this catches.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPalette>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QWidget>
#include <cmath>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "WizardFixture.h"
#include "gui/Keyboard.h"
#include "gui/qt/QtPeer.h"
#include "wizard/LicencjaE.h"
#include "wizard/SelectDirDlg.h"
#include "wizard/Unit2.h"
#include "wizard/Unit3.h"

namespace {

using wizard_testing::WizardTest;

double Channel(int value) {
  const double c = value / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(QRgb p) {
  return 0.2126 * Channel(qRed(p)) + 0.7152 * Channel(qGreen(p)) + 0.0722 * Channel(qBlue(p));
}

double Contrast(QRgb a, QRgb b) {
  double la = Luminance(a), lb = Luminance(b);
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

// The colour most of the area shows is the background; the pixel that
// stands out from it most is the text (or the mark).
double AreaContrast(const QImage& image, const QRect& area) {
  std::map<QRgb, int> counts;
  const QRect inside = area & image.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) ++counts[image.pixel(x, y) | 0xFF000000u];
  if (counts.empty()) return 1;
  QRgb back = counts.begin()->first;
  for (const auto& [colour, count] : counts)
    if (count > counts[back]) back = colour;
  double best = 1;
  for (const auto& [colour, count] : counts) best = std::max(best, Contrast(colour, back));
  return best;
}

QWidget* WidgetOf(const gui::TControl& control) {
  return static_cast<gui::qt::QtPeer*>(control.Peer())->Widget();
}

// Where a widget draws its text and marks: a check box's or radio button's
// box and label apart (the label alone would hide an invisible mark), a
// combo box's field, any other widget's contents.
std::vector<QRect> Areas(QWidget& widget) {
  QStyle* style = widget.style();
  if (auto* button = qobject_cast<QAbstractButton*>(&widget);
      button && (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
    std::vector<QRect> areas{style->subElementRect(
        radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, button)};
    // An empty box or circle has no mark to see.
    if (button->isChecked()) {
      areas.push_back(style->subElementRect(
          radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button));
    }
    return areas;
  }
  if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    return {style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                  combo)};
  }
  return {widget.contentsRect().adjusted(3, 3, -3, -3)};
}

bool HasText(const gui::TControl& control) {
  switch (control.WidgetKind()) {
    case gui::ControlKind::Image:
    case gui::ControlKind::Panel:
    case gui::ControlKind::Gauge: return false;
    case gui::ControlKind::ListBox:
      return static_cast<const gui::TListBox&>(control).Items().Count() > 0;
    case gui::ControlKind::ComboBox:
      return static_cast<const gui::TComboBox&>(control).ItemIndex() >= 0;
    case gui::ControlKind::Edit: return !static_cast<const gui::TEdit&>(control).Text().empty();
    case gui::ControlKind::Memo:
      return static_cast<const gui::TMemo&>(control).Lines().Count() > 0;
    default: return !control.Caption().empty();
  }
}

struct Lowest {
  double ratio = 1e9;
  std::string control;
};

Lowest LowestContrast(gui::TForm& form) {
  gui::testing::ProcessEvents();
  Lowest lowest;
  for (gui::TControl* control : gui::AllControls(form)) {
    QWidget* widget = WidgetOf(*control);
    // Disabled controls are drawn greyed, and WCAG asks nothing of them;
    // the directory dialog greys its files, which do nothing, the same way.
    if (!widget->isVisible() || !widget->isEnabled() || !HasText(*control) ||
        control->Name() == "FileList")
      continue;
    const QImage image = widget->grab().toImage();
    for (const QRect& area : Areas(*widget)) {
      const double ratio = AreaContrast(image, area);
      if (ratio < lowest.ratio) lowest = {ratio, control->Name()};
    }
  }
  return lowest;
}

struct PaletteCase {
  const char* name;
  QColor window, text, base, button, highlight, highlighted;
};

void PrintTo(const PaletteCase& c, std::ostream* out) { *out << c.name; }

QPalette PaletteOf(const PaletteCase& c) {
  QPalette p;
  p.setColor(QPalette::Window, c.window);
  p.setColor(QPalette::WindowText, c.text);
  p.setColor(QPalette::Base, c.base);
  p.setColor(QPalette::AlternateBase, c.base);
  p.setColor(QPalette::Text, c.text);
  p.setColor(QPalette::Button, c.button);
  p.setColor(QPalette::ButtonText, c.text);
  p.setColor(QPalette::Highlight, c.highlight);
  p.setColor(QPalette::HighlightedText, c.highlighted);
  p.setColor(QPalette::Disabled, QPalette::WindowText, c.text.darker(160));
  p.setColor(QPalette::Disabled, QPalette::Text, c.text.darker(160));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, c.text.darker(160));
  return p;
}

class PaletteContrastTest : public WizardTest, public ::testing::WithParamInterface<PaletteCase> {
 protected:
  void SetUp() override {
    saved_ = QApplication::palette();
    QApplication::setPalette(PaletteOf(GetParam()));
    WizardTest::SetUp();
    StartUp();
  }
  void TearDown() override {
    WizardTest::TearDown();
    QApplication::setPalette(saved_);
  }

  void Measure(gui::TForm& form, const std::string& window) {
    const bool wasVisible = form.Visible();
    if (!wasVisible) form.Show();
    const Lowest lowest = LowestContrast(form);
    std::cout << "contrast " << GetParam().name << " palette " << window << ": lowest "
              << std::round(lowest.ratio * 10) / 10 << " : 1 (" << lowest.control << ")\n";
    EXPECT_GE(lowest.ratio, 4.5) << window << ", " << lowest.control;
    if (!wasVisible) form.Hide();
  }

 private:
  QPalette saved_;
};

TEST_P(PaletteContrastTest, EveryTextAndMarkStandsOutFromItsBackground) {
  Measure(*wizard::Form2, "main window");
  Measure(*wizard::FormLicencjaE, "licence dialog");
  Measure(*wizard::Form3, "shortcut dialog");
  wizard::TSelectDirDlg directories(host_);
  const std::string before = host_.files->CurrentFolder();
  directories.SetDirectory("C:\\");  // a short path, the lists filled
  Measure(directories, "directory dialog");
  host_.files->SetCurrentFolder(before);
  gui::MessageBoxRequest request;
  request.title = gui::MessageDlgCaption(gui::mtConfirmation);
  request.text = "The specified directory does not exist. Create it?";
  request.icon = gui::MessageIcon::Question;
  request.buttons = gui::mbYesNo;
  Measure(*gui::CreateMessageDialog(request), "confirm box");
}

INSTANTIATE_TEST_SUITE_P(
    Palettes, PaletteContrastTest,
    ::testing::Values(PaletteCase{"Dark", QColor(0x35, 0x35, 0x35), QColor(0xEE, 0xEE, 0xEE),
                                  QColor(0x1E, 0x1E, 0x1E), QColor(0x35, 0x35, 0x35),
                                  QColor(0x2A, 0x82, 0xDA), QColor(Qt::white)},
                      PaletteCase{"HighContrast", QColor(Qt::black), QColor(Qt::white),
                                  QColor(Qt::black), QColor(Qt::black),
                                  QColor(0x1A, 0xEB, 0xFF), QColor(Qt::black)}),
    [](const ::testing::TestParamInfo<PaletteCase>& param) { return std::string(param.param.name); });

}  // namespace
