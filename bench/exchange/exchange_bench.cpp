// Export and import of one template whose exchange file is as large as an import accepts (8 MB): the stored
// document carries a background picture of about 2.2 MB (random bytes, which no compression shrinks).
//   bench_exchange [RUNS]          median of RUNS exports and imports (default 7)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "core/base64.h"
#include "core/ids.h"
#include "exchange/qel_file.h"
#include "exchange/template_exchange.h"
#include "storage/database.h"

namespace {

// Processor time of this process in milliseconds: what the work costs whatever else the machine runs.
double cpuMs() {
  // clock_gettime with CLOCK_PROCESS_CPUTIME_ID counts processor time across all threads of this
  // process. Seconds and nanoseconds are joined into milliseconds: 2 s and 500,000,000 ns give
  // 2500 ms.
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Takes the vector by value, so sorting leaves the caller's samples in run order. An odd count
// gives the middle value; an even count gives the mean of the two middle values, so {3,1,4,2}
// sorts to {1,2,3,4} and gives 2.5. Every vector has one entry per run, and there is at least one
// run, so indexing never meets an empty vector.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A document whose stored text fills an exchange file to just under the limit.
QString largestStoredDocument() {
  // Qt::Uninitialized skips zero-filling because the loop below overwrites every byte. The fixed
  // seed 17 makes every benchmark run store the same picture, so file sizes can be compared
  // between builds. Base64 turns each 3 bytes into 4 characters, so 2,200,000 bytes become about
  // 2.93 million characters.
  QByteArray picture(2'200'000, Qt::Uninitialized);
  QRandomGenerator generator(17);
  // bounded(256) yields 0 to 255, and each of these fits in one char.
  for (char &byte : picture) byte = char(generator.bounded(256));
  const QString document = QStringLiteral("<?xml version=\"1.0\" encoding=\"GBK\"?><TEditPanels><Picture>") +
                           QString::fromLatin1(op::base64::encode(picture, op::base64::Slash::Keep)) +
                           QStringLiteral("</Picture></TEditPanels>");
  return op::documentToStorageText(document);
}

// Inserts an item row and its custom-data row that share one fresh InnerID, and returns that id
// for prepareExport. ParaID is taken from the first PP_List row, so the database needs at least
// one list row.
QString storeTemplate(op::Database &db, const QString &storageText) {
  const QString id = op::getId();
  auto q = db.NewStatement();
  db.ExecWithText(*q,
                  QStringLiteral("insert into PP_Items (ID, InnerID, ParaID, Title, RPData, ItemType, APPID) values "
                                 "(GEN_ID(GEN_PP_ITEMS_ID, 1), :id, (select first 1 InnerID from PP_List), "
                                 "'大底图', :Blob, 1, 22)"),
                  storageText, true, QStringLiteral("Blob"), {{"id", id}});
  // The same statement object is reused for the second insert. The custom data is a second small
  // document, also turned into storage text.
  db.ExecWithText(*q,
                  QStringLiteral("insert into PP_CustomData (ID, InnerID, CustomData) values "
                                 "(GEN_ID(GEN_PP_CUSTOMDATA_ID, 1), :id, :Blob)"),
                  op::documentToStorageText(QStringLiteral("<root><REALWIDTH VALUE=\"210\"/></root>")), true,
                  QStringLiteral("Blob"), {{"id", id}});
  return id;
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  // atoi gives 0 for non-numeric text, and std::max raises that to 1. This guarantees at least one
  // run, which median, min_element and max_element depend on.
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
  // The temporary directory and every file in it are removed when dir is destroyed at the end of
  // main.
  QTemporaryDir dir;
  const QString database = dir.filePath(QStringLiteral("QEL_DATA3.FDB"));
  // Work happens on a copy, so the runs never change the shipped database. QFile::copy refuses to
  // overwrite, but the fresh temporary directory holds no such file.
  if (!QFile::copy(QStringLiteral(OP_SHIPPED_DB), database)) {
    std::fprintf(stderr, "cannot copy the shipped database\n");
    return 1;
  }
  // Makes the copy readable and writable by the owner whatever the shipped file's permissions, so
  // the inserts below can write to it.
  QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
  auto db = op::OpenDatabase(database);
  const QString id = storeTemplate(*db, largestStoredDocument());

  std::vector<double> exportMs, importMs, readMs, exportCpu, importCpu;
  qint64 fileSize = 0;
  for (int run = 0; run < runs; ++run) {
    // Each run writes its own file name, run0.QEL, run1.QEL and so on, so no run's export
    // overwrites another's.
    const QString path = dir.filePath(QStringLiteral("run%1.QEL").arg(run));
    QElapsedTimer timer;
    timer.start();
    // Wall time and processor time both start here, so they cover the same steps: reading from the
    // database, building the file image and writing it.
    double cpu = cpuMs();
    std::optional<op::exchange::QelContent> content = op::exchange::prepareExport(*db, id);
    const QByteArray image = op::exchange::buildQelFile(*content);
    QString error;
    if (!op::exchange::writeFileAtomically(path, image, &error)) {
      std::fprintf(stderr, "export failed: %s\n", qPrintable(error));
      return 1;
    }
    exportMs.push_back(timer.nsecsElapsed() / 1e6);
    exportCpu.push_back(cpuMs() - cpu);
    // Keeps the size from the last run. Every run exports the same template.
    fileSize = QFileInfo(path).size();

    // Restarting the timer keeps export time out of the import figures.
    timer.start();
    cpu = cpuMs();
    const op::exchange::QelReadResult read = op::exchange::readQelFile(path);
    if (!read.ok()) {
      std::fprintf(stderr, "import refused: %s\n", qPrintable(op::exchange::qelErrorMessage(read)));
      return 1;
    }
    // readMs is taken before importTemplate, so it covers only reading and checking the file.
    // importMs keeps counting on the same timer, so it includes readMs.
    readMs.push_back(timer.nsecsElapsed() / 1e6);
    // Listing the targets falls inside the import timing, so its cost counts toward the import.
    const auto targets = op::ExchangeRepository(*db).listImportTargets();
    op::exchange::importTemplate(*db, read.file, {QStringLiteral("导入"), QStringLiteral("大底图")}, targets);
    importMs.push_back(timer.nsecsElapsed() / 1e6);
    importCpu.push_back(cpuMs() - cpu);
  }
  // qint64 matches %lld on this platform's long long.
  std::printf("exchange file: %lld bytes (limit %lld)\n", fileSize, qint64(op::exchange::kQelSizeLimit));
  std::printf("export: median %.1f ms over %d runs (min %.1f, max %.1f)\n", median(exportMs), runs,
              *std::min_element(exportMs.begin(), exportMs.end()), *std::max_element(exportMs.begin(), exportMs.end()));
  std::printf("import: median %.1f ms over %d runs (min %.1f, max %.1f)\n", median(importMs), runs,
              *std::min_element(importMs.begin(), importMs.end()), *std::max_element(importMs.begin(), importMs.end()));
  std::printf("  of which reading and checking the file: median %.1f ms\n", median(readMs));
  std::printf("processor time: export median %.1f ms, import median %.1f ms\n", median(exportCpu), median(importCpu));
  return 0;
}
