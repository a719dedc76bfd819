// Painting of the widgets the layer draws itself, in the Windows manner:
// bevels of shadow and highlight lines, the gauge's two-colour bar.
#include "gui/qt/QtWidgets.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <utility>

#include "gui/SchemeColors.h"
#include "gui/qt/QtSupport.h"

namespace gui::qt {

FormWidget::FormWidget(std::function<void()> onCloseRequest)
    : QWidget(nullptr), onCloseRequest_(std::move(onCloseRequest)) {}

void FormWidget::closeEvent(QCloseEvent* event) {
  // The layer decides (modal result, OnClose, the end of the program) and
  // hides the window itself.
  event->ignore();
  // Comes last, so neither the event nor the widget is touched after the callback has run.
  if (onCloseRequest_) onCloseRequest_();
}

void GroupBoxWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QFontMetrics metrics(font());
  const int top = metrics.height() / 2;
  // An outline drawn with a one-pixel pen reaches one pixel beyond the rectangle's width and
  // height, and the highlight copy lies one further. At width 100 the shadow spans columns 0 to 98
  // and the highlight 1 to 99. The top edge runs through the middle of the caption's line.
  const QRect frame(0, top, width() - 2, height() - top - 2);
  p.setPen(ToQColor(clBtnShadow));
  p.drawRect(frame);
  p.setPen(ToQColor(clBtnHighlight));
  p.drawRect(frame.translated(1, 1));
  if (title().isEmpty()) return;
  const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic;
  QRect text = metrics.boundingRect(QRect(8, 0, width() - 16, metrics.height()), flags, title());
  text.adjust(-2, 0, 2, 0);
  // Wipes the frame's top lines behind the caption, so it has to follow the frame and precede the
  // text.
  p.fillRect(text, palette().color(QPalette::Window));
  p.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  p.drawText(text, Qt::AlignCenter | Qt::TextShowMnemonic, title());
}

PanelWidget::PanelWidget(QWidget* parent, const TPanel& panel) : QWidget(parent), panel_(panel) {}

namespace {

// One bevel ring `width` pixels wide inside `r`; returns the rectangle within it.
QRect DrawBevel(QPainter& p, QRect r, TPanelBevel bevel, int width) {
  const QColor light = ToQColor(clBtnHighlight), dark = ToQColor(clBtnShadow);
  // Any bevel other than bvLowered is drawn raised, so callers leave out bvNone themselves.
  const QColor topLeft = bevel == bvLowered ? dark : light;
  const QColor bottomRight = bevel == bvLowered ? light : dark;
  // Stops early when the rectangle is used up, so a bevel wider than the panel does no harm. A 100
  // by 40 rectangle with width 2 comes back as 96 by 36, two pixels in on each side.
  for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
    p.setPen(topLeft);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    // Drawn second, so the top-right and bottom-left corner pixels take this colour.
    p.setPen(bottomRight);
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    r.adjust(1, 1, -1, -1);
  }
  return r;
}

}  // namespace

void PanelWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ToQColor(panel_.Color()));
  QRect r = rect();
  if (panel_.BevelOuter() != bvNone) r = DrawBevel(p, r, panel_.BevelOuter(), panel_.BevelWidth());
  // Starts from what the outer bevel left, so the rings nest and the caption is centred inside
  // both.
  if (panel_.BevelInner() != bvNone) r = DrawBevel(p, r, panel_.BevelInner(), panel_.BevelWidth());
  if (!panel_.Caption().empty()) {
    p.setFont(ToQFont(panel_.Font()));
    p.setPen(ToQColor(panel_.Font().Color));
    p.drawText(r, Qt::AlignCenter, WithoutAccessMarks(panel_.Caption()));
  }
}

ImageWidget::ImageWidget(QWidget* parent, const TImage& image) : QWidget(parent), control_(image) {}

void ImageWidget::SetImage(QImage image) {
  image_ = std::move(image);
  update();
}

void ImageWidget::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // In layout units, not pixels: a 48-pixel image with device pixel ratio 1.5 counts as 32, which
  // is the width it is drawn at.
  const QSizeF size = image_.deviceIndependentSize();
  // Stretch wins over Center and fills the widget without keeping the picture's proportions.
  if (control_.Stretch()) {
    p.drawImage(rect(), image_);
  } else if (control_.Center()) {
    // A picture larger than the widget gets a negative origin and is cropped about evenly on both
    // sides.
    p.drawImage(QPoint((width() - qRound(size.width())) / 2, (height() - qRound(size.height())) / 2),
                image_);
  } else {
    p.drawImage(0, 0, image_);
  }
}

GaugeWidget::GaugeWidget(QWidget* parent, const TGauge& gauge) : QWidget(parent), gauge_(gauge) {}

void GaugeWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QRect r = rect();
  if (gauge_.BorderStyle() == gbsSingle) {
    p.setPen(Qt::black);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    r.adjust(1, 1, -1, -1);
  }
  // Rounds down: 150 pixels at 33 percent give 49. The back part takes the remaining 101, so the
  // two meet without gap or overlap.
  const int filled = r.width() * gauge_.PercentDone() / 100;
  const QRect fore(r.left(), r.top(), filled, r.height());
  const QRect back(r.left() + filled, r.top(), r.width() - filled, r.height());
  p.fillRect(fore, ToQColor(gauge_.ForeColor()));
  p.fillRect(back, ToQColor(gauge_.BackColor()));
  if (!gauge_.ShowText()) return;
  // The text crosses both parts: over each it takes the colour that
  // belongs with that part's background (gui/SchemeColors.h).
  p.setFont(ToQFont(gauge_.Font()));
  for (const auto& [part, behind] : {std::pair{fore, gauge_.ForeColor()},
                                     std::pair{back, gauge_.BackColor()}}) {
    // At 0 or 100 percent one part has no width and nothing to draw.
    if (part.isEmpty()) continue;
    p.setClipRect(part);
    p.setPen(ToQColor(SchemeText(gauge_.Font().Color, behind, false)));
    // Centred in the whole bar both times, with only the clip changing, so the two halves of a
    // character cut by the boundary line up.
    p.drawText(r, Qt::AlignCenter, ToQ(gauge_.PercentText()));
  }
}

}  // namespace gui::qt
