/*
 * Provides three PrintTarget implementations that share a begin, newPage and end document protocol
 * around a QPainter. PrinterTarget paints PDF pages into a temporary file and submits that file to
 * the named printer in endDocument. PdfTarget writes through QSaveFile, so the destination file
 * changes only on commit. ImageTarget paints each page into its own QImage, collected in pages_.
 * Every page layout is stripped of its margins, so drawing coordinates start at the edge of the
 * paper.
 */
#include "printing/printtarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cmath>

#include "printing/cups_printers.h"

namespace op {

namespace {

// PDF pages of the whole paper (no margins) at `dpi`, written into `device`.
std::unique_ptr<QPdfWriter> pdfWriter(QIODevice &device, int dpi, const QPageLayout &layout, const QString &title) {
  // The writer writes into device, so every path resets writer_ before file_.
  auto writer = std::make_unique<QPdfWriter>(&device);
  writer->setResolution(dpi);
  writer->setPageLayout(layout);
  writer->setPageMargins(QMarginsF(0, 0, 0, 0));
  writer->setTitle(title);
  writer->setCreator(QStringLiteral("Overprint"));
  return writer;
}

}  // namespace

// ---- Printer ----

PrinterTarget::PrinterTarget(const QString &printerName)
    : name_(printerName.isEmpty() ? CupsDefaultPrinter() : printerName),
      layout_(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()) {
  // A named printer that is not installed clears name_, so beginDocument fails instead of printing
  // somewhere else. An empty name takes the default printer.
  if (!printerName.isEmpty() && !CupsPrinterExists(printerName)) name_.clear();
}

PrinterTarget::~PrinterTarget() {
  // Discards any unfinished document, so nothing is submitted.
  abortDocument();
}

void PrinterTarget::setPageLayout(const QPageLayout &layout) {
  layout_ = layout;
  layout_.setMargins(QMarginsF());
}

QRect PrinterTarget::printableRect() const {
  // Starts from the whole paper in kDpi pixels and insets it by the printer's margins, each
  // rounded up.
  const QRect paper = layout_.fullRectPixels(kDpi);
  // The printer states its margins for the paper as fed: a paper of its list turned to landscape has them
  // turned with it; a custom paper is fed as the page stands.
  const bool turned = IsPrinterMediaPage(layout_) && layout_.orientation() == QPageLayout::Landscape;
  const QSizeF fed =
      turned ? layout_.pageSize().size(QPageSize::Millimeter) : layout_.fullRect(QPageLayout::Millimeter).size();
  const std::optional<QMarginsF> margins = CupsPrinterMargins(name_, fed);
  if (!margins) return paper;
  // The margins are rotated a quarter turn: left 3, top 5, right 4 and bottom 6 become 6, 3, 5 and
  // 4.
  const QMarginsF m =
      turned ? QMarginsF(margins->bottom(), margins->left(), margins->top(), margins->right()) : *margins;
  const double px = kDpi / 25.4;
  return paper.adjusted(int(std::ceil(m.left() * px)), int(std::ceil(m.top() * px)), -int(std::ceil(m.right() * px)),
                        -int(std::ceil(m.bottom() * px)));
}

bool PrinterTarget::beginDocument(const QString &title) {
  if (name_.isEmpty()) {
    error_ = QStringLiteral("未发现打印机!");
    return false;
  }
  title_ = title;
  // QTemporaryFile replaces the Xs with unique characters. The file is deleted when file_ is
  // reset.
  file_ = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("overprint-XXXXXX.pdf")));
  if (!file_->open()) {
    error_ = QStringLiteral("无法创建打印文件: %1").arg(file_->errorString());
    file_.reset();
    return false;
  }
  writer_ = pdfWriter(*file_, kDpi, layout_, title);
  if (!painter_.begin(writer_.get())) {
    error_ = QStringLiteral("无法打开打印机 %1").arg(name_);
    abortDocument();
    return false;
  }
  return true;
}

bool PrinterTarget::newPage() {
  // Fails when no document is open.
  if (!writer_ || !writer_->newPage()) {
    error_ = QStringLiteral("打印机无法开始新页");
    return false;
  }
  return true;
}

