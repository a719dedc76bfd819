// The VCL's progress gauge. It paints itself inside the setters (through
// Repaint), because a long task that advances it holds the thread and no
// event is processed meanwhile.
#pragma once
#include <string>

#include "base/GaugeRange.h"
#include "gui/Controls.h"

namespace gui {

enum TGaugeKind { gkHorizontalBar };
enum TGaugeBorderStyle { gbsNone, gbsSingle };

// A horizontal bar: the done part in ForeColor, the rest in BackColor,
// the whole percentage and "%" centred in the gauge's font.
class TGauge : public TGraphicControl {
 public:
  explicit TGauge(TWinControl* parent);

  int MinValue() const { return range_.MinValue(); }
  int MaxValue() const { return range_.MaxValue(); }
  int Progress() const { return range_.Progress(); }
  int PercentDone() const { return range_.PercentDone(); }
  // The VCL's rules (base::GaugeRange): Progress is clamped and repaints
  // only when the whole percentage changes; a MaxValue below MinValue (or
  // MinValue above MaxValue) throws base::Exception.
  void SetProgress(int value);
  void SetMaxValue(int value);
  void SetMinValue(int value);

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

 private:
  base::GaugeRange range_;
  TColor foreColor_ = clBlack;
  TColor backColor_ = clWhite;
  bool showText_ = true;
  TGaugeBorderStyle borderStyle_ = gbsSingle;
};

}  // namespace gui
