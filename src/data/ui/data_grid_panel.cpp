/*
 * Shows a table that is read in the background: open() clears the old table and starts loader_,
 * whose columnsRead, rowsRead and finished signals fill model_ batch by batch and update the
 * count. A read that succeeds goes through prepareGrid, which marks every row, passes on the mark
 * writer and shows the grid; a failed one returns the panel to closed with the message in the
 * caption. open_ is true only between a successful read and the next close, and find, mark all,
 * clear all and showCount do nothing outside it. Each change of current row fills the document's
 * fields from that row through runRegistry and emits rowEntered.
 */
#include "data/ui/data_grid_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "document/control_registry.h"

namespace op::data {

const QString TDataGridPanel::kClosedCaption = QStringLiteral("未打开Excel");
const QString TDataGridPanel::kReadingCaption = QStringLiteral("正在读取…");

namespace {

const QString kMarkHint = QStringLiteral("仅用于Excel数据源");

}  // namespace

// rows_ is built over model_ with a callback that moves the grid to a given row through
// setCurrentRow.
TDataGridPanel::TDataGridPanel(QWidget *parent)
    : QFrame(parent), rows_(model_, [this](int row) { setCurrentRow(row); }) {
  setObjectName(QStringLiteral("DbPanel"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(0xB0, 0xC8, 0xEC));
  setPalette(colours);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  layout->addWidget(createBar());

  // The caption takes the grid's place whenever no table is shown, both with stretch 1 in the same
  // layout.
  caption_ = new QLabel(kClosedCaption, this);
  caption_->setObjectName(QStringLiteral("DbPanelCaption"));
  caption_->setAlignment(Qt::AlignCenter);
  caption_->setStyleSheet(QStringLiteral("color: #D56A00; font-weight: bold; font-size: 21px;"));
  layout->addWidget(caption_, 1);

  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("TExcelDbGrid"));
  grid_->setModel(&model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setTabKeyNavigation(true);
  grid_->setAlternatingRowColors(true);
  grid_->setStyleSheet(QStringLiteral("QTableView { color: #0000FF; font-weight: bold; }"));
  // Fixed row heights: the view never measures rows, so long tables scroll at once.
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Each row is the font height plus 6 pixels.
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grid_->horizontalHeader()->setHighlightSections(true);
  grid_->hide();
  layout->addWidget(grid_, 1);

  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex &current) { enterRow(current.isValid() ? current.row() : -1); });
  connect(&loader_, &TableLoader::columnsRead, this, &TDataGridPanel::columnsArrived);
  connect(&loader_, &TableLoader::rowsRead, this, &TDataGridPanel::rowsArrived);
  connect(&loader_, &TableLoader::finished, this, &TDataGridPanel::readFinished);
  // Mark changes refresh the count and its tooltip; showCount ignores them until a table is open.
  connect(&model_, &DataGridModel::marksChanged, this, &TDataGridPanel::showCount);
}

TDataGridPanel::~TDataGridPanel() {
  // The background read is stopped before the model and widgets it feeds are destroyed.
  loader_.cancel();
}

