// Figures of the external data readers and of printing from them. Arguments choose the parts (none: read
// and print; "memory" takes minutes):
//   read    reading a 100,000-row × 10-column .xlsx (shared strings, number and date formats) and .csv:
//           rows per second of elapsed and of CPU time (median of 3; the CPU figure holds under load);
//   print   overprint-cli print of 10,000 rows from .csv, .xlsx and a PostgreSQL table (when a private server
//           can be started): elapsed and CPU seconds of the command, and their ratio to the CSV run;
//   memory  peak resident memory of overprint-cli printing 100,000 rows from .xlsx, .csv and PostgreSQL.
#include "data/data_source.h"
#include "storage/database.h"
#include "testsupport/postgres_server.h"
#include "testsupport/template_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace op;

namespace {

constexpr int kColumns = 10;

// The columns name the template's edits Edit1 … Edit10, as overprint-cli fields lists them.
QString columnName(int c) {
  return QStringLiteral("Edit%1").arg(c + 1);
}

QString textCell(int row, int column) { return QStringLiteral("客户%1-%2 上海市浦东新区").arg(row).arg(column); }

void writeCsv(const QString &path, int rows) {
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  QStringList header;
  for (int c = 0; c < kColumns; ++c) header << columnName(c);
  file.write(header.join(',').toUtf8() + '\n');
  for (int r = 0; r < rows; ++r) {
    QStringList line;
    for (int c = 0; c < 5; ++c) line << textCell(r, c);
    line << QString::number(r * 1.25, 'f', 2) << QStringLiteral("2024-01-05") << QString::number(r) << "00123"
         << QString::number(r % 2);
    file.write(line.join(',').toUtf8() + '\n');
  }
}

// An .xlsx as spreadsheet programs write one: text in the shared strings, numbers with styles (0.00, a date).
void writeXlsx(const QString &path, int rows) {
  QByteArray sheet =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/"
      "spreadsheetml/2006/main\"><sheetData>";
  QByteArray strings;
  int stringCount = 0;
  const auto shared = [&](const QString &text) {
    strings += "<si><t>" + text.toUtf8() + "</t></si>";
    return stringCount++;
  };
  const auto column = [](int c) { return QByteArray(1, char('A' + c)); };
  sheet += "<row r=\"1\">";
  for (int c = 0; c < kColumns; ++c)
    sheet += "<c r=\"" + column(c) + "1\" t=\"s\"><v>" + QByteArray::number(shared(columnName(c))) + "</v></c>";
  sheet += "</row>";
  for (int r = 0; r < rows; ++r) {
    const QByteArray n = QByteArray::number(r + 2);
    sheet += "<row r=\"" + n + "\">";
    for (int c = 0; c < 5; ++c)
      sheet += "<c r=\"" + column(c) + n + "\" t=\"s\"><v>" + QByteArray::number(shared(textCell(r, c))) + "</v></c>";
    sheet += "<c r=\"F" + n + "\" s=\"1\"><v>" + QByteArray::number(r * 1.25) + "</v></c>";
    sheet += "<c r=\"G" + n + "\" s=\"2\"><v>45296</v></c>";
    sheet += "<c r=\"H" + n + "\"><v>" + QByteArray::number(r) + "</v></c>";
    sheet += "<c r=\"I" + n + "\" t=\"inlineStr\"><is><t>00123</t></is></c>";
    sheet += "<c r=\"J" + n + "\"><v>" + QByteArray::number(r % 2) + "</v></c></row>";
  }
  sheet += "</sheetData></worksheet>";
  const QByteArray sst = "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
                         strings + "</sst>";
  const QList<QPair<const char *, QByteArray>> parts{
      {"[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>"},
      {"xl/workbook.xml",
       "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets><sheet "
       "name=\"订单\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
       "worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"http://schemas."
       "openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
       "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
       "styles\" Target=\"styles.xml\"/></Relationships>"},
      {"xl/styles.xml",
       "<?xml version=\"1.0\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
       "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"yyyy-mm-dd\"/></numFmts><cellXfs count=\"3\">"
       "<xf numFmtId=\"0\"/><xf numFmtId=\"2\"/><xf numFmtId=\"164\"/></cellXfs></styleSheet>"},
      {"xl/sharedStrings.xml", sst},
      {"xl/worksheets/sheet1.xml", sheet},
  };
  QFile::remove(path);
  int error = 0;
  zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  for (const auto &[name, bytes] : parts) {
    zip_source_t *source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8);
  }
  zip_close(archive);  // the buffers are read here, while `parts` still holds them
}

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + t.tv_nsec / 1e9;
}

struct ReadRate {
  double elapsed = 0;  // rows per second of elapsed time
  double cpu = 0;      // rows per second of CPU time
};

