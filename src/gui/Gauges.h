// The VCL's progress gauge. It paints itself inside the setters (through
// Repaint), because a long task that advances it holds the thread and no
// event is processed meanwhile.
#pragma once
#include <string>

#include "base/GaugeRange.h"
#include "gui/Controls.h"

namespace gui {

enum TGaugeBorderStyle { gbsNone, gbsSingle };

// A horizontal bar: the done part in ForeColor, the rest in BackColor,
// the whole percentage and "%" centred in the gauge's font.
// MinValue, MaxValue, Progress and their setters follow the VCL's rules
// (base::RangedGauge): Progress is clamped and repaints only when the whole
// percentage changes; a MaxValue below MinValue throws base::Exception.
class TGauge : public TGraphicControl, public base::RangedGauge<TGauge> {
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

  // "NN%" as drawn.
  std::string PercentText() const;

  // Paints, and tells a screen reader of the new value when the whole
  // percentage differs from the one it was last told: the setters repaint
  // for that, and for a colour or a style, which changes no value.
  void Repaint() override;

 private:
  int announcedPercent_ = 0;
  TColor foreColor_ = clBlack;
  TColor backColor_ = clWhite;
  bool showText_ = true;
  TGaugeBorderStyle borderStyle_ = gbsSingle;
};

}  // namespace gui
