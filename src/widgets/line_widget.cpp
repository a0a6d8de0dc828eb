/*
 * Paints a line field by handing its whole rectangle and the field's pen to the shared line-figure
 * drawing.
 */
#include "widgets/line_widget.h"

#include <QPainter>

#include "controls/line.h"
#include "document/field_figures.h"

namespace op {

LineWidget::LineWidget(TPCostomLine &line, QWidget *parent) : FieldWidget(line, parent), line_(line) {}

void LineWidget::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  drawLineFigure(painter, rect(), linePenOf(line_));
}

}  // namespace op
