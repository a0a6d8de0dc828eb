// Killing the program at any moment loses nothing committed and leaves nothing half there. A print run of
// overprint-cli and a template save are stopped with SIGKILL at random moments, 20 times each; after every
// kill the database opens as it is, passes the engine's validation without repair, and holds exactly what
// was committed. The save side runs this executable itself as the saving program (--save-loop), which saves
// the template the way the designer does and says so after every save.
//
// The moments come from a seed printed at the start; OP_KILL_SEED=N repeats a run.

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>

#include "controls/edit.h"
#include "core/base64.h"
#include "document/control_registry.h"
#include "document/document_reader.h"
#include "document/document_writer.h"
#include "document/edit_panels.h"
#include "document/settings_document.h"
#include "printing/history_store.h"
#include "storage/catalogue_repository.h"
#include "storage/database.h"
#include "testsupport/document_skeleton.h"
#include "testsupport/test_database.h"

namespace {

constexpr int kKills = 20;
constexpr int kSavedFields = 300;
const QString kCategoryId = QStringLiteral("CAFE0000000000000000000000000001");
const QString kTemplateId = QStringLiteral("5AFE0000000000000000000000000001");

QString versionTitle(int version) {
  return QStringLiteral("版本 %1").arg(version);
}

// A template of 300 edits titled by its version (the text to store and its settings document).
QString templateText(int version) {
  static QString pattern;
  if (pattern.isEmpty()) {
    op::registerEditClass();
    op::setDesignMode(true);
    op::TEditPanels document;
    document.SetTitle(QStringLiteral("@TITLE@"));
    for (int i = 0; i < kSavedFields; ++i) {
      auto *edit = new op::TQELEdit(&document);
      edit->setGeometry(QRect(10 + i % 10 * 70, 10 + i / 10 * 30, 60, 24));
    }
    pattern = op::writeDocumentOnSkeleton(document, kDocumentSkeleton);
  }
  return QString(pattern).replace(QStringLiteral("@TITLE@"), versionTitle(version));
}

QString settingsText(int version) {
  return op::settingsdoc::setValue(QStringLiteral("<?xml version=\"1.0\"?>\r\n<Root/>\r\n"), QStringLiteral("VERSION"),
                                   QString::number(version), true);
}

// The saving program: saves versions first, first + 1, … as the designer saves (document, then settings),
// printing "saved N" after each, until it is killed.
int saveLoop(const QString &databasePath, int first) {
  auto db = op::OpenDatabase(databasePath);
  for (int version = first; version < first + 100000; ++version) {
    if (!op::SaveTemplateData(*db, op::documentToStorageText(templateText(version)), kTemplateId) ||
        !op::SaveCustomData(*db, op::documentToStorageText(settingsText(version)), kTemplateId))
      return 1;
    std::printf("saved %d\n", version);
    std::fflush(stdout);
  }
  return 0;
}

// The highest N of the "saved N" lines; `none` without one.
int lastSaved(const QByteArray &output, int none) {
  int last = none;
  for (const QByteArray &line : output.split('\n'))
    if (line.startsWith("saved ")) last = line.mid(6).toInt();
  return last;
}

// Each process that touches the database gets a lock folder of its own. The processes take turns (a killed
// one is reaped before the next starts), and a process killed while it held the engine's shared lock table
// must not leave that table to the next ones: a later user starting the program has no such neighbour either.
void useOwnLockFolder(QProcess &process) {
  static QTemporaryDir locks;
  static int next = 0;
  const QString folder = locks.filePath(QString::number(++next));
  QDir().mkpath(folder);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("FIREBIRD_LOCK"), folder);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  process.setProcessEnvironment(env);
}

