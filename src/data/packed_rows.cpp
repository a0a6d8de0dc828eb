/*
 * Stores packed rows as raw UTF-16 in a temporary file with one byte offset per row, falling back
 * to an in-memory vector from the first failed write on. Reads come from that vector, from a cache
 * of rows read recently, or from the file.
 */
#include "data/packed_rows.h"

#include <QDir>

namespace op::data {
namespace {

constexpr int kRecentRows = 2048;

}  // namespace

PackedRows::PackedRows() : recent_(kRecentRows) {
  file_.setFileTemplate(QDir::tempPath() + QStringLiteral("/overprint-grid-XXXXXX"));
}

void PackedRows::clear() {
  starts_.clear();
  starts_.shrink_to_fit();
  inMemory_.clear();
  inMemory_.shrink_to_fit();
  recent_.clear();
  end_ = 0;
  if (onDisk_) file_.resize(0);
}

void PackedRows::append(const QString &packed) {
  // The file is opened on the first append after construction or clear(); clear() only truncates
  // an open file, so it is reused.
  if (starts_.empty() && inMemory_.empty()) onDisk_ = file_.isOpen() || file_.open();
  starts_.push_back(end_);
  if (onDisk_ && write(packed)) return;
  // No temporary file, or the disk is full: this row and those after it stay in memory.
  onDisk_ = false;
  // Rows already on disk are padded as null strings, which at() tells apart from rows held in
  // memory.
  inMemory_.resize(starts_.size() - 1);
  inMemory_.push_back(packed);
}

bool PackedRows::write(const QString &packed) {
  const qint64 bytes = packed.size() * qint64(sizeof(char16_t));
  // The seek back to end_ is needed because readBack moves the same file's position.
  if (file_.pos() != end_ && !file_.seek(end_)) return false;
  if (file_.write(reinterpret_cast<const char *>(packed.utf16()), bytes) != bytes) return false;
  end_ += bytes;
  return true;
}

QString PackedRows::at(qsizetype row) const {
  if (row < 0 || row >= size()) return {};
  if (row < qsizetype(inMemory_.size()) && !inMemory_[size_t(row)].isNull()) return inMemory_[size_t(row)];
  if (const QString *cached = recent_.object(row)) return *cached;
  QString text = readBack(row);
  recent_.insert(row, new QString(text));
  return text;
}

QString PackedRows::readBack(qsizetype row) const {
  const qint64 start = starts_[size_t(row)];
  const qint64 end = row + 1 < size() ? starts_[size_t(row) + 1] : end_;
  // Offsets 0 and 12 give a row of 12 bytes, that is 6 UTF-16 units.
  QString text((end - start) / qint64(sizeof(char16_t)), Qt::Uninitialized);
  if (!file_.seek(start) || file_.read(reinterpret_cast<char *>(text.data()), end - start) != end - start) return {};
  return text;
}

}  // namespace op::data
