#pragma once

#include "data/connection_string.h"
#include "data/data_source.h"

#include <QHash>

namespace op::data {

// A database reached through a Qt SQL driver. Table names are taken only from the database's own listing
// (matched without regard to case) and quoted by the driver; every value is bound.
class SqlSource : public DataSource {
 public:
  explicit SqlSource(SqlSettings settings, QString displayName);
  ~SqlSource() override;

  SourceKind kind() const override { return SourceKind::Sql; }
  QString displayName() const override { return displayName_; }
  bool open(QString *error) override;
  void close() override;
  bool isOpen() const override { return !connection_.isEmpty(); }
  QStringList tables(QString *error) override;
  QStringList columns(const QString &table, QString *error) override;
  std::unique_ptr<RowStream> rows(const QString &table, QString *error) override;
  qint64 rowCount(const QString &table) override;
  bool canWriteBack(const QString &table) override;
  bool writePrintMark(const QString &table, const SourceRow &row, int mark, QString *error) override;

  // The text a value of the driver shows as: dates as yyyy-MM-dd, numbers without binary noise, NULL empty.
  static QString displayText(const QVariant &value);

 private:
  // The table's name as the database lists it; empty with a message when it is not there.
  QString resolveTable(const QString &table, QString *error);
  QString quotedTable(const QString &name) const;
  QStringList keyColumns(const QString &name) const;
  QString printMarkColumn(const QString &name);

  SqlSettings settings_;
  QString displayName_;
  QString connection_;  // the Qt connection name while open
  int streams_ = 0;     // row streams made, for their connections' names
};

}  // namespace op::data
