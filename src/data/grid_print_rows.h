#pragma once

#include <functional>

#include "printing/print_dataset.h"

namespace op::data {

class DataGridModel;

// The data grid's rows as a print run walks them. The print-mark column reads as the grid's marks (1 or
// 0), so a run prints the marked rows only; a table without that column prints every row. Every move of
// the cursor is passed on, so the grid's current row and the template's fields follow the run.
class GridPrintRows : public PrintDataSet {
 public:
  // `moved` is told the new row (rowCount() past the end).
  GridPrintRows(DataGridModel &model, std::function<void(int row)> moved = {});

  bool isOpen() const override;
  int rowCount() const override;
  int currentRow() const override { return current_; }
  void moveTo(int row) override;
  QStringList columnNames() const override;
  QString value(int column) const override;
  using PrintDataSet::value;

  // Sets the cursor without telling (the grid moved by itself).
  void follow(int row) { current_ = row; }

 private:
  DataGridModel &model_;
  std::function<void(int row)> moved_;
  int current_ = 0;
};

}  // namespace op::data