bool PrinterTarget::endDocument() {
  // With no active painter there is nothing to end, for example after an abort or a failed begin.
  if (!painter_.isActive()) return true;
  const bool ended = painter_.end();
  writer_.reset();
  // An empty file counts as a failure.
  const bool written = ended && file_->flush() && file_->size() > 0;
  QString error;
  // A nonzero result from CupsSubmitPdf means the file was submitted. Resetting file_ afterwards
  // deletes the temporary file.
  const bool sent = written && CupsSubmitPdf(name_, file_->fileName(), title_, layout_, copies_, &error) != 0;
  file_.reset();
  // A write failure gets its own message. A failed submission keeps the error text that
  // CupsSubmitPdf returned.
  if (!sent) error_ = written ? error : QStringLiteral("打印机无法结束打印文档");
  return sent;
}

void PrinterTarget::abortDocument() {
  if (painter_.isActive()) painter_.end();
  writer_.reset();
  file_.reset();  // nothing reaches the printer
}

// ---- PDF file ----

PdfTarget::PdfTarget(const QString &path, int dpi, const QPageSize &pageSize)
    : path_(path), dpi_(dpi), layout_(pageSize, QPageLayout::Portrait, QMarginsF()) {}

void PdfTarget::setPageLayout(const QPageLayout &layout) {
  layout_ = layout;
  layout_.setMargins(QMarginsF());
}

PdfTarget::~PdfTarget() {
  // The QSaveFile is never committed here, so an unfinished document never replaces the file at
  // path_.
  if (painter_.isActive()) painter_.end();
}

bool PdfTarget::beginDocument(const QString &title) {
  file_ = std::make_unique<QSaveFile>(path_);
  if (!file_->open(QIODevice::WriteOnly)) {
    error_ = QStringLiteral("无法写入文件 %1: %2").arg(path_, file_->errorString());
    file_.reset();
    return false;
  }
  writer_ = pdfWriter(*file_, dpi_, layout_, title);
  if (!painter_.begin(writer_.get())) {
    error_ = QStringLiteral("无法写入文件 %1").arg(path_);
    abortDocument();
    return false;
  }
  return true;
}

bool PdfTarget::newPage() {
  if (!writer_ || !writer_->newPage()) {
    error_ = QStringLiteral("无法开始新页");
    return false;
  }
  return true;
}

bool PdfTarget::endDocument() {
  if (!painter_.isActive()) return true;
  const bool ended = painter_.end();
  writer_.reset();
  // commit runs only when something was written, and only then is path_ replaced.
  const bool written = ended && file_->size() > 0 && file_->commit();
  if (!written) error_ = QStringLiteral("无法写入文件 %1: %2").arg(path_, file_->errorString());
  file_.reset();
  return written;
}

void PdfTarget::abortDocument() {
  if (painter_.isActive()) painter_.end();
  writer_.reset();
  if (file_) file_->cancelWriting();
  file_.reset();  // the temporary file goes, the target stays as it was
}

// ---- Image ----

ImageTarget::ImageTarget(const QSize &pixels, int dpiX, int dpiY) : pixels_(pixels), dpiX_(dpiX), dpiY_(dpiY) {}

void ImageTarget::startPage() {
  // Each page starts as a fresh white RGB32 image.
  current_ = QImage(pixels_, QImage::Format_RGB32);
  current_.fill(Qt::white);
  // Converts dpi to dots per metre: 300 dpi divided by 0.0254 gives 11811.
  current_.setDotsPerMeterX(static_cast<int>(std::lround(dpiX_ / 0.0254)));
  current_.setDotsPerMeterY(static_cast<int>(std::lround(dpiY_ / 0.0254)));
  painter_.begin(&current_);
}

void ImageTarget::finishPage() {
  painter_.end();
  pages_.append(current_);
}

bool ImageTarget::beginDocument(const QString &) {
  // An empty size is rejected before the old pages are cleared, so those pages survive the
  // failure.
  if (pixels_.isEmpty()) {
    error_ = QStringLiteral("图像尺寸无效");
    return false;
  }
  pages_.clear();
  startPage();
  return true;
}

bool ImageTarget::newPage() {
  // Fails outside a document.
  if (!painter_.isActive()) return false;
  finishPage();
  startPage();
  return true;
}

bool ImageTarget::endDocument() {
  // Returns true even when no document is open.
  if (painter_.isActive()) finishPage();
  return true;
}

QStringList InstalledPrinters() {
  return CupsPrinterNames();
}

QString DefaultPrinterName() {
  return CupsDefaultPrinter();
}

}  // namespace op
