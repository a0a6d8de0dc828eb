/*
 * A colour chooser widget whose swatch shows color_. The sixteen fixed colour buttons, "自动",
 * "没有颜色" and "其它颜色" all go through choose, which stores the value, repaints the swatch and emits
 * colorChosen. setColor does the first two without the signal. Colours are kept as packed integers
 * with red in the low byte.
 */
#include "designer/page_color_panel.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "widgets/widget_factory.h"

namespace op {

namespace {

const QRgb kStandardColors[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
                                  0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// kNoColor has no real colour, so the swatch shows it as white; other values are converted back
// with platformColor.
QString swatchStyle(int color) {
  if (color == ColorPanel::kNoColor) return QStringLiteral("border: 1px solid gray; background: white");
  return QStringLiteral("border: 1px solid gray; background: %1").arg(platformColor(color).name());
}

}  // namespace

// Packs red into bits 0–7, green into 8–15 and blue into 16–23: red 0x12, green 0x34 and blue 0x56
// give 0x563412.
int platformColorOf(const QColor &color) { return color.red() | (color.green() << 8) | (color.blue() << 16); }

ColorPanel::ColorPanel(QWidget *parent)
    : QWidget(parent),
      swatch_(new QLabel(this)),
      none_(new QPushButton(QStringLiteral("没有颜色"), this)),
      automatic_(new QPushButton(QStringLiteral("自动"), this)),
      other_(new QPushButton(QStringLiteral("其它颜色"), this)) {
  auto *layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  swatch_->setFixedSize(40, 20);
  layout->addWidget(swatch_, 0, 0, 1, 2);
  layout->addWidget(automatic_, 0, 2, 1, 3);
  layout->addWidget(none_, 0, 5, 1, 3);
  // Eight buttons per row on rows 1 and 2, below the swatch row; "其它颜色" spans row 3.
  for (int i = 0; i < 16; ++i) {
    auto *button = new QPushButton(this);
    const QColor color(kStandardColors[i]);
    button->setFixedSize(22, 18);
    button->setStyleSheet(QStringLiteral("background: %1; border: 1px solid gray").arg(color.name()));
    button->setToolTip(color.name());
    connect(button, &QPushButton::clicked, this, [this, color] { choose(platformColorOf(color)); });
    colors_.append(button);
    layout->addWidget(button, 1 + i / 8, i % 8);
  }
  layout->addWidget(other_, 3, 0, 1, 8);
  connect(none_, &QPushButton::clicked, this, [this] { choose(kNoColor); });
  connect(automatic_, &QPushButton::clicked, this, [this] { choose(kAutomatic); });
  connect(other_, &QPushButton::clicked, this, &ColorPanel::chooseOther);
  setColor(kAutomatic);
}

void ColorPanel::setColor(int color) {
  color_ = color;
  swatch_->setStyleSheet(swatchStyle(color));
}

// QList::value returns a null pointer for an index outside 0 to 15.
QPushButton *ColorPanel::colorButton(int index) const { return colors_.value(index); }

void ColorPanel::choose(int color) {
  setColor(color);
  emit colorChosen(color);
}

void ColorPanel::chooseOther() {
  const QColor chosen = QColorDialog::getColor(platformColor(color_), this, QStringLiteral("其它颜色"));
  // A cancelled dialog returns an invalid colour, which leaves the current colour unchanged and
  // emits nothing.
  if (chosen.isValid()) choose(platformColorOf(chosen));
}

}  // namespace op
