#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace op {

class Database;
class Statement;

// The ten serial counters (sequences GEN_PP_APP_ID_1 to _10, numbered 0-9 here) and the values serial
// fields keep in PP_EXTDATA: the last date of a date part and the last entered integer of an integer part.
// A counter's value is the number the next copy gets. Sequences are outside transactions: a number taken is
// never given again, whatever happens to the copy. Failures throw DbError.
class CountersRepository {
 public:
  static constexpr int kCounterCount = 10;
  // Type codes of the stored values (IVALUETYPE).
  static constexpr int kIntegerValue = 3;
  static constexpr int kDateValue = 9;

  explicit CountersRepository(Database &db);
  ~CountersRepository();
  CountersRepository(const CountersRepository &) = delete;
  CountersRepository &operator=(const CountersRepository &) = delete;

  // True for counter numbers 0-9.
  static bool validCounter(int counter) { return counter >= 0 && counter < kCounterCount; }

  qint64 value(int counter);
  // Takes the current value and moves the counter on by one, in one sequence step.
  qint64 draw(int counter);
  // Takes `count` (at least 1) consecutive values in one sequence step: the first of them.
  qint64 drawBlock(int counter, qint64 count);
  // The counter's value becomes `value`.
  void restart(int counter, qint64 value);

  // The last date stored for a date part (field identity and storage number), nullopt when none.
  std::optional<QDate> storedDate(const QString &controlId, int slot);
  // Replaces the stored date in one transaction; on failure the previous date stays.
  void storeDate(const QString &controlId, int slot, const QDate &date, int operatorCode);
  // Moves the stored date on to `date` unless it is `date` already; true when this call moved it. Programs on
  // the same database moving a stored date at the same moment take turns, and only one of them moves it, also
  // when the slot has never held a date.
  // `whileMoving` runs first, before any other program can read the new date: a program that reads it also
  // finds what `whileMoving` did (the reset of the counter the date part names).
  bool moveDate(const QString &controlId, int slot, const QDate &date, int operatorCode,
                const std::function<void()> &whileMoving);

  // The last integer of an integer part: kept per operator (`operatorCode` set) or shared.
  std::optional<int> storedInteger(const QString &controlId, int slot, std::optional<int> operatorCode);
  // Replaces it in one transaction: a per-operator value replaces only that operator's row, a shared
  // value every row of the slot. `operatorCode` of the row is `writer`.
  void storeInteger(const QString &controlId, int slot, int value, bool perOperator, int writer);

  // DictData of dictionary entry `entryId` of dictionary `dirId`; empty when there is none.
  QString dictionaryData(const QString &dirId, int entryId);

 private:
  struct SlotDates {
    int rows = 0;            // rows of the date slot, "no date" rows included
    bool holdsDate = false;  // one of them holds the date asked about
  };

  QString sequence(int counter) const;
  SlotDates slotDates(const QString &controlId, int slot, const QDate &date);
  // Deletes the slot's rows of other dates unless a row of `date` is there; the number of rows deleted.
  qint64 deleteOtherDates(const QString &controlId, int slot, const QDate &date);
  void insertValue(const QString &controlId, int slot, int valueType, int extId, int operatorCode,
                   const QVariant &dateValue, const QVariant &intValue);

  Database &db_;
  std::unique_ptr<Statement> dictionaryData_;  // prepared on first use, reused for every copy
};

}  // namespace op
