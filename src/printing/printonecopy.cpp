/*
 * Prints one copy of a template. PrintOneCopy checks the template and paper size, composes serial
 * numbers, asks about lossy barcodes and obtains a printer. printCopy then collects the source
 * items, scales and draws the block at the print origin plus any cell offset, saves the last-print
 * info, ends an owned document and logs a history record. Failures inside printCopy are thrown as
 * std::runtime_error and turned into a message and a false result by PrintOneCopy. backgroundKey
 * caches its result in statics shared by all calls.
 */
#include "printing/printonecopy.h"

#include "core/ids.h"
#include "printing/page_composition.h"
#include "printing/pageunits.h"
#include "printing/printblock.h"
#include "printing/printrecord.h"
#include "printing/renderer.h"

#include <stdexcept>

namespace op {

namespace {

const QString kNotice = QStringLiteral("提示");

void message(const PrintEnvironment &env, const QString &text, bool error = false) {
  // Does nothing without a showMessage hook. The error flag picks both the caption and the icon.
  if (env.showMessage) env.showMessage(error ? QStringLiteral("错误") : kNotice, text, error);
}

// Runs an optional step whose failure must not stop the print.
template <typename Step>
void optionalStep(Step &&step) {
  // Only exceptions derived from std::exception are swallowed.
  try {
    step();
  } catch (const std::exception &) {
  }
}

std::vector<std::unique_ptr<PrintItem>> collectItems(const PrintTemplate &tpl) {
  // Sources are read in order up to the first null entry, and null items are skipped. Each call
  // fetches the items again, so barcodesAccepted and printCopy each get their own owned set.
  std::vector<std::unique_ptr<PrintItem>> items;
  for (IQELPrintData *source : tpl.Sources) {
    if (!source) break;
    const int count = source->GetPrintDataCount();
    for (int i = 0; i < count; ++i)
      if (auto item = source->GetPrinteData(i)) items.push_back(std::move(item));
  }
  return items;
}

std::vector<const PrintItem *> pointers(const std::vector<std::unique_ptr<PrintItem>> &items) {
  std::vector<const PrintItem *> list;
  list.reserve(items.size());
  for (const auto &item : items) list.push_back(item.get());
  return list;
}

// An empty item list still makes a block: header only, no items.
QByteArray blockOf(const std::vector<std::unique_ptr<PrintItem>> &items) {
  const QByteArray block = BuildPrintBlock(pointers(items));
  // A null block from BuildPrintBlock is replaced by the empty block, so the draw step always
  // receives a header.
  return block.isNull() ? EmptyPrintBlock() : block;
}

// The cache fingerprint of the background text. A batch prints the same picture on every copy: the last
// fingerprint is remembered instead of hashing the whole picture again.
QString backgroundKey(const QString &backgroundText) {
  static QString lastText;
  static QString lastKey;
  // Sizes are compared first, then the shared data pointer, which matches copies of the same
  // QString cheaply. The full text is compared only when the data pointers differ. An empty
  // lastKey forces the first hash.
  const bool same = backgroundText.size() == lastText.size() &&
                    (backgroundText.constData() == lastText.constData() || backgroundText == lastText);
  if (!same || lastKey.isEmpty()) {
    lastKey = md5Hex(backgroundText.toLatin1());
    lastText = backgroundText;
  }
  return lastKey;
}

// Whether a copy whose barcodes do not carry their whole text may be printed: asked before anything is printed.
bool barcodesAccepted(const PrintTemplate &tpl, const PrintEnvironment &env) {
  // Without the hook, copies with lossy barcodes are printed without asking.
  if (!env.acceptLossyBarcodes) return true;
  const QStringList reports = BarcodeLossReports(pointers(collectItems(tpl)));
  return reports.isEmpty() || env.acceptLossyBarcodes(reports);
}

// Opens the printer of the job, or reports why there is none. `owned` receives a printer opened here.
PrintTarget *jobPrinter(int mode, const TPrintJobParams &job, const PrintEnvironment &env,
                        std::unique_ptr<PrintTarget> &owned, bool &cancelled) {
  // For caller-owned documents, the caller's printer is returned unchanged and no dialog is shown.
  if (!job.OwnDocument) return job.Printer;
  PrinterChoice choice = PrinterChoice::NoPrinters;
  // choice starts as NoPrinters, so an unset openPrinter hook reports that no printer was found.
  if (env.openPrinter) owned = env.openPrinter(mode, choice);
  switch (choice) {
    case PrinterChoice::NoPrinters:
      message(env, QStringLiteral("未发现打印机!"));
      return nullptr;
    case PrinterChoice::Cancelled:
      cancelled = true;
      return nullptr;
    case PrinterChoice::NoneSelected:
      message(env, QStringLiteral("请选择打印机"));
      return nullptr;
    case PrinterChoice::Chosen:
      // Chosen with a null printer shows the select-a-printer message and returns null.
      if (!owned) message(env, QStringLiteral("请选择打印机"));
      return owned.get();
  }
  // Reached only for a value outside the listed enumerators.
  return nullptr;
}

// The copy as the history keeps it: the template's items headed by the background reference, unscaled,
// with the scale factors and the origin it was printed at. Also left in `out.record`.
PrintedCopy historyCopy(const PrintTemplate &tpl, const PrintEnvironment &env,
                        const std::vector<std::unique_ptr<PrintItem>> &items, double bkX, double bkY,
                        PrintCopyOutput &out) {
  PrintedCopy copy;
  copy.title = tpl.Title;
  copy.backgroundKey = backgroundKey(tpl.BackgroundText);
  copy.backgroundText = tpl.BackgroundText;
  // The record starts with a reference to the background by its key. The picture text itself is
  // kept separately in the copy.
  const PrintItem background = BackgroundItem(copy.backgroundKey, tpl.BackgroundSize, env.windowFont);
  std::vector<const PrintItem *> recordItems{&background};
  for (const auto &item : items) recordItems.push_back(item.get());
  PrintHistoryInfo info;
  info.Title = tpl.Title;
  info.BkX = static_cast<float>(bkX);
  info.BkY = static_cast<float>(bkY);
  // Through quint16 the origin wraps modulo 65536: 70000 becomes 4464, while -5 stays -5.
  info.OffSetx = static_cast<qint16>(static_cast<quint16>(out.originX));
  info.OffSety = static_cast<qint16>(static_cast<quint16>(out.originY));
  // The record is built from the unscaled items. The scale is kept only as BkX and BkY.
  out.record = BuildPrintRecord(info, BuildPrintBlock(recordItems));
  copy.record = out.record;
  return copy;
}

bool printCopy(const TPrintJobParams &job, const PrintTemplate &tpl, const PrintEnvironment &env, PrintTarget &printer,
               PrintCopyOutput &out) {
  // Throwing sends control to PrintOneCopy's catch, which ends the owned document.
  if (job.OwnDocument && !printer.beginDocument(tpl.Title))
    throw std::runtime_error(printer.errorString().toStdString());
  // origin leaves out the cell offset, and the last-print info saves it without that offset.
  const QPoint origin = PrintOrigin(tpl, env.global, printer);
  // These design scales alone go into the history. The drawing scale from CopyScale also includes
  // the device ratio.
  const double bkX = DesignScale(tpl.RealWidth, env.screenDpiX, tpl.DesignWidth);
  const double bkY = DesignScale(tpl.RealHeight, env.screenDpiY, tpl.DesignHeight);
  const QPointF scale = CopyScale(tpl, env, printer);

  std::vector<std::unique_ptr<PrintItem>> items = collectItems(tpl);
  // A copy of the block is scaled in place. ScalePrintBlock takes the y factor before the x
  // factor.
  out.scaledBlock = CopyPrintBlock(blockOf(items));
  ScalePrintBlock(out.scaledBlock, scale.y(), scale.x());

  if (env.appendNotice) {
    if (BlockHasKind(out.scaledBlock, kColouredText))
      env.appendNotice(QStringLiteral("打印数据中有彩色文字，打印机可能不支持此功能而无打印结果"));
    if (BlockHasKind(out.scaledBlock, kStretchedImage))
      env.appendNotice(QStringLiteral("打印数据中有缩放格式的图片，打印机可能不支持此功能而无打印结果"));
  }

  // Cell offsets apply only to copies drawn into the caller's open document.
  const int cellX = job.OwnDocument ? 0 : job.CellOffsetX;
  const int cellY = job.OwnDocument ? 0 : job.CellOffsetY;
  out.originX = origin.x() + cellX;
  out.originY = origin.y() + cellY;
  QString error;
  // The argument order is x, draw mode, y.
  if (!DrawPrintBlock(out.scaledBlock, printer.painter(), out.originX, kDrawAll, out.originY, &error))
    throw std::runtime_error(error.toStdString());

  if (env.saveLastPrintInfo)
    optionalStep([&] { env.saveLastPrintInfo(out.scaledBlock, origin.x(), origin.y(), printer.pageLayout()); });
  // A failed end throws after drawing, so the copy is never logged.
  if (job.OwnDocument && !printer.endDocument()) throw std::runtime_error(printer.errorString().toStdString());

  const PrintedCopy copy = historyCopy(tpl, env, items, bkX, bkY, out);
  if (env.logCopy) optionalStep([&] { env.logCopy(copy, job.OwnDocument); });
  // Always true: every failure leaves through an exception instead.
  return true;
}

}  // namespace

QPoint PrintOrigin(const PrintTemplate &tpl, const GlobalOffsetSettings &global, const PrintTarget &printer) {
  // RealType chooses how the template offset is converted, using the printer's dpi for each axis.
  QPoint origin(OffsetToDevicePixels(tpl.PrintLeft, tpl.RealType, printer.dpiX()),
                OffsetToDevicePixels(tpl.PrintTop, tpl.RealType, printer.dpiY()));
  if (global.UseGlobalOffset)
    origin += QPoint(OffsetToDevicePixels(global.GlobalOffsetX, global.GlobalOffsetUnit, printer.dpiX()),
                     OffsetToDevicePixels(global.GlobalOffsetY, global.GlobalOffsetUnit, printer.dpiY()));
  return origin;
}

QPointF CopyScale(const PrintTemplate &tpl, const PrintEnvironment &env, const PrintTarget &printer) {
  // Each axis multiplies the printer-to-screen device ratio by the real-size-to-design scale.
  return QPointF(
      DeviceRatio(printer.dpiX(), env.screenDpiX) * DesignScale(tpl.RealWidth, env.screenDpiX, tpl.DesignWidth),
      DeviceRatio(printer.dpiY(), env.screenDpiY) * DesignScale(tpl.RealHeight, env.screenDpiY, tpl.DesignHeight));
}

PrintItem BackgroundItem(const QString &key, const QSize &size, const ItemFont &windowFont) {
  PrintItem item;
  // The header is filled from the window font, and the font extension is then cleared.
  FillItemHeader(item, &windowFont);
  item.HasFontExt = false;
  item.FontExtValue = 0;
  item.PrintType = kPrintBackground;
  item.PrintRect = {0, 0, size.width(), size.height()};
  item.setBackgroundKey(key);
  return item;
}

namespace {

// Tells the owner of a copy's serial numbers whether the copy that took them was printed, on every way out.
struct CopyOutcome {
  const PrintEnvironment &env;
  // Set only when a composeCopy hook exists, so copyDone fires only after composeCopy has
  // succeeded.
  bool active = false;
  bool printed = false;
  // Runs on every return after construction, so refusals, cancels and failures all report printed
  // false.
  ~CopyOutcome() {
    if (active && env.copyDone) env.copyDone(printed);
  }
};

}  // namespace

bool PrintOneCopy(int mode, const TPrintJobParams &job, const PrintTemplate *tpl, const PrintEnvironment &env,
                  PrintCopyOutput *output) {
  if (!tpl) {
    message(env, QStringLiteral("请先选择一个模板"));
    return false;
  }
  if (tpl->RealWidth < 1 || tpl->RealHeight < 1) {
    message(env, QStringLiteral("请设置模板的真实长宽"));
    return false;
  }
  if (const QString error = PaperSizeError(tpl->RealWidth, tpl->RealHeight); !error.isEmpty()) {
    message(env, error, true);
    return false;
  }
  // A false result returns before outcome exists, so copyDone is not called.
  if (env.composeCopy && !env.composeCopy()) return false;
  CopyOutcome outcome{env, bool(env.composeCopy)};
  if (!barcodesAccepted(*tpl, env)) return false;
  std::unique_ptr<PrintTarget> owned;
  bool cancelled = false;
  PrintTarget *printer = jobPrinter(mode, job, env, owned, cancelled);
  // A cancelled dialog counts as success for the caller, yet copyDone still receives false.
  if (cancelled) return true;
  if (!printer) return false;

  PrintCopyOutput local;
  // A local output is used when the caller does not want one.
  PrintCopyOutput &out = output ? *output : local;
  try {
    printCopy(job, *tpl, env, *printer, out);
  } catch (const std::exception &e) {
    // Only a document begun by printCopy is closed here. A caller-owned document is left open for
    // the caller.
    if (job.OwnDocument && printer->isPrinting()) printer->endDocument();
    message(env, QStringLiteral("打印失败!\r\n打印失败:\r\n") + QString::fromStdString(e.what()), true);
    return false;
  }
  // Set before the grid advances, so a failure there cannot change what copyDone reports.
  outcome.printed = true;
  // The grid moves only for own-document copies, and rowByRow depends on this to avoid printing a
  // row twice.
  if (job.OwnDocument && env.advanceDataGrid) optionalStep(env.advanceDataGrid);
  return true;
}

}  // namespace op
