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
