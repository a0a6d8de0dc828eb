/*
 * Computes where line and shape fields draw and paints them with a QPainter. figureArea insets the
 * area by half the pen width, and shapeFigureBox narrows that to a centred square for square-drawn
 * types. drawShapeFigure paints in that box and drawLineFigure along lineAcross, each between save
 * and restore so the caller's pen and brush come back.
 */
#include "document/field_figures.h"

#include <QPainter>

#include "document/pen_style.h"
#include "document/printitem.h"

namespace op {

namespace {

struct FigureArea {
  int px, py, w, h, side;
};

FigureArea figureArea(int penWidth, int w, int h) {
  const int p = qMax(0, penWidth);
  // With pen 3 in 100×40 the offset is 1 and the size 98×38, keeping the outline's outer half
  // inside. Pen 0 would give 101×41, so the decrement below brings it to 100×40.
  FigureArea area{p / 2, p / 2, w - p + 1, h - p + 1, 0};
  if (p == 0) {
    --area.w;
    --area.h;
  }
  area.side = qMin(area.w, area.h);
  return area;
}

bool drawnAsSquare(int type) {
  // Types above kShapeSquare count as squares, matching the ellipse branch in drawShapeFigure.
  return type == kShapeCircle || type == kShapeRoundSquare || type == kShapeSquare || type > kShapeSquare;
}

QPen penOf(const PenBlock &pen) {
  return fieldPenOf(pen.PenStyle, pen.PenWidth, platformColor(pen.PenColor));
}

}  // namespace

std::optional<QLine> lineAcross(int lineType, int w, int h) {
  w = qMax(0, w);
  h = qMax(0, h);
  switch (lineType) {
    case kLineHorizontal:
      return QLine(0, h >> 1, w, h >> 1);
    case kLineVertical:
      return QLine(w >> 1, 0, w >> 1, h);
    case kLineRising:
      return QLine(w, 0, 0, h);
    case kLineFalling:
      return QLine(0, 0, w, h);
    default:
      return std::nullopt;
  }
}

QRect shapeFigureBox(int shapeType, int penWidth, int w, int h) {
  FigureArea area = figureArea(penWidth, w, h);
  if (drawnAsSquare(shapeType & 0xFF)) {
    // Area 98×38 has side 38, so px moves by 30, py stays, and both sizes become 38.
    area.px += (area.w - area.side) / 2;
    area.py += (area.h - area.side) / 2;
    area.w = area.h = area.side;
  }
  if (area.w <= 0 || area.h <= 0) return {};
  return QRect(area.px, area.py, area.w, area.h);
}

int shapeCornerSize(int penWidth, int w, int h) {
  return figureArea(penWidth, w, h).side / 4;
}

void drawLineFigure(QPainter &painter, const QRect &area, const PenBlock &pen) {
  const auto line = lineAcross(pen.Kind, area.width(), area.height());
  if (!line) return;
  painter.save();
  painter.setPen(penOf(pen));
  painter.drawLine(line->translated(area.topLeft()));
  painter.restore();
}

void drawShapeFigure(QPainter &painter, const QRect &area, const PenBlock &pen) {
  const QRect figure = shapeFigureBox(pen.Kind, pen.PenWidth, area.width(), area.height());
  if (figure.isEmpty()) return;
  // The figure covers figure.size() pixels, outline included.
  const QRect box = figure.translated(area.topLeft()).adjusted(0, 0, -1, -1);
  painter.save();
  painter.setPen(penOf(pen));
  painter.setBrush(pen.FullFill ? QBrush(platformColor(pen.PenColor)) : QBrush(Qt::NoBrush));
  switch (pen.Kind & 0xFF) {
    case kShapeRectangle:
    case kShapeSquare:
      painter.drawRect(box);
      break;
    case kShapeRoundRect:
    case kShapeRoundSquare: {
      // The radius is a side over 8: side 38 gives corner size 9 and radius 4.5.
      const qreal radius = shapeCornerSize(pen.PenWidth, area.width(), area.height()) / 2.0;
      painter.drawRoundedRect(box, radius, radius, Qt::AbsoluteSize);
      break;
    }
    default:  // circles, ellipses and the types beyond the list
      painter.drawEllipse(box);
  }
  painter.restore();
}

}  // namespace op
