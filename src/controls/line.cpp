/*
 * Line field that stores its pen settings; the setters signal only when a value really changes. It
 * prints one line item whose pen block is derived for the field's rotation. turnedLineType and
 * linePenOf perform that derivation, and the print part calls linePenOf with the field's angle.
 */
#include "controls/line.h"

#include "document/class_registry.h"
#include "document/field_print.h"
#include "document/printitem.h"

namespace op {

int turnedLineType(int lineType, int angle) {
  // Example: 2700 gives quarter 3 and swaps the types, while 1800 gives 2 and keeps them. Since
  // 950 gives 1, any angle from 900 to 1799 counts as a quarter turn.
  const int quarter = angle / 900;
  if (quarter != 1 && quarter != 3) return lineType;
  switch (lineType) {
    case kLineHorizontal:
      return kLineVertical;
    case kLineVertical:
      return kLineHorizontal;
    case kLineRising:
      return kLineFalling;
    case kLineFalling:
      return kLineRising;
    default:
      // Types other than the four named ones pass through unchanged.
      return lineType;
  }
}

PenBlock linePenOf(const TPCostomLine &line, int angle) {
  PenBlock pen;
  pen.PenStyle = line.penStyle();
  pen.Kind = turnedLineType(line.lineType(), angle);
  // The boolean is stored in the pen block as 1 or 0.
  pen.AntiAliasing = line.antiAliasing() ? 1 : 0;
  pen.PenWidth = line.penWidth();
  pen.PenColor = line.penColor();
  return pen;
}

TPCostomLine::TPCostomLine(QObject *owner)
    : QelElementField(owner, defaultParts<TPCostomLine, TPLineDesigned, TPLinePrintData>()) {
  setTextStyleDefault(1);
  setGeometry(QRect(0, 0, 120, 30));
}

// The four integer setters share this helper. An equal value emits nothing.
void TPCostomLine::setValue(int &member, int value) {
  if (member == value) return;
  member = value;
  emit changed();
}

void TPCostomLine::setAntiAliasing(bool on) {
  if (antiAliasing_ == on) return;
  antiAliasing_ = on;
  emit changed();
}

const PropertyTable &TPLineDesigned::publishedProperties() const {
  using T = TPLineDesigned;
  static const PropertyTable table =
      PropertyTableBuilder<T>()
          .textFieldHead()
          .boolean(QStringLiteral("BoPrintLabel"), &T::BoPrintLabel, &T::SetBoPrintLabel)
          .integer(QStringLiteral("PenColor"), &T::GetPenColor, &T::SetPenColor)
          .integer(QStringLiteral("PenStyle"), &T::GetPenStyle, &T::SetPenStyle)
          .integer(QStringLiteral("PenWidth"), &T::GetPenWidth, &T::SetPenWidth)
          .integer(QStringLiteral("lineType"), &T::GetLineType, &T::SetLineType)
          .boolean(QStringLiteral("AntiAliasing"), &T::GetAntiAliasing, &T::SetAntiAliasing)
          .dbStoreFlag()
          .build();
  return table;
}

// The item's rectangle turns with the page; a quarter turn also turns the line's direction, so a rotated
// template prints the line where and how the panel shows it.
std::unique_ptr<PrintItem> TPLinePrintData::GetPrinteData(int idx) {
  if (idx != 0 || !line_.boPrintLabel()) return nullptr;
  auto item = std::make_unique<PrintItem>();
  const ItemFont font = itemFontOf(line_);
  FillItemHeader(*item, &font);
  const ControlGeometry geometry = controlGeometryOf(line_);
  const int angle = line_.fontExtStyle();
  item->BaseRect = ControlBaseRect(&geometry);
  // Unlike the picture item, the line item carries the angle itself as FontExtValue, in addition
  // to the turned pen kind.
  item->HasFontExt = true;
  item->FontExtValue = angle;
  item->PrintType = kPrintLine;
  item->PrintRect = ControlPrintRect(&geometry, angle);
  item->HasTextStyle = true;
  item->TextStyle = line_.textStyle();
  item->setPayload(linePenOf(line_, angle).toLineBytes());
  return item;
}

void registerLineClass() {
  registerFieldClass<TQelLine>(QStringLiteral("TQelLine"));
}

}  // namespace op
