/*
 * Implements the shared part of WorkbookSource: it opens a workbook through the subclass hooks,
 * maps a table name to a sheet and streams a sheet's rows under a header taken from its first
 * non-blank row. The first read of a sheet goes through WorkbookRowStream, which copies each row
 * into a RowSpool and returns the spool through a callback once the sheet ends cleanly. After
 * that, rows() and rowCount() for the sheet are served from the spool through SpooledRowStream.
 * generation_ ties each callback to the open it came from, so a spool finished after close() is
 * dropped.
 */
#include "data/workbook_source.h"

#include <functional>

namespace op::data {
namespace {

// An empty list also counts as blank.
bool blank(const QStringList &cells) {
  for (const QString &c : cells)
    if (!c.trimmed().isEmpty()) return false;
  return true;
}

// Trailing blank cells are cut off, and blank inner names become F plus the 1-based column.
// Example: {"A", "", "C", " "} gives count 3, then A, F2, C. An all-blank row gives an empty list,
// which rows() treats as having no header.
QStringList headerFrom(const QStringList &cells) {
  qsizetype count = cells.size();
  while (count > 0 && cells[count - 1].trimmed().isEmpty()) --count;
  QStringList names;
  for (qsizetype i = 0; i < count; ++i) {
    const QString name = cells[i].trimmed();
    names << (name.isEmpty() ? QStringLiteral("F%1").arg(i + 1) : name);
  }
  return names;
}

using SpoolDone = std::function<void(std::unique_ptr<RowSpool>)>;

// Reads a sheet and copies its rows into a spool, handed over once the sheet has been read to its end.
class WorkbookRowStream : public RowStream {
 public:
  WorkbookRowStream(std::unique_ptr<SheetReader> reader, QStringList columns, QString where, SpoolDone done)
      : reader_(std::move(reader)), columns_(std::move(columns)), where_(std::move(where)), done_(std::move(done)) {
    spool_ = std::make_unique<RowSpool>();
    // When the spool cannot begin, the stream still yields rows but keeps none of them.
    if (!spool_->begin()) spool_.reset();
  }
  QStringList columns() const override { return columns_; }
  bool next(SourceRow &row) override {
    row.key.clear();
    while (reader_->nextRow(row.cells)) {
      if (blank(row.cells)) continue;
      // Pads short rows with empty strings and drops cells right of the header. With a 2-column
      // header, a 4-cell row keeps only its first 2 cells.
      row.cells.resize(columns_.size());
      if (spool_) spool_->append(row.cells);
      return true;
    }
    // The spool is handed over only when the reader reached its end without error and the spool
    // completed, so a partly read sheet is never reused.
    if (spool_ && reader_->error().isEmpty()) {
      spool_->finish();
      if (spool_->complete()) done_(std::move(spool_));
    }
    // spool_ is null either way afterwards, so a repeated call at the end cannot finish or hand
    // over a spool twice.
    spool_.reset();
    return false;
  }
  QString error() const override {
    const QString cause = reader_->error();
    // Empty when the reader reports nothing; otherwise the cause is prefixed with which sheet of
    // which workbook failed.
    return cause.isEmpty() ? cause : QStringLiteral("读取%1失败: %2").arg(where_, cause);
  }

 private:
  std::unique_ptr<SheetReader> reader_;
  QStringList columns_;
  QString where_;
  SpoolDone done_;
  std::unique_ptr<RowSpool> spool_;
};

class SpooledRowStream : public RowStream {
 public:
  SpooledRowStream(QStringList columns, std::unique_ptr<RowSpool::Reader> reader, qint64 rows)
      : columns_(std::move(columns)), reader_(std::move(reader)), rows_(rows) {}
  QStringList columns() const override { return columns_; }
  // Known here because the spool counted the rows; WorkbookRowStream does not override rowCount.
  qint64 rowCount() const override { return rows_; }
  bool next(SourceRow &row) override {
    row.key.clear();
    return reader_->next(row.cells);
  }

