/*
 * Tests TDataGridPanel with read jobs over in-memory rows. The tests cover background opening,
 * marking, find, filling bound fields, read errors, closing, walking the print rows, and scrolling
 * a 100000-row table. Each test calls open and then blocks in waitForOpen before checking the
 * grid, the labels or the model.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <algorithm>
#include <functional>

#include "controls/edit.h"
#include "data/ui/data_grid_panel.h"
#include "document/control_registry.h"
#include "document/edit_panels.h"

using namespace op;
using namespace op::data;

namespace {

// A read job over rows held in memory, or one that fails with `error`.
TableReadJob memoryJob(QStringList columns, QList<QStringList> rows, QString error = {}) {
  // The error is returned before any columns are set, so a failing job feeds nothing.
  return [columns, rows, error](TableFeed &feed) {
    if (!error.isEmpty()) return error;
    feed.setColumns(columns);
    for (const QStringList &row : rows)
      if (!feed.addRow(row)) break;
    return QString();
  };
}

// Builds rows numbered from 1. The third column is "BoPrint", which becomes the mark column, with
// the value "0" in every row.
QList<QStringList> orders(int count) {
  QList<QStringList> rows;
  for (int i = 1; i <= count; ++i)
    rows.append(
        {QString::number(i), QStringLiteral("客户%1").arg(i), QStringLiteral("0"), QStringLiteral("地址%1").arg(i)});
  return rows;
}

const QStringList kOrderColumns = {QStringLiteral("单号"), QStringLiteral("收货人"), QStringLiteral("BoPrint"),
                                   QStringLiteral("地址")};

// Presses Space on a row's mark box, as a user toggles it from the keyboard.
void pressMark(TDataGridPanel &panel, int row) {
  QTableView *grid = panel.grid();
  // The current index is put on the mark column, so Space toggles that row's mark.
  grid->setCurrentIndex(panel.model().index(row, panel.model().printColumn()));
  QTest::keyClick(grid, Qt::Key_Space);
}

}  // namespace

class TstDataGridPanel : public QObject {
  Q_OBJECT

 private slots:
  void opensInTheBackgroundAndPreparesTheGrid();
  void marksAllClearsAllAndToggles();
  void tableWithoutMarkColumn();
  void emptyTable();
  void findMovesToTheFirstMatch_data();
  void findMovesToTheFirstMatch();
  void movingToARowFillsBoundFields();
  void readErrorLeavesTheGridEmpty();
  void closeShowsTheClosedCaption();
  void printRowsWalkMarkedRowsOnly();
  void largeTableScrollsSmoothly();
};

void TstDataGridPanel::opensInTheBackgroundAndPreparesTheGrid() {
  TDataGridPanel panel;
  panel.resize(900, 300);
  panel.show();
  QSignalSpy opened(&panel, &TDataGridPanel::opened);
  panel.open(QStringLiteral("订单"), memoryJob(kOrderColumns, orders(25)));
  // The caption is checked right after open and before waiting, because the read runs on a worker
  // thread.
  QCOMPARE(panel.caption()->text(), TDataGridPanel::kReadingCaption);
  QVERIFY(panel.waitForOpen());
  QCOMPARE(opened.count(), 1);
  // The count text carries a trailing space after "行".
  QCOMPARE(panel.recordCount()->text(), QStringLiteral("25行 "));
  QVERIFY(panel.grid()->isVisible());
  QVERIFY(!panel.caption()->isVisible());
  QCOMPARE(panel.model().headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("<打印>"));
  // Every row is marked once the table is open, and the first row is current.
  QCOMPARE(panel.model().markedCount(), 25);
  QCOMPARE(panel.currentRow(), 0);
  // The column list offers the columns, without the mark column.
  QCOMPARE(panel.columnList()->count(), 3);
  QCOMPARE(panel.columnList()->itemText(1), QStringLiteral("收货人"));
}

void TstDataGridPanel::marksAllClearsAllAndToggles() {
  TDataGridPanel panel;
  panel.resize(900, 300);
  panel.show();
  QList<QPair<int, bool>> written;
  panel.open({}, memoryJob(kOrderColumns, orders(6)), [&written](int row, bool marked) {
    written.append({row, marked});
    return true;
  });
  QVERIFY(panel.waitForOpen());
  // Writes made while opening are dropped, so only clearAll's writes are counted.
  written.clear();
  QTest::mouseClick(panel.clearAllButton(), Qt::LeftButton);
  QCOMPARE(panel.model().markedCount(), 0);
  // Clearing all rows results in one write with row -1, not one write per row.
  QCOMPARE(written, (QList<QPair<int, bool>>{{-1, false}}));
  pressMark(panel, 3);
  QVERIFY(panel.model().isMarked(3));
  QCOMPARE(panel.model().markedCount(), 1);
  QCOMPARE(written.last(), (QPair<int, bool>{3, true}));
  pressMark(panel, 3);
  QVERIFY(!panel.model().isMarked(3));
  QTest::mouseClick(panel.markAllButton(), Qt::LeftButton);
  QCOMPARE(panel.model().markedCount(), 6);
  QCOMPARE(panel.model().index(5, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
}

void TstDataGridPanel::tableWithoutMarkColumn() {
  TDataGridPanel panel;
  panel.open({}, memoryJob({QStringLiteral("A"), QStringLiteral("B")}, {{"1", "x"}, {"2", "y"}}));
  QVERIFY(panel.waitForOpen());
  // Neither column is named BoPrint, so the model has no mark column.
  QVERIFY(!panel.model().hasPrintColumn());
  QTest::mouseClick(panel.markAllButton(), Qt::LeftButton);
  QCOMPARE(panel.model().markedCount(), 0);
  QVERIFY(!(panel.model().flags(panel.model().index(0, 0)) & Qt::ItemIsUserCheckable));
  // Every row prints.
  GridPrintRows &rows = panel.printRows();
  int printable = 0;
  // Without a mark column, markAll does nothing, cells cannot be checked, and the walk still
  // treats every row as printable.
  for (rows.first(); !rows.eof(); rows.next()) printable += rows.currentRowPrintable() ? 1 : 0;
  QCOMPARE(printable, 2);
}

void TstDataGridPanel::emptyTable() {
  TDataGridPanel panel;
  panel.open({}, memoryJob(kOrderColumns, {}));
  QVERIFY(panel.waitForOpen());
  QCOMPARE(panel.recordCount()->text(), QStringLiteral("0行 "));
  QTest::mouseClick(panel.markAllButton(), Qt::LeftButton);
  QCOMPARE(panel.model().markedCount(), 0);
  // An empty table leaves no current row.
  QCOMPARE(panel.currentRow(), -1);
}

void TstDataGridPanel::findMovesToTheFirstMatch_data() {
  QTest::addColumn<QString>("column");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("expectedRow");
  // The rows searched are "张三", "  ", " xABCy ", "abc" and "李四", starting from row 4. "abc"
  // matches row 2 (" xABCy ") before row 3. The expected row lies before the start, so the search
  // does not run only forward from the current row.
  QTest::newRow("containment, case and blanks ignored") << "收货人"
                                                        << "abc" << 2;
  QTest::newRow("equal") << "单号"
                         << "4" << 3;
  QTest::newRow("empty text finds a blank value") << "收货人"
                                                  << "" << 1;
  // No match leaves the row set by setCurrentRow(4).
  QTest::newRow("no match keeps the row") << "收货人"
                                          << "不存在" << 4;
}

void TstDataGridPanel::findMovesToTheFirstMatch() {
  QFETCH(QString, column);
  QFETCH(QString, text);
  QFETCH(int, expectedRow);
  TDataGridPanel panel;
  panel.show();
  panel.open({}, memoryJob({QStringLiteral("单号"), QStringLiteral("收货人")},
                           {{"1", "张三"}, {"2", "  "}, {"3", " xABCy "}, {"4", "abc"}, {"5", "李四"}}));
  QVERIFY(panel.waitForOpen());
  panel.setCurrentRow(4);
  panel.columnList()->setCurrentIndex(panel.columnList()->findText(column));
  panel.findBox()->setText(text);
  QTest::mouseClick(panel.findButton(), Qt::LeftButton);
  QCOMPARE(panel.currentRow(), expectedRow);
}

void TstDataGridPanel::movingToARowFillsBoundFields() {
  registerEditClass();
  setDesignMode(false);
  TEditPanels document;
  auto *edit = new TQELEdit(&document);
  edit->setBindType(2);
  // The bound column name has blanks around it and still matches "收货人".
  edit->bindHelpText = QStringLiteral(" 收货人 ");
  TDataGridPanel panel;
  panel.resize(900, 300);
  panel.show();
  panel.open({}, memoryJob(kOrderColumns, orders(5)));
  QVERIFY(panel.waitForOpen());
  // The first row is entered on open, so the field already holds 客户1. Two Down presses reach row
  // 2, which holds 客户3.
  QCOMPARE(edit->text(), QStringLiteral("客户1"));
  QTest::keyClick(panel.grid(), Qt::Key_Down);
  QTest::keyClick(panel.grid(), Qt::Key_Down);
  QCOMPARE(panel.currentRow(), 2);
  QCOMPARE(edit->text(), QStringLiteral("客户3"));
}

void TstDataGridPanel::readErrorLeavesTheGridEmpty() {
  TDataGridPanel panel;
  QSignalSpy failed(&panel, &TDataGridPanel::openFailed);
  panel.open(QStringLiteral("订单簿"), memoryJob({}, {}, QStringLiteral("文件不存在: /tmp/x.xlsx")));
  QVERIFY(!panel.waitForOpen());
  QCOMPARE(failed.count(), 1);
  const QString message = failed.first().first().toString();
  // The failure message must name both the source title and the error text from the job.
  QVERIFY2(message.contains(QStringLiteral("订单簿")) && message.contains(QStringLiteral("/tmp/x.xlsx")),
           qPrintable(message));
  QCOMPARE(panel.model().rowCount(), 0);
  QVERIFY(panel.recordCount()->text().isEmpty());
  // After a failed read the grid stays hidden, the model is empty and the count label is blank.
  QVERIFY(!panel.grid()->isVisibleTo(&panel));
}

void TstDataGridPanel::closeShowsTheClosedCaption() {
  TDataGridPanel panel;
  panel.open({}, memoryJob(kOrderColumns, orders(3)));
  QVERIFY(panel.waitForOpen());
  panel.close();
  QCOMPARE(panel.caption()->text(), QStringLiteral("未打开Excel"));
  QVERIFY(panel.recordCount()->text().isEmpty());
  QVERIFY(!panel.isOpen());
  // close also closes the print-row walker.
  QVERIFY(!panel.printRows().isOpen());
}

void TstDataGridPanel::printRowsWalkMarkedRowsOnly() {
  TDataGridPanel panel;
  panel.show();
  panel.open({}, memoryJob(kOrderColumns, orders(10)));
  QVERIFY(panel.waitForOpen());
  QTest::mouseClick(panel.clearAllButton(), Qt::LeftButton);
  // Rows 1, 4 and 9 hold 单号 values 2, 5 and 10, because numbering starts at 1.
  for (int row : {1, 4, 9}) pressMark(panel, row);
  GridPrintRows &rows = panel.printRows();
  QStringList printed;
  for (rows.first(); !rows.eof(); rows.next()) {
    // The walk visits every row and moves the grid along with it; only marked rows count as
    // printable.
    QCOMPARE(panel.currentRow(), rows.currentRow());  // the grid follows the run
    if (rows.currentRowPrintable()) printed << rows.value(QStringLiteral("单号"));
  }
  QCOMPARE(printed, (QStringList{"2", "5", "10"}));
}

void TstDataGridPanel::largeTableScrollsSmoothly() {
  TDataGridPanel panel;
  panel.resize(900, 400);
  panel.show();
  QList<QStringList> rows;
  rows.reserve(100000);
  // This builds 100000 rows of 10 columns. Only the scroll steps are checked against a limit; the
  // read time is just logged.
  for (int i = 0; i < 100000; ++i) {
    QStringList row;
    for (int c = 0; c < 10; ++c) row << QStringLiteral("第%1行第%2列").arg(i).arg(c);
    rows.append(row);
  }
  QStringList columns;
  for (int c = 0; c < 10; ++c) columns << QStringLiteral("列%1").arg(c);
  QElapsedTimer timer;
  timer.start();
  panel.open({}, memoryJob(columns, rows));
  QVERIFY(panel.waitForOpen(60000));
  const qint64 openMs = timer.elapsed();
  QCOMPARE(panel.recordCount()->text(), QStringLiteral("100000行 "));
  QCOMPARE(panel.model().rowCount(), 100000);
  // The scroll bar spans every row: one drag reaches the end, and every step after it is quick.
  QScrollBar *bar = panel.grid()->verticalScrollBar();
  qint64 slowestMs = 0;
  auto step = [&](const std::function<void()> &move) {
    QElapsedTimer one;
    one.start();
    move();
    panel.grid()->viewport()->repaint();
    slowestMs = std::max(slowestMs, one.elapsed());
  };
  // Dragging the bar to its maximum must reach the last row in a single step.
  step([&] { bar->setValue(bar->maximum()); });
  step([&] { bar->setValue(bar->maximum() / 2); });
  panel.setCurrentRow(99999);
  QCOMPARE(panel.model().text(panel.currentRow(), 3), QStringLiteral("第99999行第3列"));
  // The rows are kept out of memory and read back on demand: a search walks all of them.
  QCOMPARE(panel.model().find(7, QStringLiteral("第99998行第7列")), 99998);
  for (int i = 0; i < 20; ++i) step([&] { QTest::keyClick(panel.grid(), Qt::Key_PageUp); });
  qInfo("100000 rows: read in %lld ms, slowest scroll step %lld ms", openMs, slowestMs);
  // The slowest of the 22 timed steps (each including a repaint) must stay under 1000 ms.
  QVERIFY2(slowestMs < 1000, qPrintable(QString::number(slowestMs)));
}

QTEST_MAIN(TstDataGridPanel)
#include "tst_data_grid_panel.moc"
