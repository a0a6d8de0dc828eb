#pragma once

#include "data/data_source.h"

namespace op::data {

// A CSV file as a source of one table named after the file. Opening reads the file once: it checks every
// record, counts the rows and tells UTF-8 (with or without BOM) from code page 936; the rows are then
// streamed by a second reading.
class CsvSource : public DataSource {
 public:
  explicit CsvSource(QString path) : path_(std::move(path)) {}

  SourceKind kind() const override { return SourceKind::Csv; }
  QString displayName() const override { return path_; }
  bool open(QString *error) override;
  void close() override { open_ = false; }
  bool isOpen() const override { return open_; }
  QStringList tables(QString *error) override;
  std::unique_ptr<RowStream> rows(const QString &table, QString *error) override;
  qint64 rowCount(const QString &table) override;

 private:
  bool knowsTable(const QString &table, QString *error) const;

  QString path_;
  bool open_ = false;
  bool codePage936_ = false;
  qint64 rowCount_ = -1;
};

}  // namespace op::data