 private:
  QStringList columns_;
  std::unique_ptr<RowSpool::Reader> reader_;
  qint64 rows_;
};

// Sheet names as listed by the older drivers end in "$" ("Sheet1$"); stored bindings may use either.
bool sameSheet(const QString &sheet, const QString &wanted) {
  QString w = wanted.trimmed();
  // Surrounding single quotes are stripped first. Example: "'Sheet1$'" becomes "Sheet1$", and
  // after chopping the "$" it matches sheet "Sheet1" in any case.
  if (w.startsWith('\'') && w.endsWith('\'') && w.size() >= 2) w = w.mid(1, w.size() - 2);
  if (w.compare(sheet, Qt::CaseInsensitive) == 0) return true;
  return w.endsWith('$') && w.chopped(1).compare(sheet, Qt::CaseInsensitive) == 0;
}

}  // namespace

bool WorkbookSource::open(QString *error) {
  // Closing first clears any earlier sheets and spools and moves to a new generation.
  close();
  QString cause;
  if (!loadWorkbook(&sheets_, &cause)) {
    if (error) *error = QStringLiteral("无法读取工作簿 %1: %2").arg(path_, cause);
    // Lets the subclass release whatever it loaded before the failure.
    unload();
    sheets_.clear();
    return false;
  }
  open_ = true;
  return true;
}

WorkbookSource::~WorkbookSource() = default;

void WorkbookSource::close() {
  // unload() runs only when open, because a failed open() has already unloaded.
  if (open_) unload();
  open_ = false;
  sheets_.clear();
  spooled_.clear();
  ++generation_;  // a stream of the closed workbook keeps its rows to itself
}

int WorkbookSource::sheetIndex(const QString &table) const {
  for (int i = 0; i < sheets_.size(); ++i)
    if (sameSheet(sheets_[i], table)) return i;
  // The first match in sheet order wins. A blank name falls back to the first sheet when there is
  // one.
  return table.trimmed().isEmpty() && !sheets_.isEmpty() ? 0 : -1;
}

qint64 WorkbookSource::rowCount(const QString &table) {
  const auto spooled = spooled_.find(sheetIndex(table));
  // -1 until the sheet has been read to its end once; an unknown table's index -1 is never in the
  // map, so it gets -1 too.
  return spooled != spooled_.end() ? spooled->second.rows->rowCount() : -1;
}

QStringList WorkbookSource::tables(QString *error) {
  // After close() sheets_ is empty, so a closed source returns an empty list along with the error.
  if (!open_ && error) *error = QStringLiteral("数据源没有打开: %1").arg(path_);
  return sheets_;
}

std::unique_ptr<RowStream> WorkbookSource::rows(const QString &table, QString *error) {
  const auto fail = [&](const QString &message) -> std::unique_ptr<RowStream> {
    if (error) *error = message;
    return nullptr;
  };
  if (!open_) return fail(QStringLiteral("数据源没有打开: %1").arg(path_));
  const int index = sheetIndex(table);
  if (index < 0) return fail(QStringLiteral("工作簿 %1 中没有工作表 \"%2\"").arg(path_, table));
  if (const auto spooled = spooled_.find(index); spooled != spooled_.end()) {
    // When the spool cannot be read, the code falls through and reads the sheet from the workbook
    // again.
    if (auto reader = spooled->second.rows->read())
      return std::make_unique<SpooledRowStream>(spooled->second.columns, std::move(reader),
                                                spooled->second.rows->rowCount());
  }
  QString cause;
  std::unique_ptr<SheetReader> reader = openSheet(index, &cause);
  if (!reader) return fail(QStringLiteral("无法读取工作簿 %1 的工作表 \"%2\": %3").arg(path_, sheets_[index], cause));
  QStringList cells;
  // Leading blank rows are skipped; the first non-blank row is the header.
  while (reader->nextRow(cells))
    if (!blank(cells)) break;
  if (!reader->error().isEmpty())
    return fail(QStringLiteral("无法读取工作簿 %1 的工作表 \"%2\": %3").arg(path_, sheets_[index], reader->error()));
  const QStringList header = headerFrom(cells);
  if (header.isEmpty()) return fail(QStringLiteral("工作簿 %1 的工作表 \"%2\" 没有标题行").arg(path_, sheets_[index]));
  return std::make_unique<WorkbookRowStream>(
      std::move(reader), header, QStringLiteral("工作簿 %1 的工作表 \"%2\"").arg(path_, sheets_[index]),
      [this, index, header, generation = generation_](std::unique_ptr<RowSpool> rows) {
        // Stores the spool only if no close() happened since this stream was made and no spool for
        // the sheet exists yet. When two streams read the same sheet, the first to finish wins.
        if (generation == generation_ && !spooled_.count(index)) spooled_[index] = Spooled{header, std::move(rows)};
      });
}

}  // namespace op::data
