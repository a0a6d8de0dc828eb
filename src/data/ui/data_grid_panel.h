#pragma once

#include <QFrame>

#include <memory>

#include "data/data_grid_model.h"
#include "data/grid_print_rows.h"
#include "data/table_loader.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace op::data {

// The panel "DbPanel" below the fill-in area: the find bar, the print options, the mark buttons, the row
// count and the grid "TExcelDbGrid" of one external table. The table is read on a worker thread while
// the panel says "正在读取…"; every move to a row fills the template's column-bound fields from it.
class TDataGridPanel : public QFrame {
  Q_OBJECT

 public:
  static const QString kClosedCaption;   // "未打开Excel"
  static const QString kReadingCaption;  // "正在读取…"

  explicit TDataGridPanel(QWidget *parent = nullptr);
  ~TDataGridPanel() override;

  // Starts reading a table; `title` names the source in messages. The previous table is closed first. The
  // writer stores the user's mark changes in the source.
  void open(const QString &title, TableReadJob job, DataGridModel::MarkWriter writer = {});
  // Stops a read, empties the grid: the count is emptied, the caption reads "未打开Excel".
  void close();
  bool isOpen() const { return open_; }
  bool isReading() const;
  // Blocks until the read ended (tests, headless use); true when a table is open then.
  bool waitForOpen(int timeoutMs = 30000);

  DataGridModel &model() { return model_; }
  GridPrintRows &printRows() { return rows_; }
  int currentRow() const;
  void setCurrentRow(int row);
  // Fills the template's column-bound fields from a row without moving to it (the preview draws rows so).
  void fillFields(int row) const;

  // "全部选择", "全部取消", "查找" (the column list's column, the search box's text).
  void markAll();
  void clearAll();
  bool find();

  QTableView *grid() const { return grid_; }
  QComboBox *columnList() const { return columnList_; }
  QLineEdit *findBox() const { return findBox_; }
  QPushButton *findButton() const { return findButton_; }
  QPushButton *markAllButton() const { return markAll_; }
  QPushButton *clearAllButton() const { return clearAll_; }
  QCheckBox *autoPrint() const { return autoPrint_; }
  QCheckBox *nextRecord() const { return nextRecord_; }
  QLabel *recordCount() const { return count_; }
  QLabel *caption() const { return caption_; }

 signals:
  // The table is open and every row read.
  void opened();
  // Reading failed: the message names the source and the cause.
  void openFailed(const QString &message);
  // The current row changed (after the template's fields were filled from it).
  void rowEntered(int row);

 private:
  QWidget *createBar();
  void columnsArrived(const QStringList &columns);
  void rowsArrived(const QList<QStringList> &rows, const QList<QVariantList> &keys);
  void readFinished(const QString &error);
  void prepareGrid();
  void showCount();
  void enterRow(int row);

  DataGridModel model_;
  GridPrintRows rows_;
  TableLoader loader_;
  QString title_;
  DataGridModel::MarkWriter pendingWriter_;
  bool open_ = false;

  QLabel *caption_ = nullptr;
  QWidget *bar_ = nullptr;
  QComboBox *columnList_ = nullptr;
  QLineEdit *findBox_ = nullptr;
  QPushButton *findButton_ = nullptr;
  QCheckBox *autoPrint_ = nullptr;
  QCheckBox *nextRecord_ = nullptr;
  QPushButton *markAll_ = nullptr;
  QPushButton *clearAll_ = nullptr;
  QLabel *count_ = nullptr;
  QTableView *grid_ = nullptr;
};

}  // namespace op::data
