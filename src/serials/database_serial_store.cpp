/*
 * Answers the serial fields' date, integer and dictionary questions from the database through the
 * counters and dictionary repositories. Dates are remembered per trimmed control id and slot, the
 * last one read or written, so a repeat of that date needs no query; any other date is read again.
 * passDate moves the stored date once per new day and caches it, and integers go by operator code
 * or the current operator.
 */
#include "serials/database_serial_store.h"

#include "core/current_operator.h"
#include "storage/dictionary_repository.h"

namespace op {

bool DatabaseSerialStore::dateChanged(const QString &controlId, int slot, const QDate &date) {
  // Only the cache key is trimmed; the repository gets the id as given.
  const QPair<QString, int> key(controlId.trimmed(), slot);
  // A remembered date equal to `date` is still the stored one: dates only move on to the current day. Any
  // other answer is read again, since another program may have stored the new day already.
  if (knownDates_.value(key) == date) return false;
  // No stored date: nothing is cached and the date counts as changed. Cached 1 May, asked 2 May:
  // read again; if another program already stored 2 May it is cached and the answer is false.
  const std::optional<QDate> stored = counters_.storedDate(controlId, slot);
  if (stored) knownDates_.insert(key, *stored);
  return !stored || *stored != date;
}

void DatabaseSerialStore::storeDate(const QString &controlId, int slot, const QDate &date) {
  counters_.storeDate(controlId, slot, date, currentOperator().UserID);
  knownDates_.insert({controlId.trimmed(), slot}, date);
}

void DatabaseSerialStore::passDate(const QString &controlId, int slot, const QDate &date,
                                   const std::function<void()> &newDay) {
  const QPair<QString, int> key(controlId.trimmed(), slot);
  // A date already known means the move was made, so moveDate and its newDay callback are not
  // reached again for it.
  if (knownDates_.value(key) == date) return;
  counters_.moveDate(controlId, slot, date, currentOperator().UserID, newDay);
  knownDates_.insert(key, date);
}

std::optional<int> DatabaseSerialStore::storedInteger(const QString &controlId, int slot,
                                                      std::optional<int> operatorCode) {
  return counters_.storedInteger(controlId, slot, operatorCode);
}

void DatabaseSerialStore::storeInteger(const QString &controlId, int slot, int value, std::optional<int> operatorCode) {
  // The flag tells the repository whether a code was given; without one the current operator's
  // UserID goes in its place.
  counters_.storeInteger(controlId, slot, value, operatorCode.has_value(),
                         operatorCode.value_or(currentOperator().UserID));
}

QList<QPair<QString, QString>> DatabaseSerialStore::dictionaries() {
  QList<QPair<QString, QString>> list;
  // A repository on db_ is made for each call; the list keeps its order as (innerId, title).
  for (const Dictionary &dictionary : DictionaryRepository(db_).dictionaries())
    list.append({dictionary.innerId, dictionary.title});
  return list;
}

QList<SerialDictEntry> DatabaseSerialStore::dictionaryEntries(const QString &dirId) {
  QList<SerialDictEntry> list;
  for (const DictionaryEntry &entry : DictionaryRepository(db_).entries(dirId.trimmed()))
    list.append({entry.id, entry.title, entry.dictData});
  return list;
}

QString DatabaseSerialStore::dictionaryData(const QString &dirId, int entryId) {
  return counters_.dictionaryData(dirId, entryId);
}

}  // namespace op
