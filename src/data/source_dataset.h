#pragma once

#include "data/data_source.h"
#include "printing/print_dataset.h"

namespace op::data {

// One table of a source as the print runs walk it: only the current row is held; moving forward reads on,
// moving back starts the stream again. The source must stay open while the data set is used.
class SourceDataSet : public PrintDataSet {
 public:
  // Opens the table and learns its row count (reading the rows once when the source cannot count them
  // cheaply); false with a message naming the source and the cause.
  bool open(DataSource &source, const QString &table, QString *error);
  bool isOpen() const override { return stream_ != nullptr; }

  int rowCount() const override { return count_; }
  int currentRow() const override { return current_; }
  void moveTo(int row) override;
  QStringList columnNames() const override { return columns_; }
  QString value(int column) const override;
  using PrintDataSet::value;

  // Set when a row could not be read (the source failed or ended early): the cursor is then past the end,
  // and a run that stopped there did not print every row.
  QString error() const { return error_; }

 private:
  bool restart(QString *error);
  bool readNext();

  DataSource *source_ = nullptr;
  QString table_;
  std::unique_ptr<RowStream> stream_;
  QStringList columns_;
  SourceRow row_;
  int streamRow_ = -1;  // index of the row held in row_
  int current_ = 0;
  int count_ = 0;
  QString error_;
};

}  // namespace op::data
