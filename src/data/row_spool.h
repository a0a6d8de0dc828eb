#pragma once

#include <QStringList>
#include <QTemporaryFile>

#include <memory>

namespace op::data {

// The rows of one table once read, kept in a temporary file in the order they came, so that reading them
// again (a print run walks its rows more than once: counting, checking, printing) costs no more than
// reading that file back. Cells are stored as their UTF-16 text, so nothing is converted either way.
class RowSpool {
 public:
  // False when no temporary file can be made: the caller then reads its source again.
  bool begin();
  void append(const QStringList &cells);
  // Every row has been appended.
  void finish();
  bool complete() const { return complete_; }
  qint64 rowCount() const { return rows_; }

  // Reads a complete spool from its first row on; spools of one table may be read by several readers.
  class Reader {
   public:
    explicit Reader(const QString &path);
    bool isOpen() const { return file_.isOpen(); }
    // The next row; false at the end.
    bool next(QStringList &cells);

   private:
    QFile file_;
    QByteArray record_;
  };
  std::unique_ptr<Reader> read() const;

 private:
  QTemporaryFile file_;
  QByteArray record_;
  qint64 rows_ = 0;
  bool complete_ = false;
};

}  // namespace op::data
