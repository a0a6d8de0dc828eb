/*
 * Edits the one-dimensional barcode settings of a field that exposes IQel1dBarCodeDesign. fill
 * copies the design's values into a radio group of symbologies, three check boxes and two position
 * boxes. Each user change then reaches writeBack, which writes all six values back at once and
 * calls written(). choosePart keeps the "all data" and "part data" boxes from both being ticked
 * before it writes.
 */
#include "designer/page_barcode.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "controls/barcode_field_interfaces.h"
#include "designer/page_layout.h"

namespace op {

// The names are returned in the order given, each indented by four spaces for display; that order
// is the order of the page's radio buttons.
QStringList barcodePageSymbologies() {
  const QStringList names = {"2_5_interleaved", "2_5_industrial",  "2_5_matrix", "Code39",    "Code39 Extended",
                             "Code128A",        "Code128B",        "Code128C",   "Code93",    "Code93 Extended",
                             "MSI",             "PostNet",         "Codebar",    "EAN8",      "EAN13",
                             "UPC_A",           "UPC_E0",          "UPC_E1",     "UPC Supp2", "UPC Supp5",
                             "EAN128A",         "EAN128B",         "EAN128C"};
  QStringList shown;
  for (const QString &name : names) shown.append(QStringLiteral("    ") + name);
  return shown;
}

namespace {

// Position boxes accept 0 to 9999; the constructor starts the range at 1 to 5.
QSpinBox *positionBox(int value, QWidget *parent) {
  auto *box = new QSpinBox(parent);
  box->setRange(0, 9999);
  box->setValue(value);
  return box;
}

}  // namespace

BarcodePage::BarcodePage(QWidget *parent)
    : SettingsPage(parent),
      symbologies_(new QButtonGroup(this)),
      checkDigit_(new QCheckBox(QStringLiteral("启用条码校验位"), this)),
      noText_(new QCheckBox(QStringLiteral("不打印文字"), this)),
      allData_(new QCheckBox(QStringLiteral("使用全部数据生成条码"), this)),
      partData_(new QCheckBox(QStringLiteral("使用部分数据生成条码"), this)),
      from_(positionBox(1, this)),
      to_(positionBox(5, this)) {
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(radioGroup(QStringLiteral("条码类型"), barcodePageSymbologies(), symbologies_, this));
  layout->addWidget(checkDigit_);
  layout->addWidget(noText_);
  layout->addWidget(allData_);
  layout->addWidget(partData_);
  auto *range = new QHBoxLayout;
  range->addWidget(new QLabel(QStringLiteral("从"), this));
  range->addWidget(from_);
  range->addWidget(new QLabel(QStringLiteral("位到"), this));
  range->addWidget(to_);
  range->addWidget(new QLabel(QStringLiteral("位"), this));
  range->addStretch(1);
  layout->addLayout(range);
  layout->addStretch(1);

  connect(symbologies_, &QButtonGroup::idClicked, this, &BarcodePage::writeBack);
  connect(checkDigit_, &QCheckBox::toggled, this, &BarcodePage::writeBack);
  connect(noText_, &QCheckBox::toggled, this, &BarcodePage::writeBack);
  connect(allData_, &QCheckBox::toggled, this, [this] { choosePart(allData_, partData_); });
  connect(partData_, &QCheckBox::toggled, this, [this] { choosePart(partData_, allData_); });
  connect(from_, &QSpinBox::valueChanged, this, &BarcodePage::writeBack);
  connect(to_, &QSpinBox::valueChanged, this, &BarcodePage::writeBack);
}

bool BarcodePage::accepts(QelField &field) const { return designOf<IQel1dBarCodeDesign>(&field); }

void BarcodePage::fill() {
  IQel1dBarCodeDesign *barcode = design<IQel1dBarCodeDesign>();
  if (!barcode) return;
  // noText is ticked for text type 1. Sub-text type 0 ticks allData and 1 ticks partData; any
  // other value leaves both unticked.
  checkOnly(symbologies_, barcode->GetBarCodeType());
  checkDigit_->setChecked(barcode->GetBarCodeCheckSum());
  noText_->setChecked(barcode->GetBarCodeTextType() == 1);
  allData_->setChecked(barcode->GetBarCodeSubTextType() == 0);
  partData_->setChecked(barcode->GetBarCodeSubTextType() == 1);
  from_->setValue(barcode->GetBarCodeSubTextMin());
  to_->setValue(barcode->GetBarCodeSubTextMax());
}

// The two data choices exclude each other: ticking one unticks the other quietly, then the page is written.
void BarcodePage::choosePart(QCheckBox *chosen, QCheckBox *other) {
  // The other box is cleared only when both are ticked, with its signals blocked so choosePart is
  // not re-entered for it. Unticking a box just writes back, leaving neither ticked.
  if (chosen->isChecked() && other->isChecked()) {
    const QSignalBlocker quiet(other);
    other->setChecked(false);
  }
  writeBack();
}

void BarcodePage::writeBack() {
  IQel1dBarCodeDesign *barcode = design<IQel1dBarCodeDesign>();
  // Nothing is written while loading() is true, when there is no barcode design, or when no
  // symbology is checked (checkedId is -1).
  if (loading() || !barcode || symbologies_->checkedId() < 0) return;
  barcode->SetBarCodeType(symbologies_->checkedId());
  barcode->SetBarCodeCheckSum(checkDigit_->isChecked());
  barcode->SetBarCodeTextType(noText_->isChecked() ? 1 : 0);
  // Sub-text type 0 is written only when allData is ticked; with both boxes unticked, 1 is
  // written.
  barcode->SetBarCodeSubTextType(allData_->isChecked() ? 0 : 1);
  barcode->SetBarCodeSubTextMin(from_->value());
  barcode->SetBarCodeSubTextMax(to_->value());
  written();
}

}  // namespace op
