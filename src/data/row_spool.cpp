/*
 * Writes rows to a temporary file as length-prefixed records and reads them back through Reader
 * objects, each opening the file by its name with its own position. begin() must succeed before
 * append(), and finish() must find no error before read() hands out a reader.
 */
#include "data/row_spool.h"

#include <QDir>
#include <QtEndian>

namespace op::data {
namespace {

// A row: its byte count, then per cell the count of UTF-16 units and the units; counts are 32-bit little
// endian.
void putCount(QByteArray &bytes, qsizetype count) {
  const quint32 value = qToLittleEndian(quint32(count));
  bytes.append(reinterpret_cast<const char *>(&value), sizeof value);
}

quint32 takeCount(const char *at) {
  return qFromLittleEndian<quint32>(at);
}

}  // namespace

bool RowSpool::begin() {
  file_.setFileTemplate(QDir::tempPath() + QStringLiteral("/overprint-rows-XXXXXX"));
  return file_.open();
}

void RowSpool::append(const QStringList &cells) {
  // Rebuilds the row body: cells "ab" and "" give count 2, four bytes of text and count 0, 12
  // bytes in all.
  record_.resize(0);
  for (const QString &cell : cells) {
    putCount(record_, cell.size());
    record_.append(reinterpret_cast<const char *>(cell.utf16()), cell.size() * qsizetype(sizeof(char16_t)));
  }
  QByteArray head;
  putCount(head, record_.size());
  // Results of these writes are not checked one by one; finish() looks at the file's error state
  // once for all rows.
  file_.write(head);
  file_.write(record_);
  ++rows_;
}

void RowSpool::finish() {
  complete_ = file_.flush() && file_.error() == QFileDevice::NoError;
}

std::unique_ptr<RowSpool::Reader> RowSpool::read() const {
  if (!complete_) return nullptr;
  auto reader = std::make_unique<Reader>(file_.fileName());
  return reader->isOpen() ? std::move(reader) : nullptr;
}

RowSpool::Reader::Reader(const QString &path) : file_(path) {
  file_.open(QIODevice::ReadOnly);
}

bool RowSpool::Reader::next(QStringList &cells) {
  char head[sizeof(quint32)];
  if (file_.read(head, sizeof head) != qint64(sizeof head)) return false;
  // A body shorter than its header says ends the reading as the end of the file does.
  record_.resize(takeCount(head));
  if (file_.read(record_.data(), record_.size()) != record_.size()) return false;
  cells.clear();
  const char *at = record_.constData(), *end = at + record_.size();
  // Fewer than four bytes left after the last cell are ignored.
  while (end - at >= qsizetype(sizeof(quint32))) {
    const qsizetype units = takeCount(at);
    at += sizeof(quint32);
    const qsizetype bytes = units * qsizetype(sizeof(char16_t));
    if (end - at < bytes) return false;
    cells.append(QString(reinterpret_cast<const QChar *>(at), units));
    at += bytes;
  }
  return true;
}

}  // namespace op::data
