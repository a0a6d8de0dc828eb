#include "widgets/fillin_surface.h"

#include <QPaintEvent>
#include <QPainter>

#include "document/edit_panels.h"

namespace op {

FillInSurface::FillInSurface(QWidget *parent) : QWidget(parent) {
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
  setFixedSize(0, 0);
}

void FillInSurface::setDocument(TEditPanels *document) {
  if (document_) disconnect(document_, nullptr, this, nullptr);
  document_ = document;
  if (document) connect(document, &TEditPanels::pictureChanged, this, [this] { refreshSize(); });
  refreshSize();
}

void FillInSurface::refreshSize() {
  QSize size;
  if (document_) {
    size = document_->designSize();
    document_->setPanelSize(size);
  }
  // Never without area: a surface shown inside a graphics view that once had none is no longer repainted
  // when it or its widgets ask for it.
  setFixedSize(size.expandedTo(QSize(1, 1)));
  update();
}

void FillInSurface::paintEvent(QPaintEvent *event) {
  if (!document_) return;
  const QImage &picture = document_->picture();
  if (picture.isNull()) return;
  QPainter painter(this);
  if (painter.deviceTransform().type() <= QTransform::TxScale && drawShownPicture(painter, picture, event->rect()))
    return;
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(rect(), picture);
}

// Draws the exposed part of the picture stretched over the surface as the device shows it: straight from the
// picture when it has the surface's size and nothing scales it, else from shown_, made again only when the
// picture or its size on the device changed. False when nothing could be drawn this way.
bool FillInSurface::drawShownPicture(QPainter &painter, const QImage &picture, const QRect &exposed) {
  const QTransform device = painter.deviceTransform();
  if (picture.size() == size() && device.type() <= QTransform::TxTranslate) {
    painter.drawImage(exposed, picture, exposed);
    return true;
  }
  const QSize onDevice = device.mapRect(QRectF(rect())).size().toSize();
  if (onDevice.isEmpty() || device.m11() <= 0 || device.m22() <= 0) return false;
  if (shown_.size() != onDevice || shownKey_ != picture.cacheKey()) {
    // A picture of the surface's own size keeps its sharp pixels when magnified; another size is smoothed.
    const Qt::TransformationMode mode = picture.size() == size() ? Qt::FastTransformation : Qt::SmoothTransformation;
    shown_ = picture.scaled(onDevice, Qt::IgnoreAspectRatio, mode);
    shownKey_ = picture.cacheKey();
  }
  // In device pixels from here on: one pixel of shown_ is one pixel of the device.
  const QPointF origin(device.dx(), device.dy());
  painter.save();
  painter.scale(1 / device.m11(), 1 / device.m22());
  const QRect source = device.mapRect(QRectF(exposed)).translated(-origin).toAlignedRect() & shown_.rect();
  painter.drawImage(source.topLeft(), shown_, source);
  painter.restore();
  return true;
}

}  // namespace op