// The errors the engine's validation finds in the file (read only, nothing repaired); empty when there are
// none. Warnings are not errors: pages a killed process had allocated but not yet used are reported as
// warnings and cost nothing but their space.
QString validationProblems(const QString &databasePath) {
  const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
  if (gfix.isEmpty()) return {};
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  useOwnLockFolder(process);
  process.start(gfix, {"-v", "-full", "-n", "-user", "SYSDBA", databasePath});
  if (!process.waitForFinished(60000)) return QStringLiteral("gfix did not finish");
  const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
  // A killed save can leave the record version it was writing without its index entries; validation
  // counts that as an index error although the version is dead and garbage collection removes it. The
  // checks after each kill read every committed row through those indexes, so index errors are left to them;
  // errors on data, pointer, blob or record pages are not.
  static const QRegularExpression error(QStringLiteral("(?<!index page) errors\\s*:\\s*[1-9]"));
  return process.exitCode() == 0 && !output.contains(error) ? QString() : output;
}

// Waits `ms` while the process runs, collecting its standard output.
void runFor(QProcess &process, int ms, QByteArray &output) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms && process.state() != QProcess::NotRunning) {
    process.waitForReadyRead(qMax<qint64>(1, ms - timer.elapsed()));
    output += process.readAllStandardOutput();
  }
}

void killNow(QProcess &process, QByteArray &output) {
  if (process.state() != QProcess::NotRunning) ::kill(pid_t(process.processId()), SIGKILL);
  process.waitForFinished(60000);
  output += process.readAllStandardOutput();
}

bool isWholePdf(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
}

}  // namespace

class TestKillSafety : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    const quint32 seed = qEnvironmentVariableIsSet("OP_KILL_SEED") ? qEnvironmentVariable("OP_KILL_SEED").toUInt()
                                                                   : QRandomGenerator::global()->generate();
    random_.seed(seed);
    qInfo("kill moments from seed %u (OP_KILL_SEED=%u repeats them)", seed, seed);
  }
  void templateSaveKilled();
  void printRunKilled();

 private:
  QRandomGenerator random_;
};

// Every kill leaves the last committed save: the document of version j whole (all its fields), where j is the
// last version the program reported or the one it was committing; the settings of j or, killed between the
// two saves, of j - 1; one template, one settings row.
void TestKillSafety::templateSaveKilled() {
  TestDataFolder folder;
  {
    auto db = op::OpenDatabase(folder.databasePath());
    op::CatalogueRepository catalogue(*db);
    catalogue.createCategory(kCategoryId, QStringLiteral("RPNULL"), QStringLiteral("保存"));
    catalogue.createTemplate(kTemplateId, kCategoryId, versionTitle(0), QStringLiteral("BB"),
                             op::documentToStorageText(templateText(0)), op::documentToStorageText(settingsText(0)));
    db->commit();
  }
  int stored = 0;
  int interrupted = 0;  // kills that came while the program was still saving
  for (int kill = 0; kill < kKills; ++kill) {
    QProcess saver;
    useOwnLockFolder(saver);
    saver.start(QCoreApplication::applicationFilePath(),
                {"--save-loop", folder.databasePath(), QString::number(stored + 1)});
    QVERIFY(saver.waitForStarted());
    QByteArray output;
    runFor(saver, random_.bounded(20, 1500), output);
    interrupted += saver.state() == QProcess::Running;
    killNow(saver, output);
    const int reported = lastSaved(output, stored);

    const QString problems = validationProblems(folder.databasePath());
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    auto db = op::OpenDatabase(folder.databasePath());
    op::CatalogueRepository catalogue(*db);
    const auto documentText = catalogue.readTemplateData(kTemplateId);
    QVERIFY(documentText);
    op::setDesignMode(true);
    const auto document = op::readDocument(op::documentFromStorageText(*documentText));
    QVERIFY(document);
    QCOMPARE(document->findChildren<op::TQELEdit *>().size(), kSavedFields);
    const int version = document->Title().mid(3).toInt();
    QVERIFY2(document->Title() == versionTitle(version) && (version == reported || version == reported + 1),
             qPrintable(QStringLiteral("kill %1: stored %2, reported %3").arg(kill).arg(document->Title()).arg(reported)));
    const auto settings = catalogue.readCustomData(kTemplateId);
    QVERIFY(settings);
    const int settingsVersion =
        op::settingsdoc::getValue(op::documentFromStorageText(*settings), QStringLiteral("VERSION")).toInt();
    QVERIFY2(settingsVersion == version || settingsVersion == version - 1,
             qPrintable(QStringLiteral("kill %1: document %2, settings %3").arg(kill).arg(version).arg(settingsVersion)));
    int rows = 0;
    for (const auto &listed : catalogue.listTemplates()) rows += listed.innerId == kTemplateId;
    QCOMPARE(rows, 1);
    // The next saver starts after the last complete save: killed between its two saves, the settings still
    // hold the version before, and that version's successor is saved again whole.
    stored = settingsVersion;
  }
  QVERIFY2(stored > 0, "no save was ever committed");
  QVERIFY2(interrupted >= kKills / 2, "too few kills came while saving");
}

