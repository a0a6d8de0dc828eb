#pragma once

#include <QDialog>
#include <QImage>

#include <functional>
#include <memory>

#include "printing/print_preview.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

// The window "打印预览": the pages as they will print, the form's picture faint underneath, zoom, paging
// through the sheets of a run and printing from it.
namespace op {

class TFrmPrintPreview : public QDialog {
  Q_OBJECT

 public:
  // `preview` gives the pages; `print` (may be empty) prints what is previewed and is offered as "打印".
  TFrmPrintPreview(std::unique_ptr<PrintPreview> preview, std::function<void()> print, QWidget *parent = nullptr);
  ~TFrmPrintPreview() override;

  int currentPage() const { return page_; }
  int pageCount() const;
  double zoom() const { return zoom_; }
  // The picture on screen: the current page at the current zoom.
  QImage shownImage() const { return shown_; }
  // The current page drawn as paper gets it (no background) at the printer's own resolution.
  QImage pageAsPrinted(int index) const;

  QPushButton *previousButton() const { return previous_; }
  QPushButton *nextButton() const { return next_; }
  QPushButton *printButton() const { return print_; }
  QComboBox *zoomBox() const { return zoomBox_; }
  QCheckBox *backgroundBox() const { return background_; }
  QLabel *pageLabel() const { return pageLabel_; }

  void showPage(int index);
  void setZoom(double zoom);

 private:
  void refresh();
  double screenDpi() const;

  std::unique_ptr<PrintPreview> preview_;
  std::function<void()> printHandler_;
  int page_ = 0;
  double zoom_ = 1.0;
  QImage shown_;
  QScrollArea *scroll_;
  QLabel *canvas_;
  QLabel *pageLabel_;
  QPushButton *previous_;
  QPushButton *next_;
  QPushButton *print_;
  QComboBox *zoomBox_;
  QCheckBox *background_;
};

}  // namespace op
