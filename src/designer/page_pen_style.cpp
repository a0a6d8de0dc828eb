/*
 * Builds a row of five checkable tool buttons, one per pen style code 0 to 4, each with an icon
 * drawn in that style and a tool tip. The button group keeps the buttons exclusive and forwards a
 * click as styleClicked with the code. setStyle and style translate between a stored code and the
 * button state.
 */
#include "designer/page_pen_style.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace op {

namespace {

// The style table, the tip table and the button ids 0 to 4 all assume this count.
constexpr int kStyleCount = 5;

QIcon penIcon(Qt::PenStyle style) {
  // The 36 by 16 pixmap matches the icon size set on each button; the line runs across its middle
  // at y 8 and leaves 2 px at each end.
  QPixmap pixmap(36, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(QPen(Qt::black, 2, style));
  painter.drawLine(2, 8, 34, 8);
  return QIcon(pixmap);
}

QString penTip(int style) {
  static const char *const tips[kStyleCount] = {"实线", "虚线", "点线", "点划线", "双点划线"};
  // style must lie in 0 to kStyleCount-1; the only caller is the constructor, which passes its
  // loop index.
  return QString::fromUtf8(tips[style]);
}

}  // namespace

PenStyleButtons::PenStyleButtons(QWidget *parent) : QWidget(parent), group_(new QButtonGroup(this)) {
  static const Qt::PenStyle styles[kStyleCount] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                                   Qt::DashDotDotLine};
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  for (int style = 0; style < kStyleCount; ++style) {
    auto *button = new QToolButton(this);
    button->setCheckable(true);
    button->setIcon(penIcon(styles[style]));
    button->setIconSize(QSize(36, 16));
    button->setToolTip(penTip(style));
    // The id is the index into styles, so the id that is clicked or checked is the pen style code.
    group_->addButton(button, style);
    layout->addWidget(button);
  }
  layout->addStretch(1);
  connect(group_, &QButtonGroup::idClicked, this, &PenStyleButtons::styleClicked);
}

void PenStyleButtons::setStyle(int style) {
  group_->setExclusive(false);  // lets every button come up for the codes without a button
  for (QAbstractButton *button : group_->buttons()) button->setChecked(group_->id(button) == style);
  group_->setExclusive(true);
}

int PenStyleButtons::style(int fallback) const {
  const int id = group_->checkedId();
  // checkedId is -1 when no button is down, as after setStyle with a code of 5 or more.
  return id >= 0 ? id : fallback;
}

QToolButton *PenStyleButtons::button(int style) const { return qobject_cast<QToolButton *>(group_->button(style)); }

}  // namespace op
