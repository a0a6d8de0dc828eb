/*
 * Undo history kept as a list of snapshots with a cursor. record drops any redo tail, appends, and
 * trims the oldest entry beyond the limit. undo and redo only move the cursor.
 */
#include "designer/design_history.h"

namespace op {

void DesignHistory::reset(const DesignSnapshot &start) {
  snapshots_ = {start};
  index_ = 0;
}

bool DesignHistory::record(const DesignSnapshot &snapshot) {
  if (snapshot == current()) return false;
  // Dropping everything after the cursor discards the undone snapshots.
  snapshots_.resize(index_ + 1);
  snapshots_ << snapshot;
  // With limit 200, a 201st snapshot removes the oldest, and the cursor ends on index 199.
  if (snapshots_.size() > limit_) snapshots_.removeFirst();
  index_ = snapshots_.size() - 1;
  return true;
}

const DesignSnapshot &DesignHistory::undo() {
  if (canUndo()) --index_;
  return current();
}

const DesignSnapshot &DesignHistory::redo() {
  if (canRedo()) ++index_;
  return current();
}

}  // namespace op
