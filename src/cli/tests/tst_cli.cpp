// overprint-cli as a user's script runs it: the real binary through QProcess on a temporary data folder
// holding a copy of the shipped database. Pages are looked at through pdftoppm, logged copies through the
// print history the command writes.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app/catalogue_wiring.h"
#include "app/frmmain.h"
#include "app/print_wiring.h"
#include "apptesthelpers.h"
#include "core/globalsettings.h"
#include "printing/history_store.h"
#include "printing/last_print_info.h"
#include "printing/printblock.h"
#include "printing/printrecord.h"
#include "printing/printtarget.h"
#include "widgets/fillin_panel.h"

namespace {

struct CliResult {
  int exitCode = -1;
  QString out;
  QString err;
};

// The page of a one-page PDF as an image; null when pdftoppm is not there.
QImage renderPdf(const QString &pdf, const QString &stem, int dpi = 60) {
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (pdftoppm.isEmpty()) return {};
  if (QProcess::execute(pdftoppm, {"-r", QString::number(dpi), "-png", "-singlefile", pdf, stem}) != 0) return {};
  return QImage(stem + QStringLiteral(".png"));
}

QByteArray fileBytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// The newest history record of a data folder's database.
std::optional<op::PrintRecord> lastRecord(const QString &databasePath) {
  auto db = op::OpenDatabase(databasePath);
  op::PrintHistoryStore history(*db);
  const QVector<op::HistoryRow> rows = history.list(nullptr, 0, 1);
  if (rows.isEmpty()) return std::nullopt;
  return history.readRecord(rows.first().innerid);
}

int historyCount(const QString &databasePath) {
  auto db = op::OpenDatabase(databasePath);
  return op::PrintHistoryStore(*db).countAll();
}

// A print block with its creation time blanked: two prints of one copy differ only there.
QByteArray withoutCreateDate(QByteArray block) {
  if (block.size() >= op::PrintInfo::kSize) block.replace(op::PrintInfo::kOffCreateDate, 8, QByteArray(8, '\0'));
  return block;
}

QStringList itemTexts(const op::PrintRecord &record) {
  QStringList texts;
  if (const auto items = op::ReadPrintBlockItems(record.block))
    for (const op::PrintItem &item : *items) texts << item.text();
  return texts;
}

}  // namespace

class TestCli : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TestDataFolder> folder;
  QString kDeliveryNote;

  CliResult run(const QStringList &args, const QProcessEnvironment &extra = {}) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));  // as under cron or in a container
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const QString &key : extra.keys()) env.insert(key, extra.value(key));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(OP_STAGE_DIR "/overprint-cli"), QStringList{"--data-dir", folder->path()} + args);
    if (!process.waitForFinished(120000)) {
      process.kill();
      process.waitForFinished();
      return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
  }
  QString path(const QString &name) const { return folder->dir.filePath(name); }
  // A sample's InnerID by its title, as `list` shows it (the shipped database makes fresh identities).
  QString templateId(const QString &title) {
    const CliResult listed = run({"list"});
    for (const QString &line : listed.out.split('\n')) {
      const QStringList columns = line.split('\t');
      if (columns.size() == 3 && columns[2] == title) return columns[0];
    }
    return {};
  }

 private slots:
  void init() {
    folder = std::make_unique<TestDataFolder>();
    kDeliveryNote = templateId(QStringLiteral("送货单"));  // 241 × 140 mm
    QVERIFY(!kDeliveryNote.isEmpty());
  }
  void cleanup() { folder.reset(); }

  // The window and the command print the same copy of the sample delivery note: the same scaled print block,
  // the same scale factors and the same page.
  void windowAndCommandPrintTheSameCopy() {
    const CliResult cli = run({"print", "--template", kDeliveryNote, "--out", path("cli.pdf")});
    QVERIFY2(cli.exitCode == 0, qPrintable(cli.err));
    const auto cliLast = op::ReadLastPrintInfo(path("LastPrintInfo.dat"), path("Config.ini"));
    QVERIFY(cliLast);
    const auto cliRecord = lastRecord(folder->databasePath());
    QVERIFY(cliRecord);
    QCOMPARE(qRound(cliRecord->info.BkX * 1000), 1139);
    QCOMPARE(qRound(cliRecord->info.BkY * 1000), 1138);

    TestDataFolder windowFolder;
    {
      RecordingSink sink;
      op::GlobalSettings::instance().reset();
      auto db = op::OpenDatabase(windowFolder.databasePath());
      op::app::TFrmMain window;
      window.setDataDir(windowFolder.path());
      window.setDatabase(db.get());
      op::app::CatalogueWiring catalogue = op::app::wireCatalogue(window, *db);
      QVERIFY(catalogue.panel->openTemplate(kDeliveryNote, QStringLiteral("送货单")));
      op::app::PrintWiring *printing = op::app::wirePrinting(window, *db, *catalogue.panel);
      const QString pdf = windowFolder.dir.filePath("window.pdf");
      printing->setPrinterOpener([&](int, op::PrinterChoice &choice) -> std::unique_ptr<op::PrintTarget> {
        choice = op::PrinterChoice::Chosen;
        return std::make_unique<op::PdfTarget>(pdf, 300, QPageSize(QSizeF(241, 140), QPageSize::Millimeter));
      });
      QVERIFY(printing->printSingle());
      for (const RecordedMessage &message : sink.messages) QVERIFY2(false, qPrintable(message.text));
      QVERIFY(QFile::copy(pdf, path("window.pdf")));
    }
    const auto windowRecord = lastRecord(windowFolder.databasePath());
    QVERIFY(windowRecord);
    QCOMPARE(windowRecord->info.BkX, cliRecord->info.BkX);
    QCOMPARE(windowRecord->info.BkY, cliRecord->info.BkY);
    QCOMPARE(withoutCreateDate(windowRecord->block), withoutCreateDate(cliRecord->block));
    const auto windowLast =
        op::ReadLastPrintInfo(windowFolder.dir.filePath("LastPrintInfo.dat"), windowFolder.dir.filePath("Config.ini"));
    QVERIFY(windowLast);
    QCOMPARE(withoutCreateDate(windowLast->block), withoutCreateDate(cliLast->block));  // scaled to the printer
    QCOMPARE(windowLast->left, cliLast->left);
    QCOMPARE(windowLast->top, cliLast->top);

    const QImage cliPage = renderPdf(path("cli.pdf"), path("cli"));
    if (cliPage.isNull()) QSKIP("pdftoppm (poppler-utils) is not installed");
    QCOMPARE(renderPdf(path("window.pdf"), path("window")), cliPage);
  }

  // Nothing but the command's own words on its output streams, also without a runtime folder.
  void onlyItsOwnOutput() {
    const CliResult listed = run({"list"});
    QCOMPARE(listed.exitCode, 0);
    QVERIFY2(listed.err.isEmpty(), qPrintable(listed.err));
    QVERIFY(listed.out.contains(kDeliveryNote));
  }
};

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
