/*
 * Draws print items onto any QPainter. DrawPrintBlock checks the painter, reads the block's items
 * and hands each one to DrawPrintItem. DrawPrintItem drops items the filter rejects or whose
 * coordinates are out of range, then sends the rest by kind to the text, image, background,
 * barcode, line or shape drawer. Background pictures come from a lookup installed with
 * SetBackgroundLookup and go through a one-entry cache. That lookup and cache are held in one
 * function-local static, so every caller in the process shares them. An exception while drawing
 * one item is caught, so the remaining items still print.
 */
#include "printing/renderer.h"

#include "printing/barcode_print.h"

#include "core/base64.h"
#include "document/pen_style.h"
#include "document/picture_limits.h"
#include "printing/printblock.h"
#include "printing/renderer_parts.h"

#include <QPainter>

#include <exception>

namespace op {

namespace {

// The installed lookup, plus the key and image it last returned; reset together by
// SetBackgroundLookup.
struct Hooks {
  BackgroundLookup lookup;
  // The last background looked up: redrawing several records of one template reads the cache once.
  QString lastKey;
  QImage lastImage;
};

Hooks &hooks() {
  static Hooks instance;
  return instance;
}

// When the item's own kind maps to kDrawAll, the kind is never drawn, even under filter kDrawAll.
// Otherwise kDrawAll selects every kind, and any other filter selects only its own kind. Example:
// filter kDrawImages (2) passes an image item but rejects a text item (1).
bool selected(int filter, int kindFilter) {
  return kindFilter != kDrawAll && (filter == kDrawAll || filter == kindFilter);
}

// The filter number that selects a kind; kDrawAll for kinds that are never drawn.
int filterOf(qint32 printType) {
  switch (printType) {
    case kPrintText:
      return kDrawTexts;
    case kPrintImage:
      return kDrawImages;
    case kPrintBackground:
      return kDrawBackgrounds;
    case kPrintBarcode:
      return kDrawBarcodes;
    case kPrintLine:
      return kDrawLines;
    case kPrintShape:
      return kDrawShapes;
    default:
      return kDrawAll;
  }
}

// A stretched image fills PrintRect; Right and Bottom are exclusive, hence the -1 on the corner.
// An unstretched image keeps its natural size, anchored at the top-left corner.
void drawImage(QPainter &painter, const QImage &image, const PrintItem &item, int x, int y) {
  if (image.isNull()) return;
  const ItemRect &r = item.PrintRect;
  if (item.BoStretch)
    painter.drawImage(QRect(QPoint(x + r.Left, y + r.Top), QPoint(x + r.Right - 1, y + r.Bottom - 1)), image);
  else
    painter.drawImage(QPoint(x + r.Left, y + r.Top), image);
}

// Empty data, or data that pictureSizeProblem reports on, gives a null image, which drawImage
// skips, so that picture's place stays blank.
QImage decodeImage(const QString &base64Text) {
  const QByteArray data = fromStorageText(base64Text.trimmed());
  if (data.isEmpty() || !pictureSizeProblem(data).isEmpty()) return {};
  return QImage::fromData(data);
}

QImage backgroundImage(const QString &key) {
  Hooks &h = hooks();
  // The lookup runs again when the key changes or when the last result was null, so a missing
  // picture is asked for again each time instead of being cached as missing.
  if (key != h.lastKey || h.lastImage.isNull()) {
    h.lastImage = h.lookup(key);
    h.lastKey = key;
  }
  return h.lastImage;
}

void drawItemOfKind(QPainter &painter, const PrintItem &item, int x, int y) {
  const ItemRect &r = item.PrintRect;
  switch (item.PrintType) {
    case kPrintText:
      drawTextItem(painter, item, x, y);
      break;
    case kPrintImage:
      drawImage(painter, decodeImage(item.text()), item, x, y);
      break;
    case kPrintBackground:
      // With no lookup installed, background items are skipped.
      if (hooks().lookup) drawImage(painter, backgroundImage(item.backgroundKey()), item, x, y);
      break;
    case kPrintBarcode:
      // save/restore keeps any painter state the barcode drawer changes from reaching the items
      // drawn after it.
      painter.save();
      DrawBarcodeItem(painter, item, QRect(QPoint(x + r.Left, y + r.Top), QPoint(x + r.Right - 1, y + r.Bottom - 1)));
      painter.restore();
      break;
    case kPrintLine:
      drawLineItem(painter, item, x, y);
      break;
    case kPrintShape:
      drawShapeItem(painter, item, x, y);
      break;
    default:
      break;
  }
}

}  // namespace

void SetBackgroundLookup(BackgroundLookup lookup) {
  // Clearing the cache here means a new lookup never serves an image the previous lookup returned
  // for the same key.
  hooks().lookup = std::move(lookup);
  hooks().lastKey.clear();
  hooks().lastImage = QImage();
}

QStringList BarcodeLossReports(const std::vector<const PrintItem *> &items) {
  QStringList reports;
  // Null pointers and non-barcode items are skipped; only non-empty reports are kept.
  for (const PrintItem *item : items)
    if (item && item->PrintType == kPrintBarcode)
      if (const QString report = BarcodeItemLossReport(*item); !report.isEmpty()) reports.append(report);
  return reports;
}

bool HasBackgroundLookup() {
  return bool(hooks().lookup);
}

QColor ItemColor(qint32 color) {
  return platformColor(color);
}

// Coordinates far beyond any paper (2^24 device pixels is kilometres at printer resolution) come only from
// damaged records; such an item is not drawn, so no arithmetic on its rectangle can overflow.
static bool drawableArea(const PrintItem &item, int x, int y) {
  constexpr qint64 kLimit = qint64(1) << 24;
  const ItemRect &r = item.PrintRect;
  // The values are widened to qint64 so the check itself cannot overflow. x and y are tested too,
  // because they are added to the rectangle's edges. kLimit is 16,777,216.
  for (qint64 v : {qint64(x), qint64(y), qint64(r.Left), qint64(r.Top), qint64(r.Right), qint64(r.Bottom)})
    if (v < -kLimit || v > kLimit) return false;
  return true;
}

void DrawPrintItem(QPainter &painter, const PrintItem &item, int x, int y, int filter) {
  // The filter is checked before the range, so rejected kinds are never examined.
  if (!selected(filter, filterOf(item.PrintType)) || !drawableArea(item, x, y)) return;
  try {
    drawItemOfKind(painter, item, x, y);
  } catch (const std::exception &) {
    // A picture, background or barcode that cannot be drawn leaves its place empty; the print goes on.
  }
}

// Note the order of parameters: x, filter, then y.
bool DrawPrintBlock(const QByteArray &block, QPainter *painter, int x, int filter, int y, QString *error) {
  if (block.isNull() || !painter) return true;
  // An inactive painter fails before the block is read, so nothing is drawn.
  if (!painter->isActive()) {
    if (error) *error = QStringLiteral("打印设备未就绪");
    return false;
  }
  const auto items = ReadPrintBlockItems(block, error);
  // A damaged block fails here, before the loop, so a block is drawn whole or not at all.
  if (!items) return false;
  for (const PrintItem &item : *items) DrawPrintItem(*painter, item, x, y, filter);
  return true;
}

}  // namespace op
