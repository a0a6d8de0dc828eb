/*
 * Reaches a database through a Qt SQL driver under a uniquely named connection, and checks every
 * table name against the driver's own listing before quoting it into SQL. Each row read gets a
 * cloned connection of its own, owned by an SqlRowStream that runs a forward-only select and
 * closes and removes that connection when destroyed. Counts, column lists and print-mark updates
 * run on the main connection. Write-back needs a primary key and a column matching
 * kPrintMarkColumn; rows then carry their key values so writePrintMark can update that one row.
 */
#include "data/sql_source.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <optional>

namespace op::data {
namespace {

// Passing false looks the connection up without opening it.
QSqlDatabase connectionOf(const QString &name) { return QSqlDatabase::database(name, false); }

// Prefers the database's own text, then the driver's, then Qt's combined text, so the server's
// cause is shown whenever one is given.
QString driverMessage(const QSqlError &error) {
  QString text = error.databaseText().trimmed();
  if (text.isEmpty()) text = error.driverText().trimmed();
  return text.isEmpty() ? error.text().trimmed() : text;
}

// Column names as the record gives them; some ODBC drivers pad wide names with NUL characters.
QString fieldName(const QSqlRecord &record, int i) {
  QString name = record.fieldName(i);
  while (name.endsWith(QChar(0))) name.chop(1);
  return name;
}

// Rows of one query on a connection of the stream's own, so that other statements of the source (counts,
// print marks) never disturb a result that the driver fetches row by row.
class SqlRowStream : public RowStream {
 public:
  SqlRowStream(QString connection, QStringList keyColumns, QString displayName)
      : connection_(std::move(connection)), keyColumns_(std::move(keyColumns)), displayName_(std::move(displayName)) {}
  // The query must go first: removing a connection that a live query still uses makes Qt warn that
  // it is in use.
  ~SqlRowStream() override {
    query_.reset();
    connectionOf(connection_).close();
    QSqlDatabase::removeDatabase(connection_);
  }

  // Forward-only keeps the driver from caching the whole result. High precision keeps exact
  // decimals, so numeric(10,2) shows 11.50 rather than 11.5.
  bool exec(const QString &sql, QString *cause) {
    query_.emplace(connectionOf(connection_));
    query_->setForwardOnly(true);
    query_->setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!query_->exec(sql)) {
      *cause = driverMessage(query_->lastError());
      return false;
    }
    const QSqlRecord record = query_->record();
    for (int i = 0; i < record.count(); ++i) columns_ << fieldName(record, i);
    // A key column absent from the result gives index -1 here.
    for (const QString &key : keyColumns_) keyIndexes_ << int(columns_.indexOf(key));
    return true;
  }

  QStringList columns() const override { return columns_; }
  bool next(SourceRow &row) override {
    // false with a valid lastError is a failed read; without one it is the normal end, and error_
    // stays empty.
    if (!query_->next()) {
      if (query_->lastError().isValid())
        error_ = QStringLiteral("读取数据源 %1 失败: %2").arg(displayName_, driverMessage(query_->lastError()));
      return false;
    }
    // Callers reuse row across calls, so both lists are emptied before filling.
    row.cells.clear();
    row.key.clear();
    for (int i = 0; i < columns_.size(); ++i) row.cells << SqlSource::displayText(query_->value(i));
    for (int i : keyIndexes_) row.key << query_->value(i);
    return true;
  }
  QString error() const override { return error_; }

 private:
  QString connection_;
  QStringList keyColumns_;
  QString displayName_;
  std::optional<QSqlQuery> query_;
  QStringList columns_;
  QList<int> keyIndexes_;
  QString error_;
};

}  // namespace

SqlSource::SqlSource(SqlSettings settings, QString displayName)
    : settings_(std::move(settings)), displayName_(std::move(displayName)) {}

SqlSource::~SqlSource() { close(); }

