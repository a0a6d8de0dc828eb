#pragma once

#include "widgets/widget_factory.h"

namespace op {

class TPCostomBarCode;

// The barcode field on screen: the bars as they will print, or an empty frame with the encoder's message
// as tool tip when the text cannot be encoded; a red frame with the loss report as tool tip when the bars
// do not carry the whole text.
class BarcodeWidget : public FieldWidget {
  Q_OBJECT

 public:
  BarcodeWidget(TPCostomBarCode &barcode, QWidget *parent);

  // The tool tip of a barcode whose bars do not carry its whole text.
  static QString lossToolTip(const QString &report);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  TPCostomBarCode &barcode_;
};

}  // namespace op
