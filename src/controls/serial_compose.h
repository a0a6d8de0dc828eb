#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "controls/serial_setting.h"

// Composing a product serial's text from its parts, and the stored values it reads and writes: the ten
// counters, the last date of date parts, entered integers and dictionary entries. The database stands behind
// SerialStore; composing itself needs no database and is tested with a store in memory.
namespace op {

// One entry of a dictionary as the run-time list shows it.
struct SerialDictEntry {
  int id = 0;
  QString title;
  QString data;
};

class SerialStore {
 public:
  static constexpr int kCounterCount = 10;

  virtual ~SerialStore() = default;
  // The counter's value: the number the next printed copy gets. Counters are numbered 0-9.
  virtual qint64 counterValue(int counter) = 0;
  // Takes the counter's value for one copy and moves the counter on by one, in one atomic step, so that no
  // two copies (of this or another program on the same database) get the same number.
  virtual qint64 drawCounter(int counter) = 0;
  // Takes `count` numbers for copies to come; the first of them. A store shared by several programs takes
  // them as one block of consecutive numbers in one atomic step; this default draws them one by one.
  virtual qint64 drawCounters(int counter, qint64 count) {
    const qint64 first = drawCounter(counter);
    for (qint64 i = 1; i < count; ++i) drawCounter(counter);
    return first;
  }
  virtual void restartCounter(int counter, qint64 value) = 0;
  // True when the last date stored for a date part of field `controlId` under storage number `slot` is not
  // `date` (no stored date counts as a change).
  virtual bool dateChanged(const QString &controlId, int slot, const QDate &date) = 0;
  virtual void storeDate(const QString &controlId, int slot, const QDate &date) = 0;
  // A date part's day: when the stored date is not `date`, runs `newDay` (the reset of the counter the part
  // names) and stores `date`. A store shared by several programs does this as one step, so that one of them
  // starts the new day and the others find it started.
  virtual void passDate(const QString &controlId, int slot, const QDate &date, const std::function<void()> &newDay) {
    if (!dateChanged(controlId, slot, date)) return;
    newDay();
    storeDate(controlId, slot, date);
  }
  // The last integer entered in an integer part; `operatorCode` set for values kept per operator.
  virtual std::optional<int> storedInteger(const QString &controlId, int slot, std::optional<int> operatorCode) = 0;
  virtual void storeInteger(const QString &controlId, int slot, int value, std::optional<int> operatorCode) = 0;
  // The dictionaries (identity, title) in the order the binding lists show them.
  virtual QList<QPair<QString, QString>> dictionaries() = 0;
  // Dictionary entries, and the data of one entry (empty when there is none).
  virtual QList<SerialDictEntry> dictionaryEntries(const QString &dirId) = 0;
  virtual QString dictionaryData(const QString &dirId, int entryId) = 0;
};

// The store the serial fields of this process use (set by the program and the commands once the database
// is open); nullptr: counters read 0 and dictionary parts contribute nothing.
SerialStore *serialStore();
void setSerialStore(SerialStore *store);

// A number a copy took from a counter while it was composed.
struct DrawnNumber {
  int counter = 0;
  qint64 value = 0;
  QString text;  // as printed in the serial

  bool operator==(const DrawnNumber &) const = default;
};

// What composing needs besides the parts.
struct SerialComposeContext {
  QString controlId;      // the field's identity, the key of its stored values
  QDate today;            // the current date
  QDate pickedDate;       // the date the operator picked (parts that use one)
  bool forPrint = false;  // a copy is being composed: counters that advance on every print draw their number
};

// Raised when a counter drawn for a copy lies outside its part's range: the copy must not be printed.
struct SerialRangeError {
  QString message;
};

// Composes the text part by part: dates first check whether the day changed since the last time and reset
// the counter they name, then every part appends its text. Numbers taken for a copy are appended to `drawn`
// as they are taken, so the caller knows them also when composing fails later. Store failures propagate
// (DbError); a counter drawn outside its range throws SerialRangeError (that number is not listed).
QString composeSerial(const SerialSetting &setting, SerialStore &store, const SerialComposeContext &context,
                      QList<DrawnNumber> *drawn = nullptr);

// The text of one part given its value: dates by their pattern, integers padded to the digits of the maximum,
// counters to the display length; longer values are not cut.
QString serialDateText(SerialPartKind kind, const QDate &date);
QString paddedNumber(qint64 value, int width);

// The counters' range check before a print: empty when every counter part with a range holds a value within
// it, else the lines naming the parts and the request to reset.
QString serialRangeMessage(const SerialSetting &setting, SerialStore &store);

// Resets the counter a date or dictionary part names after its value changed: to the counter part's minimum
// when that counter has a range, else by the part's action. Nothing when no counter part uses that number.
void resetLinkedCounter(const SerialSetting &setting, const SerialPart &changed, SerialStore &store);

}  // namespace op
