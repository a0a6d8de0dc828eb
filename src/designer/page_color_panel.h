#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace op {

// A colour chooser for the line and shape pages: a swatch of the current colour, sixteen colour buttons and
// "没有颜色" (no colour), "自动" (black, the default) and "其它颜色" (any colour from the colour dialog).
// Colours are platform colour integers, red in the lowest byte.
class ColorPanel : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kNoColor = 0x1FFFFFFF;
  static constexpr int kAutomatic = 0;

  explicit ColorPanel(QWidget *parent = nullptr);

  int color() const { return color_; }
  // Shows `color` without emitting colorChosen.
  void setColor(int color);

  QPushButton *colorButton(int index) const;  // 0 to 15
  QPushButton *noColorButton() const { return none_; }
  QPushButton *automaticButton() const { return automatic_; }

 signals:
  void colorChosen(int color);

 private:
  void choose(int color);
  void chooseOther();

  int color_ = kAutomatic;
  QLabel *swatch_;
  QList<QPushButton *> colors_;
  QPushButton *none_;
  QPushButton *automatic_;
  QPushButton *other_;
};

// The platform colour integer of `color` (red in the lowest byte).
int platformColorOf(const QColor &color);

}  // namespace op
