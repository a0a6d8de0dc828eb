/*
 * Defines two read-only edit fields whose text is generated. The product serial is composed from
 * its setting and a counter store. The operator serial is the current operator's print code
 * followed by the chosen entry data. Each field creates its own property object, which extends the
 * edit's table with that field's settings. Composing needs a serial store; without one, the text
 * stays as it was.
 */
#include "controls/product_serial.h"

#include <exception>

#include "core/current_operator.h"
#include "document/class_registry.h"

namespace op {

TCustomProductSerial::TCustomProductSerial(QObject *owner) : TPCostomEdit(owner) {
  readOnly = true;
}

std::unique_ptr<TQelBaseDesigned> TCustomProductSerial::createDesign() {
  return std::make_unique<TProductSerialDesigned>(*this);
}

SerialComposeContext TCustomProductSerial::context(bool forPrint) const {
  SerialComposeContext context;
  context.controlId = GetID();
  context.today = QDate::currentDate();
  context.pickedDate = userInputDate;
  context.forPrint = forPrint;
  return context;
}

bool TCustomProductSerial::compose() {
  // Cleared first, so a successful compose or a missing store leaves no stale message behind.
  lastError_.clear();
  SerialStore *store = serialStore();
  if (!store) return true;  // nothing to read counters from (a template shown without a database)
  try {
    // If composeSerial throws, setText is never reached and the field keeps its previous text. The
    // message goes into lastError_ and false is returned.
    setText(composeSerial(setting_, *store, context(false)));
    return true;
  } catch (const SerialRangeError &error) {
    lastError_ = error.message;
  } catch (const std::exception &error) {
    lastError_ = QString::fromUtf8(error.what());
  }
  return false;
}

void TCustomProductSerial::composeForPrint(QList<DrawnNumber> &drawn) {
  SerialStore *store = serialStore();
  // Without a store nothing is composed and drawn is left as it was.
  if (store) composeForPrint(drawn, *store);
}

void TCustomProductSerial::composeForPrint(QList<DrawnNumber> &drawn, SerialStore &store) {
  // Unlike compose(), this path has no exception handling, so errors from composeSerial reach the
  // caller.
  setText(composeSerial(setting_, store, context(true), &drawn));
}

void TCustomProductSerial::setRunValue(int index, qint32 value) {
  // The part is read as a copy, changed, and written back with setPart at the same index.
  SerialPart part = setting_.part(index);
  part.runValue = value;
  setting_.setPart(index, part);
}

TProductSerialDesigned::TProductSerialDesigned(TCustomProductSerial &serial)
    : TPEditDesigned(serial), serial_(serial) {}

void TProductSerialDesigned::SetProductSerialSetting(const QString &text) {
  serial_.setting().setText(text);
}

bool TProductSerialDesigned::QueryPrintInfo(QString &message) {
  message.clear();
  // Without a store the message stays empty, so the check passes.
  if (SerialStore *store = serialStore()) message = serialRangeMessage(serial_.setting(), *store);
  return message.isEmpty();
}

const PropertyTable &TProductSerialDesigned::publishedProperties() const {
  using T = TProductSerialDesigned;
  static const PropertyTable table =
      PropertyTableBuilder<T>(TPEditDesigned::publishedProperties())
          .text(QStringLiteral("ProductSerialSetting"), &T::ProductSerialSetting, &T::SetProductSerialSetting)
          .text(QStringLiteral("SerialName"), &T::SerialName, &T::SetSerialName)
          .build();
  return table;
}

TCustomOpSerial::TCustomOpSerial(QObject *owner) : TPCostomEdit(owner) {
  readOnly = true;
}

std::unique_ptr<TQelBaseDesigned> TCustomOpSerial::createDesign() {
  return std::make_unique<TOpSerialDesigned>(*this);
}

QString TCustomOpSerial::textFor(const QString &printCode, const QString &entryData) const {
  // Example: print code "7" with MaxOpidLen 3 and entry "A12" gives "007A12". A negative length
  // pads nothing, and a code longer than the length is not cut.
  return printCode.rightJustified(qMax(maxOpidLen, 0), u'0') + entryData;
}

void TCustomOpSerial::chooseEntry(const QString &entryData) {
  setText(textFor(currentOperator().PrintCode, entryData));
}

TOpSerialDesigned::TOpSerialDesigned(TCustomOpSerial &serial) : TPEditDesigned(serial), serial_(serial) {}

const PropertyTable &TOpSerialDesigned::publishedProperties() const {
  using T = TOpSerialDesigned;
  static const PropertyTable table = PropertyTableBuilder<T>(TPEditDesigned::publishedProperties())
                                         .integer(QStringLiteral("MaxOpidLen"), &T::MaxOpidLen, &T::SetMaxOpidLen)
                                         .text(QStringLiteral("SerialName"), &T::SerialName, &T::SetSerialName)
                                         .build();
  return table;
}

void registerSerialClasses() {
  registerFieldClass<TProductSerial>(QStringLiteral("TProductSerial"));
  registerFieldClass<TOpSerial>(QStringLiteral("TOpSerial"));
}

}  // namespace op
