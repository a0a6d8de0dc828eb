#pragma once

#include "designer/settings_page.h"

class QButtonGroup;
class QSpinBox;

namespace op {

class ColorPanel;
class PenStyleButtons;

// "多边型": figure, border pen style, border width (1 to 10), outline or filled, and colour of a shape field.
// Any change writes all five.
class ShapePage : public SettingsPage {
  Q_OBJECT

 public:
  explicit ShapePage(QWidget *parent = nullptr);

  QString caption() const override { return QStringLiteral("多边型"); }
  bool accepts(QelField &field) const override;

  QButtonGroup *shapes() const { return shapes_; }
  PenStyleButtons *penStyles() const { return penStyles_; }
  QSpinBox *width() const { return width_; }
  QButtonGroup *fills() const { return fills_; }
  ColorPanel *colors() const { return colors_; }

 protected:
  void fill() override;

 private:
  void writeBack();

  QButtonGroup *shapes_;
  PenStyleButtons *penStyles_;
  QSpinBox *width_;
  QButtonGroup *fills_;
  ColorPanel *colors_;
};

}  // namespace op
