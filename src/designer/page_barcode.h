#pragma once

#include "designer/settings_page.h"

class QButtonGroup;
class QCheckBox;
class QSpinBox;

namespace op {

// "条码": symbology, check digit, text under the bars and which part of the data the bars carry. Any change
// writes all six settings, provided a symbology is chosen.
class BarcodePage : public SettingsPage {
  Q_OBJECT

 public:
  explicit BarcodePage(QWidget *parent = nullptr);

  QString caption() const override { return QStringLiteral("条码"); }
  bool accepts(QelField &field) const override;

  QButtonGroup *symbologies() const { return symbologies_; }
  QCheckBox *checkDigit() const { return checkDigit_; }
  QCheckBox *noText() const { return noText_; }
  QCheckBox *allData() const { return allData_; }
  QCheckBox *partData() const { return partData_; }
  QSpinBox *partFrom() const { return from_; }
  QSpinBox *partTo() const { return to_; }

 protected:
  void fill() override;

 private:
  void choosePart(QCheckBox *chosen, QCheckBox *other);
  void writeBack();

  QButtonGroup *symbologies_;
  QCheckBox *checkDigit_;
  QCheckBox *noText_;
  QCheckBox *allData_;
  QCheckBox *partData_;
  QSpinBox *from_;
  QSpinBox *to_;
};

// The symbology names as the barcode page lists them, in ordinal order.
QStringList barcodePageSymbologies();

}  // namespace op
