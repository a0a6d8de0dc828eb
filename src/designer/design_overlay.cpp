#include "designer/design_overlay.h"

#include <QPaintEvent>
#include <QPainter>

#include "designer/design_surface.h"

namespace op {

DesignOverlay::DesignOverlay(DesignSurface &surface, QWidget *container) : QWidget(container), surface_(surface) {
  setObjectName(QStringLiteral("designOverlay"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(container->rect());
  // Tiled to a larger square: wide tiles fill the strips by copying long runs of pixels.
  const QPixmap tile = framePattern(palette().color(QPalette::Button));
  pattern_ = QPixmap(64, 64);
  QPainter tiler(&pattern_);
  tiler.fillRect(pattern_.rect(), QBrush(tile));
}

QPixmap framePattern(const QColor &face) {
  QImage image(4, 2, QImage::Format_RGB32);
  image.fill(face);
  image.setPixelColor(2, 0, QColor(128, 128, 128));
  image.setPixelColor(1, 1, QColor(128, 128, 128));
  return QPixmap::fromImage(image);
}

namespace {

void drawGrabSquares(QPainter &painter, const QRect &strip) {
  const int hw = kHandleWidth, w = strip.width(), h = strip.height();
  QList<QRect> squares;
  if (w > h)
    squares = {rectFromEdges(0, 0, hw, hw), rectFromEdges((w - hw) / 2, 0, (w + hw) / 2, hw),
               rectFromEdges(w - hw, 0, w, hw)};
  else
    squares = {rectFromEdges(0, (h - hw) / 2, hw, (h + hw) / 2)};
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  for (const QRect &square : squares) painter.drawRect(square.translated(strip.topLeft()).adjusted(0, 0, -1, -1));
}

// One screen pixel wide at every zoom: a cosmetic pen, which also keeps the dotted line cheap to draw on a
// magnified view while the mouse drags.
void drawDragRect(QPainter &painter, const QRect &rect) {
  const QRect outline = rect.normalized().adjusted(0, 0, -1, -1);
  painter.setBrush(Qt::NoBrush);
  QPen pen(Qt::white, 0);
  painter.setPen(pen);
  painter.drawRect(outline);
  pen.setColor(Qt::black);
  pen.setStyle(Qt::DotLine);
  painter.setPen(pen);
  painter.drawRect(outline);
}

}  // namespace

void DesignOverlay::paintEvent(QPaintEvent *event) {
  QPainter painter(this);
  const QRegion &exposed = event->region();
  painter.setClipRegion(exposed);
  const bool resizeable = surface_.count() == 1;
  // The strips' pattern in screen pixels at every zoom, which a magnified view also fills fastest.
  QBrush stripes(pattern_);
  const QTransform device = painter.deviceTransform();
  if (device.type() == QTransform::TxScale && device.m11() > 0 && device.m22() > 0)
    stripes.setTransform(QTransform::fromScale(1 / device.m11(), 1 / device.m22()));
  for (QWidget *control : surface_.selected()) {
    if (control == surface_.container() || !control->isVisible()) continue;
    for (const QRect &strip : frameStrips(surface_.boundsOf(control))) {
      if (!exposed.intersects(strip)) continue;
      painter.fillRect(strip, stripes);
      if (resizeable) drawGrabSquares(painter, strip);
    }
  }
  for (const QRect &rect : surface_.feedbackRects())
    if (exposed.intersects(rect.normalized().adjusted(-1, -1, 1, 1))) drawDragRect(painter, rect);
}

}  // namespace op
