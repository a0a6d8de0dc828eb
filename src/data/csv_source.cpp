#include "data/csv_source.h"

#include "core/codepage936.h"
#include "data/csv_reader.h"
#include "printing/print_dataset.h"

#include <QFileInfo>

namespace op::data {
namespace {

QStringList decodeRecord(const QByteArray &record, bool codePage936) {
  QStringList fields;
  for (const QByteArray &field : CsvDataSet::splitRecord(record))
    fields << (codePage936 ? cp936::decode(field) : QString::fromUtf8(field));
  return fields;
}

class CsvRowStream : public RowStream {
 public:
  CsvRowStream(bool codePage936, qint64 rows) : codePage936_(codePage936), rows_(rows) {}
  bool open(const QString &path, QString *error) {
    if (!reader_.open(path, error)) return false;
    QByteArray header;
    while (reader_.next(header) && header.isEmpty()) {
    }
    columns_ = decodeRecord(header, codePage936_);
    return true;
  }
  QStringList columns() const override { return columns_; }
  qint64 rowCount() const override { return rows_; }
  bool next(SourceRow &row) override {
    row.key.clear();
    QByteArray record;
    while (reader_.next(record)) {
      if (record.isEmpty()) continue;  // blank lines are not rows
      row.cells = decodeRecord(record, codePage936_);
      row.cells.resize(columns_.size());
      return true;
    }
    return false;
  }
  QString error() const override { return reader_.error(); }

 private:
  CsvReader reader_;
  bool codePage936_;
  qint64 rows_;
  QStringList columns_;
};

}  // namespace

bool CsvSource::open(QString *error) {
  CsvReader reader;
  if (!reader.open(path_, error)) return false;
  QByteArray record;
  bool header = false, utf8 = true;
  qint64 rows = 0;
  while (reader.next(record)) {
    utf8 = utf8 && record.isValidUtf8();
    if (!header) {
      header = !record.trimmed().isEmpty();
      if (!header) break;
    } else if (!record.isEmpty()) {
      ++rows;
    }
  }
  if (!reader.error().isEmpty()) {
    if (error) *error = reader.error();
    return false;
  }
  if (!header) {
    if (error) *error = QStringLiteral("数据文件没有标题行: %1").arg(path_);
    return false;
  }
  // A file that is not UTF-8 throughout is taken as code page 936, as spreadsheets save CSV on Chinese systems.
  codePage936_ = !utf8;
  rowCount_ = rows;
  open_ = true;
  return true;
}

QStringList CsvSource::tables(QString *error) {
  if (!open_) {
    if (error) *error = QStringLiteral("数据源没有打开: %1").arg(path_);
    return {};
  }
  return {QFileInfo(path_).completeBaseName()};
}

bool CsvSource::knowsTable(const QString &table, QString *error) const {
  const QString name = QFileInfo(path_).completeBaseName();
  if (table.isEmpty() || table.trimmed().compare(name, Qt::CaseInsensitive) == 0) return true;
  if (error) *error = QStringLiteral("数据文件 %1 中没有表 \"%2\"").arg(path_, table);
  return false;
}

std::unique_ptr<RowStream> CsvSource::rows(const QString &table, QString *error) {
  if (!open_) {
    if (error) *error = QStringLiteral("数据源没有打开: %1").arg(path_);
    return nullptr;
  }
  if (!knowsTable(table, error)) return nullptr;
  auto stream = std::make_unique<CsvRowStream>(codePage936_, rowCount_);
  if (!stream->open(path_, error)) return nullptr;
  return stream;
}

qint64 CsvSource::rowCount(const QString &table) { return knowsTable(table, nullptr) ? rowCount_ : -1; }

}  // namespace op::data
