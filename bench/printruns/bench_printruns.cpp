// Figures of the batch print: overprint-cli print of a 20-field template over 1,000 and 10,000 CSV rows into
// one PDF with history logging (pages per second, peak memory), beside a bare PDF writer loop drawing the same
// strings, and the ratio of the two; whether every logged record reads back; the stored history per copy of
// the courier waybill sample; and opening the history viewer and filtering 100,000 logged prints.
#include "core/base64.h"
#include "core/messagesink.h"
#include "printing/history_store.h"
#include "printing/printblock.h"
#include "printing/ui/history_view_dialog.h"
#include "storage/database.h"
#include "testsupport/template_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace op;

namespace {

// One constant sets the CSV column count, the template's help texts and the lines per page of the
// bare loop, which keeps the two measurements drawing the same amount of text.
constexpr int kFields = 20;

// Gives a fixed text for each row and column. The CSV and the bare PDF loop both use it, so both
// draw identical strings; cell(3, 5) ends in "3-5" after the fixed prefix.
QString cell(int row, int column) {
  return QStringLiteral("收件人%1-%2 上海市浦东新区").arg(row).arg(column);
}

// The header F1 to F20 matches the help texts main gives the template, so each column feeds one
// field. No cell contains a comma, so joining with commas yields valid rows; 10,000 rows make
// 10,001 lines.
void writeCsv(const QString &path, int rows) {
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  QStringList header;
  for (int c = 0; c < kFields; ++c) header << QStringLiteral("F%1").arg(c + 1);
  file.write(header.join(',').toUtf8() + '\n');
  for (int r = 0; r < rows; ++r) {
    QStringList line;
    for (int c = 0; c < kFields; ++c) line << cell(r, c);
    file.write(line.join(',').toUtf8() + '\n');
  }
}

// Holds one command run: wall seconds, peak resident kilobytes reported by time -v, and whether
// the exit code was 0.
struct CliRun {
  double seconds = 0;
  long peakKb = 0;
  bool ok = false;
};

// Runs overprint-cli under /usr/bin/time -v for its peak resident size.
CliRun runCli(const QString &dataDir, const QStringList &arguments, QByteArray *output = nullptr) {
  QProcess process;
  QElapsedTimer timer;
  timer.start();
  // The adjacent string literals join into one path. time -v writes its report to standard error
  // after the child exits.
  process.start("/usr/bin/time", QStringList{"-v", OP_STAGE_DIR "/overprint-cli", "--data-dir", dataDir} + arguments);
  // A timeout of -1 waits as long as the command takes.
  process.waitForFinished(-1);
  CliRun run;
  run.seconds = timer.nsecsElapsed() / 1e9;
  run.ok = process.exitCode() == 0;
  const QByteArray errors = process.readAllStandardError();
  for (const QString &line : QString::fromUtf8(errors).split('\n'))
    if (line.contains("Maximum resident set size")) run.peakKb = line.section(':', 1).trimmed().toLong();
  if (output) *output = process.readAllStandardOutput();
  // Shows at most 2000 bytes of standard error.
  if (!run.ok) std::fprintf(stderr, "overprint-cli failed: %s\n", errors.left(2000).constData());
  return run;
}

CliRun printRows(const QString &dataDir, const QString &id, const QString &csv, const QString &pdf) {
  return runCli(dataDir, {"print", "--template", id, "--rows", csv, "--out", pdf});
}

// Draws at 300 dpi on A4. Lines start at x 312 and baseline 342 and are 125 apart, so the 20th
// line sits at 2717, inside the page's 3508-pixel height. newPage is called before every page
// except the first, because the writer starts with one page open.
double barePdfPagesPerSecond(const QString &path, int pages) {
  QElapsedTimer timer;
  timer.start();
  QPdfWriter writer(path);
  writer.setResolution(300);
  writer.setPageSize(QPageSize(QPageSize::A4));
  QPainter painter(&writer);
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(37);
  painter.setFont(font);
  for (int p = 0; p < pages; ++p) {
    if (p) writer.newPage();
    for (int c = 0; c < kFields; ++c) painter.drawText(312, 312 + c * 125 + 30, cell(p, c));
  }
  painter.end();
  return pages / (timer.nsecsElapsed() / 1e9);
}

// Rows as the program writes them: a real record in its stored form.
void fillHistory(Database &db, int rows, const QString &printData) {
  // The statement is prepared once and rebound for each row.
  auto insert = db.NewStatement(
      "insert into PP_PrintHistory (ID, innerid, Title, PrintData, isGZip, OPID, OPNAME, CreateDate) "
      "values (:ID, :Inner, :Title, :Data, 1, -99, 'admin', :Created)");
  const QDateTime now = QDateTime::currentDateTime();
  for (int i = 0; i < rows; ++i) {
    // IDs run from 1 to rows. main deletes all history rows first, so the keys cannot clash.
    insert->bind("ID", i + 1);
    insert->bind("Inner", QString::number(i + 1));
    // Every tenth row, where i is 0, 10, 20 and so on, gets the waybill title. That gives 10,000
    // of 100,000 rows for the viewer's title filter to match.
    insert->bind("Title", i % 10 == 0 ? QStringLiteral("快递单%1").arg(i) : QStringLiteral("发货单%1").arg(i));
    insert->bindBlobText("Data", printData);
    // Rows are 60 s apart, so 100,000 rows span 6,000,000 s.
    insert->bind("Created", now.addSecs(-60LL * i));  // about 70 days of prints
    insert->execute();
  }
  // A single commit after all inserts.
  db.commit();
}

// Every logged row must decode to a record; counts those that do not.
void checkLoggedRecords(const QString &databasePath) {
  // Opens a fresh connection to read the rows the command processes wrote.
  auto db = OpenDatabase(databasePath);
  PrintHistoryStore store(*db);
  int unreadable = 0;
  const QVector<HistoryRow> rows = store.list();
  for (const HistoryRow &row : rows)
    if (!store.readRecord(row.innerid)) ++unreadable;
  std::printf("history rows logged by the runs: %d, unreadable: %d\n", int(rows.size()), unreadable);
}

// Runs the list command and returns the text before the first whitespace on the first line that
// names the waybill sample, or an empty string when no line does.
QString waybillId(const QString &dataDir) {
  QByteArray listing;
  runCli(dataDir, {"list"}, &listing);
  for (const QString &line : QString::fromUtf8(listing).split('\n'))
    if (line.contains(QStringLiteral("快递单"))) return line.section(QRegularExpression("\\s+"), 0, 0);
  return {};
}

// Prints copies of the courier waybill sample with its recipient filled in; returns one stored history text.
QString waybillHistory(const QString &dataDir, const QString &pdf) {
  const QString id = waybillId(dataDir);
  if (id.isEmpty()) {
    std::printf("waybill sample: not in the catalogue\n");
    return {};
  }
  auto db = OpenDatabase(dataDir + "/db/QEL_DATA3.FDB");
  // Clears the history so the rows read afterwards are only the copies printed here. The
  // connection is closed before the commands run and reopened after them.
  db->execute("delete from PP_PrintHistory");
  db->commit();
  db.reset();
  // Each value becomes one --set Name=value argument that fills an edit field.
  const QStringList values{"Edit1=李四",     "Edit2=示例电子科技有限公司", "Edit3=北京市海淀区中关村大街27号",
                           "Edit4=北京",     "Edit5=010-87654321",         "Edit6=手机一台",
                           "Edit7=易碎 轻放"};
  QStringList arguments{"print", "--template", id, "--out", pdf};
  for (const QString &value : values) arguments << "--set" << value;
  const int copies = 20;
  for (int i = 0; i < copies; ++i)
    if (!runCli(dataDir, arguments).ok) return {};
  db = OpenDatabase(dataDir + "/db/QEL_DATA3.FDB");
  PrintHistoryStore store(*db);
  HistoryRepository repository(*db);
  qint64 stored = 0;
  QString sample;
  const QVector<HistoryRow> rows = store.list();
  for (const HistoryRow &row : rows) {
    const auto text = repository.printData(row.innerid);
    // Counts one byte per character of the stored text. The divisor below is at least 1, so an
    // empty history does not divide by zero.
    stored += text ? text->printData.toLatin1().size() : 0;
    if (text) sample = text->printData;
  }
  // sample holds the last row's text. Its record is shown beside its Base64 length, which is 4
  // characters per 3 bytes: a 300-byte record gives 400.
  const QByteArray record = DecodeHistoryText(sample, 1);
  std::printf(
      "waybill sample: %d copies, stored history %.0f bytes per copy (record %d bytes, %d as uncompressed "
      "text)\n",
      int(rows.size()), double(stored) / std::max<qsizetype>(1, rows.size()), int(record.size()),
      int(base64::encode(record, base64::Slash::Keep).size()));
  return sample;
}

void printFigures(const QTemporaryDir &dir, const QString &templateId) {
  std::printf("overprint-cli print, %d-field template, one PDF, every copy logged in the history\n", kFields);
  std::printf("%8s %12s %10s %12s\n", "rows", "seconds", "pages/s", "peak MB");
  double tenThousandRate = 0;
  for (const int rows : {1000, 10000}) {
    const QString csv = dir.filePath(QStringLiteral("rows%1.csv").arg(rows));
    writeCsv(csv, rows);
    std::vector<CliRun> runs;
    // The 1,000-row file is printed 3 times and the 10,000-row file once. After sorting, index
    // size/2 picks run 1 of 3 or run 0 of 1.
    const int repeats = rows <= 1000 ? 3 : 1;
    for (int i = 0; i < repeats; ++i) runs.push_back(printRows(dir.path(), templateId, csv, dir.filePath("out.pdf")));
    std::sort(runs.begin(), runs.end(), [](const CliRun &a, const CliRun &b) { return a.seconds < b.seconds; });
    const CliRun &median = runs[runs.size() / 2];
    std::printf("%8d %12.2f %10.0f %12.1f%s\n", rows, median.seconds, rows / median.seconds, median.peakKb / 1024.0,
                median.ok ? "" : "  (failed)");
    // Overwritten on each pass, so after the loop it holds the 10,000-row rate that the ratio
    // uses.
    tenThousandRate = rows / median.seconds;
  }
  // The bare loop draws as many pages as the larger run has rows. A ratio below 1 means printing
  // with history is slower.
  const double bare = barePdfPagesPerSecond(dir.filePath("bare.pdf"), 10000);
  std::printf("bare QPdfWriter loop, same strings: %.0f pages/s (10,000 pages)\n", bare);
  std::printf("ratio print with history / bare loop (10,000 rows): %.2f\n", tenThousandRate / bare);
  // Runs after every print above, so it reads all rows they logged.
  checkLoggedRecords(dir.filePath("db/QEL_DATA3.FDB"));
}

// Times constructing the viewer and then a query with the title filter set, three times each.
// After sorting, index 1 is the median of 3.
void measureViewer(PrintHistoryStore &store, const char *label) {
  QElapsedTimer timer;
  std::vector<double> open, filter;
  for (int i = 0; i < 3; ++i) {
    timer.start();
    TFrmHistoryView view(store);
    open.push_back(timer.nsecsElapsed() / 1e6);
    view.TitleCheck->setChecked(true);
    view.TitleEdit->setText(QStringLiteral("快递"));
    timer.start();
    view.query();
    filter.push_back(timer.nsecsElapsed() / 1e6);
    // Counts are printed only on the first pass, because every pass shows the same data.
    if (i == 0)
      std::printf("history viewer: %d rows listed, %d after the filter\n", int(store.countAll()),
                  view.model()->rowCount());
  }
  std::sort(open.begin(), open.end());
  std::sort(filter.begin(), filter.end());
  std::printf("history viewer, %s: open (all 100,000 rows) %.0f ms; filter title + today %.0f ms (median of 3)\n",
              label, open[1], filter[1]);
}

}  // namespace

