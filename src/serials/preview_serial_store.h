#pragma once

#include <QHash>
#include <QPair>

#include "controls/serial_compose.h"
#include "serials/database_serial_store.h"

namespace op {

// A look at the next copy: composing through this store shows the numbers the next printed copy gets, while
// the counters and the stored values stay as they are. Reads go to the stored values; counter draws and
// restarts, dates and integers are kept here, in memory, for as long as the store lives.
class PreviewSerialStore : public SerialStore {
 public:
  explicit PreviewSerialStore(SerialStore &stored) : stored_(stored) {}

  qint64 counterValue(int counter) override;
  qint64 drawCounter(int counter) override;
  void restartCounter(int counter, qint64 value) override { counters_.insert(counter, value); }
  bool dateChanged(const QString &controlId, int slot, const QDate &date) override;
  void storeDate(const QString &controlId, int slot, const QDate &date) override;
  std::optional<int> storedInteger(const QString &controlId, int slot, std::optional<int> operatorCode) override;
  void storeInteger(const QString &controlId, int slot, int value, std::optional<int> operatorCode) override;
  QList<QPair<QString, QString>> dictionaries() override { return stored_.dictionaries(); }
  QList<SerialDictEntry> dictionaryEntries(const QString &dirId) override { return stored_.dictionaryEntries(dirId); }
  QString dictionaryData(const QString &dirId, int entryId) override { return stored_.dictionaryData(dirId, entryId); }

 private:
  using Slot = QPair<QString, int>;

  SerialStore &stored_;
  QHash<int, qint64> counters_;
  QHash<Slot, QDate> dates_;
  QHash<QPair<Slot, int>, int> integers_;  // by slot and operator (-1: shared)
};

// While it lives, the serial fields compose through a preview of the store that was installed (or of `db`
// when none was), so nothing they compose writes to the database.
class SerialPreviewScope {
 public:
  explicit SerialPreviewScope(Database *db = nullptr);
  ~SerialPreviewScope();
  SerialPreviewScope(const SerialPreviewScope &) = delete;
  SerialPreviewScope &operator=(const SerialPreviewScope &) = delete;

 private:
  SerialStore *previous_;
  std::unique_ptr<DatabaseSerialStore> database_;
  std::unique_ptr<PreviewSerialStore> preview_;
};

}  // namespace op
