/*
 * Paints a shape field by handing its whole rectangle and the field's pen to the shared
 * shape-figure drawing.
 */
#include "widgets/shape_widget.h"

#include <QPainter>

#include "controls/shape.h"
#include "document/field_figures.h"

namespace op {

ShapeWidget::ShapeWidget(TPCostomShape &shape, QWidget *parent) : FieldWidget(shape, parent), shape_(shape) {}

void ShapeWidget::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  drawShapeFigure(painter, rect(), shapePenOf(shape_));
}

}  // namespace op
