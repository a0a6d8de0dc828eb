#include "data/workbook_source.h"

namespace op::data {
namespace {

bool blank(const QStringList &cells) {
  for (const QString &c : cells)
    if (!c.trimmed().isEmpty()) return false;
  return true;
}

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

class WorkbookRowStream : public RowStream {
 public:
  WorkbookRowStream(std::unique_ptr<SheetReader> reader, QStringList columns, QString where)
      : reader_(std::move(reader)), columns_(std::move(columns)), where_(std::move(where)) {}
  QStringList columns() const override { return columns_; }
  bool next(SourceRow &row) override {
    row.key.clear();
    while (reader_->nextRow(row.cells)) {
      if (blank(row.cells)) continue;
      row.cells.resize(columns_.size());
      return true;
    }
    return false;
  }
  QString error() const override {
    const QString cause = reader_->error();
    return cause.isEmpty() ? cause : QStringLiteral("读取%1失败: %2").arg(where_, cause);
  }

 private:
  std::unique_ptr<SheetReader> reader_;
  QStringList columns_;
  QString where_;
};

// Sheet names as listed by the older drivers end in "$" ("Sheet1$"); stored bindings may use either.
bool sameSheet(const QString &sheet, const QString &wanted) {
  QString w = wanted.trimmed();
  if (w.startsWith('\'') && w.endsWith('\'') && w.size() >= 2) w = w.mid(1, w.size() - 2);
  if (w.compare(sheet, Qt::CaseInsensitive) == 0) return true;
  return w.endsWith('$') && w.chopped(1).compare(sheet, Qt::CaseInsensitive) == 0;
}

}  // namespace

bool WorkbookSource::open(QString *error) {
  close();
  QString cause;
  if (!loadWorkbook(&sheets_, &cause)) {
    if (error) *error = QStringLiteral("无法读取工作簿 %1: %2").arg(path_, cause);
    unload();
    sheets_.clear();
    return false;
  }
  open_ = true;
  return true;
}

void WorkbookSource::close() {
  if (open_) unload();
  open_ = false;
  sheets_.clear();
}

QStringList WorkbookSource::tables(QString *error) {
  if (!open_ && error) *error = QStringLiteral("数据源没有打开: %1").arg(path_);
  return sheets_;
}

std::unique_ptr<RowStream> WorkbookSource::rows(const QString &table, QString *error) {
  const auto fail = [&](const QString &message) -> std::unique_ptr<RowStream> {
    if (error) *error = message;
    return nullptr;
  };
  if (!open_) return fail(QStringLiteral("数据源没有打开: %1").arg(path_));
  int index = -1;
  for (int i = 0; i < sheets_.size() && index < 0; ++i)
    if (sameSheet(sheets_[i], table)) index = i;
  if (index < 0 && table.trimmed().isEmpty() && !sheets_.isEmpty()) index = 0;
  if (index < 0) return fail(QStringLiteral("工作簿 %1 中没有工作表 \"%2\"").arg(path_, table));
  QString cause;
  std::unique_ptr<SheetReader> reader = openSheet(index, &cause);
  if (!reader) return fail(QStringLiteral("无法读取工作簿 %1 的工作表 \"%2\": %3").arg(path_, sheets_[index], cause));
  QStringList cells;
  while (reader->nextRow(cells))
    if (!blank(cells)) break;
  if (!reader->error().isEmpty())
    return fail(QStringLiteral("无法读取工作簿 %1 的工作表 \"%2\": %3").arg(path_, sheets_[index], reader->error()));
  const QStringList header = headerFrom(cells);
  if (header.isEmpty()) return fail(QStringLiteral("工作簿 %1 的工作表 \"%2\" 没有标题行").arg(path_, sheets_[index]));
  return std::make_unique<WorkbookRowStream>(std::move(reader), header,
                                             QStringLiteral("工作簿 %1 的工作表 \"%2\"").arg(path_, sheets_[index]));
}

}  // namespace op::data
