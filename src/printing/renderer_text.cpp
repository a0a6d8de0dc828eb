#include "printing/renderer.h"
#include "printing/renderer_parts.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

// Text items. The cell of a text is its advance width by ascent + descent. Unturned, alignment places the
// cell inside PrintRect; 1800 mirrors that place in both axes. Quarter turns write along the rectangle's
// height: 900 upward from its bottom, 2700 downward from its top, the horizontal alignment measured along
// that direction, and the cell lies against the edge the letters' tops face (left for 900, right for 2700).
namespace op {

namespace {

int mulDiv(int number, int numerator, int denominator) {
  return static_cast<int>(std::lround(static_cast<double>(number) * numerator / denominator));
}

int horizontalPosition(const PrintItem &item, int textWidth) {
  const ItemRect &r = item.PrintRect;
  if (!item.HasTextStyle) return r.Left;
  switch (item.TextStyle) {
    case 2:
      return r.Left + (r.Right - r.Left - textWidth) / 2;
    case 3:
      return r.Right - textWidth;
    default:
      return r.Left;
  }
}

// Distance from the start of the writing direction for a text turned a quarter: along the rectangle's height.
int alongHeight(const PrintItem &item, int textWidth) {
  const ItemRect &r = item.PrintRect;
  if (!item.HasTextStyle) return 0;
  switch (item.TextStyle) {
    case 2:
      return (r.Bottom - r.Top - textWidth) / 2;
    case 3:
      return r.Bottom - r.Top - textWidth;
    default:
      return 0;
  }
}

int verticalPosition(const PrintItem &item, int textHeight) {
  const ItemRect &r = item.PrintRect;
  if (!item.HasTextHorzStyle) return r.Top;
  switch (item.TextHorzStyleValue) {
    case 1:
      return r.Top;
    case 2:
      return r.Top + (r.Bottom - r.Top - textHeight) / 2;
    default:
      return r.Bottom - textHeight;
  }
}

// Shaping a text is the costliest step of a copy and drawing shapes it again: the width is measured only
// where the placement depends on it, for centred and right-aligned texts.
int placementWidth(const PrintItem &item, const QFontMetrics &metrics) {
  const bool aligned = item.HasTextStyle && (item.TextStyle == 2 || item.TextStyle == 3);
  return aligned ? metrics.horizontalAdvance(item.text()) : 0;
}

}  // namespace

QFont PrintItemFont(const PrintItem &item, int dpiY) {
  QFont font(item.FontName);
  font.setPixelSize(std::max(1, mulDiv(item.FontSize, dpiY, 72)));
  font.setBold(item.FontBlod);
  font.setItalic(item.FontItalic);
  font.setUnderline(item.FontUnderLine);
  font.setStrikeOut(item.FontStrikOut);
  return font;
}

TextPlacement PlaceText(const PrintItem &item, const QFontMetrics &metrics, int x, int y) {
  const int width = placementWidth(item, metrics);
  const int height = metrics.height();
  const ItemRect &r = item.PrintRect;
  const int h = horizontalPosition(item, width);
  const int v = verticalPosition(item, height);
  TextPlacement place;
  place.angle = item.HasFontExt && item.FontExtValue > 0 ? item.FontExtValue : 0;
  switch (place.angle / 900) {
    case 1:
      place.origin = QPoint(x + r.Left, y + r.Bottom - alongHeight(item, width));
      break;
    case 2:
      place.origin = QPoint(x + r.Left + r.Right - h, y + r.Top + r.Bottom - v);
      break;
    case 3:
      place.origin = QPoint(x + r.Right, y + r.Top + alongHeight(item, width));
      break;
    default:
      place.origin = QPoint(x + h, y + v);
  }
  return place;
}

void drawTextItem(QPainter &painter, const PrintItem &item, int x, int y) {
  painter.save();
  painter.setFont(PrintItemFont(item, painter.device()->logicalDpiY()));
  painter.setPen(ItemColor(item.FontColor));
  painter.setBrush(Qt::NoBrush);
  painter.setBackgroundMode(Qt::TransparentMode);
  const QFontMetrics metrics = painter.fontMetrics();
  const TextPlacement place = PlaceText(item, metrics, x, y);
  painter.translate(place.origin);
  if (place.angle != 0) painter.rotate(-place.angle / 10.0);
  painter.drawText(QPoint(0, metrics.ascent()), item.text());
  painter.restore();
}

}  // namespace op
