/*
 * Implements the one-dimensional barcode field. Its settings live in a TQelBarcode member, and
 * drawing, error checks and loss reports each work on a copy from configuredBarcode that adds the
 * field's font, colour and rotation. The text arrives through setText, through setBindValue under
 * a bind type, or from a source followed through link_; link() reports that source only when it is
 * a product serial. keepProportion runs on every geometry change and keeps the height at or above
 * minimumHeight. TPBarCodeDesigned publishes the persisted properties, and TPBarCodePrintData
 * turns the field into a single barcode print item.
 */
#include "controls/barcode_field.h"

#include <QFont>

#include "barcode/barcode_error.h"
#include "barcode/barcode_types.h"
#include "document/class_registry.h"
#include "document/control_registry.h"
#include "document/field_print.h"
#include "document/links.h"
#include "document/pen_style.h"
#include "document/printitem.h"

namespace op {

namespace {

// Only product serials become the barcode's link; they are recognised by class name so that the barcode
// needs nothing of their kind.
bool isProductSerial(const QelField *field) {
  // Walks the meta-object chain from the field's own class up to the root, so subclasses of the
  // serial class also match; a null field skips the loop and yields false.
  for (const QMetaObject *meta = field ? field->metaObject() : nullptr; meta; meta = meta->superClass()) {
    const QString name = QString::fromLatin1(meta->className());
    // Accepts the bare class name or any namespaced name that ends in it.
    if (name == QLatin1String("TCustomProductSerial") || name.endsWith(QLatin1String("::TCustomProductSerial")))
      return true;
  }
  return false;
}

}  // namespace

TPCostomBarCode::TPCostomBarCode(QObject *owner)
    : QelElementField(owner, defaultParts<TPCostomBarCode, TPBarCodeDesigned, TPBarCodePrintData>()) {
  setFontName(QStringLiteral("Arial"));
  setFontColor(0);
  // The default 50 by 20 sits exactly at the limit: minimumHeight(50) is 50 * 2 / 5 = 20.
  setGeometry(QRect(0, 0, 50, 20));
  // Connected first, so every other observer already sees the raised height.
  connect(this, &QelField::geometryChanged, this, &TPCostomBarCode::keepProportion);
}

int TPCostomBarCode::minimumHeight(int width) {
  // Integer arithmetic: width 100 gives 40, width 6 gives 12 / 5 = 2, and width 3 (or any negative
  // width) counts as 5 and gives 2.
  return (width < 6 ? 5 : width) * 2 / 5;
}

void TPCostomBarCode::keepProportion() {
  const int least = minimumHeight(width());
  // Only ever raises the height; a taller field and the width are left as they are.
  if (height() < least) setHeight(least);
}

void TPCostomBarCode::setText(const QString &text) {
  // Setting the same text again returns here, so no textChanged or changed is emitted.
  if (text == barcode_.text()) return;
  barcode_.setText(text);
  emit textChanged(text);
  emit changed();
}

void TPCostomBarCode::setBarCodeType(int type) {
  // Unlike setText, this emits changed even when the type is unchanged.
  barcode_.setBarCodeType(type);
  emit changed();
}

void TPCostomBarCode::setChecksum(bool on) {
  barcode_.setChecksum(on);
  // Turning the checksum off leaves the method as it was.
  if (on) barcode_.setCheckSumMethod(csmModulo10);
  emit changed();
}

void TPCostomBarCode::setBarCodeTextType(int type) {
  barCodeTextType_ = type;
  emit changed();
}

QString TPCostomBarCode::hint() const {
  const SymbologyInfo *info = symbologyInfo(barCodeType());
  // An unknown symbology gives an empty name, but both labels are still shown.
  const QString name = info ? QString::fromLatin1(info->displayName) : QString();
  return QStringLiteral("条码类型:") + name + QStringLiteral("\r\n条码内容:") + text();
}

TQelBarcode TPCostomBarCode::configuredBarcode() const {
  TQelBarcode barcode = barcode_;
  const FieldFont &f = font();
  QFont textFont(f.name);
  textFont.setPointSize(f.size);
  textFont.setBold(f.bold);
  textFont.setItalic(f.italic);
  textFont.setUnderline(f.underLine);
  textFont.setStrikeOut(f.strikeOut);
  barcode.setFont(textFont);
  barcode.setFontColor(platformColor(f.color));
  // Each 900 units of fontExtStyle is one quarter turn: 900 gives 90, 2700 gives 270, 1350 gives
  // 90, and anything below 900 or above 3599 draws unrotated.
  const int quarter = fontExtStyle() / 900;
  barcode.setAngle(quarter >= 1 && quarter <= 3 ? quarter * 90 : 0);
  return barcode;
}

bool TPCostomBarCode::paint(QPainter &painter, const QRectF &rect) {
  // Drawn from a copy: the encoder's rewriting (trimming, check digits) never changes what the user typed.
  TQelBarcode barcode = configuredBarcode();
  // Cleared first, so lastError only describes this drawing attempt.
  lastError_.clear();
  // The fourth argument asks for the human-readable text only when barCodeTextType_ is 0.
  return barcode.tryDrawBarcode(painter, rect, true, barCodeTextType_ == 0, &lastError_);
}

QString TPCostomBarCode::encodingError() const {
  TQelBarcode barcode = configuredBarcode();
  // Encodes a throwaway copy; only BarcodeError becomes a message, and other exceptions pass
  // through.
  try {
    barcode.encode();
  } catch (const BarcodeError &e) {
    return e.message();
  }
  return {};
}

QString TPCostomBarCode::lossReport() const {
  TQelBarcode barcode = configuredBarcode();
  try {
    return barcode.encode().lossReport();
  } catch (const BarcodeError &) {
    // A text that cannot be encoded reports no loss, the same as a fully carried text.
    return {};
  }
}

QelField *TPCostomBarCode::link() const {
  // link_ follows any source; the kind is checked each time the link is read, so a source that
  // stops being a product serial stops counting.
  return isProductSerial(link_.source()) ? link_.source() : nullptr;
}

QString TPCostomBarCode::linkId() const {
  // Empty whenever link() is null, even while link_ follows some other source.
  return link() ? link()->GetID() : QString();
}

// Any source is followed; only a product serial counts as the link.
void TPCostomBarCode::setLinkId(const QString &sourceId) {
  link_.follow(sourceId);
}

void TPCostomBarCode::setBindType(int type) {
  bindType_ = type;
  // Any bind type but 3 drops the followed source; switching to 3 keeps the current one.
  if (type != 3) setLinkId(QString());
}

void TPCostomBarCode::setBindName(const QString &name) {
  // With the initial bind type of -1 the name is ignored, so the bind type has to be set before
  // the bind name.
  if (bindType_ == -1) return;
  bindName = name;
  // Under type 3 the bind name doubles as the id of the source to follow.
  if (bindType_ == 3) setLinkId(name);
}

void TPCostomBarCode::setBindValue(const QString &value) {
  // Type 3 takes the value as text only while a product-serial link exists, other non-negative
  // types always take it, and -1 never does; bindValue is stored and changed is emitted in every
  // case.
  const bool takesValue = bindType_ == 3 ? !linkId().isEmpty() : bindType_ >= 0;
  if (takesValue) setText(value);
  bindValue = value;
  emit changed();
}

TPBarCodeDesigned::TPBarCodeDesigned(TPCostomBarCode &barcode)
    : TQelFontDesigned(barcode), TQelDbStoreDesigned(barcode), barcode_(barcode) {}

const PropertyTable &TPBarCodeDesigned::publishedProperties() const {
  using T = TPBarCodeDesigned;
  // Built once on first use and shared by every barcode.
  static const PropertyTable table =
      PropertyTableBuilder<T>()
          .placement()
          .text(QStringLiteral("ImageData"), &T::ImageData, &T::SetImageData)
          .names()
          .integer(QStringLiteral("FontExtStyle"), &T::GetFontExtStyle, &T::SetFontExtStyle)
          .text(QStringLiteral("BarCodeText"), &T::BarCodeText, &T::SetBarCodeText)
          .text(QStringLiteral("DateLinkId"), &T::DateLinkId, &T::SetDateLinkId)
          .integer(QStringLiteral("BarCode1DType"), &T::GetBarCodeType, &T::SetBarCodeType)
          .boolean(QStringLiteral("BarCode1DCheckSum"), &T::GetBarCodeCheckSum, &T::SetBarCodeCheckSum)
          .integer(QStringLiteral("BarCodeTextType"), &T::GetBarCodeTextType, &T::SetBarCodeTextType)
          .integer(QStringLiteral("BarCodeSubTextType"), &T::BarCodeSubTextType, &T::SetBarCodeSubTextTypeValue)
          .integer(QStringLiteral("BarCodeSubTextMax"), &T::BarCodeSubTextMax, &T::SetBarCodeSubTextMaxValue)
          .integer(QStringLiteral("BarCodeSubTextMin"), &T::BarCodeSubTextMin, &T::SetBarCodeSubTextMinValue)
          .dbStoreFlag()
          .build();
  return table;
}

std::unique_ptr<PrintItem> TPBarCodePrintData::GetPrinteData(int idx) {
  // Only index 0 exists, matching the count of 1.
  if (idx != 0) return nullptr;
  auto item = std::make_unique<PrintItem>();
  IQELDesign *design = barcode_.GetDesign();
  FillItemHeader(*item, design);
  const ControlGeometry geometry = controlGeometryOf(barcode_);
  // The rotation comes from the design and sets both FontExtValue and the print rectangle.
  const qint32 angle = DesignAngle(design);
  item->BaseRect = ControlBaseRect(&geometry);
  item->HasFontExt = true;
  item->FontExtValue = angle;
  item->PrintType = kPrintBarcode;
  item->PrintRect = ControlPrintRect(&geometry, angle);
  item->HasTextStyle = true;
  item->TextStyle = barcode_.textStyle();
  item->BarCodeType = quint8(barcode_.barCodeType());
  item->BarCodeCheckSum = barcode_.checksum();
  // Modulo 10 maps to 1, and every other method maps to 0.
  item->BarCodeCheckSumType = barcode_.checkSumMethod() == csmModulo10 ? 1 : 0;
  item->BarCodeOnlyDrawImage = quint8(barcode_.barCodeTextType());
  // Sized by the text's code page 936 bytes, so Chinese characters never overrun the payload.
  item->setBarcodeText(barcode_.text());
  return item;
}

void registerBarcodeClass() {
  // Documents name the subclass, so loading creates TQel1dCode.
  registerFieldClass<TQel1dCode>(QStringLiteral("TQel1dCode"));
}

}  // namespace op
