#include "printing/print_preview.h"

#include <cmath>

#include "core/base64.h"
#include "printing/page_fit.h"
#include "printing/print_dataset.h"

namespace op {

namespace {

// How strongly the form's picture shows under the fields.
constexpr double kBackgroundOpacity = 0.3;

}  // namespace

PreviewTarget::PreviewTarget(const QPageLayout &page, int deviceDpi, int imageDpi)
    : page_(page), deviceDpi_(deviceDpi), imageDpi_(imageDpi) {}

void PreviewTarget::startPage() {
  current_ = QImage(page_.fullRectPixels(imageDpi_).size(), QImage::Format_RGB32);
  current_.fill(Qt::white);
  // The picture claims the printer's resolution: what draws on it sizes fonts from the device's resolution,
  // in the printer's pixels that the scale below shrinks.
  current_.setDotsPerMeterX(int(std::lround(deviceDpi_ / 0.0254)));
  current_.setDotsPerMeterY(int(std::lround(deviceDpi_ / 0.0254)));
  painter_.begin(&current_);
  // The copy is composed in the printer's pixels and shrunk to the picture; shrunk lines and pictures are
  // smoothed, a picture at the printer's own resolution is drawn exactly as the printer gets it.
  if (imageDpi_ != deviceDpi_) {
    painter_.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const double factor = double(imageDpi_) / deviceDpi_;
    painter_.scale(factor, factor);
  }
}

bool PreviewTarget::beginDocument(const QString &) {
  if (deviceDpi_ <= 0 || imageDpi_ <= 0 || page_.fullRectPixels(imageDpi_).isEmpty()) {
    error_ = QStringLiteral("图像尺寸无效");
    return false;
  }
  pages_.clear();
  startPage();
  return true;
}

bool PreviewTarget::newPage() {
  if (!painter_.isActive()) return false;
  painter_.end();
  pages_.append(current_);
  startPage();
  return true;
}

bool PreviewTarget::endDocument() {
  if (!painter_.isActive()) return true;
  painter_.end();
  pages_.append(current_);
  return true;
}

PrintEnvironment PreviewEnvironment(const PrintEnvironment &env) {
  PrintEnvironment preview;
  preview.screenDpiX = env.screenDpiX;
  preview.screenDpiY = env.screenDpiY;
  preview.global = env.global;
  preview.windowFont = env.windowFont;
  preview.showMessage = env.showMessage;
  return preview;
}

PrintPreview::PrintPreview(const PrintTemplate &tpl, const PrintEnvironment &env, PreviewRequest request)
    : tpl_(tpl), env_(PreviewEnvironment(env)), request_(std::move(request)) {
  if (tpl_.RealWidth < 1 || tpl_.RealHeight < 1) {
    error_ = QStringLiteral("请设置模板的真实长宽");
    return;
  }
  steps_ = LayoutSteps(request_.layout, request_.deviceDpi, request_.deviceDpi);
  if (!steps_.error.isEmpty()) {
    error_ = steps_.error;
    return;
  }
  page_ = steps_.useLayout ? SheetPageLayout(request_.layout, tpl_.RealWidth, tpl_.RealHeight)
                           : TemplatePageLayout(tpl_.RealWidth, tpl_.RealHeight);
  const QSizeF mm = pageSizeMm();
  if (const QString size = PaperSizeError(mm.width(), mm.height()); !size.isEmpty()) {
    error_ = size;
    return;
  }
  if (request_.rows && request_.rows->isOpen()) {
    for (int row = 0; row < request_.rows->rowCount(); ++row) {
      request_.rows->moveTo(row);
      if (request_.rows->currentRowPrintable()) printableRows_.append(row);
    }
  }
  if (!tpl_.BackgroundText.isEmpty()) background_ = QImage::fromData(fromStorageText(tpl_.BackgroundText.trimmed()));
}

int PrintPreview::pageCount() const {
  if (!error_.isEmpty()) return 0;
  if (!request_.rows || !request_.rows->isOpen()) return 1;
  const int perPage = copiesPerPage();
  return (int(printableRows_.size()) + perPage - 1) / perPage;
}

// The form lies at the paper's corner of its cell: the offsets move the fields, not the paper.
void PrintPreview::drawBackground(QPainter &painter, int cellX, int cellY, const PrintTarget &target) const {
  if (background_.isNull()) return;
  const QPointF scale = CopyScale(tpl_, env_, target);
  const QSize size = tpl_.BackgroundSize.isEmpty() ? background_.size() : tpl_.BackgroundSize;
  painter.save();
  painter.setOpacity(kBackgroundOpacity);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(cellX, cellY, size.width() * scale.x(), size.height() * scale.y()), background_);
  painter.restore();
}

QImage PrintPreview::page(int index, int imageDpi, bool background) const {
  if (index < 0 || index >= pageCount()) return {};
  PreviewTarget target(page_, request_.deviceDpi, imageDpi);
  if (!target.beginDocument(tpl_.Title)) return {};
  const bool withRows = request_.rows && request_.rows->isOpen();
  const int perPage = copiesPerPage();
  int copies = perPage;
  if (withRows) copies = qMin(perPage, int(printableRows_.size()) - index * perPage);

  TPrintJobParams job;
  job.OwnDocument = false;
  job.Printer = &target;
  job.CellWidth = steps_.stepX;
  job.CellHeight = steps_.stepY;
  // Every form first, then the copies, so a cell's picture never covers its neighbour's fields.
  for (int k = 0; background && k < copies; ++k)
    drawBackground(*target.painter(), steps_.useLayout ? steps_.cellX(k) : 0, steps_.useLayout ? steps_.cellY(k) : 0,
                   target);
  for (int k = 0; k < copies; ++k) {
    if (withRows) {
      request_.rows->moveTo(printableRows_[index * perPage + k]);
      if (request_.applyRow) request_.applyRow(*request_.rows);
    }
    job.CellOffsetX = steps_.useLayout ? steps_.cellX(k) : 0;
    job.CellOffsetY = steps_.useLayout ? steps_.cellY(k) : 0;
    if (!PrintOneCopy(1, job, &tpl_, env_)) {
      target.endDocument();
      return {};
    }
  }
  target.endDocument();
  return target.pages().value(0);
}

}  // namespace op
