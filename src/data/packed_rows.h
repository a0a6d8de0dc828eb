#pragma once

#include <QCache>
#include <QString>
#include <QTemporaryFile>

#include <vector>

namespace op::data {

// Rows of the data grid, each packed into one text, kept in a temporary file with the start of every row
// in memory: a table of a hundred megabytes costs the grid eight bytes a row, and the rows last asked for
// (those on screen) are kept at hand. When no temporary file can be made the rows stay in memory.
class PackedRows {
 public:
  PackedRows();

  void clear();
  void append(const QString &packed);
  qsizetype size() const { return qsizetype(starts_.size()); }
  // Row `row` as appended; empty when it cannot be read back.
  QString at(qsizetype row) const;

 private:
  bool write(const QString &packed);
  QString readBack(qsizetype row) const;

  mutable QTemporaryFile file_;
  bool onDisk_ = false;
  std::vector<qint64> starts_;  // byte offset of each row in the file
  qint64 end_ = 0;
  std::vector<QString> inMemory_;
  mutable QCache<qsizetype, QString> recent_;
};

}  // namespace op::data
