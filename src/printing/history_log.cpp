/*
 * Collects the copies of one open document and writes them, through the print history store, into
 * a transaction that only documentFinished commits and only documentFailed rolls back. copyDrawn
 * holds copies until 500 are held or a second has passed since the first held copy or the last
 * write, and then writePending turns them into background cache rows and history rows. inDocument_
 * counts the copies of the open document that are still expected in the history, and it moves into
 * logged_ only after a commit succeeds.
 */
#include "printing/history_log.h"

#include "core/current_operator.h"
#include "printing/history_store.h"
#include "storage/database.h"

#include <exception>

namespace op {

HistoryLog::HistoryLog(PrintHistoryStore &store) : store_(store) {}

void HistoryLog::report(const QString &message) {
  lastError_ = message;
  if (report_) report_(message);
}

bool HistoryLog::copyDrawn(const PrintedCopy &copy) {
  if (pending_.empty()) sinceWrite_.start();
  pending_.push_back(copy);
  ++inDocument_;
  const bool due = int(pending_.size()) >= kWriteEveryCopies || sinceWrite_.elapsed() >= kWriteEveryMs;
  return !due || writePending();
}

// Writes the held copies into the open transaction, without committing it.
bool HistoryLog::writePending() {
  QString error;
  QVector<QPair<QString, QByteArray>> records;
  records.reserve(qsizetype(pending_.size()));
  for (const PrintedCopy &copy : pending_) {
    if (!copy.backgroundText.isEmpty() && !storedKeys_.contains(copy.backgroundKey)) {
      // A failed cache row is reported; the history rows still follow and show no background.
      if (store_.storeBackground(copy.backgroundKey, copy.backgroundText, &error, false))
        storedKeys_.insert(copy.backgroundKey);
      else
        report(error);
    }
    records.push_back({copy.title, copy.record});
  }
  pending_.clear();
  sinceWrite_.start();
  const int written = store_.appendRecords(records, currentOperator(), &error);
  if (written == records.size()) return true;
  report(error);
  // Copies whose rows were not written leave the document's count, so logged_ later gains only the
  // rows that the commit can hold.
  inDocument_ -= int(records.size()) - written;
  return false;
}

bool HistoryLog::documentFinished() {
  const bool written = writePending();
  try {
    store_.database().commit();
  } catch (const std::exception &e) {
    // After a failed commit the background rows written in this transaction may be gone, so their
    // keys are forgotten and later copies insert them again.
    storedKeys_.clear();
    inDocument_ = 0;
    report(QStringLiteral("保存打印历史纪录失败:!\r\n") + QString::fromUtf8(e.what()));
    return false;
  }
  logged_ += inDocument_;
  inDocument_ = 0;
  return written;
}

int HistoryLog::documentFailed() {
  const int dropped = inDocument_;
  pending_.clear();
  inDocument_ = 0;
  storedKeys_.clear();
  try {
    store_.database().rollback();
  } catch (const std::exception &) {
    // Nothing of the document was committed either way.
  }
  if (dropped > 0) report(QStringLiteral("打印文档未能完成, 其中的 %1 份未记入打印历史").arg(dropped));
  return dropped;
}

}  // namespace op
