// .xls workbooks (BIFF in a compound file) through freexl, which decodes cells, shared strings and dates.
#include "data/cell_format.h"
#include "data/child_check.h"
#include "data/workbook_source.h"

#include <QFile>
#include <QDataStream>
#include <QFileInfo>
#include <QTemporaryFile>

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

// The library trusts lengths inside the file: a damaged workbook can make it read outside its buffers. So the
// program never calls it itself: a forked copy of the process converts the workbook into a spool file (its
// sheet names, then each sheet's rows), and the program reads only that file. A fault of the library ends the
// copy, and the user gets a message.
//
// Spool layout (QDataStream): the workbook's error text (empty when it opened), the sheet names, then per
// sheet a run of entries, each a marker byte: kRow and the row's cells, kEnd, or kFailed and the error text.
enum SpoolMarker : quint8 { kEnd = 0, kRow = 1, kFailed = 2 };

QString sheetText(const void *handle, unsigned rows, unsigned short columns, QDataStream &out) {
  const int used = qMin<int>(columns, WorkbookSource::kMaxColumns);
  QStringList cells;
  for (unsigned r = 0; r < rows; ++r) {
    cells.clear();
    for (int c = 0; c < used; ++c) {
      FreeXL_CellValue cell;
      const int code = freexl_get_cell_value(handle, r, static_cast<unsigned short>(c), &cell);
      if (code != FREEXL_OK) return freexlProblem(code);
      const QString text = cellText(cell);
      if (text.isEmpty()) continue;
      if (cells.size() <= c) cells.resize(c + 1);
      cells[c] = text;
    }
    out << quint8(kRow) << cells;
  }
  return {};
}

// Runs in the copy: the whole workbook into the spool. False only when the spool could not be written.
bool ConvertWorkbook(const QByteArray &path, const QString &spoolPath) {
  QFile spool(spoolPath);
  if (!spool.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QDataStream out(&spool);
  const void *handle = nullptr;
  const int code = freexl_open(path.constData(), &handle);
  unsigned protectedFlag = 0, count = 0;
  QStringList names;
  QString problem;
  if (code != FREEXL_OK)
    problem = freexlProblem(code);
  else if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &protectedFlag) == FREEXL_OK &&
           protectedFlag == FREEXL_BIFF_OBFUSCATED)
    problem = QStringLiteral("工作簿受密码保护, 请取消密码后再用");
  else if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || count == 0)
    problem = QStringLiteral("工作簿中没有工作表");
  for (unsigned i = 0; problem.isEmpty() && i < count; ++i) {
    const char *name = nullptr;
    if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name) != FREEXL_OK)
      problem = QStringLiteral("无法读取工作表名称");
    else
      names << QString::fromUtf8(name);
  }
  out << problem << (problem.isEmpty() ? names : QStringList());
  for (int i = 0; problem.isEmpty() && i < names.size(); ++i) {
    unsigned rows = 0;
    unsigned short columns = 0;
    QString failed;
    if (freexl_select_active_worksheet(handle, static_cast<unsigned short>(i)) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
      failed = QStringLiteral("无法打开工作表");
    else
      failed = sheetText(handle, rows, columns, out);
    if (failed.isEmpty())
      out << quint8(kEnd);
    else
      out << quint8(kFailed) << failed;
  }
  if (handle) freexl_close(handle);
  return out.status() == QDataStream::Ok && spool.flush();
}

QString ConversionProblem(ChildOutcome outcome) {
  switch (outcome) {
    case ChildOutcome::Passed:
      return {};
    case ChildOutcome::TimedOut:
      return QStringLiteral("工作簿读取超时, 文件可能已损坏");
    case ChildOutcome::Refused:
      return QStringLiteral("无法写入临时文件");
    case ChildOutcome::NotRun:
      return QStringLiteral("无法启动读取进程");
    case ChildOutcome::Crashed:
      break;
  }
  return QStringLiteral("文件已损坏, 无法安全读取");
}

class SpoolSheetReader : public SheetReader {
 public:
  SpoolSheetReader(const QString &spoolPath, qint64 offset) : file_(spoolPath), in_(&file_) {
    ok_ = file_.open(QIODevice::ReadOnly) && file_.seek(offset);
    if (!ok_) error_ = QStringLiteral("无法读取临时文件");
  }

  bool nextRow(QStringList &cells) override {
    cells.clear();
    if (!ok_) return false;
    quint8 marker = kEnd;
    in_ >> marker;
    if (marker == kRow) in_ >> cells;
    if (marker == kFailed) in_ >> error_;
    ok_ = marker == kRow && in_.status() == QDataStream::Ok;
    return ok_;
  }
  QString error() const override { return error_; }

 private:
  QFile file_;
  QDataStream in_;
  bool ok_ = false;
  QString error_;
};

class XlsSource : public WorkbookSource {
 public:
  explicit XlsSource(const QString &path) : WorkbookSource(SourceKind::Xls, path) {}
  ~XlsSource() override { unload(); }

 protected:
  bool loadWorkbook(QStringList *sheets, QString *cause) override {
    spool_ = std::make_unique<QTemporaryFile>();
    if (!spool_->open()) return *cause = QStringLiteral("无法创建临时文件"), false;
    const auto megabytes = QFileInfo(path()).size() >> 20;
    const auto timeout = std::chrono::seconds(10) + std::chrono::seconds(2) * megabytes;
    const QByteArray name = QFile::encodeName(path());
    const QString spoolPath = spool_->fileName();
    const QString problem =
        ConversionProblem(RunCheckInChild([&] { return ConvertWorkbook(name, spoolPath); }, timeout));
    if (!problem.isEmpty()) return *cause = problem, false;
    return indexSpool(sheets, cause);
  }

  std::unique_ptr<SheetReader> openSheet(int index, QString *cause) override {
    if (index < 0 || index >= sheetOffsets_.size()) {
      *cause = QStringLiteral("无法打开工作表");
      return nullptr;
    }
    return std::make_unique<SpoolSheetReader>(spool_->fileName(), sheetOffsets_[index]);
  }

  void unload() override {
    spool_.reset();
    sheetOffsets_.clear();
  }

 private:
  // Reads the names and notes where each sheet's rows start.
  bool indexSpool(QStringList *sheets, QString *cause) {
    QFile file(spool_->fileName());
    if (!file.open(QIODevice::ReadOnly)) return *cause = QStringLiteral("无法读取临时文件"), false;
    QDataStream in(&file);
    QString problem;
    in >> problem >> *sheets;
    if (!problem.isEmpty()) return *cause = problem, false;
    for (int i = 0; i < sheets->size() && in.status() == QDataStream::Ok; ++i) {
      sheetOffsets_ << file.pos();
      for (quint8 marker = kRow; marker == kRow && in.status() == QDataStream::Ok;) {
        in >> marker;
        QStringList cells;
        QString failed;
        if (marker == kRow) in >> cells;
        if (marker == kFailed) in >> failed;
      }
    }
    if (in.status() != QDataStream::Ok || sheetOffsets_.size() != sheets->size())
      return *cause = QStringLiteral("无法读取临时文件"), false;
    return true;
  }

  std::unique_ptr<QTemporaryFile> spool_;
  QList<qint64> sheetOffsets_;
};

}  // namespace

std::unique_ptr<DataSource> MakeXlsSource(const QString &path) { return std::make_unique<XlsSource>(path); }

}  // namespace op::data
