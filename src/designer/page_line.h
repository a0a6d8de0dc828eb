#pragma once

#include "designer/settings_page.h"

class QButtonGroup;
class QSpinBox;

namespace op {

class ColorPanel;
class PenStyleButtons;

// "直线": direction, pen style, width (1 to 10) and colour of a line field. Any change writes all four.
class LinePage : public SettingsPage {
  Q_OBJECT

 public:
  explicit LinePage(QWidget *parent = nullptr);

  QString caption() const override { return QStringLiteral("直线"); }
  bool accepts(QelField &field) const override;

  QButtonGroup *directions() const { return directions_; }
  PenStyleButtons *penStyles() const { return penStyles_; }
  QSpinBox *width() const { return width_; }
  ColorPanel *colors() const { return colors_; }

 protected:
  void fill() override;

 private:
  void writeBack();

  QButtonGroup *directions_;
  PenStyleButtons *penStyles_;
  QSpinBox *width_;
  ColorPanel *colors_;
};

}  // namespace op
