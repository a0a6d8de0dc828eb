#include "widgets/barcode_widget.h"

#include <QPainter>

#include "controls/barcode_field.h"

namespace op {

QString BarcodeWidget::lossToolTip(const QString &report) {
  return QStringLiteral("条码内容无法完整编码: ") + report;
}

BarcodeWidget::BarcodeWidget(TPCostomBarCode &barcode, QWidget *parent)
    : FieldWidget(barcode, parent), barcode_(barcode) {
  setAttribute(Qt::WA_TranslucentBackground);
  setToolTip(barcode_.hint());
}

void BarcodeWidget::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (barcode_.paint(painter, QRectF(rect()))) {
    // Bars that do not carry the whole text are framed in red, the tool tip saying what was lost.
    const QString loss = barcode_.lossReport();
    setToolTip(loss.isEmpty() ? barcode_.hint() : lossToolTip(loss));
    if (!loss.isEmpty()) {
      painter.setPen(QPen(Qt::red, 2));
      painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    return;
  }
  painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  setToolTip(barcode_.lastError());
}

}  // namespace op
