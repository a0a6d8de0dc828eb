/*
 * Adapts DataGridModel to PrintDataSet: a cursor over the model's rows whose every move is
 * reported through the callback.
 */
#include "data/grid_print_rows.h"

#include "data/data_grid_model.h"

namespace op::data {

GridPrintRows::GridPrintRows(DataGridModel &model, std::function<void(int row)> moved)
    : model_(model), moved_(std::move(moved)) {}

bool GridPrintRows::isOpen() const {
  return !model_.columns().isEmpty();
}

int GridPrintRows::rowCount() const {
  return model_.totalRows();
}

void GridPrintRows::moveTo(int row) {
  // Any row out of range, such as -1 or 10 of 10 rows, parks the cursor at rowCount(), the end
  // position.
  current_ = row < 0 || row >= rowCount() ? rowCount() : row;
  if (moved_) moved_(current_);
}

QStringList GridPrintRows::columnNames() const {
  return model_.columns();
}

QString GridPrintRows::value(int column) const {
  if (eof()) return {};
  if (column == model_.printColumn()) return QString::number(model_.isMarked(current_) ? 1 : 0);
  return model_.text(current_, column);
}

}  // namespace op::data