QWidget *TDataGridPanel::createBar() {
  bar_ = new QWidget(this);
  bar_->setFixedHeight(32);
  auto *row = new QHBoxLayout(bar_);
  row->setContentsMargins(4, 0, 4, 0);
  auto *picture = new QLabel(bar_);
  picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(20, 20));
  row->addWidget(picture);
  row->addWidget(new QLabel(QStringLiteral("模糊定位"), bar_));
  row->addWidget(new QLabel(QStringLiteral("字段"), bar_));
  columnList_ = new QComboBox(bar_);
  columnList_->setObjectName(QStringLiteral("XComboBox1"));
  columnList_->setEditable(false);
  columnList_->setMinimumWidth(110);
  row->addWidget(columnList_);
  row->addWidget(new QLabel(QStringLiteral("值"), bar_));
  findBox_ = new QLineEdit(bar_);
  findBox_->setObjectName(QStringLiteral("EdExcelFind"));
  findBox_->setMaximumWidth(160);
  row->addWidget(findBox_);
  findButton_ = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QString(), bar_);
  findButton_->setObjectName(QStringLiteral("FindBtn"));
  findButton_->setToolTip(QStringLiteral("查找"));
  connect(findButton_, &QPushButton::clicked, this, &TDataGridPanel::find);
  connect(findBox_, &QLineEdit::returnPressed, this, &TDataGridPanel::find);
  row->addWidget(findButton_);
  autoPrint_ = new QCheckBox(QStringLiteral("自动连续快速打印"), bar_);
  autoPrint_->setObjectName(QStringLiteral("AutoPrint"));
  row->addWidget(autoPrint_);
  nextRecord_ = new QCheckBox(QStringLiteral("打印后数据自动移向下一行"), bar_);
  nextRecord_->setObjectName(QStringLiteral("NextRecordCheck"));
  // The box is hidden and never put in the layout, but it still keeps the state that AutoPrint
  // sets.
  nextRecord_->hide();
  // Checking AutoPrint also checks NextRecordCheck; unchecking leaves it.
  connect(autoPrint_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) nextRecord_->setChecked(true);
  });
  markAll_ = new QPushButton(QStringLiteral("全部选择"), bar_);
  markAll_->setObjectName(QStringLiteral("MarkAllBtn"));
  clearAll_ = new QPushButton(QStringLiteral("全部取消"), bar_);
  clearAll_->setObjectName(QStringLiteral("ClearAllBtn"));
  for (QPushButton *button : {markAll_, clearAll_}) {
    // Both mark buttons carry the hint that they are for Excel sources only.
    button->setToolTip(kMarkHint);
    row->addWidget(button);
  }
  connect(markAll_, &QPushButton::clicked, this, &TDataGridPanel::markAll);
  connect(clearAll_, &QPushButton::clicked, this, &TDataGridPanel::clearAll);
  count_ = new QLabel(bar_);
  count_->setObjectName(QStringLiteral("LbRecordCount"));
  row->addWidget(count_);
  row->addStretch();
  return bar_;
}

void TDataGridPanel::open(const QString &title, TableReadJob job, DataGridModel::MarkWriter writer) {
  // close() first cancels any read still running and empties the model; the writer is kept aside
  // until prepareGrid so the model has none while rows arrive.
  close();
  title_ = title;
  pendingWriter_ = std::move(writer);
  caption_->setText(kReadingCaption);
  caption_->show();
  count_->setText(kReadingCaption);
  loader_.start(std::move(job));
}

void TDataGridPanel::close() {
  loader_.cancel();
  open_ = false;
  // The mark writer is dropped and the model emptied, so open_ is false and the grid hidden until
  // a later read succeeds.
  model_.setMarkWriter({});
  model_.reset({});
  rows_.follow(0);
  columnList_->clear();
  count_->clear();
  caption_->setText(kClosedCaption);
  caption_->show();
  grid_->hide();
}

bool TDataGridPanel::isReading() const {
  return loader_.isRunning();
}

bool TDataGridPanel::waitForOpen(int timeoutMs) {
  loader_.waitForFinished(timeoutMs);
  return open_;
}

void TDataGridPanel::columnsArrived(const QStringList &columns) {
  model_.reset(columns);
  columnList_->clear();
  for (const QString &column : columns)
    if (!isPrintMarkColumn(column)) columnList_->addItem(column);
}

void TDataGridPanel::rowsArrived(const QList<QStringList> &rows, const QList<QVariantList> &keys) {
  model_.appendRows(rows, keys);
  // During the read the count shows progress, e.g. "正在读取…500行 " after 500 rows.
  count_->setText(kReadingCaption + QString::number(model_.totalRows()) + QStringLiteral("行 "));
}

