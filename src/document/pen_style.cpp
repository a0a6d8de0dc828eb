/*
 * Turns stored colour integers and pen style codes into the Qt colours and pens of line and shape
 * fields.
 */
#include "document/pen_style.h"

#include <algorithm>

namespace op {

QColor platformColor(qint32 color) {
  if (color < 0) return QColor(Qt::black);
  // 0x0000FF gives red 255, green 0, blue 0.
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

QPen fieldPenOf(int style, int width, const QColor &color) {
  QPen pen(color);
  pen.setWidth(std::max(0, width));
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  // Widths 0 and 1 count as thin; a negative width is thin too and is drawn as width 0.
  const bool thin = width <= 1;
  switch (style & 0xFF) {
    case 1:
      pen.setStyle(thin ? Qt::DashLine : Qt::SolidLine);
      break;
    case 2:
    case 8:
      pen.setStyle(thin ? Qt::DotLine : Qt::SolidLine);
      break;
    case 3:
      pen.setStyle(thin ? Qt::DashDotLine : Qt::SolidLine);
      break;
    case 4:
      pen.setStyle(thin ? Qt::DashDotDotLine : Qt::SolidLine);
      break;
    case 5:
      pen.setStyle(Qt::NoPen);
      break;
    default:
      pen.setStyle(Qt::SolidLine);
  }
  return pen;
}

}  // namespace op
