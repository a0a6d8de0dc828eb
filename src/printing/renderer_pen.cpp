#include "printing/renderer.h"
#include "printing/renderer_parts.h"

#include "document/field_figures.h"

#include <QPainter>

#include <algorithm>

// Line and shape items, drawn with the pen block of their payload by the same figure functions the panel uses.
namespace op {

namespace {

QRect itemArea(const PrintItem &item, int x, int y) {
  const ItemRect &r = item.PrintRect;
  return QRect(x + r.Left, y + r.Top, std::max(0, r.Right - r.Left), std::max(0, r.Bottom - r.Top));
}

}  // namespace

void drawLineItem(QPainter &painter, const PrintItem &item, int x, int y) {
  if (const auto pen = PenBlock::fromBytes(item.payload)) drawLineFigure(painter, itemArea(item, x, y), *pen);
}

void drawShapeItem(QPainter &painter, const PrintItem &item, int x, int y) {
  if (const auto pen = PenBlock::fromBytes(item.payload)) drawShapeFigure(painter, itemArea(item, x, y), *pen);
}

}  // namespace op
