// The progress gauge of the window: the engine's gauge with a face. It
// paints itself inside the setters (through Repaint), because the
// installation holds the thread and no event is processed meanwhile.
#pragma once
#include "gui/Controls.h"
#include "tools/Gauge.h"

namespace gui {

enum TGaugeKind { gkHorizontalBar };
enum TGaugeBorderStyle { gbsNone, gbsSingle };

// A horizontal bar: the done part in ForeColor, the rest in BackColor,
// the whole percentage and "%" centred in the gauge's font.
class TGauge : public TGraphicControl, public tools::Gauge {
 public:
  explicit TGauge(TWinControl* parent);

  TColor ForeColor() const { return foreColor_; }
  void SetForeColor(TColor color);
  TColor BackColor() const { return backColor_; }
  void SetBackColor(TColor color);
  bool ShowText() const { return showText_; }
  void SetShowText(bool value);
  TGaugeBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TGaugeBorderStyle style);
  TGaugeKind GaugeKind() const { return gkHorizontalBar; }

  // "NN%" as drawn.
  std::string PercentText() const;

  // Synchronous: the face is painted before this returns.
  void Repaint() override;

 private:
  TColor foreColor_ = clBlack;
  TColor backColor_ = clWhite;
  bool showText_ = true;
  TGaugeBorderStyle borderStyle_ = gbsSingle;
};

}  // namespace gui
