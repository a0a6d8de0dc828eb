#pragma once

#include <QString>
#include <QStringList>

#include "data/data_grid_model.h"
#include "data/table_loader.h"

// The table a template's fields are bound to, as the data grid and the designer read it through the
// registered source's reader.
namespace op::data {

// The source's table whose name equals `wanted` without regard to case, or `wanted` itself when none does.
QString MatchTableName(const QStringList &tables, const QString &wanted);

// Reads every row of `table` of a registered source (its stored value and type) on the loader's thread.
// An empty table name reads the first table.
TableReadJob BoundTableJob(const QString &bindValue, int bindType, const QString &table);

// Stores the user's marks in the table when its source can (a database table with a key and a BoPrint
// column); a null writer otherwise. The source is opened on the calling thread when first needed.
DataGridModel::MarkWriter MarkWriterFor(const QString &bindValue, int bindType, const QString &table,
                                        const DataGridModel &model);

// What the designer's lists show for a source: its tables upper-cased and the columns of `preferredTable`
// (or of the first table).
struct TableListing {
  bool missing = false;  // a workbook that does not exist
  QString error;
  QStringList tables;
  QStringList columns;
};
TableListing ListSourceTables(const QString &bindValue, int bindType, const QString &preferredTable);

}  // namespace op::data
