/*
 * Serves the ten serial counters and the values serial fields keep in PP_EXTDATA. Counter numbers
 * 0-9 map to sequences 1-10, and draws, reads and restarts go straight to the Database sequence
 * calls, which lie outside transactions. Stored dates and integers are PP_EXTDATA rows keyed by
 * APPID, slot (iValueIdx), value type and the trimmed control id in SVALUE, with EXTID 0 for
 * shared rows and 1 for per-operator rows. Each store deletes and inserts inside
 * Database::transaction, so a failure rolls back to the old row. moveDate lets programs sharing a
 * database take turns through the row locks of the connection's no-wait transaction, retrying on
 * lock conflicts.
 */
#include "storage/counters_repository.h"

#include <QDateTime>
#include <QThread>

#include "storage/catalogue_repository.h"
#include "storage/database.h"
#include "storage/fbapi.h"

namespace op {

CountersRepository::CountersRepository(Database &db) : db_(db) {}

CountersRepository::~CountersRepository() = default;

namespace {

// Another program holds the row being replaced.
bool isConcurrentChange(const DbError &error) {
  // Only these three codes mean another program holds or changed the row; moveDate rethrows any
  // other error at once.
  for (const ISC_STATUS code : {isc_lock_conflict, isc_update_conflict, isc_deadlock})
    if (error.code() == code) return true;
  return false;
}

// After the 250th failed attempt moveDate rethrows the last error.
constexpr int kMoveAttempts = 250;  // 20 ms apart: five seconds for the other program to finish
constexpr int kMovePauseMs = 20;

// The date a slot holds before its first date is stored; read as no date at all.
QDateTime noDate() {
  // Reads filter on DVALUE > this value, so a placeholder row never counts as a stored date,
  // though slotDates still counts it as a row.
  return QDateTime(QDate(1900, 1, 1), QTime(0, 0));
}

}  // namespace

// Counter 0 becomes appCounterSequence(1), "GEN_PP_APP_ID_1", and counter 9 becomes _10; the
// message shows the 1-based number, so counter -1 reports 0.
QString CountersRepository::sequence(int counter) const {
  if (!validCounter(counter)) throw DbError(QStringLiteral("计数器编号无效: %1").arg(counter + 1));
  return appCounterSequence(counter + 1);
}

qint64 CountersRepository::value(int counter) {
  // A step of 0 reads the sequence without moving it.
  return db_.currentValue(sequence(counter));
}

qint64 CountersRepository::draw(int counter) {
  return drawBlock(counter, 1);
}

qint64 CountersRepository::drawBlock(int counter, qint64 count) {
  // A count of 0 would only read the sequence and a negative one would move it back, so both are
  // refused.
  if (count < 1) throw DbError(QStringLiteral("取号数量无效: %1").arg(count));
  // nextValue returns the value after the step, so subtracting count gives the first value taken:
  // sequence at 41, count 3, nextValue returns 44, this returns 41, and 41-43 belong to the
  // caller.
  return db_.nextValue(sequence(counter), count) - count;
}

void CountersRepository::restart(int counter, qint64 value) {
  // restartSequence makes the current value `value`; the next draw then returns nextValue - 1 =
  // value.
  db_.restartSequence(sequence(counter), value);
}

std::optional<QDate> CountersRepository::storedDate(const QString &controlId, int slot) {
  // The newest shared row wins (order by ID desc) when a slot holds several; null and placeholder
  // dates fail DVALUE > :NoDate and are skipped.
  auto q = db_.NewStatement(QStringLiteral(
      "select DVALUE from PP_EXTDATA where EXTID = 0 and APPID = :AppId and iValueIdx = :Slot and IVALUETYPE = "
      ":ValueType and Trim(SVALUE) = :ControlId and DVALUE > :NoDate order by ID desc"));
  q->bindValues({{"AppId", kAppId},
                 {"Slot", slot},
                 {"ValueType", kDateValue},
                 {"ControlId", controlId.trimmed()},
                 {"NoDate", noDate()}});
  q->open();
  if (!q->next()) return std::nullopt;
  // Rows are written at midnight, so only the date part is returned.
  return q->toDateTime(QStringLiteral("DVALUE")).date();
}

void CountersRepository::insertValue(const QString &controlId, int slot, int valueType, int extId, int operatorCode,
                                     const QVariant &dateValue, const QVariant &intValue) {
  // ID comes from GEN_PP_EXTDATA_ID and INNERID is a fresh UUID; SVALUE gets the trimmed control
  // id so every Trim(SVALUE) comparison matches it. No commit here: callers wrap it in a
  // transaction.
  db_.execute(QStringLiteral("insert into PP_EXTDATA (ID, INNERID, APPID, OPCODE, EXTID, PrintID, ITYPE, iValueIdx, "
                             "IVALUETYPE, DVALUE, IVALUE, SVALUE, STATUS) values (GEN_ID(GEN_PP_EXTDATA_ID, 1), "
                             "UUID_TO_CHAR(GEN_UUID()), :AppId, :OpCode, :ExtId, 0, 0, :Slot, :ValueType, :DateValue, "
                             ":IntValue, :ControlId, 0)"),
              {{"AppId", kAppId},
               {"OpCode", operatorCode},
               {"ExtId", extId},
               {"Slot", slot},
               {"ValueType", valueType},
               {"DateValue", dateValue},
               {"IntValue", intValue},
               {"ControlId", controlId.trimmed()}});
}

void CountersRepository::storeDate(const QString &controlId, int slot, const QDate &date, int operatorCode) {
  db_.transaction([&] {
    // Every row of the slot goes, placeholders and duplicates included, so one row remains after
    // the insert.
    db_.execute(QStringLiteral("delete from PP_EXTDATA where EXTID = 0 and APPID = :AppId and iValueIdx = :Slot and "
                               "IVALUETYPE = :ValueType and Trim(SVALUE) = :ControlId"),
                {{"AppId", kAppId}, {"Slot", slot}, {"ValueType", kDateValue}, {"ControlId", controlId.trimmed()}});
    // Midnight matches the day slotDates and deleteOtherDates compare against.
    insertValue(controlId, slot, kDateValue, 0, operatorCode, QDateTime(date, QTime(0, 0)), QVariant());
  });
}

bool CountersRepository::moveDate(const QString &controlId, int slot, const QDate &date, int operatorCode,
                                  const std::function<void()> &whileMoving) {
  for (int attempt = 1;; ++attempt) {
    try {
      // Each attempt looks again, as another program may have changed the slot since the last one
      // failed.
      const SlotDates found = slotDates(controlId, slot, date);
      if (found.holdsDate) {
        // Ends the transaction the read started, so none is left open on return.
        db_.commit();
        return false;
      }
      // A slot without a row has nothing for two programs to take turns on: it first gets a row of "no
      // date". Two programs doing so at once leave two such rows, and the move below deletes both.
      if (found.rows == 0)
        db_.transaction([&] { insertValue(controlId, slot, kDateValue, 0, operatorCode, noDate(), QVariant()); });
      // Returns the lambda's result: false when another program got there first.
      return db_.transaction([&] {
        // Deleting the other dates holds their rows until the commit: a program moving the same date at the
        // same moment fails on them, waits and looks again. Deleting none means another program has moved
        // the date since the look above.
        if (deleteOtherDates(controlId, slot, date) == 0) return false;
        insertValue(controlId, slot, kDateValue, 0, operatorCode, QDateTime(date, QTime(0, 0)), QVariant());
        // Runs after the insert but before the commit; if it throws, the delete and insert roll
        // back and the error reaches the catch below.
        whileMoving();
        return true;
      });
    } catch (const DbError &error) {
      // Whatever the engine said about the row another program changed, a date it moved is found here.
      if (storedDate(controlId, slot) == date) return false;
      if (!isConcurrentChange(error) || attempt == kMoveAttempts) throw;
      QThread::msleep(kMovePauseMs);
    }
  }
}

// Counts every row of the slot, null and placeholder dates included; holdsDate compares the full
// date-time with midnight of `date`, as stored by storeDate and moveDate.
CountersRepository::SlotDates CountersRepository::slotDates(const QString &controlId, int slot, const QDate &date) {
  auto q = db_.NewStatement(QStringLiteral(
      "select DVALUE from PP_EXTDATA where EXTID = 0 and APPID = :AppId and iValueIdx = :Slot and IVALUETYPE = "
      ":ValueType and Trim(SVALUE) = :ControlId"));
  q->bindValues({{"AppId", kAppId}, {"Slot", slot}, {"ValueType", kDateValue}, {"ControlId", controlId.trimmed()}});
  q->open();
  SlotDates found;
  const QDateTime day(date, QTime(0, 0));
  while (q->next()) {
    ++found.rows;
    // DVALUE is checked for null before it is read as a date-time.
    if (!q->isNull(QStringLiteral("DVALUE")) && q->toDateTime(QStringLiteral("DVALUE")) == day) found.holdsDate = true;
  }
  return found;
}

qint64 CountersRepository::deleteOtherDates(const QString &controlId, int slot, const QDate &date) {
  // "is distinct from" also deletes rows whose DVALUE is null, which "<>" would leave. The
  // not-exists test makes the whole delete a no-op once any row holds `date`: rows {placeholder,
  // D} with date D delete nothing and return 0.
  auto q = db_.NewStatement(QStringLiteral(
      "delete from PP_EXTDATA where EXTID = 0 and APPID = :AppId and iValueIdx = :Slot and IVALUETYPE = :ValueType "
      "and Trim(SVALUE) = :ControlId and DVALUE is distinct from :Date and not exists (select 1 from PP_EXTDATA d "
      "where d.EXTID = 0 and d.APPID = :AppId and d.iValueIdx = :Slot and d.IVALUETYPE = :ValueType and "
      "Trim(d.SVALUE) = :ControlId and d.DVALUE = :Date)"));
  q->bindValues({{"AppId", kAppId},
                 {"Slot", slot},
                 {"ValueType", kDateValue},
                 {"ControlId", controlId.trimmed()},
                 {"Date", QDateTime(date, QTime(0, 0))}});
  q->execute();
  return q->rowsAffected();
}

std::optional<int> CountersRepository::storedInteger(const QString &controlId, int slot,
                                                     std::optional<int> operatorCode) {
  // Per-operator rows are EXTID 1 with that OPCODE, shared rows EXTID 0; the newest matching row
  // is used.
  QString sql = QStringLiteral(
      "select IVALUE from PP_EXTDATA where APPID = :AppId and iValueIdx = :Slot and IVALUETYPE = :ValueType and "
      "Trim(SVALUE) = :ControlId");
  QVariantMap parameters{
      {"AppId", kAppId}, {"Slot", slot}, {"ValueType", kIntegerValue}, {"ControlId", controlId.trimmed()}};
  if (operatorCode) {
    sql += QStringLiteral(" and EXTID = 1 and OPCODE = :OpCode");
    parameters.insert(QStringLiteral("OpCode"), *operatorCode);
  } else {
    sql += QStringLiteral(" and EXTID = 0");
  }
  auto q = db_.NewStatement(sql + QStringLiteral(" order by ID desc"));
  q->bindValues(parameters);
  q->open();
  // A null IVALUE in the newest row gives nullopt without looking at older rows.
  if (!q->next() || q->isNull(QStringLiteral("IVALUE"))) return std::nullopt;
  return q->toInt(QStringLiteral("IVALUE"));
}

void CountersRepository::storeInteger(const QString &controlId, int slot, int value, bool perOperator, int writer) {
  db_.transaction([&] {
    // A shared value deletes the slot's EXTID 0 rows of any OPCODE; a per-operator value deletes
    // only `writer`'s EXTID 1 rows, leaving other operators' values in place.
    QString sql = QStringLiteral(
        "delete from PP_EXTDATA where APPID = :AppId and iValueIdx = :Slot and IVALUETYPE = :ValueType and "
        "Trim(SVALUE) = :ControlId and EXTID = :ExtId");
    QVariantMap parameters{{"AppId", kAppId},
                           {"Slot", slot},
                           {"ValueType", kIntegerValue},
                           {"ControlId", controlId.trimmed()},
                           {"ExtId", perOperator ? 1 : 0}};
    if (perOperator) {
      sql += QStringLiteral(" and OPCODE = :OpCode");
      parameters.insert(QStringLiteral("OpCode"), writer);
    }
    db_.execute(sql, parameters);
    // DVALUE stays null for an integer row, and OPCODE records `writer` in both cases.
    insertValue(controlId, slot, kIntegerValue, perOperator ? 1 : 0, writer, QVariant(), value);
  });
}

QString CountersRepository::dictionaryData(const QString &dirId, int entryId) {
  // Prepared once and kept, then rebound for each call; a nested call while it is open would
  // clobber its result.
  if (!dictionaryData_)
    dictionaryData_ = db_.NewStatement(
        QStringLiteral("select DictData from PP_DictDetail where Trim(DirId) = :DirId and ID = :EntryId"));
  Statement &q = *dictionaryData_;
  q.bind(QStringLiteral("DirId"), dirId.trimmed());
  q.bind(QStringLiteral("EntryId"), entryId);
  q.open();
  // A missing entry gives an empty string.
  const QString data = q.next() ? q.text(QStringLiteral("DictData")) : QString();
  // Closing the result keeps the shared statement ready for the next call.
  q.close();
  return data;
}

}  // namespace op
