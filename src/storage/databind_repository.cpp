/*
 * Reads and changes PP_DataBind rows on the shared connection. All reads go through select, which
 * adds an optional where clause and always orders by ID. Lookups by inner id upper-case and trim
 * both sides, so case and padding do not matter. Changes run in the connection's transaction and
 * are not committed here.
 */
#include "storage/databind_repository.h"

#include "storage/database.h"

namespace op {
namespace {

DataBindRow rowFrom(const Statement &q) {
  DataBindRow row;
  // INNERID is trimmed; the other text columns come back as stored.
  row.id = q.toInt(QStringLiteral("ID"));
  row.innerId = q.text(QStringLiteral("INNERID")).trimmed();
  row.title = q.text(QStringLiteral("TITLE"));
  row.bindValue = q.text(QStringLiteral("BINDVALUE"));
  row.pym = q.text(QStringLiteral("PYM"));
  row.bindType = q.toInt(QStringLiteral("BINDTYPE"));
  return row;
}

}  // namespace

QVector<DataBindRow> DataBindRepository::select(const QString &condition, const QVariantMap &parameters) {
  QString sql = QStringLiteral("select ID, INNERID, TITLE, BINDVALUE, PYM, BINDTYPE from PP_DataBind");
  // The condition is pasted into the SQL text as given; values belong in `parameters`.
  if (!condition.isEmpty()) sql += QStringLiteral(" where ") + condition;
  auto q = db_.NewStatement(sql + QStringLiteral(" order by ID"));
  q->bindValues(parameters);
  q->open();
  QVector<DataBindRow> rows;
  while (q->next()) rows << rowFrom(*q);
  return rows;
}

QVector<DataBindRow> DataBindRepository::list() { return select({}, {}); }

std::optional<DataBindRow> DataBindRepository::byId(int id) {
  const QVector<DataBindRow> rows = select(QStringLiteral("ID = :Id"), {{"Id", id}});
  // ID selects at most one row; the first is returned.
  if (rows.isEmpty()) return std::nullopt;
  return rows.first();
}

std::optional<DataBindRow> DataBindRepository::byInnerId(const QString &innerId) {
  const QVector<DataBindRow> rows =
      select(QStringLiteral("upper(trim(INNERID)) = :InnerId"), {{"InnerId", innerId.trimmed().toUpper()}});
  if (rows.isEmpty()) return std::nullopt;
  return rows.first();
}

QVector<DataBindRow> DataBindRepository::byTitle(const QString &title) {
  return select(QStringLiteral("trim(TITLE) = :Title"), {{"Title", title.trimmed()}});
}

DataBindRow DataBindRepository::add(const QString &title, const QString &bindValue, const QString &pym, int bindType) {
  // The id is taken from the sequence first; sequences are outside transactions, so it stays used
  // even if the insert fails.
  const int id = int(db_.nextValue(QStringLiteral("GEN_PP_DATABIND_ID")));
  db_.execute(QStringLiteral("insert into PP_DATABIND (ID, INNERID, TITLE, BINDVALUE, PYM, BINDTYPE) values (:Id, "
                             "uuid_to_char(gen_uuid()), :Title, :BindValue, :Pym, :BindType)"),
              {{"Id", id}, {"Title", title}, {"BindValue", bindValue}, {"Pym", pym}, {"BindType", bindType}});
  // Reading the row back returns the INNERID the database generated; the same transaction sees the
  // uncommitted insert.
  return *byId(id);
}

qint64 DataBindRepository::change(const QString &sql, const QVariantMap &parameters) {
  auto q = db_.NewStatement(sql);
  q->bindValues(parameters);
  q->execute();
  // The number of rows changed: 0 when no inner id matches.
  return q->rowsAffected();
}

qint64 DataBindRepository::update(const QString &innerId, const QString &title, const QString &bindValue,
                                  const QString &pym) {
  return change(QStringLiteral("update PP_DataBind set TITLE = :Title, BINDVALUE = :BindValue, PYM = :Pym where "
                               "upper(trim(INNERID)) = :InnerId"),
                {{"Title", title}, {"BindValue", bindValue}, {"Pym", pym}, {"InnerId", innerId.trimmed().toUpper()}});
}

qint64 DataBindRepository::updateValue(const QString &innerId, const QString &bindValue) {
  return change(QStringLiteral("update PP_DataBind set BINDVALUE = :BindValue where upper(trim(INNERID)) = :InnerId"),
                {{"BindValue", bindValue}, {"InnerId", innerId.trimmed().toUpper()}});
}

qint64 DataBindRepository::remove(const QString &innerId) {
  return change(QStringLiteral("delete from PP_DataBind where upper(trim(INNERID)) = :InnerId"),
                {{"InnerId", innerId.trimmed().toUpper()}});
}

}  // namespace op
