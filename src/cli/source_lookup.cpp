/*
 * Finds a registered data source by a key and turns its row into a DataSource. The key is tried as
 * a numeric id, then as a title, then as an inner id. registeredSource builds the source from the
 * row's bind value and bind type.
 */
#include "cli/source_lookup.h"

#include "storage/databind_repository.h"

namespace op::cli {

bool findRegisteredSource(Database &db, const QString &key, DataBindRow *row, QString *error) {
  DataBindRepository repo(db);
  bool numeric = false;
  const int id = key.trimmed().toInt(&numeric);
  // A numeric key that names no id still falls through to the title and inner-id lookups, so a
  // source titled "100" is found by that text.
  std::optional<DataBindRow> found = numeric ? repo.byId(id) : std::nullopt;
  if (!found) {
    const QVector<DataBindRow> titled = repo.byTitle(key);
    // A title shared by two or more sources is an error and does not fall through to the inner-id
    // lookup.
    if (titled.size() > 1) {
      *error = QStringLiteral("有 %1 个数据源的标题是 \"%2\", 请用编号").arg(titled.size()).arg(key);
      return false;
    }
    if (!titled.isEmpty()) found = titled.first();
  }
  if (!found) found = repo.byInnerId(key);
  if (!found) {
    *error = QStringLiteral("没有数据源 \"%1\" (overprint-cli sources list 列出已登记的数据源)").arg(key);
    return false;
  }
  *row = *found;
  return true;
}

std::unique_ptr<data::DataSource> registeredSource(Database &db, const QString &key, QString *error) {
  DataBindRow row;
  if (!findRegisteredSource(db, key, &row, error)) return nullptr;
  // The message from SourceFromConnection reaches the caller through the same error pointer.
  return data::SourceFromConnection(row.bindValue, row.bindType, error);
}

}  // namespace op::cli