// Reads every row of the first table, opening included; zero rates on failure.
ReadRate readRate(const QString &path) {
  QElapsedTimer timer;
  timer.start();
  const double cpuStart = cpuSeconds();
  QString error;
  auto source = data::SourceForFile(path, &error);
  if (!source || !source->open(&error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return {};
  }
  auto stream = source->rows(source->tables(&error).value(0), &error);
  if (!stream) return {};
  qint64 rows = 0;
  for (data::SourceRow row; stream->next(row);) ++rows;
  if (!stream->error().isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(stream->error()));
  return {rows / (timer.nsecsElapsed() / 1e9), rows / (cpuSeconds() - cpuStart)};
}

ReadRate medianRate(const QString &path) {
  std::vector<ReadRate> rates;
  for (int i = 0; i < 3; ++i) rates.push_back(readRate(path));
  std::sort(rates.begin(), rates.end(), [](const ReadRate &a, const ReadRate &b) { return a.elapsed < b.elapsed; });
  ReadRate median = rates[1];
  std::sort(rates.begin(), rates.end(), [](const ReadRate &a, const ReadRate &b) { return a.cpu < b.cpu; });
  median.cpu = rates[1].cpu;
  return median;
}

void printRate(const char *label, const QString &path) {
  const ReadRate rate = medianRate(path);
  std::printf("  %-24s %9.0f rows/s elapsed, %9.0f rows/s CPU (%.1f MB file)\n", label, rate.elapsed, rate.cpu,
              QFileInfo(path).size() / 1e6);
}

void benchReading(const QTemporaryDir &dir) {
  const QString xlsx = dir.filePath("read.xlsx"), csv = dir.filePath("read.csv"), bigCsv = dir.filePath("big.csv");
  writeXlsx(xlsx, 100000);
  writeCsv(csv, 100000);
  writeCsv(bigCsv, 1000000);
  std::printf("reading %d columns, opening included (median of 3)\n", kColumns);
  printRate(".xlsx of 100,000 rows", xlsx);
  printRate(".csv of 100,000 rows", csv);
  printRate(".csv of 1,000,000 rows", bigCsv);
  QFile::remove(bigCsv);
}

struct CliRun {
  double seconds = 0;     // elapsed
  double cpuSeconds = 0;  // user and system time of the command
  long peakKb = 0;        // its peak resident memory
  bool ok = false;
};

// Runs overprint-cli on the data folder under /usr/bin/time, which measures the command as a child of its
// own: the usage the kernel reports for a child counts what the process held before it became the command,
// and this one holds the test data. Output is dropped; the messages are shown when the command fails.
CliRun runCli(const QString &dataDir, const QStringList &arguments) {
  const QString stats = dataDir + QStringLiteral("/cli-usage.txt");
  QProcess process;
  process.setStandardOutputFile(QProcess::nullDevice());
  QElapsedTimer timer;
  timer.start();
  process.start(QStringLiteral("/usr/bin/time"),
                QStringList{"-f", "%M %U %S", "-o", stats, OP_STAGE_DIR "/overprint-cli", "--data-dir", dataDir} +
                    arguments);
  process.waitForFinished(-1);
  CliRun run;
  run.seconds = timer.nsecsElapsed() / 1e9;
  run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  QFile usage(stats);
  usage.open(QIODevice::ReadOnly);
  const QList<QByteArray> figures = usage.readAll().trimmed().split('\n').last().split(' ');
  if (figures.size() == 3) {
    run.peakKb = figures[0].toLong();
    run.cpuSeconds = figures[1].toDouble() + figures[2].toDouble();
  }
  if (!run.ok)
    std::fprintf(stderr, "overprint-cli %s failed: %s\n", qPrintable(arguments.join(' ')),
                 process.readAllStandardError().right(2000).constData());
  return run;
}

void printRun(const char *label, const CliRun &run, int copies, const CliRun *csv = nullptr) {
  std::printf("  %-12s %6.1f s elapsed %6.1f s CPU  %6.0f copies/s  peak %4ld MB", label, run.seconds, run.cpuSeconds,
              copies / run.seconds, run.peakKb / 1024);
  if (csv && csv->ok && csv->seconds > 0 && csv->cpuSeconds > 0)
    std::printf("  %3.0f %% of the CSV run elapsed, %3.0f %% CPU", run.seconds / csv->seconds * 100,
                run.cpuSeconds / csv->cpuSeconds * 100);
  std::printf("%s\n", run.ok ? "" : "  (failed)");
}

// A data folder of its own with a template of ten edits, and the rows as files and as a PostgreSQL table.
class PrintBench {
 public:
  explicit PrintBench(const QTemporaryDir &dir) : dir_(dir) {
    QDir().mkpath(dir.filePath("db"));
    QFile::copy(OP_STAGE_DIR "/default/db/QEL_DATA3.FDB", dir.filePath("db/QEL_DATA3.FDB"));
    QFile::setPermissions(dir.filePath("db/QEL_DATA3.FDB"), QFile::ReadOwner | QFile::WriteOwner);
    StoredTemplateSpec spec;
    spec.helpTexts = QStringList(kColumns, QString());
    auto db = OpenDatabase(dir.filePath("db/QEL_DATA3.FDB"));
    storeTemplate(*db, spec, OP_SOURCE_DIR "/resources/qel.xml");
    innerId_ = spec.innerId;
  }

  // Empty when the server runs with the table "orders" of `rows` rows, registered as the source "pg".
  QString startPostgres(int rows) {
    if (!serverStarted_) {
      if (const QString why = server_.start(); !why.isEmpty()) return why;
      serverStarted_ = true;
    }
    QStringList columns, values;
    for (int c = 0; c < kColumns; ++c) columns << columnName(c);
    const QString failed = server_.execute(
        QStringLiteral("drop table if exists orders; create table orders (id serial primary key, %1 text, %2 text, "
                       "%3 text, %4 text, %5 text, %6 numeric(10,2), %7 date, %8 integer, %9 text, %10 integer); ")
            .arg(columns[0], columns[1], columns[2], columns[3], columns[4], columns[5], columns[6], columns[7],
                 columns[8], columns[9]) +
        QStringLiteral("insert into orders (%1) select '客户' || i || '-0 上海市浦东新区', '客户' || i || "
                       "'-1 上海市浦东新区', '客户' || i || '-2 上海市浦东新区', '客户' || i || '-3 上海市浦东新区', "
                       "'客户' || i || '-4 上海市浦东新区', i * 1.25, date '2024-01-05', i, '00123', i % 2 "
                       "from generate_series(0, %2) i;")
            .arg(columns.join(", "))
            .arg(rows - 1));
    if (!failed.isEmpty()) return QStringLiteral("table not made: ") + failed;
    if (registered_) return {};
    registered_ = runCli(dir_.path(), {"sources", "add", "--title", "pg", "--value", server_.connection()}).ok;
    return registered_ ? QString() : QStringLiteral("the source could not be registered");
  }

  CliRun print(const QStringList &from) {
    QFile::remove(dir_.filePath("out.pdf"));
    return runCli(dir_.path(), QStringList{"print", "--template", innerId_, "--out", dir_.filePath("out.pdf")} + from);
  }

 private:
  const QTemporaryDir &dir_;
  QString innerId_;
  TestPostgres server_;
  bool serverStarted_ = false;
  bool registered_ = false;
};

void benchPrinting(const QTemporaryDir &dir, PrintBench &bench) {
  const QString csv = dir.filePath("print.csv"), xlsx = dir.filePath("print.xlsx");
  writeCsv(csv, 10000);
  writeXlsx(xlsx, 10000);
  std::printf("overprint-cli print of 10,000 rows, %d-field template, one PDF, every copy logged\n", kColumns);
  const CliRun fromCsv = bench.print({"--rows", csv});
  printRun(".csv", fromCsv, 10000);
  printRun(".xlsx", bench.print({"--rows", xlsx}), 10000, &fromCsv);
  if (const QString why = bench.startPostgres(10000); !why.isEmpty())
    std::printf("  PostgreSQL: not measured (%s)\n", qPrintable(why));
  else
    printRun("PostgreSQL", bench.print({"--source", "pg", "--table", "orders"}), 10000, &fromCsv);
}

void benchMemory(const QTemporaryDir &dir, PrintBench &bench) {
  const QString csv = dir.filePath("memory.csv"), xlsx = dir.filePath("memory.xlsx");
  writeCsv(csv, 100000);
  writeXlsx(xlsx, 100000);
  std::printf("overprint-cli print of 100,000 rows: peak resident memory\n");
  printRun(".csv", bench.print({"--rows", csv}), 100000);
  printRun(".xlsx", bench.print({"--rows", xlsx}), 100000);
  if (const QString why = bench.startPostgres(100000); !why.isEmpty())
    std::printf("  PostgreSQL: not measured (%s)\n", qPrintable(why));
  else
    printRun("PostgreSQL", bench.print({"--source", "pg", "--table", "orders"}), 100000);
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QStringList parts = app.arguments().mid(1);
  if (parts.isEmpty()) parts = QStringList{"read", "print"};
  QTemporaryDir dir;
  if (parts.contains("read")) benchReading(dir);
  if (!parts.contains("print") && !parts.contains("memory")) return 0;
  PrintBench bench(dir);
  if (parts.contains("print")) benchPrinting(dir, bench);
  if (parts.contains("memory")) benchMemory(dir, bench);
  return 0;
}
