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
  pattern_ = framePattern(palette().color(QPalette::Button));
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

void drawDragRect(QPainter &painter, const QRect &rect) {
  const QRect outline = rect.normalized().adjusted(0, 0, -1, -1);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::white, 1));
  painter.drawRect(outline);
  painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
  painter.drawRect(outline);
}

}  // namespace

void DesignOverlay::paintEvent(QPaintEvent *event) {
  QPainter painter(this);
  painter.setClipRegion(event->region());
  const bool resizeable = surface_.count() == 1;
  for (QWidget *control : surface_.selected()) {
    if (control == surface_.container() || !control->isVisible()) continue;
    for (const QRect &strip : frameStrips(surface_.boundsOf(control))) {
      painter.fillRect(strip, QBrush(pattern_));
      if (resizeable) drawGrabSquares(painter, strip);
    }
  }
  for (const QRect &rect : surface_.feedbackRects()) drawDragRect(painter, rect);
}

}  // namespace op
