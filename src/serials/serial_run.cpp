#include "serials/serial_run.h"

#include <QMap>

#include <exception>

#include "controls/product_serial.h"
#include "document/edit_panels.h"
#include "printing/printonecopy.h"

namespace op {

QString composeSerialFields(const TEditPanels &document) {
  QString error;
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

bool SerialRun::composeCopy(QString &error) {
  pending_.clear();
  try {
    for (TCustomProductSerial *serial : std::as_const(serials_)) serial->composeForPrint(pending_);
    return true;
  } catch (const SerialRangeError &range) {
    error = range.message;
  } catch (const std::exception &failure) {
    error = QStringLiteral("流水号读取失败:\r\n") + QString::fromUtf8(failure.what());
  }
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
}

void SerialRun::documentFailed() {
  skipped_ += inDocument_;
  inDocument_.clear();
}

QString SerialRun::skippedMessage() const {
  if (skipped_.isEmpty()) return {};
  QMap<int, QStringList> byCounter;
  for (const DrawnNumber &number : skipped_) byCounter[number.counter] << number.text;
  QStringList lines;
  for (auto it = byCounter.cbegin(); it != byCounter.cend(); ++it)
    lines << QStringLiteral("第%1个流水号计数器: %2").arg(it.key() + 1).arg(it.value().join(QStringLiteral(", ")));
  return QStringLiteral("已取号但没有打印的流水号:\n") + lines.join(u'\n');
}

void SerialRun::attach(PrintEnvironment &env, bool ownDocuments, std::function<void(const QString &)> report) {
  if (!active()) return;
  env.composeCopy = [this, report] {
    QString error;
    if (composeCopy(error)) return true;
    if (report) report(error);
    return false;
  };
  env.copyDone = [this, ownDocuments](bool printed) {
    copyDone(printed);
    if (ownDocuments) documentFinished();
  };
}

}  // namespace op
