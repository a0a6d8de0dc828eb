// Figures of the external data readers and of printing from them:
// - reading a 100,000-row × 10-column .xlsx (shared strings, number and date formats) and .csv: rows per second
//   (median of 3 runs);
// - overprint-cli print of 10,000 rows from .xlsx, .csv and a PostgreSQL table (when a private server can be
//   started): seconds and the ratio to the CSV run;
// - peak resident memory of printing 100,000 rows from a workbook ("full" as argument; it takes minutes).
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

using namespace op;

namespace {

constexpr int kColumns = 10;

QString textCell(int row, int column) { return QStringLiteral("客户%1-%2 上海市浦东新区").arg(row).arg(column); }

void writeCsv(const QString &path, int rows) {
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  QStringList header;
  for (int c = 0; c < kColumns; ++c) header << QStringLiteral("F%1").arg(c + 1);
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
    sheet += "<c r=\"" + column(c) + "1\" t=\"s\"><v>" + QByteArray::number(shared(QStringLiteral("F%1").arg(c + 1))) +
             "</v></c>";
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

// Reads every row of the first table; rows per second, or 0 on failure.
double readRate(const QString &path) {
  QElapsedTimer timer;
  timer.start();
  QString error;
  auto source = data::SourceForFile(path, &error);
  if (!source || !source->open(&error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 0;
  }
  auto stream = source->rows(source->tables(&error).value(0), &error);
  if (!stream) return 0;
  qint64 rows = 0;
  for (data::SourceRow row; stream->next(row);) ++rows;
  if (!stream->error().isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(stream->error()));
  return rows / (timer.nsecsElapsed() / 1e9);
}

double medianRate(const QString &path) {
  std::vector<double> rates;
  for (int i = 0; i < 3; ++i) rates.push_back(readRate(path));
  std::sort(rates.begin(), rates.end());
  return rates[1];
}

struct CliRun {
  double seconds = 0;
  long peakKb = 0;
  bool ok = false;
};

CliRun runCli(const QString &dataDir, const QStringList &arguments) {
  QProcess process;
  QElapsedTimer timer;
  timer.start();
  process.start("/usr/bin/time", QStringList{"-v", OP_STAGE_DIR "/overprint-cli", "--data-dir", dataDir} + arguments);
  process.waitForFinished(-1);
  CliRun run;
  run.seconds = timer.nsecsElapsed() / 1e9;
  run.ok = process.exitCode() == 0;
  const QString errors = QString::fromUtf8(process.readAllStandardError());
  for (const QString &line : errors.split('\n'))
    if (line.contains("Maximum resident set size")) run.peakKb = line.section(':', 1).trimmed().toLong();
  if (!run.ok) std::fprintf(stderr, "overprint-cli failed: %s\n", qPrintable(errors.left(2000)));
  return run;
}

void printLine(const char *label, const CliRun &run, double csvSeconds) {
  std::printf("  %-28s %7.1f s  %6.0f copies/s  peak %5ld MB  %s\n", label, run.seconds, 10000 / run.seconds,
              run.peakKb / 1024, csvSeconds > 0 ? qPrintable(QStringLiteral("%1 %% of the CSV run").arg(run.seconds / csvSeconds * 100, 0, 'f', 0)) : "");
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const QString xlsx = dir.filePath("orders.xlsx"), csv = dir.filePath("orders.csv");
  writeXlsx(xlsx, 100000);
  writeCsv(csv, 100000);
  std::printf("reading 100,000 rows x %d columns (median of 3)\n", kColumns);
  std::printf("  .xlsx: %.0f rows/s (%.1f MB file)\n", medianRate(xlsx), QFileInfo(xlsx).size() / 1e6);
  std::printf("  .csv:  %.0f rows/s (%.1f MB file)\n", medianRate(csv), QFileInfo(csv).size() / 1e6);
  const QString bigCsv = dir.filePath("big.csv");
  writeCsv(bigCsv, 1000000);
  std::printf("  .csv of 1,000,000 rows: %.0f rows/s\n", medianRate(bigCsv));

  // A template of ten edits bound to F1 … F10, in a data folder of its own.
  QDir().mkpath(dir.filePath("db"));
  QFile::copy(OP_STAGE_DIR "/default/db/QEL_DATA3.FDB", dir.filePath("db/QEL_DATA3.FDB"));
  QFile::setPermissions(dir.filePath("db/QEL_DATA3.FDB"), QFile::ReadOwner | QFile::WriteOwner);
  StoredTemplateSpec spec;
  for (int c = 0; c < kColumns; ++c) spec.helpTexts << QStringLiteral("F%1").arg(c + 1);
  {
    auto db = OpenDatabase(dir.filePath("db/QEL_DATA3.FDB"));
    storeTemplate(*db, spec, OP_SOURCE_DIR "/resources/qel.xml");
  }
  const QString small = dir.filePath("small.csv"), smallXlsx = dir.filePath("small.xlsx");
  writeCsv(small, 10000);
  writeXlsx(smallXlsx, 10000);
  std::printf("overprint-cli print of 10,000 rows, %d-field template, one PDF, every copy logged\n", kColumns);
  const QStringList base{"print", "--template", spec.innerId, "--out"};
  const CliRun fromCsv = runCli(dir.path(), base + QStringList{dir.filePath("c.pdf"), "--rows", small});
  printLine(".csv", fromCsv, 0);
  printLine(".xlsx", runCli(dir.path(), base + QStringList{dir.filePath("x.pdf"), "--rows", smallXlsx}), fromCsv.seconds);

  TestPostgres server;
  if (const QString why = server.start(); !why.isEmpty()) {
    std::printf("  PostgreSQL: not measured (%s)\n", qPrintable(why));
  } else {
    const QString failed = server.execute(QStringLiteral(
        "create table orders (id serial primary key, F1 text, F2 text, F3 text, F4 text, F5 text, F6 numeric(10,2), "
        "F7 date, F8 integer, F9 text, F10 integer); insert into orders (F1, F2, F3, F4, F5, F6, F7, F8, F9, F10) "
        "select '客户' || i || '-0 上海市浦东新区', '客户' || i || '-1 上海市浦东新区', '客户' || i || '-2 上海市浦东新区', "
        "'客户' || i || '-3 上海市浦东新区', '客户' || i || '-4 上海市浦东新区', i * 1.25, date '2024-01-05', i, '00123', "
        "i % 2 from generate_series(0, 9999) i;"));
    if (!failed.isEmpty()) std::printf("  PostgreSQL: table not made: %s\n", qPrintable(failed));
    QProcess add;
    add.start(OP_STAGE_DIR "/overprint-cli", {"--data-dir", dir.path(), "sources", "add", "--title", "pg", "--value", server.connection()});
    add.waitForFinished();
    printLine("PostgreSQL", runCli(dir.path(), base + QStringList{dir.filePath("p.pdf"), "--source", "pg", "--table", "orders"}),
              fromCsv.seconds);
  }

  if (app.arguments().contains(QStringLiteral("full"))) {
    const QString big = dir.filePath("big.xlsx");
    writeXlsx(big, 100000);
    const CliRun run = runCli(dir.path(), base + QStringList{dir.filePath("big.pdf"), "--rows", big});
    std::printf("overprint-cli print of 100,000 rows from .xlsx: %.0f s, peak %ld MB%s\n", run.seconds,
                run.peakKb / 1024, run.ok ? "" : " (failed)");
  }
  return 0;
}
