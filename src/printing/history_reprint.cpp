#include "printing/history_reprint.h"

#include "printing/pageunits.h"
#include "printing/printblock.h"
#include "printing/printtarget.h"
#include "printing/renderer.h"

#include <QtEndian>

namespace op {

namespace {

ItemRect readRect(const char *at) {
  return ItemRect{qFromLittleEndian<qint32>(at), qFromLittleEndian<qint32>(at + 4), qFromLittleEndian<qint32>(at + 8),
                  qFromLittleEndian<qint32>(at + 12)};
}

void writeRect(const ItemRect &rect, char *at) {
  qToLittleEndian<qint32>(rect.Left, at);
  qToLittleEndian<qint32>(rect.Top, at + 4);
  qToLittleEndian<qint32>(rect.Right, at + 8);
  qToLittleEndian<qint32>(rect.Bottom, at + 12);
}

// Where an item was printed, on the unturned template. The page turns with the field: the template point
// (x, y) went to (y, PW - x) for 900, to (PW - x, PH - y) for 1800 and to (PH - y, x) for 2700. The page size
// follows from the field's far edges, which BaseRect always holds (its near edges are box-relative for boxed
// codes, so BaseRect alone does not say where a box was): PW - x is measured back from BaseRect.Right and
// PH - y from BaseRect.Bottom.
ItemRect unturnedPrintRect(const ItemRect &print, const ItemRect &base, qint32 angle) {
  const qint32 width = print.Right - print.Left, height = print.Bottom - print.Top;
  switch (angle / 900) {
    case 1:
      return ItemRect{base.Right - height, print.Left, base.Right, print.Right};
    case 2:
      return ItemRect{base.Right - width, base.Bottom - height, base.Right, base.Bottom};
    case 3:
      return ItemRect{print.Top, base.Bottom - width, print.Bottom, base.Bottom};
    default:
      return print;
  }
}

}  // namespace

QByteArray PrepareBlockForScreen(const QByteArray &block) {
  QByteArray copy = CopyPrintBlock(block);
  const auto offsets = PrintBlockItemOffsets(copy);
  if (!offsets) return {};
  char *data = copy.data();
  for (const qsizetype offset : *offsets) {
    char *item = data + offset;
    const qint32 angle = qFromLittleEndian<qint32>(item + PrintItem::kOffFontExtValue);
    const ItemRect base = readRect(item + PrintItem::kOffBaseRect);
    // Items without a control rectangle (the background reference) keep their own.
    if (angle < 0 || angle > 3599 || base == ItemRect{}) continue;
    const ItemRect print = readRect(item + PrintItem::kOffPrintRect);
    qToLittleEndian<qint32>(0, item + PrintItem::kOffFontExtValue);
    writeRect(unturnedPrintRect(print, base, angle), item + PrintItem::kOffPrintRect);
  }
  return copy;
}

bool DrawRecordPreview(const PrintRecord &record, QPainter &painter, int x, int y) {
  const QByteArray block = PrepareBlockForScreen(record.block);
  if (block.isNull()) return false;
  return DrawPrintBlock(block, &painter, x, kDrawAll, y);
}

bool ReprintRecord(const PrintRecord &record, PrintTarget &target, int screenDpiX, int screenDpiY, QString *error) {
  QByteArray block = CopyPrintBlock(record.block);
  const double ratioX = DeviceRatio(target.dpiX(), screenDpiX);
  const double ratioY = DeviceRatio(target.dpiY(), screenDpiY);
  if (block.isNull() || !ScalePrintBlock(block, record.info.BkY * ratioY, record.info.BkX * ratioX)) {
    if (error) *error = QStringLiteral("打印记录已损坏");
    return false;
  }
  for (const int layer : {kDrawTexts, kDrawImages, kDrawBarcodes, kDrawLines, kDrawShapes})
    if (!DrawPrintBlock(block, target.painter(), record.info.OffSetx, layer, record.info.OffSety, error)) return false;
  return true;
}

}  // namespace op
