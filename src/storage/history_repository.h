#pragma once

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <QVariantMap>
#include <QVector>

#include <memory>
#include <optional>

namespace op {

class Database;
class Statement;

// One line of the history list.
struct HistoryRow {
  int id = 0;
  QString innerid;
  QString title;
  int isGZip = 0;
  int opId = 0;
  QString opName;
  QDateTime createDate;
};

// The query items of the history viewer ("标题", "日期", "编号").
struct HistoryFilter {
  bool byTitle = false;
  QString title;  // matched anywhere in the title
  bool byDate = false;
  QDate from;  // from 00:00 of this day
  QDate to;    // up to, not including, 00:00 of the day after
  bool byId = false;
  int idFrom = 0;
  int idTo = 0;

  bool any() const { return byTitle || byDate || byId; }
  // " where … and …" with named parameters; the values go into `parameters`. Empty without any item.
  QString conditions(QVariantMap &parameters) const;
};

// A history row to append.
struct HistoryEntry {
  QString innerid;
  QString title;
  QString printData;  // the history text
  int isGZip = 0;
  int opId = 0;
  QString opName;
};

// The stored text of a history row and how it is encoded.
struct StoredHistoryText {
  QString printData;
  int isGZip = 0;
};

// The print history (PP_PrintHistory) and the background cache (PP_PrintDataChache). Values are bound
// parameters. Nothing here commits: the caller decides when the rows it wrote count. Failures throw DbError.
class HistoryRepository {
 public:
  explicit HistoryRepository(Database &db);
  ~HistoryRepository();

  // Rows one insert of several copies carries at the most.
  static constexpr int kRowsPerInsert = 16;

  static QString insertBackgroundSql();
  static QString insertHistorySql();
  // The same with the row's time given: :Tenths tenths of a millisecond after :Anchor.
  static QString insertStampedHistorySql();
  // One insert of up to `rows` history rows; the rows of one call take the first slots, :UsedN tells which,
  // and each is stamped as insertStampedHistorySql() stamps (:AnchorN, :TenthsN).
  static QString insertHistoryRowsSql(int rows);

  bool hasBackground(const QString &key);
  std::optional<QString> background(const QString &key);
  void insertBackground(const QString &innerid, const QString &key, const QString &text);

  // Appends a row stamped with the database's current time; the statement is prepared once and reused.
  void insertHistory(const HistoryEntry &entry);
  // Appends the rows in their order. Rows go several to one statement, as many as fit inside its message, so
  // that a server sees one exchange for them. Each row gets a time of its own, later than every row this
  // repository wrote before: the database's time when it first wrote rows, moved on by this program's clock
  // (rows of one statement would otherwise share one time, and the history lists newest first by time). When
  // a statement fails, `written` tells how many rows went in before it (none of that statement's rows did).
  void insertHistory(const QVector<HistoryEntry> &entries, int *written = nullptr);

  // Rows newest first, all of them or those matching the filter; with `limit` > 0 only `limit` rows from the
  // 0-based position `offset`.
  QVector<HistoryRow> list(const HistoryFilter *filter = nullptr, int offset = 0, int limit = 0);
  std::optional<StoredHistoryText> printData(const QString &innerid);
  void deleteRow(const QString &innerid);
  int deleteMatching(const HistoryFilter &filter);  // never everything: 0 without a filter item
  int countAll();
  int countMatching(const HistoryFilter &filter);

 private:
  void insertStampedHistory(const HistoryEntry &entry);
  void insertHistoryRows(const QVector<HistoryEntry> &entries, int first, int rows);
  // The next row's time as tenths of a millisecond after stampAnchor_ (read from the database first).
  qint64 nextStamp();

  Database &db_;
  std::unique_ptr<Statement> insertHistory_;
  std::unique_ptr<Statement> insertStampedHistory_;
  std::unique_ptr<Statement> insertHistoryRows_;
  QDateTime stampAnchor_;
  QElapsedTimer stampClock_;
  qint64 lastStamp_ = -1;
};

}  // namespace op
