/*
 * Builds the text label: a 120 by 30 field with a default caption and TextStyle 1, which
 * horizontalAlignment reads as left. Its property object publishes the caption, the print flag and
 * the append settings. The print part yields a text item only while printing is on.
 */
#include "controls/label.h"

#include "document/class_registry.h"
#include "document/field_print.h"
#include "document/printitem.h"

namespace op {

TPCostomLabel::TPCostomLabel(QObject *owner)
    : QelElementField(owner, defaultParts<TPCostomLabel, TPLabelDesigned, TPLabelPrintData>()),
      caption_(QStringLiteral("标签")) {
  setTextStyleDefault(1);
  setGeometry(QRect(0, 0, 120, 30));
}

void TPCostomLabel::setCaption(const QString &caption) {
  // Unchanged text sends nothing. A real change signals captionChanged with the new text, then
  // changed.
  if (caption == caption_) return;
  caption_ = caption;
  emit captionChanged(caption_);
  emit changed();
}

Qt::Alignment TPCostomLabel::horizontalAlignment() const {
  switch (textStyle()) {
    case 2:
      return Qt::AlignHCenter;
    case 3:
      return Qt::AlignRight;
    default:
      return Qt::AlignLeft;
  }
}

TPLabelDesigned::TPLabelDesigned(TPCostomLabel &label)
    : TQelFontDesigned(label), TQelDbStoreDesigned(label), label_(label) {}

QString TPLabelDesigned::displayName() const {
  return QStringLiteral("文字标签控件");
}

const PropertyTable &TPLabelDesigned::publishedProperties() const {
  using T = TPLabelDesigned;
  static const PropertyTable table =
      PropertyTableBuilder<T>()
          .textFieldHead()
          .text(QStringLiteral("LableCaption"), &T::LableCaption, &T::SetLableCaption)
          .boolean(QStringLiteral("BoPrintLabel"), &T::BoPrintLabel, &T::SetBoPrintLabel)
          .boolean(QStringLiteral("BoAppendDate"), &T::BoAppendDate, &T::SetBoAppendDate)
          .boolean(QStringLiteral("BoAppendTime"), &T::BoAppendTime, &T::SetBoAppendTime)
          .integer(QStringLiteral("AppendTimeSec"), &T::AppendTimeSec, &T::SetAppendTimeSec)
          .integer(QStringLiteral("RandAppendTimeSec"), &T::RandAppendTimeSec, &T::SetRandAppendTimeSec)
          .dbStoreFlag()
          .build();
  return table;
}

std::unique_ptr<PrintItem> TPLabelPrintData::GetPrinteData(int idx) {
  // GetPrintDataCount still reports 1 when printing is off, so callers receive a null item for
  // index 0.
  if (idx != 0 || !label_.boPrintLabel()) return nullptr;
  auto item = std::make_unique<PrintItem>(fieldTextItem(label_, label_.caption()));
  // TextStyle is copied unchanged. It is the same value that horizontalAlignment maps for the
  // panel, for example 2 centred and 3 right.
  item->HasTextStyle = true;
  item->TextStyle = label_.textStyle();
  return item;
}

void registerLabelClass() {
  registerFieldClass<TQELLabel>(QStringLiteral("TQELLabel"));
}

}  // namespace op
