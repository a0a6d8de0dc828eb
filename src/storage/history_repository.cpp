/*
 * Reads and writes the print history table and the background cache through Database statements,
 * binding every value as a named parameter. HistoryFilter::conditions builds the where clause that
 * list, deleteMatching and countMatching append to their own SQL, filling the parameter map they
 * then bind. A batch append cuts the entries into chunks with rowsForOneInsert and sends each
 * chunk as either a stamped single-row insert or one union insert, both timed by nextStamp. The
 * three insert statements are prepared on first use and kept for reuse.
 */
#include "storage/history_repository.h"

#include "storage/database.h"

#include <QStringList>

namespace op {

namespace {

// Every history list query starts with this text. It ends at FROM so that list() can append the
// where clause, the order and the row range directly.
const QString kListColumns = QStringLiteral(
    "SELECT 0 as \"BoPrint\", PP_PrintHistory.id, PP_PrintHistory.innerid, PP_PrintHistory.title, "
    "PP_PrintHistory.isGZip, PP_PrintHistory.OpID, PP_PrintHistory.OPName, PP_PrintHistory.CreateDate "
    "FROM PP_PrintHistory");

// Copies the current row into a HistoryRow by column alias. Statement matches names without regard
// to case, so these names need only agree with kListColumns up to case.
HistoryRow rowOf(const Statement &query) {
  HistoryRow row;
  row.id = query.toInt(QStringLiteral("id"));
  row.innerid = query.text(QStringLiteral("innerid"));
  row.title = query.text(QStringLiteral("title"));
  row.isGZip = query.toInt(QStringLiteral("isGZip"));
  row.opId = query.toInt(QStringLiteral("OpID"));
  row.opName = query.text(QStringLiteral("OPName"));
  row.createDate = query.toDateTime(QStringLiteral("CreateDate"));
  return row;
}

// `text` as a LIKE pattern that matches only itself, a back-slash being the escape character.
QString likeLiteral(QString text) {
  // Back-slashes are doubled first, because doing it after % and _ would double the escapes just
  // added. Example: 50%_a\b becomes 50\%\_a\\b.
  text.replace(u'\\', QStringLiteral("\\\\"));
  text.replace(u'%', QStringLiteral("\\%"));
  text.replace(u'_', QStringLiteral("\\_"));
  return text;
}

}  // namespace

// Each enabled item adds one condition, joined with and, and inserts its values into the caller's
// map. That same map has to be bound to the statement that receives the returned text, or its
// markers stay without values.
QString HistoryFilter::conditions(QVariantMap &parameters) const {
  QStringList parts;
  if (byTitle) {
    parts << QStringLiteral("PP_PrintHistory.title like :Title escape '\\'");
    parameters.insert(QStringLiteral("Title"), QStringLiteral("%") + likeLiteral(title) + QStringLiteral("%"));
  }
  if (byDate) {
    // This is a half-open range on whole days. With from = to = some day D, rows from D 00:00 up
    // to but not including 00:00 of D + 1 match, so the whole last day counts.
    parts << QStringLiteral("PP_PrintHistory.CreateDate >= :DateFrom and PP_PrintHistory.CreateDate < :DateTo");
    parameters.insert(QStringLiteral("DateFrom"), QDateTime(from, QTime(0, 0)));
    parameters.insert(QStringLiteral("DateTo"), QDateTime(to.addDays(1), QTime(0, 0)));
  }
  if (byId) {
    // Both id bounds are inclusive; with idFrom above idTo no row can match.
    parts << QStringLiteral("PP_PrintHistory.id >= :IdFrom and PP_PrintHistory.id <= :IdTo");
    parameters.insert(QStringLiteral("IdFrom"), idFrom);
    parameters.insert(QStringLiteral("IdTo"), idTo);
  }
  if (parts.isEmpty()) return {};
  return QStringLiteral(" where ") + parts.join(QStringLiteral(" and ")) + QLatin1Char(' ');
}

HistoryRepository::HistoryRepository(Database &db) : db_(db) {}

HistoryRepository::~HistoryRepository() = default;

QString HistoryRepository::insertBackgroundSql() {
  return QStringLiteral(
      "insert into PP_PrintDataChache (ID, innerid, md5, ChacheData) "
      "Values(GEN_ID(GEN_PP_PRINTDATACHACHE_ID, 1), :InnerID, :Md5, :Blob)");
}

QString HistoryRepository::insertHistorySql() {
  return QStringLiteral(
      "insert into PP_PrintHistory (ID, innerid, Title, PrintData, isGZip, OPID, OPNAME, CREATEDATE) "
      "Values(Gen_Id(GEN_PP_PRINTHISTORY_ID, 1), :InnerID, :Title, :Blob, :IsGZip, :OPID, :OPNAME, "
      "Current_timestamp)");
}

namespace {

// A row's time: :Tenths tenths of a millisecond after :Anchor, with the suffix of its slot.
QString stampSql(const QString &slot = {}) {
  // The slot suffix gives each row of a multi-row insert its own :AnchorN and :TenthsN. Dividing
  // by the double literal 10e0 keeps the fraction: 12345 tenths add 1234.5 milliseconds rather
  // than 1234.
  return QStringLiteral("dateadd(cast(:Tenths%1 as bigint) / 10e0 millisecond to cast(:Anchor%1 as timestamp))")
      .arg(slot);
}

}  // namespace

QString HistoryRepository::insertStampedHistorySql() {
  return QStringLiteral(
             "insert into PP_PrintHistory (ID, innerid, Title, PrintData, isGZip, OPID, OPNAME, CREATEDATE) "
             "Values(Gen_Id(GEN_PP_PRINTHISTORY_ID, 1), :InnerID, :Title, :Blob, :IsGZip, :OPID, :OPNAME, ") +
         stampSql() + QStringLiteral(")");
}

// Builds one select per slot, each over the single row of rdb$database, joined by union all. One
// insert therefore adds a row for each slot whose :UsedN is true and none for the others. The
// casts take each value's type from its target column. Example: rows = 2 yields markers :InnerID1
// … :Used1 and :InnerID2 … :Used2, 18 in all.
QString HistoryRepository::insertHistoryRowsSql(int rows) {
  QStringList selects;
  for (int n = 1; n <= rows; ++n)
    selects
        << QStringLiteral(
               "select Gen_Id(GEN_PP_PRINTHISTORY_ID, 1), cast(:InnerID%1 as type of column PP_PrintHistory.innerid), "
               "cast(:Title%1 as type of column PP_PrintHistory.Title), "
               "cast(:Blob%1 as type of column PP_PrintHistory.PrintData), cast(:IsGZip%1 as integer), "
               "cast(:OPID%1 as integer), cast(:OPNAME%1 as type of column PP_PrintHistory.OPNAME), %2 "
               "from rdb$database where cast(:Used%1 as boolean)")
               .arg(n)
               .arg(stampSql(QString::number(n)));
  return QStringLiteral(
             "insert into PP_PrintHistory (ID, innerid, Title, PrintData, isGZip, OPID, OPNAME, CREATEDATE) ") +
         selects.join(QStringLiteral(" union all "));
}

bool HistoryRepository::hasBackground(const QString &key) {
  auto query = db_.NewStatement(QStringLiteral("select Md5 from PP_PrintDataChache where md5 = :Md5"));
  query->bind(QStringLiteral("Md5"), key);
  query->open();
  return query->next();
}

// Returns the text of the first matching row, or nullopt when none matches. The query has no
// order, so with duplicate keys the engine decides which row comes first.
std::optional<QString> HistoryRepository::background(const QString &key) {
  auto query = db_.NewStatement(QStringLiteral("select ChacheData from PP_PrintDataChache where md5 = :Md5"));
  query->bind(QStringLiteral("Md5"), key);
  query->open();
  if (!query->next()) return std::nullopt;
  return query->text(QStringLiteral("ChacheData"));
}

void HistoryRepository::insertBackground(const QString &innerid, const QString &key, const QString &text) {
  auto insert = db_.NewStatement();
  db_.ExecWithText(*insert, insertBackgroundSql(), text, false, QStringLiteral("Blob"),
                   {{QStringLiteral("InnerID"), innerid}, {QStringLiteral("Md5"), key}});
}

namespace {

// Binds one row's values to a single-row insert, leaving its time to the caller.
void bindEntry(Statement &insert, const HistoryEntry &entry) {
  // The statement is reused for every row, so the previous row's bindings are dropped before new
  // ones are set.
  insert.clearBindings();
  insert.bind(QStringLiteral("InnerID"), entry.innerid);
  insert.bind(QStringLiteral("Title"), entry.title);
  insert.bindBlobText(QStringLiteral("Blob"), entry.printData);
  insert.bind(QStringLiteral("IsGZip"), entry.isGZip);
  insert.bind(QStringLiteral("OPID"), entry.opId);
  insert.bind(QStringLiteral("OPNAME"), entry.opName);
}

// Runs an insert; a failure closes it, so that it can be run again.
void executeInsert(Statement &insert) {
  // On any exception the statement is closed and the same exception rethrown, so callers such as
  // the batch insertHistory still stop at the failing chunk.
  try {
    insert.execute();
  } catch (...) {
    insert.close();
    throw;
  }
}

}  // namespace

void HistoryRepository::insertHistory(const HistoryEntry &entry) {
  if (!insertHistory_) insertHistory_ = db_.NewStatement(insertHistorySql());
  bindEntry(*insertHistory_, entry);
  executeInsert(*insertHistory_);
}

namespace {

// How many entries from `first` one insert takes: up to `capacity`, while their texts fit inline together.
int rowsForOneInsert(const QVector<HistoryEntry> &entries, int first, int capacity) {
  // Sums each entry's UTF-8 size and stops before the first entry that pushes the total past
  // Statement::InlineBlobBytes, the budget Statement::buildInput gives inline text blobs. The
  // first entry is taken whatever its size, so each call returns at least 1 while entries remain.
  // Example with a limit of 100 and sizes 40, 50, 30: totals 40 and 90 fit, 120 stops, giving 2.
  qsizetype bytes = 0;
  int rows = 0;
  for (int i = first; i < entries.size() && rows < capacity; ++i, ++rows) {
    bytes += entries[i].printData.toUtf8().size();
    if (rows > 0 && bytes > Statement::InlineBlobBytes) break;
  }
  return rows;
}

// Binds every marker of the slot on every call, with unused slots as NULL and :UsedN false,
// because Statement::buildInput throws for any marker left without a value.
void bindSlot(Statement &insert, int slot, const HistoryEntry *entry, const QDateTime &anchor, qint64 tenths) {
  const QString n = QString::number(slot);
  insert.bind(QStringLiteral("Anchor") + n, anchor);
  insert.bind(QStringLiteral("Tenths") + n, tenths);
  insert.bind(QStringLiteral("Used") + n, entry != nullptr);
  insert.bind(QStringLiteral("InnerID") + n, entry ? QVariant(entry->innerid) : QVariant());
  insert.bind(QStringLiteral("Title") + n, entry ? QVariant(entry->title) : QVariant());
  insert.bind(QStringLiteral("Blob") + n, entry ? QVariant(entry->printData) : QVariant());
  insert.bind(QStringLiteral("IsGZip") + n, entry ? QVariant(entry->isGZip) : QVariant());
  insert.bind(QStringLiteral("OPID") + n, entry ? QVariant(entry->opId) : QVariant());
  insert.bind(QStringLiteral("OPNAME") + n, entry ? QVariant(entry->opName) : QVariant());
}

}  // namespace

void HistoryRepository::insertHistory(const QVector<HistoryEntry> &entries, int *written) {
  if (written) *written = 0;
  for (int first = 0; first < entries.size();) {
    const int rows = rowsForOneInsert(entries, first, kRowsPerInsert);
    if (rows == 1)
      insertStampedHistory(entries[first]);
    else
      insertHistoryRows(entries, first, rows);
    first += rows;
    // Updated only after a chunk succeeds. Example: 40 entries go in chunks of 16, 16 and 8; a
    // failure in the third leaves *written at 32.
    if (written) *written = first;
  }
}

// The anchor is read once per repository and the timer started right after, so stamps count
// elapsed time since that read. nsecsElapsed / 100000 gives tenths of a millisecond, and qMax with
// lastStamp_ + 1 keeps stamps strictly increasing. Example: lastStamp_ 500 and 30,000,000 ns
// elapsed give max(501, 300) = 501.
qint64 HistoryRepository::nextStamp() {
  if (!stampAnchor_.isValid()) {
    auto now = db_.NewStatement(QStringLiteral("select current_timestamp as NOW from rdb$database"));
    now->open();
    if (!now->next()) throw DbError(QStringLiteral("无法读取数据库的当前时间"));
    stampAnchor_ = now->toDateTime(QStringLiteral("NOW"));
    stampClock_.start();
  }
  lastStamp_ = qMax(lastStamp_ + 1, stampClock_.nsecsElapsed() / 100000);
  return lastStamp_;
}

void HistoryRepository::insertStampedHistory(const HistoryEntry &entry) {
  // nextStamp runs first so stampAnchor_ is set before it is bound; the stamp is used up even when
  // the insert then fails.
  const qint64 stamp = nextStamp();
  if (!insertStampedHistory_) insertStampedHistory_ = db_.NewStatement(insertStampedHistorySql());
  bindEntry(*insertStampedHistory_, entry);
  insertStampedHistory_->bind(QStringLiteral("Anchor"), stampAnchor_);
  insertStampedHistory_->bind(QStringLiteral("Tenths"), stamp);
  executeInsert(*insertStampedHistory_);
}

void HistoryRepository::insertHistoryRows(const QVector<HistoryEntry> &entries, int first, int rows) {
  // Always prepared for kRowsPerInsert slots whatever `rows` is, so one prepared text serves every
  // chunk from 2 up to that count.
  if (!insertHistoryRows_) insertHistoryRows_ = db_.NewStatement(insertHistoryRowsSql(kRowsPerInsert));
  Statement &insert = *insertHistoryRows_;
  for (int slot = 1; slot <= kRowsPerInsert; ++slot) {
    const bool used = slot <= rows;
    const qint64 stamp = used ? nextStamp() : 0;  // slot 1 is always used: the anchor is read by then
    bindSlot(insert, slot, used ? &entries[first + slot - 1] : nullptr, stampAnchor_, stamp);
  }
  executeInsert(insert);
}

QVector<HistoryRow> HistoryRepository::list(const HistoryFilter *filter, int offset, int limit) {
  QVariantMap parameters;
  QString sql = kListColumns;
  if (filter) sql += filter->conditions(parameters);
  sql += QStringLiteral(" order by PP_PrintHistory.CreateDate Descending");
  if (limit > 0) {
    // rows m to n counts from 1 and includes both ends: offset 20 with limit 10 gives rows 21 to
    // 30. The sums are taken in qint64 so offset + limit cannot overflow int.
    sql += QStringLiteral(" rows :RowFrom to :RowTo");
    parameters.insert(QStringLiteral("RowFrom"), qint64(offset) + 1);
    parameters.insert(QStringLiteral("RowTo"), qint64(offset) + limit);
  }
  auto query = db_.NewStatement(sql);
  query->bindValues(parameters);
  query->open();
  QVector<HistoryRow> rows;
  while (query->next()) rows.push_back(rowOf(*query));
  return rows;
}

std::optional<StoredHistoryText> HistoryRepository::printData(const QString &innerid) {
  auto query =
      db_.NewStatement(QStringLiteral("select PP_PrintHistory.PrintData, PP_PrintHistory.isGZip FROM PP_PrintHistory "
                                      "where PP_PrintHistory.innerid = :InnerID"));
  query->bind(QStringLiteral("InnerID"), innerid);
  query->open();
  if (!query->next()) return std::nullopt;
  return StoredHistoryText{query->text(QStringLiteral("PrintData")), query->toInt(QStringLiteral("isGZip"))};
}

void HistoryRepository::deleteRow(const QString &innerid) {
  db_.execute(QStringLiteral("delete from PP_PrintHistory where innerid = :InnerID"),
              {{QStringLiteral("InnerID"), innerid}});
}

int HistoryRepository::deleteMatching(const HistoryFilter &filter) {
  QVariantMap parameters;
  const QString where = filter.conditions(parameters);
  if (where.isEmpty()) return 0;
  auto statement = db_.NewStatement(QStringLiteral("delete from PP_PrintHistory ") + where);
  statement->bindValues(parameters);
  statement->execute();
  return int(statement->rowsAffected());
}

int HistoryRepository::countAll() {
  auto query = db_.NewStatement(QStringLiteral("select count(*) as c1 from PP_PrintHistory"));
  query->open();
  return query->next() ? query->toInt(QStringLiteral("c1")) : 0;
}

int HistoryRepository::countMatching(const HistoryFilter &filter) {
  QVariantMap parameters;
  // With no filter item the conditions are empty and this counts every row, unlike deleteMatching,
  // which then does nothing.
  auto query =
      db_.NewStatement(QStringLiteral("select count(*) as c2 from PP_PrintHistory ") + filter.conditions(parameters));
  query->bindValues(parameters);
  query->open();
  return query->next() ? query->toInt(QStringLiteral("c2")) : 0;
}

}  // namespace op