int main(int argc, char **argv) {
  // Uses the offscreen platform unless the caller chose one, so the benchmark runs without a
  // display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  QDir().mkpath(dir.filePath("db"));
  // The database goes under db/ in the folder that every command receives as --data-dir.
  QFile::copy(OP_STAGE_DIR "/default/db/QEL_DATA3.FDB", dir.filePath("db/QEL_DATA3.FDB"));
  QFile::setPermissions(dir.filePath("db/QEL_DATA3.FDB"), QFile::ReadOwner | QFile::WriteOwner);
  StoredTemplateSpec spec;
  for (int c = 0; c < kFields; ++c) spec.helpTexts << QStringLiteral("F%1").arg(c + 1);
  spec.firstEdit = QRect(30, 30, 400, 30);
  {
    auto db = OpenDatabase(dir.filePath("db/QEL_DATA3.FDB"));
    storeTemplate(*db, spec, OP_SOURCE_DIR "/resources/qel.xml");
  }

  // "history" as argument: only the history viewer figures.
  if (!app.arguments().contains(QStringLiteral("history"))) printFigures(dir, spec.innerId);

  QString printData = waybillHistory(dir.path(), dir.filePath("waybill.pdf"));
  // If the waybill step gave no text, an encoded empty record still gives fillHistory something to
  // store.
  if (printData.isEmpty()) printData = EncodeHistoryText(BuildPrintRecord(PrintHistoryInfo{}, EmptyPrintBlock()));
  // "prints" as argument: no history viewer figures.
  if (app.arguments().contains(QStringLiteral("prints"))) return 0;
  auto db = OpenDatabase(dir.filePath("db/QEL_DATA3.FDB"));
  // Removes the rows logged by earlier steps, so the viewer sees exactly the 100,000 rows inserted
  // next.
  db->execute("delete from PP_PrintHistory");
  db->commit();
  QElapsedTimer timer;
  timer.start();
  fillHistory(*db, 100000, printData);
  std::printf("history: 100,000 rows inserted in %.1f s\n", timer.nsecsElapsed() / 1e9);
  PrintHistoryStore store(*db);
  measureViewer(store, "shipped schema");
  // With a descending index the newest rows come straight from the index instead of a sort.
  db->execute("CREATE DESCENDING INDEX IX_BENCH_HISTORY_DESC ON PP_PrintHistory (CreateDate)");
  db->commit();
  measureViewer(store, "with a descending CreateDate index");
  return 0;
}
