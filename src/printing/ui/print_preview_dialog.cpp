/*
 * Shows a PrintPreview's pages one at a time as a pixmap inside a scroll area. The page buttons,
 * the PageUp and PageDown keys, the zoom combo and its shortcuts, and the background check box all
 * go through showPage, setZoom or refresh. refresh redraws the current page at the screen DPI
 * times zoom_, so text stays sharp. The print button runs the optional handler and is hidden when
 * there is none. pageAsPrinted draws a page separately at the device's own DPI, without the
 * background.
 */
#include "printing/ui/print_preview_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace op {

namespace {

constexpr double kZoomSteps[] = {0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 3.0};

QPushButton *toolButton(const QString &caption, const char *name, QWidget *parent) {
  auto *button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TFrmPrintPreview::TFrmPrintPreview(std::unique_ptr<PrintPreview> preview, std::function<void()> print, QWidget *parent)
    : QDialog(parent), preview_(std::move(preview)), printHandler_(std::move(print)) {
  setObjectName(QStringLiteral("TFrmPrintPreview"));
  setWindowTitle(QStringLiteral("打印预览"));
  auto *layout = new QVBoxLayout(this);
  auto *bar = new QHBoxLayout;
  print_ = toolButton(QStringLiteral("打印"), "PreviewPrintBtn", this);
  previous_ = toolButton(QStringLiteral("上一页"), "PreviewPrevBtn", this);
  next_ = toolButton(QStringLiteral("下一页"), "PreviewNextBtn", this);
  pageLabel_ = new QLabel(this);
  pageLabel_->setObjectName(QStringLiteral("PreviewPageLabel"));
  zoomBox_ = new QComboBox(this);
  zoomBox_->setObjectName(QStringLiteral("PreviewZoomBox"));
  for (double step : kZoomSteps) zoomBox_->addItem(QStringLiteral("%1%").arg(qRound(step * 100)), step);
  // This runs before the currentIndexChanged connection, so choosing "100%" here does not call
  // setZoom; zoom_ already starts at 1.0.
  zoomBox_->setCurrentIndex(zoomBox_->findData(1.0));
  background_ = new QCheckBox(QStringLiteral("显示背景图(不打印)"), this);
  background_->setObjectName(QStringLiteral("PreviewBackgroundBox"));
  background_->setChecked(true);
  auto *close = toolButton(QStringLiteral("关闭"), "PreviewCloseBtn", this);
  print_->setVisible(bool(printHandler_));
  for (QWidget *widget :
       {static_cast<QWidget *>(print_), static_cast<QWidget *>(previous_), static_cast<QWidget *>(pageLabel_),
        static_cast<QWidget *>(next_), static_cast<QWidget *>(new QLabel(QStringLiteral("缩放:"), this)),
        static_cast<QWidget *>(zoomBox_), static_cast<QWidget *>(background_)})
    bar->addWidget(widget);
  bar->addStretch();
  bar->addWidget(close);
  layout->addLayout(bar);

  scroll_ = new QScrollArea(this);
  scroll_->setAlignment(Qt::AlignCenter);
  scroll_->setBackgroundRole(QPalette::Dark);
  canvas_ = new QLabel(scroll_);
  canvas_->setObjectName(QStringLiteral("PreviewCanvas"));
  scroll_->setWidget(canvas_);
  layout->addWidget(scroll_, 1);

  // showPage ignores indexes outside the document, so "previous" on page 0 does nothing, in the
  // same way as the shortcuts below.
  connect(previous_, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
  connect(next_, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
  // A combo change calls setZoom. setZoom sets the combo only when the index differs and returns
  // early on an unchanged zoom, so the two never call each other in a loop.
  connect(zoomBox_, &QComboBox::currentIndexChanged, this,
          [this](int index) { setZoom(zoomBox_->itemData(index).toDouble()); });
  // Toggling the background needs a full redraw because the page image is drawn with or without
  // the form picture.
  connect(background_, &QCheckBox::toggled, this, [this] { refresh(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(print_, &QPushButton::clicked, this, [this] {
    if (printHandler_) printHandler_();
  });
  connect(new QShortcut(QKeySequence(Qt::Key_PageDown), this), &QShortcut::activated, this,
          [this] { showPage(page_ + 1); });
  connect(new QShortcut(QKeySequence(Qt::Key_PageUp), this), &QShortcut::activated, this,
          [this] { showPage(page_ - 1); });
  // The zoom shortcuts only move the combo one step, clamped to the first and last steps. The
  // index change then drives setZoom.
  connect(new QShortcut(QKeySequence::ZoomIn, this), &QShortcut::activated, this,
          [this] { zoomBox_->setCurrentIndex(qMin(zoomBox_->currentIndex() + 1, zoomBox_->count() - 1)); });
  connect(new QShortcut(QKeySequence::ZoomOut, this), &QShortcut::activated, this,
          [this] { zoomBox_->setCurrentIndex(qMax(zoomBox_->currentIndex() - 1, 0)); });

  // The dialog opens at 80% of the primary screen's usable area, when a screen is known.
  if (const QScreen *screen = QGuiApplication::primaryScreen()) resize(screen->availableGeometry().size() * 0.8);
  // The first refresh shows page 0, or the error or empty message, before the dialog is shown.
  refresh();
}

TFrmPrintPreview::~TFrmPrintPreview() = default;

int TFrmPrintPreview::pageCount() const {
  return preview_ ? preview_->pageCount() : 0;
}

double TFrmPrintPreview::screenDpi() const {
  // The DPI comes from the screen the dialog is on, then the primary screen, then a fixed 96 when
  // there is no screen.
  const QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen();
  return shown ? shown->logicalDotsPerInchX() : 96.0;
}

QImage TFrmPrintPreview::pageAsPrinted(int index) const {
  return preview_ ? preview_->page(index, preview_->deviceDpi(), false) : QImage();
}

void TFrmPrintPreview::showPage(int index) {
  // Asking for the current page again returns without redrawing.
  if (index < 0 || index >= pageCount() || index == page_) return;
  page_ = index;
  refresh();
}

void TFrmPrintPreview::setZoom(double zoom) {
  // Non-positive factors are rejected. A factor that is not one of the steps is still applied;
  // findData then returns -1, and the combo keeps its old entry.
  if (zoom <= 0 || qFuzzyCompare(zoom, zoom_)) return;
  zoom_ = zoom;
  const int index = zoomBox_->findData(zoom);
  if (index >= 0 && index != zoomBox_->currentIndex()) zoomBox_->setCurrentIndex(index);
  refresh();
}

// The page is drawn anew at the zoom's resolution, so text stays sharp at every size.
void TFrmPrintPreview::refresh() {
  const int count = pageCount();
  // The buttons are enabled from page_ and the count: with 3 pages and page_ = 2, "next" is off
  // because 3 < 3 is false.
  previous_->setEnabled(page_ > 0);
  next_->setEnabled(page_ + 1 < count);
  print_->setEnabled(count > 0);
  // With no preview, a preview error or no pages, the canvas shows the error text or "nothing to
  // print" instead of an image, and the label reads 0/0.
  if (!preview_ || !preview_->error().isEmpty() || count == 0) {
    shown_ = QImage();
    pageLabel_->setText(QStringLiteral("第 0/0 页"));
    canvas_->setText(preview_ && !preview_->error().isEmpty() ? preview_->error() : QStringLiteral("没有可打印的内容"));
    canvas_->adjustSize();
    return;
  }
  pageLabel_->setText(QStringLiteral("第 %1/%2 页").arg(page_ + 1).arg(count));
  // The render DPI is the screen DPI times zoom, never below 1: 96 DPI at 150% draws the page at
  // 144 DPI.
  shown_ = preview_->page(page_, qMax(1, qRound(screenDpi() * zoom_)), background_->isChecked());
  canvas_->setPixmap(QPixmap::fromImage(shown_));
  canvas_->adjustSize();
}

}  // namespace op
