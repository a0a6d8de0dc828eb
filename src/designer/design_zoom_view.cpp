#include "designer/design_zoom_view.h"

#include <QFocusEvent>
#include <QGraphicsProxyWidget>
#include <QWheelEvent>

namespace op {

DesignZoomView::DesignZoomView(QWidget *panel, QWidget *parent) : QGraphicsView(parent) {
  setObjectName(QStringLiteral("DesignScrollBox"));
  setScene(new QGraphicsScene(this));
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setBackgroundBrush(palette().brush(QPalette::Window));
  proxy_ = scene()->addWidget(panel);
  proxy_->setPos(0, 0);
  connect(proxy_, &QGraphicsWidget::geometryChanged, this, &DesignZoomView::followPanelSize);
  followPanelSize();
}

void DesignZoomView::followPanelSize() {
  scene()->setSceneRect(QRectF(QPointF(0, 0), proxy_->size()));
}

void DesignZoomView::setZoom(int percent) {
  percent = qBound(kMinimum, percent, kMaximum);
  if (percent == zoom_) return;
  zoom_ = percent;
  setTransform(QTransform::fromScale(percent / 100.0, percent / 100.0));
  emit zoomChanged(percent);
}

QPoint DesignZoomView::viewportPoint(const QPoint &panelPoint) const {
  return mapFromScene(proxy_->mapToScene(QPointF(panelPoint)));
}

void DesignZoomView::wheelEvent(QWheelEvent *event) {
  if (!(event->modifiers() & Qt::ControlModifier)) {
    QGraphicsView::wheelEvent(event);
    return;
  }
  const int turn = event->angleDelta().y();
  if (turn > 0) zoomIn();
  if (turn < 0) zoomOut();
  event->accept();
}

void DesignZoomView::focusOutEvent(QFocusEvent *event) {
  QGraphicsView::focusOutEvent(event);
  // The panel keeps its own focus inside the scene; when the user goes to another part of the window it
  // gives it up too, so that coming back to the panel is seen as taking the focus again.
  if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
  if (QWidget *panel = proxy_->widget())
    if (QWidget *focus = panel->focusWidget()) focus->clearFocus();
}

}  // namespace op
