#pragma once

#include <QHash>
#include <QList>
#include <QPair>

#include "controls/serial_compose.h"

namespace op {

// The counters of a run that prints all its copies into one document: the run knows how many numbers each
// counter will give, so they are taken off the counter in blocks of consecutive numbers, one exchange with
// the database per block instead of one per copy. Such a run's numbers count only when its document is
// finished, so numbers a failed run had taken ahead are skipped like every other number of it; a run that
// finishes uses all of them. Blocks stay small so that a restart of the counter by another program meets a
// running block for a few copies at most, and a new day another program started first (restarting the
// counter) ends the block at once. Everything but counters goes to the wrapped store.
class BlockDrawStore : public SerialStore {
 public:
  static constexpr qint64 kBlockSize = 16;

  explicit BlockDrawStore(SerialStore &stored) : stored_(stored) {}

  // `draws` more numbers of `counter` follow in this run (replacing an earlier expectation).
  void expectDraws(int counter, qint64 draws) { expected_.insert(counter, qMax<qint64>(draws, 0)); }
  // The numbers taken ahead and never drawn, as (counter, value), in counter and value order; forgets them.
  QList<QPair<int, qint64>> releaseUndrawn();

  qint64 counterValue(int counter) override;
  qint64 drawCounter(int counter) override;
  void restartCounter(int counter, qint64 value) override;
  bool dateChanged(const QString &controlId, int slot, const QDate &date) override {
    return stored_.dateChanged(controlId, slot, date);
  }
  void storeDate(const QString &controlId, int slot, const QDate &date) override {
    stored_.storeDate(controlId, slot, date);
  }
  void passDate(const QString &controlId, int slot, const QDate &date, const std::function<void()> &newDay) override;
  std::optional<int> storedInteger(const QString &controlId, int slot, std::optional<int> operatorCode) override {
    return stored_.storedInteger(controlId, slot, operatorCode);
  }
  void storeInteger(const QString &controlId, int slot, int value, std::optional<int> operatorCode) override {
    stored_.storeInteger(controlId, slot, value, operatorCode);
  }
  QList<QPair<QString, QString>> dictionaries() override { return stored_.dictionaries(); }
  QList<SerialDictEntry> dictionaryEntries(const QString &dirId) override { return stored_.dictionaryEntries(dirId); }
  QString dictionaryData(const QString &dirId, int entryId) override { return stored_.dictionaryData(dirId, entryId); }

 private:
  void dropRestartedBlocks();

  struct Block {
    qint64 next = 0;
    qint64 end = 0;  // one past the last number taken
  };

  SerialStore &stored_;
  QHash<int, qint64> expected_;  // numbers still to come that no block holds yet
  QHash<int, Block> blocks_;
  QHash<QPair<QString, int>, QDate> datesSeen_;  // the day each date part last passed in this run
};

}  // namespace op
