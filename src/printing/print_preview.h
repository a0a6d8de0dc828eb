#pragma once

#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QSizeF>
#include <QString>

#include <functional>

#include "printing/page_composition.h"
#include "printing/printonecopy.h"
#include "printing/printtarget.h"

// The print preview: the pages a quick continuous print would put on paper, drawn through the same one-copy
// print (same scale, offsets and layout cells) into pictures. The template's background picture can be laid
// underneath, faint, so the user sees where the fields fall on the pre-printed form; it never reaches paper.
namespace op {

class PrintDataSet;

// A page of pictures: drawn for a printer of `deviceDpi` (the copies are composed in its pixels, so pixel
// offsets mean what they mean on that printer) and shown at `imageDpi`. The pictures have the pixels the
// printer's page has at that resolution.
class PreviewTarget : public PrintTarget {
 public:
  PreviewTarget(const QPageLayout &page, int deviceDpi, int imageDpi);

  bool beginDocument(const QString &title) override;
  bool newPage() override;
  bool endDocument() override;
  bool isPrinting() const override { return painter_.isActive(); }
  QPainter *painter() override { return &painter_; }
  int dpiX() const override { return deviceDpi_; }
  int dpiY() const override { return deviceDpi_; }
  QRect printableRect() const override { return page_.fullRectPixels(deviceDpi_); }
  QPageLayout pageLayout() const override { return page_; }

  const QList<QImage> &pages() const { return pages_; }

 private:
  void startPage();

  QPageLayout page_;
  int deviceDpi_;
  int imageDpi_;
  QImage current_;
  QList<QImage> pages_;
  QPainter painter_;
};

struct PreviewRequest {
  LayoutSettings layout;         // the quick continuous print's layout
  PrintDataSet *rows = nullptr;  // one copy per printable row; null: the current contents
  int deviceDpi = PrinterTarget::kDpi;
  // Fills the template from the current row before its copy is drawn.
  std::function<void(const PrintDataSet &rows)> applyRow;
};

// The pages of one template's preview, each drawn when asked for.
class PrintPreview {
 public:
  PrintPreview(const PrintTemplate &tpl, const PrintEnvironment &env, PreviewRequest request);

  // Empty when the template can be previewed; otherwise why not (no size, layout out of range).
  QString error() const { return error_; }
  int pageCount() const;
  int copiesPerPage() const { return steps_.useLayout ? steps_.copiesPerSheet() : 1; }
  // The paper of every page: the template's real size, or the layout's sheet.
  QSizeF pageSizeMm() const { return page_.fullRect(QPageLayout::Millimeter).size(); }
  int deviceDpi() const { return request_.deviceDpi; }
  // Page `index` (0-based) at `imageDpi`, with the form's picture faint underneath when `background`; a null
  // image for a page that does not exist or failed to draw.
  QImage page(int index, int imageDpi, bool background = true) const;

 private:
  void drawBackground(QPainter &painter, int cellX, int cellY, const PrintTarget &target) const;

  PrintTemplate tpl_;
  PrintEnvironment env_;
  PreviewRequest request_;
  LayoutStepValues steps_;
  QPageLayout page_;
  QList<int> printableRows_;
  QImage background_;
  QString error_;
};

// The environment of a copy that is only looked at: nothing is logged, remembered, asked or advanced.
PrintEnvironment PreviewEnvironment(const PrintEnvironment &env);

}  // namespace op