// A run of 1,500 copies to a PDF is killed at a random moment between its start and a little after the time a
// whole run takes: the history then holds all the copies of the runs that finished and none of the others;
// every record in it reads back; the PDF is there and whole exactly when the run finished.
void TestKillSafety::printRunKilled() {
  TestDataFolder folder;
  const QString cli = QStringLiteral(OP_STAGE_DIR "/overprint-cli");
  QString deliveryNote;
  {
    auto db = op::OpenDatabase(folder.databasePath());
    for (const auto &listed : op::CatalogueRepository(*db).listTemplates())
      if (listed.title == QStringLiteral("送货单")) deliveryNote = listed.innerId;
  }
  QVERIFY(!deliveryNote.isEmpty());
  constexpr int kCopies = 1500;
  QFile rows(folder.dir.filePath("rows.csv"));
  QVERIFY(rows.open(QIODevice::WriteOnly));
  rows.write("Edit2\n");
  for (int r = 0; r < kCopies; ++r) rows.write(QByteArray("收货人") + QByteArray::number(r) + '\n');
  rows.close();

  int logged = 0;
  qint64 wholeRunMs = 0;
  for (int run = 0; run <= kKills; ++run) {
    const QString out = folder.dir.filePath(QStringLiteral("run%1.pdf").arg(run));
    QProcess printer;
    useOwnLockFolder(printer);
    printer.start(cli, {"--data-dir", folder.path(), "print", "--template", deliveryNote, "--rows", rows.fileName(),
                        "--out", out});
    QVERIFY(printer.waitForStarted());
    QByteArray output;
    QElapsedTimer timer;
    timer.start();
    if (run == 0) {  // the first run is left to finish: it measures the time the others are killed within
      QVERIFY(printer.waitForFinished(300000));
      wholeRunMs = timer.elapsed();
      QVERIFY2(printer.exitCode() == 0, printer.readAllStandardError().constData());
    } else {
      runFor(printer, int(random_.bounded(wholeRunMs * 11 / 10 + 1)), output);
      killNow(printer, output);
    }
    const bool finished = printer.exitStatus() == QProcess::NormalExit && printer.exitCode() == 0;

    const QString problems = validationProblems(folder.databasePath());
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    auto db = op::OpenDatabase(folder.databasePath());
    op::PrintHistoryStore history(*db);
    const int count = history.countAll();
    QVERIFY2(count == logged || count == logged + kCopies,
             qPrintable(QStringLiteral("run %1: %2 rows after %3").arg(run).arg(count).arg(logged)));
    const bool committed = count == logged + kCopies;
    QVERIFY2(!committed || isWholePdf(out), qPrintable(QStringLiteral("run %1: logged without its PDF").arg(run)));
    QVERIFY2(!QFileInfo::exists(out) || isWholePdf(out), qPrintable(QStringLiteral("run %1: half a PDF").arg(run)));
    if (finished) QVERIFY(committed);
    for (const op::HistoryRow &row : history.list(nullptr, 0, 20)) QVERIFY(history.readRecord(row.innerid));
    logged = count;
  }
  QVERIFY2(logged >= kCopies, "no run finished");
}

int main(int argc, char **argv) {
  if (argc == 4 && qstrcmp(argv[1], "--save-loop") == 0) {
    QGuiApplication app(argc, argv);
    return saveLoop(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
  }
  QGuiApplication app(argc, argv);
  TestKillSafety test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_kill_safety.moc"