bool SqlSource::open(QString *error) {
  // Reopening first drops any earlier connection.
  close();
  const auto fail = [&](const QString &cause) {
    if (error) *error = QStringLiteral("无法连接数据源 %1: %2").arg(displayName_, cause);
    return false;
  };
  if (!QSqlDatabase::isDriverAvailable(settings_.driver))
    return fail(QStringLiteral("没有安装数据库驱动 %1").arg(settings_.driver));
  // A UUID keeps each source's connection apart in Qt's process-wide connection registry.
  const QString name = QStringLiteral("extsource-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  QString cause;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(settings_.driver, name);
    db.setHostName(settings_.host);
    // A port of zero or less leaves the driver's default.
    if (settings_.port > 0) db.setPort(settings_.port);
    db.setDatabaseName(settings_.database);
    db.setUserName(settings_.user);
    db.setPassword(settings_.password);
    db.setConnectOptions(settings_.options);
    if (db.open()) {
      connection_ = name;
      return true;
    }
    cause = driverMessage(db.lastError());
  }
  QSqlDatabase::removeDatabase(name);
  // Used when the driver fails without any text.
  return fail(cause.isEmpty() ? QStringLiteral("连接被拒绝") : cause);
}

void SqlSource::close() {
  if (connection_.isEmpty()) return;
  connectionOf(connection_).close();
  QSqlDatabase::removeDatabase(connection_);
  connection_.clear();
}

QStringList SqlSource::tables(QString *error) {
  if (!isOpen()) {
    if (error) *error = QStringLiteral("数据源没有打开: %1").arg(displayName_);
    return {};
  }
  QStringList names = connectionOf(connection_).tables(QSql::Tables);
  names.sort(Qt::CaseInsensitive);
  return names;
}

QString SqlSource::resolveTable(const QString &table, QString *error) {
  QString listError;
  const QStringList names = tables(&listError);
  if (!listError.isEmpty()) {
    if (error) *error = listError;
    return {};
  }
  // Only names the database lists can be returned, so a caller's string never reaches SQL. The
  // match ignores case and surrounding spaces.
  const QString wanted = table.trimmed();
  for (const QString &name : names)
    if (name.compare(wanted, Qt::CaseInsensitive) == 0) return name;
  if (error) *error = QStringLiteral("数据源 %1 中没有表 \"%2\"").arg(displayName_, table);
  return {};
}

QString SqlSource::quotedTable(const QString &name) const {
  // The driver quotes the identifier in its own dialect, so spaces and quotes inside a name stay
  // part of it.
  return connectionOf(connection_).driver()->escapeIdentifier(name, QSqlDriver::TableName);
}

QStringList SqlSource::keyColumns(const QString &name) const {
  const QSqlIndex index = connectionOf(connection_).primaryIndex(name);
  QStringList keys;
  for (int i = 0; i < index.count(); ++i) keys << index.fieldName(i);
  return keys;
}

QStringList SqlSource::columns(const QString &table, QString *error) {
  const QString name = resolveTable(table, error);
  if (name.isEmpty()) return {};
  QSqlQuery query(connectionOf(connection_));
  // where 1 = 0 returns no rows but still fills the record, so the column names come back without
  // reading any data.
  if (!query.exec(QStringLiteral("select * from %1 where 1 = 0").arg(quotedTable(name)))) {
    if (error)
      *error = QStringLiteral("读取数据源 %1 的表 \"%2\" 失败: %3").arg(displayName_, name, driverMessage(query.lastError()));
    return {};
  }
  const QSqlRecord record = query.record();
  QStringList names;
  for (int i = 0; i < record.count(); ++i) names << fieldName(record, i);
  return names;
}

std::unique_ptr<RowStream> SqlSource::rows(const QString &table, QString *error) {
  const QString name = resolveTable(table, error);
  if (name.isEmpty()) return nullptr;
  const auto fail = [&](const QString &cause) -> std::unique_ptr<RowStream> {
    if (error) *error = QStringLiteral("读取数据源 %1 的表 \"%2\" 失败: %3").arg(displayName_, name, cause);
    return nullptr;
  };
  // Key columns are gathered only for writable tables; otherwise every row carries an empty key.
  const QStringList keys = canWriteBack(name) ? keyColumns(name) : QStringList();
  const QString sql = QStringLiteral("select * from ") + quotedTable(name);
  // Each stream's connection is named from the main one and the counter, e.g. the third stream of
  // connection X is X-rows-3.
  const QString streamConnection = QStringLiteral("%1-rows-%2").arg(connection_).arg(++streams_);
  {
    // The clone copies the main connection's settings. On failure the handle is reset first so
    // that removeDatabase finds it unused.
    QSqlDatabase clone = QSqlDatabase::cloneDatabase(connection_, streamConnection);
    if (!clone.open()) {
      const QString cause = driverMessage(clone.lastError());
      clone = QSqlDatabase();
      QSqlDatabase::removeDatabase(streamConnection);
      return fail(cause);
    }
  }
  auto stream = std::make_unique<SqlRowStream>(streamConnection, keys, displayName_);
  QString cause;
  // On this failure the stream is destroyed on return, and its destructor removes the cloned
  // connection.
  if (!stream->exec(sql, &cause)) return fail(cause);
  return stream;
}

