/*
 * Turns a barcode print item into a TQelBarcode and uses it both to draw the item and to report
 * the text its bars leave out. BarcodeOfItem is the single place the item's fields become barcode
 * settings, so drawing and the loss report always build the same barcode.
 */
#include "printing/barcode_print.h"

#include "barcode/barcode_error.h"
#include "document/pen_style.h"

#include <QFont>
#include <QPainter>

namespace op {

namespace {

QFont itemFont(const PrintItem &item) {
  // Arial when no font is named; the size is set only when positive, otherwise QFont's default
  // size stays.
  QFont font(item.FontName.isEmpty() ? QStringLiteral("Arial") : item.FontName);
  if (item.FontSize > 0) font.setPointSize(item.FontSize);
  font.setBold(item.FontBlod);
  font.setItalic(item.FontItalic);
  font.setUnderline(item.FontUnderLine);
  font.setStrikeOut(item.FontStrikOut);
  return font;
}

}  // namespace

TQelBarcode BarcodeOfItem(const PrintItem &item) {
  TQelBarcode barcode;
  barcode.setBarCodeType(item.BarCodeType);
  barcode.setFont(itemFont(item));
  barcode.setFontColor(platformColor(item.FontColor));
  barcode.setChecksum(item.BarCodeCheckSum);
  barcode.setCheckSumMethod(item.BarCodeCheckSumType == 1 ? csmModulo10 : csmNone);
  // Integer division gives quarter turns: 1800 gives 2 and 180 degrees, 2700 gives 270; below 900,
  // negative or 3600 and above, the angle is 0.
  const qint32 quarter = item.FontExtValue / 900;
  barcode.setAngle(quarter >= 1 && quarter <= 3 ? quarter * 90 : 0);
  barcode.setText(item.barcodeText());
  return barcode;
}

QString BarcodeItemLossReport(const PrintItem &item) {
  TQelBarcode barcode = BarcodeOfItem(item);
  const QString text = barcode.text();
  QString report;
  try {
    report = barcode.encode().lossReport();
  } catch (const BarcodeError &) {
    // A text that cannot be encoded gives no report; drawing it fails and reports the encoder's
    // message instead.
    return {};
  }
  if (report.isEmpty()) return {};
  const SymbologyInfo *info = symbologyInfo(item.BarCodeType);
  // Without symbology information the parentheses hold an empty name.
  return QStringLiteral("条码“%1”(%2): %3").arg(text, QString::fromLatin1(info ? info->displayName : ""), report);
}

bool DrawBarcodeItem(QPainter &painter, const PrintItem &item, const QRect &rect, QString *error) {
  // The barcode is stretched into the rectangle, so the field's own size (BaseRect) does not enter the drawing.
  TQelBarcode barcode = BarcodeOfItem(item);
  painter.setFont(barcode.font());
  return barcode.tryDrawBarcode(painter, QRectF(rect), false, item.BarCodeOnlyDrawImage == 0, error);
}

}  // namespace op
