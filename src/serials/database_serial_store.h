#pragma once

#include <QHash>

#include "controls/serial_compose.h"
#include "storage/counters_repository.h"

namespace op {

class Database;

// The serial fields' store on the program's database: counters are the sequences, dates and entered
// integers rows of PP_EXTDATA, dictionary entries PP_DictDetail. Dates this store has already seen or
// written for a slot are answered from memory, so composing on the same day reads nothing but the counters.
class DatabaseSerialStore : public SerialStore {
 public:
  explicit DatabaseSerialStore(Database &db) : db_(db), counters_(db) {}

  qint64 counterValue(int counter) override { return counters_.value(counter); }
  qint64 drawCounter(int counter) override { return counters_.draw(counter); }
  qint64 drawCounters(int counter, qint64 count) override { return counters_.drawBlock(counter, count); }
  void restartCounter(int counter, qint64 value) override { counters_.restart(counter, value); }
  bool dateChanged(const QString &controlId, int slot, const QDate &date) override;
  void storeDate(const QString &controlId, int slot, const QDate &date) override;
  void passDate(const QString &controlId, int slot, const QDate &date, const std::function<void()> &newDay) override;
  std::optional<int> storedInteger(const QString &controlId, int slot, std::optional<int> operatorCode) override;
  void storeInteger(const QString &controlId, int slot, int value, std::optional<int> operatorCode) override;
  QList<QPair<QString, QString>> dictionaries() override;
  QList<SerialDictEntry> dictionaryEntries(const QString &dirId) override;
  QString dictionaryData(const QString &dirId, int entryId) override;

 private:
  Database &db_;
  CountersRepository counters_;
  QHash<QPair<QString, int>, QDate> knownDates_;
};

// Installs a store on `db` as the serial fields' store while it lives.
class SerialStoreScope {
 public:
  explicit SerialStoreScope(Database &db) : store_(db) { setSerialStore(&store_); }
  ~SerialStoreScope() {
    if (serialStore() == &store_) setSerialStore(nullptr);
  }
  SerialStoreScope(const SerialStoreScope &) = delete;
  SerialStoreScope &operator=(const SerialStoreScope &) = delete;

 private:
  DatabaseSerialStore store_;
};

}  // namespace op
