#include "data/csv_source.h"

#include "printing/print_dataset.h"

#include <QFileInfo>

namespace op::data {
namespace {

class CsvRowStream : public RowStream {
 public:
  bool open(const QString &path, QString *error) {
    if (!csv_.open(path, error)) return false;
    csv_.first();
    return true;
  }
  QStringList columns() const override { return csv_.columnNames(); }
  qint64 rowCount() const override { return csv_.rowCount(); }
  bool next(SourceRow &row) override {
    if (csv_.eof()) return false;
    row.cells.clear();
    row.key.clear();
    const int count = int(csv_.columnNames().size());
    for (int c = 0; c < count; ++c) row.cells << csv_.value(c);
    csv_.next();
    return true;
  }

 private:
  CsvDataSet csv_;
};

}  // namespace

bool CsvSource::open(QString *error) {
  CsvDataSet probe;
  if (!probe.open(path_, error)) return false;
  rowCount_ = probe.rowCount();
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
  if (!knowsTable(table, error)) return nullptr;
  auto stream = std::make_unique<CsvRowStream>();
  if (!stream->open(path_, error)) return nullptr;
  return stream;
}

qint64 CsvSource::rowCount(const QString &table) { return knowsTable(table, nullptr) ? rowCount_ : -1; }

}  // namespace op::data
