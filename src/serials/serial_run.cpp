/*
 * Follows every number the product serials draw during a print. A copy's numbers wait in pending_
 * until the copy is reported printed or not; printed ones wait in inDocument_ until the document
 * finishes or fails, and end in used_ or skipped_. For a one-document run expectCopies puts a
 * block store in front of the installed store, and at the document's end its numbers never drawn
 * join the skipped ones when some part could have printed them. attach wires compose and copy-done
 * into the print environment.
 */
#include "serials/serial_run.h"

#include <QMap>

#include <exception>
#include <optional>

#include "controls/product_serial.h"
#include "document/edit_panels.h"
#include "printing/printonecopy.h"
#include "serials/block_draw_store.h"

namespace op {

namespace {

// The counter parts that take a number for every printed copy.
QList<SerialPart> drawingParts(const QList<TCustomProductSerial *> &serials) {
  QList<SerialPart> parts;
  for (const TCustomProductSerial *serial : serials)
    for (int i = 0; i < serial->setting().count(); ++i) {
      const SerialPart part = serial->setting().part(i);
      // Only counter parts that advance on print and name a counter from 0 to below kCounterCount
      // are taken.
      if (part.kind == SerialPartKind::Counter && part.advanceOnPrint && part.counter >= 0 &&
          part.counter < SerialStore::kCounterCount)
        parts << part;
    }
  return parts;
}

// `value` of `counter` as the first part that could print it shows it; none when it lies outside the range
// of every part drawing from that counter.
std::optional<DrawnNumber> printableNumber(const QList<SerialPart> &parts, int counter, qint64 value) {
  // The first matching part decides the padding of the shown text, even when later parts use the
  // same counter.
  for (const SerialPart &part : parts)
    if (part.counter == counter && (!part.hasRange || (value >= part.minimum && value <= part.maximum)))
      return DrawnNumber{counter, value, paddedNumber(value, part.displayLength)};
  return std::nullopt;
}

}  // namespace

QString composeSerialFields(const TEditPanels &document) {
  QString error;
  // Every serial composes even after a failure; only the first message is kept.
  for (QObject *child : document.children())
    if (auto *serial = qobject_cast<TCustomProductSerial *>(child); serial && !serial->compose() && error.isEmpty())
      error = QStringLiteral("流水号读取失败:\r\n") + serial->lastError();
  return error;
}

SerialRun::SerialRun(const TEditPanels *document) {
  if (!document) return;
  for (QObject *child : document->children())
    if (auto *serial = qobject_cast<TCustomProductSerial *>(child)) serials_ << serial;
}

SerialRun::~SerialRun() = default;

SerialStore *SerialRun::store() const {
  // Without blocks the installed store is used as it is, which may be null.
  return blocks_ ? blocks_.get() : serialStore();
}

void SerialRun::expectCopies(int copies) {
  SerialStore *stored = serialStore();
  if (!stored || serials_.isEmpty()) return;
  QHash<int, qint64> perCopy;
  // Two parts drawing counter 0 with 5 copies expect 10 draws of it.
  for (const SerialPart &part : drawingParts(serials_)) ++perCopy[part.counter];
  if (perCopy.isEmpty()) return;
  // No blocks are made unless at least one counter advances on print.
  blocks_ = std::make_unique<BlockDrawStore>(*stored);
  for (auto it = perCopy.cbegin(); it != perCopy.cend(); ++it) blocks_->expectDraws(it.key(), it.value() * copies);
}

bool SerialRun::composeCopy(QString &error) {
  pending_.clear();
  SerialStore *composeStore = store();
  // No store installed: the serials are not composed and the copy counts as composed.
  if (!composeStore) return true;
  try {
    for (TCustomProductSerial *serial : std::as_const(serials_)) serial->composeForPrint(pending_, *composeStore);
    return true;
  } catch (const SerialRangeError &range) {
    error = range.message;
  } catch (const std::exception &failure) {
    error = QStringLiteral("流水号读取失败:\r\n") + QString::fromUtf8(failure.what());
  }
  // The copy will not be printed, so numbers it drew before the failure are gaps.
  skipped_ += pending_;
  pending_.clear();
  return false;
}

void SerialRun::copyDone(bool printed) {
  (printed ? inDocument_ : skipped_) += pending_;
  pending_.clear();
}

void SerialRun::documentFinished() {
  used_ += inDocument_;
  inDocument_.clear();
  // After the document's numbers are settled the blocks are released, so numbers taken ahead and
  // never drawn become gaps.
  skipUndrawn();
}

void SerialRun::documentFailed() {
  skipped_ += inDocument_;
  inDocument_.clear();
  skipUndrawn();
}

// Numbers taken ahead that no copy drew are gaps like the numbers of copies never printed; one no part
// could print (outside every range) is left out, as a number drawn outside its range is.
void SerialRun::skipUndrawn() {
  if (!blocks_) return;
  const QList<SerialPart> parts = drawingParts(serials_);
  // releaseUndrawn empties the blocks, so a second document end adds nothing more.
  for (const auto &[counter, value] : blocks_->releaseUndrawn())
    if (const std::optional<DrawnNumber> number = printableNumber(parts, counter, value)) skipped_ << *number;
}

QString SerialRun::skippedMessage() const {
  if (skipped_.isEmpty()) return {};
  // QMap lists the counters in ascending order; numbers keep the order they were skipped in.
  QMap<int, QStringList> byCounter;
  for (const DrawnNumber &number : skipped_) byCounter[number.counter] << number.text;
  QStringList lines;
  for (auto it = byCounter.cbegin(); it != byCounter.cend(); ++it)
    lines << QStringLiteral("第%1个流水号计数器: %2").arg(it.key() + 1).arg(it.value().join(QStringLiteral(", ")));
  return QStringLiteral("已取号但没有打印的流水号:\n") + lines.join(u'\n');
}

void SerialRun::attach(PrintEnvironment &env, bool ownDocuments, std::function<void(const QString &)> report) {
  if (!active()) return;
  // Both hooks capture this, so the run must outlive every use of env's hooks.
  env.composeCopy = [this, report] {
    QString error;
    if (composeCopy(error)) return true;
    if (report) report(error);
    return false;
  };
  env.copyDone = [this, ownDocuments](bool printed) {
    copyDone(printed);
    // With own documents each reported copy ends its document; an unprinted copy has already gone
    // to skipped_, leaving inDocument_ empty.
    if (ownDocuments) documentFinished();
  };
}

}  // namespace op
