#include "data/csv_reader.h"

#include <cstring>

namespace op::data {
namespace {

constexpr qsizetype kMaxRecordBytes = 1 << 20;
constexpr qint64 kBlockBytes = 1 << 20;

}  // namespace

bool CsvReader::open(const QString &path, QString *error) {
  path_ = path;
  file_.setFileName(path);
  if (!file_.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("无法打开数据文件 %1: %2").arg(path, file_.errorString());
    return false;
  }
  buffer_ = readBlock();
  if (buffer_.startsWith("\xFF\xFE") || buffer_.startsWith("\xFE\xFF")) {
    if (error) *error = QStringLiteral("数据文件 %1 是 UTF-16 编码, 请另存为 UTF-8 编码的 CSV 文件").arg(path);
    return false;
  }
  pos_ = buffer_.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  return true;
}

// The next block of the file, no larger than what is left of it (a small file is not given a whole block's
// buffer); one byte more is asked for, so a short read tells the file's end.
QByteArray CsvReader::readBlock() {
  const qint64 left = file_.isSequential() ? kBlockBytes : qMax<qint64>(file_.bytesAvailable(), 0);
  const qint64 wanted = qMin(kBlockBytes, left + 1);
  QByteArray block = file_.read(wanted);
  eof_ = block.size() < wanted;
  return block;
}

bool CsvReader::refill() {
  if (eof_) return false;
  buffer_.remove(0, pos_);
  pos_ = 0;
  const QByteArray more = readBlock();
  buffer_ += more;
  return !more.isEmpty();
}

qsizetype CsvReader::scan(bool &quoted, int &lineBreaks) const {
  const char *data = buffer_.constData();
  const qsizetype size = buffer_.size();
  quoted = false;
  lineBreaks = 0;
  // Most records hold no quote: the line break ends them.
  const auto *newline = static_cast<const char *>(std::memchr(data + pos_, '\n', size_t(size - pos_)));
  const qsizetype lineEnd = newline ? newline - data : size;
  if (!std::memchr(data + pos_, '"', size_t(lineEnd - pos_))) {
    const auto *cr = static_cast<const char *>(std::memchr(data + pos_, '\r', size_t(lineEnd - pos_)));
    return cr ? cr - data : lineEnd;
  }
  bool fieldStart = true;
  qsizetype i = pos_;
  for (; i < size; ++i) {
    const char c = data[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < size && data[i + 1] == '"') {
          ++i;
        } else if (i + 1 == size && !eof_) {
          break;  // whether the quote is doubled is in the next block
        } else {
          quoted = false;
        }
      } else if (c == '\n') {
        ++lineBreaks;
      }
      continue;
    }
    if (c == '\n' || c == '\r') break;
    quoted = fieldStart && c == '"';
    fieldStart = c == ',';
  }
  return i;
}

bool CsvReader::next(QByteArrayView &record) {
  if (!error_.isEmpty()) return false;
  for (;;) {
    // Scans from the record's start; a record cut by the block's end is scanned again after a refill.
    bool quoted = false;
    int lineBreaks = 0;
    const qsizetype i = scan(quoted, lineBreaks);
    const char *data = buffer_.constData();
    const qsizetype size = buffer_.size();
    if (i - pos_ > kMaxRecordBytes) {
      error_ = QStringLiteral("数据文件 %1 第 %2 行: 一条记录超过 1 MiB").arg(path_).arg(nextLine_);
      return false;
    }
    const bool ended = i < size && !quoted;
    if (!ended && !eof_) {
      refill();
      continue;
    }
    if (!ended && quoted) {
      error_ = QStringLiteral("数据文件 %1 第 %2 行: 引号没有闭合").arg(path_).arg(nextLine_);
      return false;
    }
    if (!ended && pos_ >= size) return false;  // the end of the file
    record = QByteArrayView(data + pos_, i - pos_);
    recordLine_ = nextLine_;
    nextLine_ += 1 + lineBreaks;
    pos_ = i;
    if (pos_ < size && data[pos_] == '\r') ++pos_;
    if (pos_ < size && data[pos_] == '\n' && (i == pos_ || data[i] == '\r')) ++pos_;
    return true;
  }
}

}  // namespace op::data
