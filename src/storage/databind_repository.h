#pragma once

#include <QString>
#include <QVector>

#include <optional>

namespace op {

class Database;

// BINDTYPE values of PP_DataBind.
constexpr int kBindTypeWorkbook = 0;
constexpr int kBindTypeConnection = 1;

// One registered external data source (a PP_DataBind row).
struct DataBindRow {
  int id = 0;
  QString innerId;
  QString title;
  QString bindValue;  // a workbook's path, or a connection string
  QString pym;
  int bindType = kBindTypeWorkbook;
};

// The registry of external data sources. Reads and changes only; the caller commits (Database::transaction).
// Failures throw DbError.
class DataBindRepository {
 public:
  explicit DataBindRepository(Database &db) : db_(db) {}

  // Every source in ID order.
  QVector<DataBindRow> list();
  std::optional<DataBindRow> byId(int id);
  std::optional<DataBindRow> byInnerId(const QString &innerId);
  // Sources whose title is `title` (ignoring surrounding blanks), in ID order.
  QVector<DataBindRow> byTitle(const QString &title);

  // Adds a source with a new ID and identity; returns the new row as stored.
  DataBindRow add(const QString &title, const QString &bindValue, const QString &pym, int bindType);
  // Each returns the number of rows changed.
  qint64 update(const QString &innerId, const QString &title, const QString &bindValue, const QString &pym);
  qint64 updateValue(const QString &innerId, const QString &bindValue);
  qint64 remove(const QString &innerId);

 private:
  QVector<DataBindRow> select(const QString &condition, const QVariantMap &parameters);
  qint64 change(const QString &sql, const QVariantMap &parameters);

  Database &db_;
};

}  // namespace op
