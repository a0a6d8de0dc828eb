#pragma once

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <memory>

class QPdfWriter;
class QSaveFile;
class QTemporaryFile;

// Where a print goes: a printer, a PDF file or an image. A target opens a document, hands out a painter in
// device pixels, starts new pages and ends the document.
namespace op {

class PrintTarget {
 public:
  virtual ~PrintTarget() = default;

  // Opens the document with its first page; false with errorString() when the device cannot start.
  virtual bool beginDocument(const QString &title) = 0;
  virtual bool newPage() = 0;
  // False when the document could not be finished (for example the file could not be written).
  virtual bool endDocument() = 0;
  // Gives up the document after a failure; a file target leaves the file as it was before.
  virtual void abortDocument() { endDocument(); }
  virtual bool isPrinting() const = 0;
  // Valid between beginDocument() and endDocument().
  virtual QPainter *painter() = 0;
  virtual int dpiX() const = 0;
  virtual int dpiY() const = 0;
  virtual QString errorString() const { return error_; }
  // Asks for the page of the next document (before beginDocument); targets of a fixed size ignore it.
  virtual void setPageLayout(const QPageLayout &) {}
  // The area the device prints on, in device pixels from the paper's corner; empty when unknown.
  virtual QRect printableRect() const { return {}; }
  // The page of the documents; invalid for targets of a fixed size.
  virtual QPageLayout pageLayout() const { return {}; }

 protected:
  QString error_;
};

// A CUPS printer by name (empty: the default printer). The pages are drawn into a temporary PDF file of the
// asked page; when the document ends the file goes to CUPS as one job asking for that paper.
class PrinterTarget : public PrintTarget {
 public:
  static constexpr int kDpi = 600;

  explicit PrinterTarget(const QString &printerName = {});
  ~PrinterTarget() override;

  bool isValid() const { return !name_.isEmpty(); }  // the printer exists
  QString printerName() const { return name_; }
  void setCopies(int copies) { copies_ = copies; }

  bool beginDocument(const QString &title) override;
  bool newPage() override;
  bool endDocument() override;
  void abortDocument() override;
  bool isPrinting() const override { return painter_.isActive(); }
  QPainter *painter() override { return &painter_; }
  int dpiX() const override { return kDpi; }
  int dpiY() const override { return kDpi; }
  void setPageLayout(const QPageLayout &layout) override;
  QPageLayout pageLayout() const override { return layout_; }
  // The paper less the printer's unprintable margins for that paper; the whole paper when it does not say.
  QRect printableRect() const override;

 private:
  QString name_;
  QString title_;
  int copies_ = 1;
  QPageLayout layout_;
  std::unique_ptr<QTemporaryFile> file_;
  std::unique_ptr<QPdfWriter> writer_;
  QPainter painter_;
};

// A PDF file written at the given resolution, pages of the given size. The pages go to a temporary file beside
// the target, which replaces the target only when the document ends well.
class PdfTarget : public PrintTarget {
 public:
  PdfTarget(const QString &path, int dpi, const QPageSize &pageSize = QPageSize(QPageSize::A4));
  ~PdfTarget() override;

  bool beginDocument(const QString &title) override;
  bool newPage() override;
  bool endDocument() override;
  void abortDocument() override;
  bool isPrinting() const override { return painter_.isActive(); }
  QPainter *painter() override { return &painter_; }
  int dpiX() const override { return dpi_; }
  int dpiY() const override { return dpi_; }
  void setPageLayout(const QPageLayout &layout) override;
  QPageLayout pageLayout() const override { return layout_; }
  QRect printableRect() const override { return layout_.fullRectPixels(dpi_); }

 private:
  QString path_;
  int dpi_;
  QPageLayout layout_;
  std::unique_ptr<QSaveFile> file_;
  std::unique_ptr<QPdfWriter> writer_;
  QPainter painter_;
};

// White pages as images with their own resolution per axis (previews and tests). Each new page starts a
// new image; pages() holds the finished ones.
class ImageTarget : public PrintTarget {
 public:
  ImageTarget(const QSize &pixels, int dpiX, int dpiY);

  bool beginDocument(const QString &title) override;
  bool newPage() override;
  bool endDocument() override;
  bool isPrinting() const override { return painter_.isActive(); }
  QPainter *painter() override { return &painter_; }
  int dpiX() const override { return dpiX_; }
  int dpiY() const override { return dpiY_; }
  QRect printableRect() const override { return QRect(QPoint(), pixels_); }

  const QList<QImage> &pages() const { return pages_; }
  // The page being drawn, or the last finished one.
  const QImage &image() const { return current_; }

 private:
  void startPage();
  void finishPage();

  QSize pixels_;
  int dpiX_;
  int dpiY_;
  QImage current_;
  QList<QImage> pages_;
  QPainter painter_;
};

// The installed printers and the default one (empty names when there are none).
QStringList InstalledPrinters();
QString DefaultPrinterName();

}  // namespace op
