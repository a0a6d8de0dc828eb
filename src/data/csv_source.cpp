#include "data/csv_source.h"

#include "core/codepage936.h"
#include "data/csv_reader.h"
#include "printing/print_dataset.h"

#include <QFileInfo>

#include <cstring>

namespace op::data {
namespace {

// True when the bytes are UTF-8 throughout: no stray continuation bytes, overlong forms, surrogates or
// values past U+10FFFF. Runs of ASCII are skipped eight bytes at a time.
bool isUtf8(QByteArrayView bytes) {
  const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
  const auto *end = p + bytes.size();
  const auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
  while (p < end) {
    if (end - p >= 8) {
      quint64 eight = 0;
      std::memcpy(&eight, p, 8);
      if ((eight & 0x8080808080808080ULL) == 0) {
        p += 8;
        continue;
      }
    }
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
    } else if (c >= 0xC2 && c < 0xE0) {
      if (end - p < 2 || !continuation(p[1])) return false;
      p += 2;
    } else if (c >= 0xE0 && c < 0xF0) {
      if (end - p < 3 || !continuation(p[1]) || !continuation(p[2])) return false;
      if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] >= 0xA0)) return false;
      p += 3;
    } else if (c >= 0xF0 && c < 0xF5) {
      if (end - p < 4 || !continuation(p[1]) || !continuation(p[2]) || !continuation(p[3])) return false;
      if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] >= 0x90)) return false;
      p += 4;
    } else {
      return false;
    }
  }
  return true;
}

// Splits a decoded record by the rules of the reader: a quote opens a quoted field only at a field's start;
// inside it separators are text and a doubled quote is one quote. Quotes and separators are ASCII, so they
// never occur inside another character's bytes and splitting the decoded text gives what splitting the bytes
// would.
void splitDecoded(QStringView record, QStringList &fields) {
  fields.clear();
  QString field;
  bool quoted = false, fieldStart = true;
  for (qsizetype i = 0; i < record.size(); ++i) {
    const QChar c = record[i];
    if (quoted) {
      if (c != u'"') {
        field.append(c);
      } else if (i + 1 < record.size() && record[i + 1] == u'"') {
        field.append(c);
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == u'"' && fieldStart) {
      quoted = true;
      fieldStart = false;
    } else if (c == u',') {
      fields.append(field);
      field.clear();
      fieldStart = true;
    } else {
      field.append(c);
      fieldStart = false;
    }
  }
  fields.append(field);
}

// A record without quotes is split at its commas and each field decoded on its own.
void splitPlain(QByteArrayView record, QStringList &fields) {
  fields.clear();
  const char *start = record.data(), *end = start + record.size();
  for (;;) {
    const auto *comma = static_cast<const char *>(std::memchr(start, ',', size_t(end - start)));
    fields.append(QString::fromUtf8(start, (comma ? comma : end) - start));
    if (!comma) return;
    start = comma + 1;
  }
}

void decodeRecord(QByteArrayView record, bool codePage936, QStringList &fields) {
  if (!codePage936) {
    if (!std::memchr(record.data(), '"', size_t(record.size()))) return splitPlain(record, fields);
    return splitDecoded(QString::fromUtf8(record), fields);
  }
  // Code page 936 text that is not valid may hold stray bytes: each field is decoded on its own.
  fields.clear();
  for (const QByteArray &field : CsvDataSet::splitRecord(record.toByteArray())) fields << cp936::decode(field);
}

class CsvRowStream : public RowStream {
 public:
  CsvRowStream(bool codePage936, qint64 rows) : codePage936_(codePage936), rows_(rows) {}
  bool open(const QString &path, QString *error) {
    if (!reader_.open(path, error)) return false;
    QByteArrayView header;
    while (reader_.next(header) && header.isEmpty()) {
    }
    decodeRecord(header, codePage936_, columns_);
    return true;
  }
  QStringList columns() const override { return columns_; }
  qint64 rowCount() const override { return rows_; }
  bool next(SourceRow &row) override {
    row.key.clear();
    QByteArrayView record;
    while (reader_.next(record)) {
      if (record.isEmpty()) continue;  // blank lines are not rows
      decodeRecord(record, codePage936_, row.cells);
      row.cells.resize(columns_.size());
      return true;
    }
    return false;
  }
  QString error() const override { return reader_.error(); }

 private:
  CsvReader reader_;
  bool codePage936_;
  qint64 rows_;
  QStringList columns_;
};

}  // namespace

bool CsvSource::open(QString *error) {
  CsvReader reader;
  if (!reader.open(path_, error)) return false;
  QByteArrayView record;
  bool header = false, utf8 = true;
  qint64 rows = 0;
  while (reader.next(record)) {
    utf8 = utf8 && isUtf8(record);
    if (!header) {
      header = !record.trimmed().isEmpty();
      if (!header) break;
    } else if (!record.isEmpty()) {
      ++rows;
    }
  }
  if (!reader.error().isEmpty()) {
    if (error) *error = reader.error();
    return false;
  }
  if (!header) {
    if (error) *error = QStringLiteral("数据文件没有标题行: %1").arg(path_);
    return false;
  }
  // A file that is not UTF-8 throughout is taken as code page 936, as spreadsheets save CSV on Chinese systems.
  codePage936_ = !utf8;
  rowCount_ = rows;
  open_ = true;
  return true;
}

QStringList CsvSource::tables(QString *error) {
  if (!open_) {
    if (error) *error = QStringLiteral("数据源没有打开: %1").arg(path_);
    return {};
  }
  return {QFileInfo(path_).completeBaseName()};
}

bool CsvSource::knowsTable(const QString &table, QString *error) const {
  const QString name = QFileInfo(path_).completeBaseName();
  if (table.isEmpty() || table.trimmed().compare(name, Qt::CaseInsensitive) == 0) return true;
  if (error) *error = QStringLiteral("数据文件 %1 中没有表 \"%2\"").arg(path_, table);
  return false;
}

std::unique_ptr<RowStream> CsvSource::rows(const QString &table, QString *error) {
  if (!open_) {
    if (error) *error = QStringLiteral("数据源没有打开: %1").arg(path_);
    return nullptr;
  }
  if (!knowsTable(table, error)) return nullptr;
  auto stream = std::make_unique<CsvRowStream>(codePage936_, rowCount_);
  if (!stream->open(path_, error)) return nullptr;
  return stream;
}

qint64 CsvSource::rowCount(const QString &table) { return knowsTable(table, nullptr) ? rowCount_ : -1; }

}  // namespace op::data
