/*
 * Opens a registered data source from its stored bind value and type, and builds on it the jobs
 * the grid and designer need. BoundTableJob returns a closure that opens the source when it runs,
 * picks a table and streams its rows into a TableFeed. MarkWriterFor opens the source at once and
 * keeps it, shared, inside a closure that writes print marks for one row or for every row of the
 * model. ListSourceTables reports upper-cased table names and one table's columns. MatchTableName
 * resolves the table name in all three paths.
 */
#include "data/bound_table.h"

#include <QFileInfo>

#include <memory>

#include "data/connection_string.h"
#include "data/data_source.h"

namespace op::data {

namespace {

// Null when the source cannot be built or cannot be opened; `error` then holds whatever the
// failing step wrote.
std::unique_ptr<DataSource> openSource(const QString &bindValue, int bindType, QString *error) {
  std::unique_ptr<DataSource> source = SourceFromConnection(bindValue, bindType, error);
  if (!source || !source->open(error)) return nullptr;
  return source;
}

}  // namespace

// Names are compared trimmed on both sides, and the source's own spelling is returned: tables
// {"Orders "} with wanted "orders" gives "Orders ". With no match the caller's text is passed on
// unchanged, so the source's reader reports the unknown name.
QString MatchTableName(const QStringList &tables, const QString &wanted) {
  const QString key = wanted.trimmed();
  for (const QString &table : tables)
    if (table.trimmed().compare(key, Qt::CaseInsensitive) == 0) return table;
  return wanted;
}

TableReadJob BoundTableJob(const QString &bindValue, int bindType, const QString &table) {
  // Captures copies, so the job can run later on another thread; the source is opened each time
  // the job runs, not when it is built. An empty return means success or a stop asked for by the
  // feed.
  return [bindValue, bindType, table](TableFeed &feed) -> QString {
    QString error;
    std::unique_ptr<DataSource> source = openSource(bindValue, bindType, &error);
    if (!source) return error;
    const QStringList tables = source->tables(&error);
    // An empty list with no error text still yields a message, so a failed read never returns an
    // empty string.
    if (tables.isEmpty()) return error.isEmpty() ? QStringLiteral("数据源中没有数据表") : error;
    const QString name = table.trimmed().isEmpty() ? tables.first() : MatchTableName(tables, table);
    std::unique_ptr<RowStream> rows = source->rows(name, &error);
    if (!rows) return error;
    feed.setColumns(rows->columns());
    for (SourceRow row; rows->next(row);)
      if (!feed.addRow(std::move(row.cells), std::move(row.key))) return {};
    // Empty when the stream ended cleanly.
    return rows->error();
  };
}

DataGridModel::MarkWriter MarkWriterFor(const QString &bindValue, int bindType, const QString &table,
                                        const DataGridModel &model) {
  // Every bind type other than 1 gets a null writer, and the source is opened here, on the calling
  // thread.
  if (bindType != 1) return {};
  QString error;
  // Held shared so that each copy of the returned writer keeps the same open source alive.
  std::shared_ptr<DataSource> source = openSource(bindValue, bindType, &error);
  if (!source) return {};
  const QString name = MatchTableName(source->tables(&error), table);
  if (!source->canWriteBack(name)) return {};
  // Only the address is kept: the model must outlive the writer.
  const DataGridModel *rows = &model;
  return [source, name, rows](int row, bool marked) {
    QString failure;
    auto write = [&](int r) {
      SourceRow key;
      key.key = rows->rowKey(r);
      // A row with an empty key counts as a failed write; the failure text is discarded.
      return !key.key.isEmpty() && source->writePrintMark(name, key, marked ? 1 : 0, &failure);
    };
    // A negative row writes every row of the model, stopping at the first failure.
    if (row >= 0) return write(row);
    bool ok = true;
    for (int r = 0; r < rows->totalRows() && ok; ++r) ok = write(r);
    return ok;
  };
}

TableListing ListSourceTables(const QString &bindValue, int bindType, const QString &preferredTable) {
  TableListing listing;
  const ResolvedSource resolved = ResolveConnection(bindValue, bindType);
  // A workbook file that does not exist is reported as missing before any open is tried, with no
  // error text.
  if (resolved.kind == ResolvedSource::File && !QFileInfo::exists(resolved.path)) {
    listing.missing = true;
    return listing;
  }
  std::unique_ptr<DataSource> source = openSource(bindValue, bindType, &listing.error);
  if (!source) return listing;
  const QStringList tables = source->tables(&listing.error);
  if (tables.isEmpty()) return listing;
  // Upper-cased for display only; the lookups below use the source's own names.
  for (const QString &table : tables) listing.tables << table.toUpper();
  const QString wanted = preferredTable.trimmed().isEmpty() ? tables.first() : MatchTableName(tables, preferredTable);
  // When nothing matched, MatchTableName returned the caller's text, which is not in the list, so
  // the first table's columns are shown.
  const QString opened = tables.contains(wanted) ? wanted : tables.first();
  listing.columns = source->columns(opened, &listing.error);
  return listing;
}

}  // namespace op::data