qint64 SqlSource::rowCount(const QString &table) {
  const QString name = resolveTable(table, nullptr);
  if (name.isEmpty()) return -1;
  QSqlQuery query(connectionOf(connection_));
  // -1 covers a missing table and a failed count, and makes SourceDataSet::open count by reading
  // the rows.
  if (!query.exec(QStringLiteral("select count(*) from ") + quotedTable(name)) || !query.next()) return -1;
  return query.value(0).toLongLong();
}

QString SqlSource::printMarkColumn(const QString &name) {
  // Returns the table's own spelling of the column, e.g. boprint as PostgreSQL lists an unquoted
  // BoPrint.
  for (const QString &column : columns(name, nullptr))
    if (column.compare(QLatin1String(kPrintMarkColumn), Qt::CaseInsensitive) == 0) return column;
  return {};
}

bool SqlSource::canWriteBack(const QString &table) {
  const QString name = resolveTable(table, nullptr);
  return !name.isEmpty() && !keyColumns(name).isEmpty() && !printMarkColumn(name).isEmpty();
}

bool SqlSource::writePrintMark(const QString &table, const SourceRow &row, int mark, QString *error) {
  const auto fail = [&](const QString &cause) {
    if (error) *error = QStringLiteral("无法写入数据源 %1 的打印标记: %2").arg(displayName_, cause);
    return false;
  };
  const QString name = resolveTable(table, error);
  if (name.isEmpty()) return false;
  if (!canWriteBack(name)) return fail(QStringLiteral("表 \"%1\" 没有主键或没有 BoPrint 列").arg(name));
  const QStringList keys = keyColumns(name);
  // Rows read while the table was not writable carry no key values and end here.
  if (row.key.size() != keys.size()) return fail(QStringLiteral("这一行没有主键值"));
  QSqlDatabase db = connectionOf(connection_);
  const QString markColumn = printMarkColumn(name);
  QStringList conditions;
  // One placeholder per key column, e.g. keys a and b give a = ? and b = ?. They are bound after
  // the mark, in the order of row.key.
  for (const QString &key : keys) conditions << db.driver()->escapeIdentifier(key, QSqlDriver::FieldName) + " = ?";
  QSqlQuery query(db);
  query.prepare(QStringLiteral("update %1 set %2 = ? where %3")
                    .arg(quotedTable(name), db.driver()->escapeIdentifier(markColumn, QSqlDriver::FieldName),
                         conditions.join(QStringLiteral(" and "))));
  query.addBindValue(mark);
  for (const QVariant &value : row.key) query.addBindValue(value);
  if (!query.exec()) return fail(driverMessage(query.lastError()));
  // Zero affected rows means no row has that key any more.
  if (query.numRowsAffected() == 0) return fail(QStringLiteral("这一行已不在表 \"%1\" 中").arg(name));
  return true;
}

QString SqlSource::displayText(const QVariant &value) {
  // NULL becomes an empty string before any type is looked at.
  if (value.isNull()) return {};
  switch (value.typeId()) {
    case QMetaType::QDate:
      return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
      const QDateTime dt = value.toDateTime();
      // A datetime at exactly midnight shows as its date, e.g. 2024-01-05 00:00 as 2024-01-05.
      // Milliseconds appear only when non-zero.
      if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
      return dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz") : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case QMetaType::QTime:
      return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float:
      // Fifteen significant digits hide binary noise, so a double 0.1 shows as 0.1.
      return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::Bool:
      // Booleans show as 1 or 0, not as true or false.
      return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
      return value.toString();
  }
}

}  // namespace op::data
