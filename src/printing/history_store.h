#pragma once

#include "printing/printrecord.h"
#include "storage/history_repository.h"

#include <QImage>
#include <QPair>
#include <QString>
#include <QVector>

#include <optional>

// The print history (PP_PrintHistory) and the background cache (PP_PrintDataChache): logging a print,
// looking a background up by its fingerprint, listing, filtering, reading and deleting history rows.
namespace op {

class Database;
struct CurrentOperator;

class PrintHistoryStore {
 public:
  explicit PrintHistoryStore(Database &db) : db_(db), rows_(db) {}

  Database &database() { return db_; }

  // Stores the background text under `key` unless the cache has a row for it; committed at once unless
  // `commit` is false. False with a message ("保存打印历史纪录失败:!\r\n" + SQL + "\r\n" + reason) when the
  // insert fails.
  bool storeBackground(const QString &key, const QString &backgroundText, QString *error = nullptr, bool commit = true);
  // Appends a history row holding the record in its compressed form (isGZip 1) for the operator; committed
  // at once unless `commit` is false. A failed insert is reported and leaves the transaction as it was.
  bool appendRecord(const QString &title, const QByteArray &record, const CurrentOperator &op, QString *error = nullptr,
                    bool commit = true);
  // One history row per record, in their order, written with as few statements as their sizes allow; never
  // committed. Returns how many were written: all of them, or on a failure (said in `error`) the ones before
  // the statement that failed.
  int appendRecords(const QVector<QPair<QString, QByteArray>> &titledRecords, const CurrentOperator &op,
                    QString *error = nullptr);
  // Both, as one logged print: the background by its fingerprint, then the history row.
  bool logPrint(const QString &backgroundText, const QByteArray &record, const QString &title,
                const CurrentOperator &op, QString *error = nullptr);

  // The stored picture text of a fingerprint, or empty text; the last one found is remembered.
  QString cacheLookup(const QString &key);
  // The same decoded to a picture (null when absent or unreadable); the last one decoded is remembered.
  QImage cachedBackground(const QString &key);

  // Rows newest first, all of them or those matching the filter; with `limit` > 0 only `limit` rows from the
  // 0-based position `offset`. Throws DbError.
  QVector<HistoryRow> list(const HistoryFilter *filter = nullptr, int offset = 0, int limit = 0);
  // The decoded record of a row, bounds-checked; nullopt with a message when it is missing or damaged.
  std::optional<PrintRecord> readRecord(const QString &innerid, QString *error = nullptr);
  // Deletes one row or every row matching the filter; committed, rolled back on failure. Throw DbError.
  void deleteRow(const QString &innerid);
  int deleteMatching(const HistoryFilter &filter);
  int countAll();
  int countMatching(const HistoryFilter &filter);

 private:
  Database &db_;
  HistoryRepository rows_;
  QString lastKey_;
  QString lastText_;
  QString lastImageKey_;
  QImage lastImage_;
};

// The history text of a record as written: the storage text form of its zlib stream (isGZip 1).
QString EncodeHistoryText(const QByteArray &record);
// The record bytes of a history text: base64 when isGZip is 0, else the storage text form of a zlib stream.
// Empty when the text cannot be decoded.
QByteArray DecodeHistoryText(const QString &text, int isGZip);

}  // namespace op
