/*
 * Stores print history rows and the background cache through HistoryRepository, and turns database
 * exceptions into false results or counts with messages. Records are written as zlib streams in
 * storage text form, and they are read back in that form or as plain base64, as the row's isGZip
 * says. The single-row writes commit at once unless told not to, while appendRecords never commits
 * and leaves that to the caller's open transaction. cacheLookup and cachedBackground each remember
 * the last key they found, so repeated lookups of one background skip the database and the
 * decoding.
 */
#include "printing/history_store.h"

#include "core/base64.h"
#include "core/compression.h"
#include "core/current_operator.h"
#include "core/ids.h"
#include "document/picture_limits.h"
#include "storage/database.h"

#include <exception>

namespace op {

namespace {

const QString kSaveFailed = QStringLiteral("保存打印历史纪录失败:!\r\n");

void setError(QString *error, const QString &text) {
  if (error) *error = text;
}

void rollbackQuietly(Database &db) {
  try {
    db.rollback();
  } catch (const std::exception &) {
  }
}

// The message is the common prefix, then the SQL of the failed statement, then the exception text.
QString saveFailed(const QString &sql, const std::exception &e) {
  return kSaveFailed + sql + QStringLiteral("\r\n") + QString::fromUtf8(e.what());
}

}  // namespace

// Records are mostly zero bytes: level 9 searches its long match chains for about 0.6 ms per record and
// saves less than a tenth of the size; level 3 takes a fifteenth of that time.
constexpr int kHistoryCompressionLevel = 3;

QString EncodeHistoryText(const QByteArray &record) {
  return toStorageText(zlibCompress(record, kHistoryCompressionLevel));
}

QByteArray DecodeHistoryText(const QString &text, int isGZip) {
  // A row with isGZip 0 holds plain base64 of the record, and any other value means the compressed
  // form made by EncodeHistoryText; a stream that fails to decompress gives empty bytes instead of
  // an exception.
  if (isGZip == 0) return base64::decode(text.toLatin1(), base64::Slash::Keep);
  try {
    return zlibDecompress(fromStorageText(text));
  } catch (const std::exception &) {
    return {};
  }
}

bool PrintHistoryStore::storeBackground(const QString &key, const QString &backgroundText, QString *error,
                                        bool commit) {
  // An empty text means there is no picture, so nothing is stored and the call counts as a
  // success.
  if (backgroundText.isEmpty()) return true;
  try {
    if (rows_.hasBackground(key)) return true;
  } catch (const std::exception &) {
    // A failed look-up counts as absent.
  }
  try {
    rows_.insertBackground(getId(), key, backgroundText);
    if (commit) db_.commit();
  } catch (const std::exception &e) {
    // Only a transaction that this call would have committed is rolled back; when commit is false,
    // the caller's open transaction keeps the rows it wrote before.
    if (commit) rollbackQuietly(db_);
    setError(error, saveFailed(HistoryRepository::insertBackgroundSql(), e));
    return false;
  }
  return true;
}

bool PrintHistoryStore::appendRecord(const QString &title, const QByteArray &record, const CurrentOperator &op,
                                     QString *error, bool commit) {
  try {
    rows_.insertHistory({getId(), title, EncodeHistoryText(record), 1, op.UserID, op.UserName});
    if (commit) db_.commit();
  } catch (const std::exception &e) {
    if (commit) rollbackQuietly(db_);
    setError(error, saveFailed(HistoryRepository::insertHistorySql(), e));
    return false;
  }
  return true;
}

int PrintHistoryStore::appendRecords(const QVector<QPair<QString, QByteArray>> &titledRecords,
                                     const CurrentOperator &op, QString *error) {
  QVector<HistoryEntry> entries;
  entries.reserve(titledRecords.size());
  for (const auto &[title, record] : titledRecords)
    entries.push_back({getId(), title, EncodeHistoryText(record), 1, op.UserID, op.UserName});
  int written = 0;
  try {
    // insertHistory sets `written` to the rows that went in before it threw, so a partial write
    // returns that count along with the message.
    rows_.insertHistory(entries, &written);
  } catch (const std::exception &e) {
    setError(error, saveFailed(HistoryRepository::insertHistorySql(), e));
  }
  return written;
}

bool PrintHistoryStore::logPrint(const QString &backgroundText, const QByteArray &record, const QString &title,
                                 const CurrentOperator &op, QString *error) {
  QString cacheError;
  // The cache key is the MD5 hex of the text's Latin-1 bytes; for an empty text storeBackground
  // returns true without touching the database.
  const bool cached = storeBackground(md5Hex(backgroundText.toLatin1()), backgroundText, &cacheError);
  // The history row is written even when the cache insert failed; both failures are reported.
  const bool logged = appendRecord(title, record, op, error);
  // When only the cache insert failed, its message replaces whatever error held; when both failed,
  // the cache message comes first and the history message follows it.
  if (!cached && error) *error = logged ? cacheError : cacheError + QStringLiteral("\r\n") + *error;
  return cached && logged;
}

QString PrintHistoryStore::cacheLookup(const QString &key) {
  // An empty remembered key never matches, so an empty key is still looked up in the database.
  if (!lastKey_.isEmpty() && key == lastKey_) return lastText_;
  try {
    if (const auto text = rows_.background(key)) {
      lastKey_ = key;
      lastText_ = *text;
      return lastText_;
    }
  } catch (const std::exception &) {
    // A failed look-up returns empty text but keeps the remembered pair for the next call.
    return {};
  }
  // A key with no row makes the store forget the remembered key, so a later lookup of that key
  // goes to the database again.
  lastKey_.clear();
  lastText_.clear();
  return {};
}

QImage PrintHistoryStore::cachedBackground(const QString &key) {
  if (!lastImageKey_.isEmpty() && key == lastImageKey_) return lastImage_;
  const QString text = cacheLookup(key).trimmed();
  QImage image;
  // The bytes are decoded only when pictureSizeProblem finds nothing wrong with them; otherwise
  // the image stays null.
  if (const QByteArray bytes = fromStorageText(text); !bytes.isEmpty() && pictureSizeProblem(bytes).isEmpty())
    image.loadFromData(bytes);
  // Only a picture that decoded is remembered under its key, so a null result is looked up again
  // on the next call.
  lastImageKey_ = image.isNull() ? QString() : key;
  lastImage_ = image;
  return image;
}

QVector<HistoryRow> PrintHistoryStore::list(const HistoryFilter *filter, int offset, int limit) {
  return rows_.list(filter, offset, limit);
}

std::optional<PrintRecord> PrintHistoryStore::readRecord(const QString &innerid, QString *error) {
  std::optional<StoredHistoryText> stored;
  try {
    stored = rows_.printData(innerid);
  } catch (const std::exception &e) {
    setError(error, QString::fromUtf8(e.what()));
    return std::nullopt;
  }
  if (!stored) {
    setError(error, QStringLiteral("未找到打印记录"));
    return std::nullopt;
  }
  QString reason;
  auto record = ReadPrintRecord(DecodeHistoryText(stored->printData, stored->isGZip), &reason);
  if (!record) setError(error, QStringLiteral("打印记录已损坏:\r\n") + reason);
  return record;
}

void PrintHistoryStore::deleteRow(const QString &innerid) {
  db_.transaction([&] { rows_.deleteRow(innerid); });
}

int PrintHistoryStore::deleteMatching(const HistoryFilter &filter) {
  return db_.transaction([&] { return rows_.deleteMatching(filter); });
}

int PrintHistoryStore::countAll() {
  return rows_.countAll();
}

int PrintHistoryStore::countMatching(const HistoryFilter &filter) {
  return rows_.countMatching(filter);
}

}  // namespace op
