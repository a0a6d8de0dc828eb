#pragma once

#include <QList>
#include <QString>

namespace op {

// The two texts that make up a template: its document and its settings document.
struct DesignSnapshot {
  QString document;
  QString settings;
  bool operator==(const DesignSnapshot &other) const = default;
};

// Undo and redo by snapshots: the texts after each change. Recording texts equal to the current ones adds
// nothing; recording after an undo drops the undone snapshots. The oldest snapshots beyond `limit` go.
class DesignHistory {
 public:
  explicit DesignHistory(int limit = 200) : limit_(limit) {}

  // Starts afresh from `start`.
  void reset(const DesignSnapshot &start);
  // True when `snapshot` differed from the current one and was added.
  bool record(const DesignSnapshot &snapshot);
  bool canUndo() const { return index_ > 0; }
  bool canRedo() const { return index_ + 1 < snapshots_.size(); }
  // The snapshot to restore; the current one when there is nothing to undo or redo.
  const DesignSnapshot &undo();
  const DesignSnapshot &redo();
  const DesignSnapshot &current() const { return snapshots_.at(index_); }

 private:
  QList<DesignSnapshot> snapshots_{DesignSnapshot()};
  qsizetype index_ = 0;
  int limit_;
};

}  // namespace op