void TDataGridPanel::readFinished(const QString &error) {
  if (!error.isEmpty()) {
    // With a title "订单" this gives "读取数据源“订单”失败:" and the error on the next line. The caption is
    // set after close(), which would otherwise put the closed caption back.
    const QString message = title_.isEmpty() ? error : QStringLiteral("读取数据源“%1”失败:\r\n%2").arg(title_, error);
    close();
    caption_->setText(message);
    emit openFailed(message);
    return;
  }
  // open_ has to be set before prepareGrid, whose showCount does nothing while it is false.
  open_ = true;
  prepareGrid();
  emit opened();
}

// After the table opened: every row marked, the count, the grid shown with its mark column.
// The marks set on opening are the grid's own; the source is told of the user's changes only.
void TDataGridPanel::prepareGrid() {
  model_.markAll();
  model_.setMarkWriter(std::move(pendingWriter_));
  showCount();
  caption_->clear();
  caption_->hide();
  grid_->show();
  if (model_.hasPrintColumn()) {
    // The print column gets 56 pixels and is moved to the far left; moveSection takes visual
    // positions, so its current visual index is looked up from the logical one first.
    grid_->horizontalHeader()->resizeSection(model_.printColumn(), 56);
    grid_->horizontalHeader()->moveSection(grid_->horizontalHeader()->visualIndex(model_.printColumn()), 0);
  }
  // Making the first row current fills the fields from it through enterRow.
  if (model_.totalRows() > 0) setCurrentRow(0);
}

void TDataGridPanel::showCount() {
  if (!open_) return;
  count_->setText(QString::number(model_.totalRows()) + QStringLiteral("行 "));
  // The tooltip is only given when the table has a print column, e.g. "已选 3 行".
  count_->setToolTip(model_.hasPrintColumn() ? QStringLiteral("已选 %1 行").arg(model_.markedCount()) : QString());
}

int TDataGridPanel::currentRow() const {
  const QModelIndex current = grid_->currentIndex();
  return current.isValid() ? current.row() : -1;
}

void TDataGridPanel::setCurrentRow(int row) {
  // A row out of range, including -1 or any row of an empty table, leaves the grid as it is and
  // passes the row count to rows_ instead.
  if (row < 0 || row >= model_.totalRows()) {
    rows_.follow(model_.totalRows());
    return;
  }
  // The current column is kept; with no current index it is -1 and falls back to 0.
  const int column = qMax(0, grid_->currentIndex().column());
  // Staying on the same row fills the fields again: a print run always prints the row's own values.
  if (row == currentRow()) enterRow(row);
  // A row other than the current one reaches enterRow through currentRowChanged, which
  // setCurrentIndex emits.
  grid_->setCurrentIndex(model_.index(row, column));
  grid_->scrollTo(model_.index(row, column));
}

void TDataGridPanel::enterRow(int row) {
  // -1, from an invalid current index, enters nothing.
  if (row < 0) return;
  rows_.follow(row);
  fillFields(row);
  emit rowEntered(row);
}

void TDataGridPanel::fillFields(int row) const {
  // The registry gets that row's values keyed by column name; a row out of range fills nothing.
  if (row >= 0 && row < model_.totalRows()) runRegistry().fillFromRow(model_.namedValues(row));
}

void TDataGridPanel::markAll() {
  if (open_) model_.markAll();
}

void TDataGridPanel::clearAll() {
  if (open_) model_.clearAll();
}

// Moves to the first matching row; with no match the current row stays.
bool TDataGridPanel::find() {
  // A table must be open and a column chosen in the list.
  if (!open_ || columnList_->currentIndex() < 0) return false;
  const int column = int(model_.columns().indexOf(columnList_->currentText()));
  // A negative row means no match, so the method returns false without moving.
  const int row = model_.find(column, findBox_->text());
  if (row < 0) return false;
  setCurrentRow(row);
  return true;
}

}  // namespace op::data
