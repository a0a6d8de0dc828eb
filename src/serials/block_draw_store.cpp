#include "serials/block_draw_store.h"

#include <algorithm>

namespace op {

qint64 BlockDrawStore::counterValue(int counter) {
  // While a block holds numbers, the next copy gets the block's next one.
  if (const auto it = blocks_.constFind(counter); it != blocks_.cend() && it->next < it->end) return it->next;
  return stored_.counterValue(counter);
}

qint64 BlockDrawStore::drawCounter(int counter) {
  Block &block = blocks_[counter];
  if (block.next < block.end) return block.next++;
  qint64 &expected = expected_[counter];
  const qint64 count = std::clamp<qint64>(expected, 1, kBlockSize);
  const qint64 first = stored_.drawCounters(counter, count);
  expected = qMax<qint64>(expected - count, 0);
  block = {first + 1, first + count};
  return first;
}

void BlockDrawStore::restartCounter(int counter, qint64 value) {
  // The block's numbers belong to the counting before the restart, which hands them out again later on:
  // they are no gap, and none of them may follow the restart.
  blocks_.remove(counter);
  stored_.restartCounter(counter, value);
}

void BlockDrawStore::passDate(const QString &controlId, int slot, const QDate &date,
                              const std::function<void()> &newDay) {
  const QPair<QString, int> key(controlId.trimmed(), slot);
  const auto seen = datesSeen_.constFind(key);
  const bool newDayInRun = seen != datesSeen_.cend() && *seen != date;
  datesSeen_.insert(key, date);
  stored_.passDate(controlId, slot, date, newDay);
  if (newDayInRun) dropRestartedBlocks();
}

// Another program may have started the new day first and restarted a counter below a block of this run; the
// block's numbers then come round again in the new counting, and none of them may be printed now.
void BlockDrawStore::dropRestartedBlocks() {
  for (auto it = blocks_.begin(); it != blocks_.end();) {
    if (it->next < it->end && stored_.counterValue(it.key()) < it->end)
      it = blocks_.erase(it);
    else
      ++it;
  }
}

QList<QPair<int, qint64>> BlockDrawStore::releaseUndrawn() {
  QList<int> counters = blocks_.keys();
  std::sort(counters.begin(), counters.end());
  QList<QPair<int, qint64>> undrawn;
  for (const int counter : counters)
    for (qint64 value = blocks_[counter].next; value < blocks_[counter].end; ++value) undrawn.append({counter, value});
  blocks_.clear();
  return undrawn;
}

}  // namespace op
