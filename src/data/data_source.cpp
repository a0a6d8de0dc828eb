/*
 * Supplies the default behaviour of DataSource and picks a concrete source for a file or a stored
 * connection. SourceFromConnection resolves the stored value and hands file paths to
 * SourceForFile, which chooses a reader by the file's bytes through DetectFileFormat. TestSource
 * opens a source if needed, lists its tables and reads one row of the first, returning the first
 * failure's message.
 */
#include "data/data_source.h"

#include "data/connection_string.h"
#include "data/csv_source.h"
#include "data/file_format.h"
#include "data/sql_source.h"
#include "data/workbook_source.h"

#include <QFileInfo>

namespace op::data {

// Opens a whole stream only to take its header; the stream is dropped on return, and a failed open
// leaves its message in error and yields no columns.
QStringList DataSource::columns(const QString &table, QString *error) {
  const std::unique_ptr<RowStream> stream = rows(table, error);
  return stream ? stream->columns() : QStringList();
}

qint64 DataSource::rowCount(const QString &) { return -1; }

bool DataSource::canWriteBack(const QString &) { return false; }

// Refuses every write, so only a subclass that overrides both this and canWriteBack stores marks.
bool DataSource::writePrintMark(const QString &, const SourceRow &, int, QString *error) {
  if (error) *error = QStringLiteral("数据源 %1 是只读的, 打印标记不写回").arg(displayName());
  return false;
}

bool IsPrintMarkColumn(const QString &column) {
  QString name = column.trimmed();
  // Only one pair of enclosing quotes is stripped, and the inside is not trimmed again:
  // "\"boprint\"" matches, "\" BoPrint\"" does not, and a lone quote character is kept as it is.
  if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"')) name = name.mid(1, name.size() - 2);
  return name.compare(QLatin1String(kPrintMarkColumn), Qt::CaseInsensitive) == 0;
}

std::unique_ptr<DataSource> SourceForFile(const QString &path, QString *error) {
  const auto fail = [&](const QString &message) -> std::unique_ptr<DataSource> {
    if (error) *error = message;
    return nullptr;
  };
  const QFileInfo info(path);
  if (!info.exists()) return fail(QStringLiteral("数据文件不存在: %1").arg(path));
  // Such an entry goes to the CSV reader directly, without DetectFileFormat looking at its bytes.
  if (!info.isFile() && !info.isDir()) return std::make_unique<CsvSource>(path);  // a pipe or device: text read once
  switch (DetectFileFormat(path)) {
    case FileFormat::Missing:
      return fail(QStringLiteral("无法读取数据文件: %1").arg(path));
    case FileFormat::Csv:
      return std::make_unique<CsvSource>(path);
    case FileFormat::Xls:
      return MakeXlsSource(path);
    case FileFormat::Xlsx:
      return MakeXlsxSource(path);
    case FileFormat::Ods:
      return MakeOdsSource(path);
    case FileFormat::EncryptedWorkbook:
      return fail(QStringLiteral("工作簿 %1 受密码保护, 无法读取; 请取消密码后再用").arg(path));
    case FileFormat::Unknown:
      break;
  }
  return fail(QStringLiteral("无法识别数据文件 %1 的格式 (可用 CSV、xls、xlsx、ods 文件)").arg(path));
}

std::unique_ptr<DataSource> SourceFromConnection(const QString &bindValue, int bindType, QString *error) {
  const ResolvedSource resolved = ResolveConnection(bindValue, bindType);
  switch (resolved.kind) {
    case ResolvedSource::File:
      return SourceForFile(resolved.path, error);
    case ResolvedSource::Sql:
      // The display text is the trimmed bind value after MaskPasswords.
      return std::make_unique<SqlSource>(resolved.sql, MaskPasswords(bindValue.trimmed()));
    case ResolvedSource::Unsupported:
      break;
  }
  // Unsupported providers pass on the resolver's own message.
  if (error) *error = resolved.error;
  return nullptr;
}

QString TestSource(DataSource &source) {
  QString error;
  // A source that is already open is used as it is; only a closed one is opened here.
  if (!source.isOpen() && !source.open(&error)) return error;
  const QStringList tables = source.tables(&error);
  // Failure shows as a non-empty message, not as an empty list, so a source with no tables gets
  // its own message next.
  if (!error.isEmpty()) return error;
  if (tables.isEmpty()) return QStringLiteral("数据源 %1 中没有表").arg(source.displayName());
  const std::unique_ptr<RowStream> rows = source.rows(tables.first(), &error);
  if (!rows) return error;
  SourceRow row;
  // The result of next() is not checked: an empty table ends without error and so passes, and only
  // a failure while reading the first row is reported.
  rows->next(row);
  return rows->error();
}

}  // namespace op::data
