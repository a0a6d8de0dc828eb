/*
 * Gives the print runs a cursor that holds only one source row. open gets the row count, reading
 * the whole stream when the source returns a negative count, and then restarts the stream. moveTo
 * reads forward to the target or restarts to go back, and readNext records an error when the
 * stream ends before count_ rows.
 */
#include "data/source_dataset.h"

#include <limits>

namespace op::data {

bool SourceDataSet::restart(QString *error) {
  stream_ = source_->rows(table_, error);
  streamRow_ = -1;
  if (!stream_) return false;
  columns_ = stream_->columns();
  return true;
}

bool SourceDataSet::readNext() {
  if (stream_->next(row_)) {
    ++streamRow_;
    return true;
  }
  // If the stream ends cleanly but early, the table shrank while it was read. streamRow_ + 1 is
  // the number of rows read so far: failing while reading index 1 after index 0 reports 1 row read
  // against count_.
  error_ = stream_->error();
  if (error_.isEmpty())
    error_ = QStringLiteral("数据源 %1 的表 \"%2\" 在读取中变少了 (应有 %3 行, 只读到 %4 行)")
                 .arg(source_->displayName(), table_)
                 .arg(count_)
                 .arg(streamRow_ + 1);
  return false;
}

bool SourceDataSet::open(DataSource &source, const QString &table, QString *error) {
  source_ = &source;
  table_ = table;
  error_.clear();
  if (!restart(error)) return false;
  qint64 count = source.rowCount(table);
  if (count < 0) {
    count = 0;
    for (SourceRow row; stream_->next(row);) ++count;
    if (!stream_->error().isEmpty()) {
      if (error) *error = stream_->error();
      stream_.reset();
      return false;
    }
    if (!restart(error)) return false;
  }
  count_ = int(qMin<qint64>(count, std::numeric_limits<int>::max()));
  current_ = count_;
  moveTo(0);
  return true;
}

void SourceDataSet::moveTo(int row) {
  current_ = row < 0 || row >= count_ ? count_ : row;
  if (current_ == count_ || !stream_) return;
  if (current_ < streamRow_ && !restart(&error_)) {
    current_ = count_;
    return;
  }
  while (streamRow_ < current_) {
    if (!readNext()) {
      current_ = count_;
      return;
    }
  }
}

QString SourceDataSet::value(int column) const {
  if (eof() || column < 0 || column >= row_.cells.size()) return {};
  return row_.cells[column];
}

}  // namespace op::data
