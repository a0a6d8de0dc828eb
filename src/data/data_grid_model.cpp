/*
 * Holds grid rows for a Qt view, each packed into one string with a separator between cells,
 * beside a vector of print marks and an optional vector of row keys. reset() sets the columns and
 * finds the print-mark column. appendRows() adds rows and reads each row's starting mark from that
 * column. The print column shows a check box instead of text. Toggling it or setting all marks
 * changes the marks in memory, passes the change to writeMark_ when one is set, and emits
 * dataChanged and marksChanged.
 */
#include "data/data_grid_model.h"

#include <QColor>

#include <algorithm>

namespace op::data {

namespace {

const QChar kSeparator(0x1F);

// The cell texts of a packed row; a cell never holds the separator (it is replaced when packed).
QString cellOf(const QString &packed, int column) {
  // Skips `column` separators from the start; a column past the packed cells gives an empty
  // string. With | as the separator, column 2 of a|b|c starts after the second separator and runs
  // to the end, giving c.
  int start = 0;
  for (int i = 0; i < column; ++i) {
    start = int(packed.indexOf(kSeparator, start));
    if (start < 0) return {};
    ++start;
  }
  const int end = int(packed.indexOf(kSeparator, start));
  return packed.mid(start, end < 0 ? -1 : end - start);
}

QString pack(const QStringList &cells) {
  QString packed;
  for (int i = 0; i < cells.size(); ++i) {
    if (i) packed += kSeparator;
    QString cell = cells[i];
    // A separator inside a cell becomes a space, so splitting the packed row gives back one cell
    // per cell packed.
    packed += cell.replace(kSeparator, QLatin1Char(' '));
  }
  return packed;
}

}  // namespace

const QString DataGridModel::kPrintTitle = QStringLiteral("<打印>");

bool isPrintMarkColumn(const QString &name) {
  const QString upper = name.trimmed().toUpper();
  // Matches BOPRINT in any case, ignoring surrounding spaces, with or without double quotes.
  return upper == QStringLiteral("BOPRINT") || upper == QStringLiteral("\"BOPRINT\"");
}

DataGridModel::DataGridModel(QObject *parent) : QAbstractTableModel(parent) {}

void DataGridModel::reset(const QStringList &columns) {
  beginResetModel();
  columns_ = columns;
  rows_.clear();
  marks_.clear();
  marks_.shrink_to_fit();
  keys_.clear();
  keys_.shrink_to_fit();
  printColumn_ = -1;
  // Only the first matching column becomes the print column; -1 means there is none, and marking
  // is then disabled.
  for (int i = 0; i < columns_.size(); ++i)
    if (isPrintMarkColumn(columns_[i])) {
      printColumn_ = i;
      break;
    }
  endResetModel();
}

void DataGridModel::appendRows(const QList<QStringList> &rows, const QList<QVariantList> &keys) {
  if (rows.isEmpty()) return;
  beginInsertRows({}, totalRows(), totalRows() + int(rows.size()) - 1);
  if (!keys.isEmpty()) {
    // Keys given with this batch first pad keys_ with empty lists up to the current row count, so
    // key i stays row i's. A batch with fewer keys than rows gives empty keys to the rest. A batch
    // without keys leaves keys_ short, and rowKey() returns empty for those rows.
    keys_.resize(size_t(rows_.size()));
    for (int i = 0; i < rows.size(); ++i) keys_.push_back(i < keys.size() ? keys[i] : QVariantList());
  }
  for (const QStringList &row : rows) {
    rows_.append(pack(row));
    bool ok = false;
    // The mark starts set only when the print cell trims to the integer 1: " 1 " is marked, while
    // "2", "true", an empty cell or a row too short for the print column is not.
    const int mark = printColumn_ >= 0 && printColumn_ < row.size() ? row[printColumn_].trimmed().toInt(&ok) : 0;
    marks_.push_back(ok && mark == 1 ? 1 : 0);
  }
  endInsertRows();
}

QString DataGridModel::text(int row, int column) const {
  if (row < 0 || row >= totalRows() || column < 0 || column >= columns_.size()) return {};
  return cellOf(rows_.at(row), column);
}

QStringList DataGridModel::rowTexts(int row) const {
  if (row < 0 || row >= totalRows()) return {};
  // Missing trailing cells are padded with empty strings up to the column count.
  QStringList cells = rows_.at(row).split(kSeparator);
  while (cells.size() < columns_.size()) cells.append(QString());
  return cells;
}

QList<QPair<QString, QString>> DataGridModel::namedValues(int row) const {
  QList<QPair<QString, QString>> values;
  const QStringList cells = rowTexts(row);
  for (int i = 0; i < columns_.size() && i < cells.size(); ++i)
    values.append({columns_[i], i == printColumn_ ? QString::number(isMarked(row) ? 1 : 0) : cells[i]});
  return values;
}

QVariantList DataGridModel::rowKey(int row) const {
  return row >= 0 && row < int(keys_.size()) ? keys_[size_t(row)] : QVariantList();
}

bool DataGridModel::isMarked(int row) const {
  return row >= 0 && row < int(marks_.size()) && marks_[size_t(row)] != 0;
}

int DataGridModel::markedCount() const {
  return int(std::count(marks_.begin(), marks_.end(), quint8(1)));
}

void DataGridModel::setAllMarks(bool marked) {
  if (printColumn_ < 0 || rows_.size() == 0) return;
  std::fill(marks_.begin(), marks_.end(), quint8(marked ? 1 : 0));
  // writeMark_ gets -1 to mean all rows. If it fails, the marks stay changed in the model and only
  // markWriteFailed is emitted.
  if (writeMark_ && !writeMark_(-1, marked)) emit markWriteFailed(QStringLiteral("打印标记无法写回数据源"));
  emit dataChanged(index(0, printColumn_), index(totalRows() - 1, printColumn_), {Qt::CheckStateRole});
  emit marksChanged();
}

void DataGridModel::markAll() {
  setAllMarks(true);
}

void DataGridModel::clearAll() {
  setAllMarks(false);
}

void DataGridModel::toggle(int row) {
  if (printColumn_ < 0 || row < 0 || row >= totalRows()) return;
  quint8 &mark = marks_[size_t(row)];
  mark = mark ? 0 : 1;
  // As in setAllMarks, a failed write-back keeps the flipped mark and only emits markWriteFailed.
  if (writeMark_ && !writeMark_(row, mark != 0)) emit markWriteFailed(QStringLiteral("打印标记无法写回数据源"));
  emit dataChanged(index(row, printColumn_), index(row, printColumn_), {Qt::CheckStateRole});
  emit marksChanged();
}

int DataGridModel::find(int column, const QString &text) const {
  if (column < 0 || column >= columns_.size()) return -1;
  const QString wanted = text.trimmed().toUpper();
  for (int row = 0; row < totalRows(); ++row) {
    const QString value = cellOf(rows_.at(row), column).trimmed().toUpper();
    // Matching ignores case and outer spaces and looks for the text inside the cell, while empty
    // text finds the first empty cell. The first match from the top is returned, or -1 when there
    // is none.
    if (wanted.isEmpty() ? value.isEmpty() : value.contains(wanted)) return row;
  }
  return -1;
}

int DataGridModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : totalRows();
}

int DataGridModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DataGridModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= totalRows()) return {};
  const bool printCell = index.column() == printColumn_;
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      // The print cell shows no text, only its check state; other cells have no check state.
      return printCell ? QVariant() : QVariant(text(index.row(), index.column()));
    case Qt::CheckStateRole:
      return printCell ? QVariant(isMarked(index.row()) ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
  if (section < 0 || section >= columns_.size()) return {};
  if (role == Qt::DisplayRole) return section == printColumn_ ? kPrintTitle : columns_[section];
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignCenter);
  if (role == Qt::ForegroundRole && section == printColumn_) return QColor(Qt::black);
  return {};
}

Qt::ItemFlags DataGridModel::flags(const QModelIndex &index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Only the print column is checkable, and no cell is editable.
  if (index.column() == printColumn_) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

bool DataGridModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (role != Qt::CheckStateRole || !index.isValid() || index.column() != printColumn_) return false;
  const bool wanted = value.toInt() == Qt::Checked;
  // toggle() runs only when the wanted state differs, so an unchanged check writes nothing back;
  // true is returned either way.
  if (wanted != isMarked(index.row())) toggle(index.row());
  return true;
}

}  // namespace op::data
