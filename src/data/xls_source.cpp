// .xls workbooks (BIFF in a compound file) through freexl, which decodes cells, shared strings and dates.
#include "data/cell_format.h"
#include "data/child_check.h"
#include "data/workbook_source.h"

#include <QFile>
#include <QFileInfo>

#include <freexl.h>

namespace op::data {
namespace {

QString freexlProblem(int code) {
  switch (code) {
    case FREEXL_FILE_NOT_FOUND:
      return QStringLiteral("文件不存在或无法读取");
    case FREEXL_INSUFFICIENT_MEMORY:
      return QStringLiteral("内存不足");
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET:
      return QStringLiteral("文字编码无法识别");
    default:
      return QStringLiteral("文件已损坏或不是 Excel 工作簿 (错误 %1)").arg(code);
  }
}

QString cellText(const FreeXL_CellValue &cell) {
  switch (cell.type) {
    case FREEXL_CELL_INT:
      return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
      return GeneralNumber(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
      return QString::fromUtf8(cell.value.text_value);
    default:
      return {};
  }
}

class XlsSheetReader : public SheetReader {
 public:
  XlsSheetReader(const void *handle, unsigned rows, unsigned short columns)
      : handle_(handle), rows_(rows), columns_(qMin<int>(columns, WorkbookSource::kMaxColumns)) {}

  bool nextRow(QStringList &cells) override {
    cells.clear();
    if (row_ >= rows_) return false;
    for (int c = 0; c < columns_; ++c) {
      FreeXL_CellValue cell;
      const int code = freexl_get_cell_value(handle_, row_, static_cast<unsigned short>(c), &cell);
      if (code != FREEXL_OK) {
        error_ = freexlProblem(code);
        return false;
      }
      const QString text = cellText(cell);
      if (text.isEmpty()) continue;
      if (cells.size() <= c) cells.resize(c + 1);
      cells[c] = text;
    }
    ++row_;
    return true;
  }
  QString error() const override { return error_; }

 private:
  const void *handle_;
  unsigned rows_;
  int columns_;
  unsigned row_ = 0;
  QString error_;
};

// Walks the whole workbook the way the reader does: opened, every sheet selected and every cell decoded.
bool WalkWholeWorkbook(const QByteArray &path) {
  const void *handle = nullptr;
  if (freexl_open(path.constData(), &handle) != FREEXL_OK) return false;
  unsigned count = 0;
  bool whole = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) == FREEXL_OK;
  for (unsigned i = 0; whole && i < count; ++i) {
    const char *name = nullptr;
    unsigned rows = 0;
    unsigned short columns = 0;
    whole = freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name) == FREEXL_OK &&
            freexl_select_active_worksheet(handle, static_cast<unsigned short>(i)) == FREEXL_OK &&
            freexl_worksheet_dimensions(handle, &rows, &columns) == FREEXL_OK;
    for (unsigned r = 0; whole && r < rows; ++r)
      for (unsigned short c = 0; whole && c < columns; ++c) {
        FreeXL_CellValue cell;
        whole = freexl_get_cell_value(handle, r, c, &cell) == FREEXL_OK;
      }
  }
  freexl_close(handle);
  return whole;
}

// freexl trusts lengths inside the file: a damaged workbook can make it read outside its buffers. The
// workbook is therefore first read once in a copy of the process; only if that copy ends normally is it read
// here. A refusal by freexl itself is left to the reading here, which reports freexl's reason.
bool SafeToRead(const QString &path, QString *cause) {
  const auto megabytes = QFileInfo(path).size() >> 20;
  const auto timeout = std::chrono::seconds(5) + std::chrono::seconds(2) * megabytes;
  const QByteArray name = QFile::encodeName(path);
  switch (RunCheckInChild([&name] { return WalkWholeWorkbook(name); }, timeout)) {
    case ChildOutcome::Passed:
    case ChildOutcome::Refused:
    case ChildOutcome::NotRun:
      return true;
    case ChildOutcome::TimedOut:
      return *cause = QStringLiteral("工作簿读取超时, 文件可能已损坏"), false;
    case ChildOutcome::Crashed:
      break;
  }
  return *cause = QStringLiteral("文件已损坏, 无法安全读取"), false;
}

class XlsSource : public WorkbookSource {
 public:
  explicit XlsSource(const QString &path) : WorkbookSource(SourceKind::Xls, path) {}
  ~XlsSource() override { unload(); }

 protected:
  bool loadWorkbook(QStringList *sheets, QString *cause) override {
    if (!SafeToRead(path(), cause)) return false;
    const int code = freexl_open(QFile::encodeName(path()).constData(), &handle_);
    if (code != FREEXL_OK) return *cause = freexlProblem(code), false;
    unsigned protectedFlag = 0;
    if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &protectedFlag) == FREEXL_OK &&
        protectedFlag == FREEXL_BIFF_OBFUSCATED)
      return *cause = QStringLiteral("工作簿受密码保护, 请取消密码后再用"), false;
    unsigned count = 0;
    if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || count == 0)
      return *cause = QStringLiteral("工作簿中没有工作表"), false;
    for (unsigned i = 0; i < count; ++i) {
      const char *name = nullptr;
      if (freexl_get_worksheet_name(handle_, static_cast<unsigned short>(i), &name) != FREEXL_OK)
        return *cause = QStringLiteral("无法读取工作表名称"), false;
      *sheets << QString::fromUtf8(name);
    }
    return true;
  }

  // freexl reads one sheet at a time: opening a sheet ends the reading of any other.
  std::unique_ptr<SheetReader> openSheet(int index, QString *cause) override {
    unsigned rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(handle_, static_cast<unsigned short>(index)) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle_, &rows, &columns) != FREEXL_OK) {
      *cause = QStringLiteral("无法打开工作表");
      return nullptr;
    }
    return std::make_unique<XlsSheetReader>(handle_, rows, columns);
  }

  void unload() override {
    if (handle_) freexl_close(handle_);
    handle_ = nullptr;
  }

 private:
  const void *handle_ = nullptr;
};

}  // namespace

std::unique_ptr<DataSource> MakeXlsSource(const QString &path) { return std::make_unique<XlsSource>(path); }

}  // namespace op::data
