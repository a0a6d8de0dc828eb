/*
 * Provides the rows a print run walks. PrintDataSet's shared helpers find columns by trimmed,
 * case-insensitive name and skip rows whose BoPrint value is 0. MemoryDataSet keeps every row in
 * lists. CsvDataSet scans the file once in open, recording each non-blank record's byte offset and
 * whether all of it is UTF-8. moveTo then seeks to one offset, reads that record with readRecord,
 * splits it with splitRecord and decodes it into values_.
 */
#include "printing/print_dataset.h"

#include "core/codepage936.h"

namespace op {

int PrintDataSet::columnIndex(const QString &name) const {
  const QString wanted = name.trimmed();
  const QStringList names = columnNames();
  for (int i = 0; i < names.size(); ++i)
    if (names[i].trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString PrintDataSet::value(const QString &name) const {
  const int column = columnIndex(name);
  return column < 0 ? QString() : value(column);
}

int PrintDataSet::printFlagColumn() const {
  const int column = columnIndex(QStringLiteral("BoPrint"));
  return column >= 0 ? column : columnIndex(QStringLiteral("\"BoPrint\""));
}

bool PrintDataSet::currentRowPrintable() const {
  const int column = printFlagColumn();
  if (column < 0 || eof()) return true;
  bool ok = false;
  // Only text that parses as the integer 0 blocks a row: " 0 " blocks, while an empty value, "no"
  // or "0.0" still print.
  const int flag = value(column).trimmed().toInt(&ok);
  return !(ok && flag == 0);
}

int PrintDataSet::printableRowCount() {
  // Without a flag column every row counts and the cursor is not moved at all.
  if (printFlagColumn() < 0) return rowCount();
  const int current = currentRow();
  int printable = 0;
  for (first(); !eof(); next())
    if (currentRowPrintable()) ++printable;
  // current may be rowCount(), which moveTo keeps past the end, so an exhausted cursor stays
  // exhausted.
  moveTo(current);
  return printable;
}

MemoryDataSet::MemoryDataSet(QStringList columns, QList<QStringList> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)) {}

void MemoryDataSet::moveTo(int row) {
  // Any row out of range parks the cursor at rowCount(), so eof() is true.
  current_ = row < 0 || row >= rowCount() ? rowCount() : row;
}

QString MemoryDataSet::value(int column) const {
  if (eof() || column < 0) return {};
  const QStringList &row = rows_[current_];
  // A row shorter than the header reads its missing columns as empty.
  return column < row.size() ? row[column] : QString();
}

namespace {

constexpr qsizetype kMaxRecordBytes = 1 << 20;

struct RecordRead {
  enum Problem { None, Unclosed, TooLong };
  QByteArray bytes;  // without the final line break
  bool atEnd = false;
  // Counted so that reported line numbers follow the file's physical lines.
  int lineBreaks = 0;  // line breaks inside quoted fields
  Problem problem = None;
};

// Reads one record from the file's position up to a line break outside quotes. As RFC 4180 reads it, a quote
// opens a quoted field only at the start of a field; elsewhere it is an ordinary character.
RecordRead readRecord(QFile &file) {
  RecordRead read;
  bool fieldStart = true;
  bool quoted = false;
  char c = 0;
  while (file.getChar(&c)) {
    // Checked before appending, so no record grows past kMaxRecordBytes bytes.
    if (read.bytes.size() >= kMaxRecordBytes) {
      read.problem = RecordRead::TooLong;
      return read;
    }
    if (quoted) {
      if (c == '"') {
        // A doubled quote stays inside the field; any other quote closes it.
        char n = 0;
        // One byte of look-ahead: a second quote is an escaped quote, anything else is pushed back
        // and the field closes.
        const bool more = file.getChar(&n);
        if (more && n == '"') {
          read.bytes.append(c);
        } else {
          if (more) file.ungetChar(n);
          quoted = false;
        }
      } else if (c == '\n') {
        ++read.lineBreaks;
      }
      // The raw bytes keep their quotes and line breaks; splitRecord unquotes them later.
      read.bytes.append(c);
      continue;
    }
    if (c == '\n' || c == '\r') {
      char n = 0;
      // CR, LF and CRLF each end a record; a CR not followed by LF gives the next byte back.
      if (c == '\r' && file.getChar(&n) && n != '\n') file.ungetChar(n);
      return read;
    }
    // A quote opens a field only at the record's start or right after a comma: in a,"b,c" it
    // opens, in a,x"b it is text.
    quoted = fieldStart && c == '"';
    fieldStart = c == ',';
    read.bytes.append(c);
  }
  read.atEnd = true;
  // End of file also ends the last record; a quote still open there is reported as Unclosed.
  if (quoted) read.problem = RecordRead::Unclosed;
  return read;
}

bool isUtf16(const QByteArray &start) {
  return start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF");
}

}  // namespace

QStringList CsvDataSet::parseRecord(const QByteArray &record) {
  QStringList fields;
  for (const QByteArray &field : splitRecord(record)) fields << QString::fromUtf8(field);
  return fields;
}

QStringList CsvDataSet::decodeRecord(const QByteArray &record) const {
  if (!codePage936_) return parseRecord(record);
  QStringList fields;
  for (const QByteArray &field : splitRecord(record)) fields << cp936::decode(field);
  return fields;
}

QList<QByteArray> CsvDataSet::splitRecord(const QByteArray &record) {
  QList<QByteArray> fields;
  QByteArray field;
  bool quoted = false;
  bool fieldStart = true;
  for (qsizetype i = 0; i < record.size(); ++i) {
    const char c = record[i];
    if (quoted) {
      if (c != '"') {
        field.append(c);
      } else if (i + 1 < record.size() && record[i + 1] == '"') {
        field.append('"');
        ++i;
      } else {
        // Text after the closing quote joins the same field unquoted: "ab"c reads as abc.
        quoted = false;
      }
    } else if (c == '"' && fieldStart) {
      quoted = true;
      fieldStart = false;
    } else if (c == ',') {
      fields << field;
      field.clear();
      fieldStart = true;
    } else {
      field.append(c);
      fieldStart = false;
    }
  }
  // The last field is appended unconditionally, so an empty record gives one empty field and "a,"
  // gives two.
  fields << field;
  return fields;
}

namespace {

QString recordProblem(const QString &path, int line, RecordRead::Problem problem) {
  if (problem == RecordRead::Unclosed) return QStringLiteral("数据文件 %1 第 %2 行: 引号没有闭合").arg(path).arg(line);
  return QStringLiteral("数据文件 %1 第 %2 行: 一条记录超过 1 MiB").arg(path).arg(line);
}

}  // namespace

bool CsvDataSet::open(const QString &path, QString *error) {
  file_.close();
  columns_.clear();
  rowStarts_.clear();
  file_.setFileName(path);
  const auto fail = [&](const QString &message) {
    if (error) *error = message;
    file_.close();
    // rowCount() becomes 0, so a failed open leaves no rows to walk.
    rowStarts_.clear();
    return false;
  };
  if (!file_.open(QIODevice::ReadOnly))
    return fail(QStringLiteral("无法打开数据文件 %1: %2").arg(path, file_.errorString()));
  if (isUtf16(file_.peek(2)))
    return fail(QStringLiteral("数据文件 %1 是 UTF-16 编码, 请另存为 UTF-8 编码的 CSV 文件").arg(path));
  if (file_.peek(3) == QByteArray("\xEF\xBB\xBF")) file_.seek(3);
  RecordRead header = readRecord(file_);
  if (header.problem != RecordRead::None) return fail(recordProblem(path, 1, header.problem));
  // A header of only whitespace counts as missing.
  if (header.bytes.trimmed().isEmpty()) return fail(QStringLiteral("数据文件没有标题行: %1").arg(path));
  // A file that is not UTF-8 throughout is taken as code page 936, as spreadsheets save CSV on Chinese systems.
  bool utf8 = header.bytes.isValidUtf8();
  int line = 2 + header.lineBreaks;
  bool atEnd = header.atEnd;
  while (!atEnd) {
    // Taken before reading, so moveTo can seek straight back to this record.
    const qint64 start = file_.pos();
    const RecordRead record = readRecord(file_);
    if (record.problem != RecordRead::None) return fail(recordProblem(path, line, record.problem));
    atEnd = record.atEnd;
    utf8 = utf8 && record.bytes.isValidUtf8();
    line += 1 + record.lineBreaks;
    if (!record.bytes.isEmpty()) rowStarts_.push_back(start);  // blank lines are not rows
  }
  codePage936_ = !utf8;
  // The header is decoded only now, once the scan has settled the encoding.
  columns_ = decodeRecord(header.bytes);
  moveTo(0);
  return true;
}

QByteArray CsvDataSet::readRecordAt(qint64 offset) {
  if (!file_.seek(offset)) return {};
  // A failed seek gives an empty record, which splits into one empty field.
  return readRecord(file_).bytes;
}

void CsvDataSet::moveTo(int row) {
  current_ = row < 0 || row >= rowCount() ? rowCount() : row;
  values_.clear();
  if (!eof()) values_ = decodeRecord(readRecordAt(rowStarts_[current_]));
}

QString CsvDataSet::value(int column) const {
  return column >= 0 && column < values_.size() ? values_[column] : QString();
}

}  // namespace op
