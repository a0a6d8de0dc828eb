#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace op::data {

// Reads the records of a CSV file from the first to the last in large blocks, by the rules of the print
// runs' CSV reader (RFC 4180: a quote opens a quoted field only at a field's start, quoted fields may hold
// separators, doubled quotes and line breaks; a BOM is skipped; UTF-16 files, unclosed quotes and records
// over 1 MiB are refused with the line named).
class CsvReader {
 public:
  bool open(const QString &path, QString *error);
  // The next record's bytes without its line break, valid until the next call; false at the end or after a
  // failure (error()).
  bool next(QByteArrayView &record);
  QString error() const { return error_; }
  // Line on which the record last returned starts (the header is line 1).
  int line() const { return recordLine_; }

 private:
  QByteArray readBlock();
  bool refill();
  // End of the record starting at pos_ within the buffer (the line break or the buffer's end); `quoted` tells
  // whether it ends inside a quoted field, `lineBreaks` counts the line breaks inside quoted fields.
  qsizetype scan(bool &quoted, int &lineBreaks) const;

  QFile file_;
  QString path_;
  QByteArray buffer_;
  qsizetype pos_ = 0;
  bool eof_ = false;
  int nextLine_ = 1;
  int recordLine_ = 0;
  QString error_;
};

}  // namespace op::data
