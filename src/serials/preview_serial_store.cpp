/*
 * Lays in-memory counters, dates and integers over a wrapped store, so composing sees its own
 * draws and writes while the wrapped store keeps its values. The scope wraps the installed store,
 * or a database store it owns when none is installed and a database is given, and installs the
 * preview for its lifetime.
 */
#include "serials/preview_serial_store.h"

namespace op {

qint64 PreviewSerialStore::counterValue(int counter) {
  if (const auto it = counters_.constFind(counter); it != counters_.cend()) return *it;
  return stored_.counterValue(counter);
}

qint64 PreviewSerialStore::drawCounter(int counter) {
  // Drawing reads through counterValue: the first draw takes the stored value, later ones continue
  // in memory. Stored 7 gives 7, then 8, while the database still holds 7.
  const qint64 value = counterValue(counter);
  counters_.insert(counter, value + 1);
  return value;
}

bool PreviewSerialStore::dateChanged(const QString &controlId, int slot, const QDate &date) {
  if (const auto it = dates_.constFind({controlId.trimmed(), slot}); it != dates_.cend()) return *it != date;
  return stored_.dateChanged(controlId, slot, date);
}

void PreviewSerialStore::storeDate(const QString &controlId, int slot, const QDate &date) {
  dates_.insert({controlId.trimmed(), slot}, date);
}

std::optional<int> PreviewSerialStore::storedInteger(const QString &controlId, int slot,
                                                     std::optional<int> operatorCode) {
  // A missing operator code is keyed as -1, apart from every operator's own value.
  const auto key = qMakePair(Slot(controlId.trimmed(), slot), operatorCode.value_or(-1));
  if (const auto it = integers_.constFind(key); it != integers_.cend()) return *it;
  return stored_.storedInteger(controlId, slot, operatorCode);
}

void PreviewSerialStore::storeInteger(const QString &controlId, int slot, int value, std::optional<int> operatorCode) {
  integers_.insert(qMakePair(Slot(controlId.trimmed(), slot), operatorCode.value_or(-1)), value);
}

SerialPreviewScope::SerialPreviewScope(Database *db) : previous_(serialStore()) {
  SerialStore *stored = previous_;
  if (!stored && db) {
    database_ = std::make_unique<DatabaseSerialStore>(*db);
    stored = database_.get();
  }
  if (!stored) return;  // no database: the fields compose as they do without one
  preview_ = std::make_unique<PreviewSerialStore>(*stored);
  setSerialStore(preview_.get());
}

SerialPreviewScope::~SerialPreviewScope() {
  // The previous store comes back only while the preview is still installed; a store installed in
  // the meantime is left in place.
  if (preview_ && serialStore() == preview_.get()) setSerialStore(previous_);
}

}  // namespace op
