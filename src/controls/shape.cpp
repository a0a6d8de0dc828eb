/*
 * Implements the shape field. The field stores pen, figure and fill settings, and TPShapeDesigned
 * publishes them by name. TPShapePrintData turns them into one print item carrying the pen block
 * from shapePenOf. Setters emit changed only when a value really changes.
 */
#include "controls/shape.h"

#include "document/class_registry.h"
#include "document/field_print.h"
#include "document/printitem.h"

namespace op {

PenBlock shapePenOf(const TPCostomShape &shape) {
  PenBlock pen;
  pen.PenStyle = shape.penStyle();
  pen.Kind = shape.shapeType();
  // Stored in the pen block as 1 or 0.
  pen.AntiAliasing = shape.antiAliasing() ? 1 : 0;
  pen.PenWidth = shape.penWidth();
  pen.PenColor = shape.penColor();
  pen.FullFill = shape.fullFill();
  return pen;
}

TPCostomShape::TPCostomShape(QObject *owner)
    : QelElementField(owner, defaultParts<TPCostomShape, TPShapeDesigned, TPShapePrintData>()) {
  setTextStyleDefault(1);
  setGeometry(QRect(0, 0, 120, 30));
}

// Skips equal writes so that changed fires only on a real change; setBoPrintLabel writes its
// member directly and emits nothing.
void TPCostomShape::setValue(int &member, int value) {
  if (member == value) return;
  member = value;
  emit changed();
}

void TPCostomShape::setFlag(bool &member, bool on) {
  if (member == on) return;
  member = on;
  emit changed();
}

const PropertyTable &TPShapeDesigned::publishedProperties() const {
  using T = TPShapeDesigned;
  // Built once on the first call and shared by every shape property object; the names are the
  // published property names.
  static const PropertyTable table =
      PropertyTableBuilder<T>()
          .textFieldHead()
          .boolean(QStringLiteral("BoPrintLabel"), &T::BoPrintLabel, &T::SetBoPrintLabel)
          .integer(QStringLiteral("penColor"), &T::GetPenColor, &T::SetPenColor)
          .integer(QStringLiteral("penStyle"), &T::GetPenStyle, &T::SetPenStyle)
          .integer(QStringLiteral("penWidth"), &T::GetPenWidth, &T::SetPenWidth)
          .integer(QStringLiteral("ShapeType"), &T::GetShapeType, &T::SetShapeType)
          .boolean(QStringLiteral("FullFill"), &T::GetFullFill, &T::SetFullFill)
          .boolean(QStringLiteral("AntiAliasing"), &T::GetAntiAliasing, &T::SetAntiAliasing)
          .dbStoreFlag()
          .build();
  return table;
}

std::unique_ptr<PrintItem> TPShapePrintData::GetPrinteData(int idx) {
  // Only index 0 yields an item, matching GetPrintDataCount, which is 1 only while BoPrintLabel is
  // on.
  if (idx != 0 || !shape_.boPrintLabel()) return nullptr;
  auto item = std::make_unique<PrintItem>();
  const ItemFont font = itemFontOf(shape_);
  FillItemHeader(*item, &font);
  const ControlGeometry geometry = controlGeometryOf(shape_);
  item->BaseRect = ControlBaseRect(&geometry);
  item->HasFontExt = true;
  item->FontExtValue = shape_.fontExtStyle();
  item->PrintType = kPrintShape;
  // The font extension style goes into the item and also into the print rectangle computation.
  item->PrintRect = ControlPrintRect(&geometry, shape_.fontExtStyle());
  item->HasTextStyle = true;
  item->TextStyle = shape_.textStyle();
  item->setPayload(shapePenOf(shape_).toShapeBytes());
  return item;
}

void registerShapeClass() {
  registerFieldClass<TQelShape>(QStringLiteral("TQelShape"));
}

}  // namespace op
