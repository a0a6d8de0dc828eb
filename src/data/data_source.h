#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

// External data sources: workbooks, CSV files and databases, read as tables of texts.
//
//   QString error;
//   auto source = op::data::SourceFromConnection(row.bindValue, row.bindType, &error);
//   if (!source || !source->open(&error)) return report(error);
//   auto rows = source->rows(table, &error);
//   for (op::data::SourceRow row; rows && rows->next(row);) use(row.cells);
//   if (rows && !rows->error().isEmpty()) report(rows->error());
//
// A source is used by one thread at a time: the one that opened it (database connections belong to the
// thread that made them). A row stream is used while its source is open and is dropped before it. Every
// failure comes back as a message that names the source and the cause.
namespace op::data {

// One row as read from a source: the cells as the user sees them in the sheet or the table (dates as dates,
// text "00123" kept, 12.50 not 12.4999999), and for a writable source the values that identify the row.
struct SourceRow {
  QStringList cells;
  QVariantList key;  // primary-key values for writing the print mark back; empty when not writable
};

// Rows of one table, read on demand from the first to the last.
class RowStream {
 public:
  virtual ~RowStream() = default;
  // Column names in order (the first row of a sheet, HDR=YES).
  virtual QStringList columns() const = 0;
  // Reads the next row; false at the end or after a failure, which error() then describes.
  virtual bool next(SourceRow &row) = 0;
  virtual QString error() const { return {}; }
  // Rows in the table when known without reading them, else -1.
  virtual qint64 rowCount() const { return -1; }
};

// What a source is read with.
enum class SourceKind { Csv, Xls, Xlsx, Ods, Sql };

class DataSource {
 public:
  virtual ~DataSource() = default;

  virtual SourceKind kind() const = 0;
  // The source as messages name it: the file's path, or the connection with its password masked.
  virtual QString displayName() const = 0;

  // Opens the file or the connection; false with a message naming the source and the cause.
  virtual bool open(QString *error) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;

  // Table or sheet names in the source's order; empty with a message on failure.
  virtual QStringList tables(QString *error) = 0;
  // Column names of a table; empty with a message when the table is missing or has no header.
  virtual QStringList columns(const QString &table, QString *error);
  // A stream over the rows of a table; null with a message when the table cannot be read.
  virtual std::unique_ptr<RowStream> rows(const QString &table, QString *error) = 0;
  // Rows in a table when that is cheap to know, else -1.
  virtual qint64 rowCount(const QString &table);

  // True when the print mark (a BoPrint column) of the table's rows can be written back: a database table
  // with a primary key and such a column. Files are never written.
  virtual bool canWriteBack(const QString &table);
  // Writes the row's BoPrint value; false with a message when it could not be written.
  virtual bool writePrintMark(const QString &table, const SourceRow &row, int mark, QString *error);
};

// Name of the print-mark column, and whether a column name is it (trimmed, any case, with or without quotes).
inline constexpr char kPrintMarkColumn[] = "BoPrint";
bool IsPrintMarkColumn(const QString &column);

// Opens nothing yet: chooses the reader of a data file by its content, not its name. Null with a message
// when the file is missing or its content matches no reader.
std::unique_ptr<DataSource> SourceForFile(const QString &path, QString *error);

// The source a stored registration describes: a workbook path (type 0), or a connection string
// ("Provider=…;" forms, also those written by older installations). Null with a message when the
// provider is not supported.
std::unique_ptr<DataSource> SourceFromConnection(const QString &bindValue, int bindType, QString *error);

// Reads the first data row of the first table: what "测试连接" checks. Empty on success, else the message.
QString TestSource(DataSource &source);

}  // namespace op::data
