// The widgets Qt has no match for: the form's window (close box goes to
// the layer), the bevelled panel, the unscaled picture and the gauge.
#pragma once
#include <QGroupBox>
#include <QImage>
#include <QWidget>
#include <functional>

#include "gui/ExtCtrls.h"
#include "gui/Gauges.h"

namespace gui::qt {

class FormWidget : public QWidget {
 public:
  explicit FormWidget(std::function<void()> onCloseRequest);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::function<void()> onCloseRequest_;
};

// A Windows group box: an etched frame on the parent's colour (Qt's
// styles shade the inside), the caption set into its top line.
class GroupBoxWidget : public QGroupBox {
 public:
  explicit GroupBoxWidget(QWidget* parent) : QGroupBox(parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class PanelWidget : public QWidget {
 public:
  PanelWidget(QWidget* parent, const TPanel& panel);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const TPanel& panel_;
};

class ImageWidget : public QWidget {
 public:
  ImageWidget(QWidget* parent, const TImage& image);
  void SetImage(QImage image);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const TImage& control_;
  QImage image_;
};

class GaugeWidget : public QWidget {
 public:
  GaugeWidget(QWidget* parent, const TGauge& gauge);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const TGauge& gauge_;
};

}  // namespace gui::qt
