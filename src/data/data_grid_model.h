#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <vector>

#include "data/packed_rows.h"

namespace op::data {

// The rows of one external table as the data grid shows them. Rows arrive in batches while the table is
// read (from a TableLoader) and are kept packed, one text per row, in a temporary file (PackedRows), so a
// large table costs little memory; each batch is handed to the view as it arrives, so the first rows show
// at once and the scroll bar always spans every row read. Cells are split out of their row only when the
// view asks for them.
//
// A column named BoPrint (any case, also with its double quotes as part of the name) is the print mark:
// it shows as the check-box column "<打印>" and the marks live in the model (the grid's selection list). A
// source that can store marks is told of every change through the mark writer.
class DataGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Stores marks in the source: (row, marked) for one row, (-1, marked) for every row. False when the
  // source refused; the marks in the grid stay as the user set them.
  using MarkWriter = std::function<bool(int row, bool marked)>;

  static const QString kPrintTitle;  // "<打印>"

  explicit DataGridModel(QObject *parent = nullptr);

  // Forgets every row and takes a new header (no columns: nothing open).
  void reset(const QStringList &columns);
  // `keys`: one per row for a source that can store marks, else empty.
  void appendRows(const QList<QStringList> &rows, const QList<QVariantList> &keys = {});
  // The key values of a row (empty when the source gave none).
  QVariantList rowKey(int row) const;
  void setMarkWriter(MarkWriter writer) { writeMark_ = std::move(writer); }

  QStringList columns() const { return columns_; }
  // Every row read so far.
  int totalRows() const { return int(rows_.size()); }
  // The print-mark column, -1 when the table has none.
  int printColumn() const { return printColumn_; }
  bool hasPrintColumn() const { return printColumn_ >= 0; }

  QString text(int row, int column) const;
  QStringList rowTexts(int row) const;
  // (column name, text) of a row, the print column giving its mark as 1 or 0.
  QList<QPair<QString, QString>> namedValues(int row) const;

  bool isMarked(int row) const;
  int markedCount() const;
  // "全部选择" / "全部取消" / a press on a row's box; nothing without a print column.
  void markAll();
  void clearAll();
  void toggle(int row);

  // The first row whose `column` text, trimmed and upper-cased, equals or contains `text` likewise
  // trimmed and upper-cased (an empty text only matches a blank value); -1 when none.
  int find(int column, const QString &text) const;

  // QAbstractItemModel
  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role) override;

 signals:
  void marksChanged();
  // A source refused to store a mark: its text.
  void markWriteFailed(const QString &message);

 private:
  void setAllMarks(bool marked);

  QStringList columns_;
  PackedRows rows_;  // cells joined by the unit separator
  std::vector<quint8> marks_;
  std::vector<QVariantList> keys_;
  int printColumn_ = -1;
  MarkWriter writeMark_;
};

// True for BoPrint in any case, also written with its double quotes.
bool isPrintMarkColumn(const QString &name);

}  // namespace op::data
