// Exchange files, backup and restore as a user's script runs them: the real overprint-cli on temporary data
// folders. A template exported from one folder and imported into a fresh one prints the same page; a backup
// made while the program holds the database restores into a fresh folder with the catalogue and the history.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include "app/singleinstance.h"
#include "core/base64.h"
#include "exchange/qel_file.h"
#include "storage/database.h"
#include "testsupport/cli_process.h"
#include "testsupport/ink_box.h"
#include "testsupport/template_fixture.h"
#include "testsupport/test_database.h"

namespace {

// Started without blocking the event loop, so a program socket in this process can answer the command.
CliResult runCliBeside(const QString &dataDir, const QStringList &args) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  process.setProcessEnvironment(env);
  QSignalSpy finished(&process, &QProcess::finished);
  process.start(QStringLiteral(OP_STAGE_DIR "/overprint-cli"), QStringList{"--data-dir", dataDir} + args);
  if (!finished.wait(120000)) {
    process.kill();
    process.waitForFinished();
    return {};
  }
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

QString storeSample(const TestDataFolder &folder) {
  auto db = op::OpenDatabase(folder.databasePath());
  StoredTemplateSpec spec;
  spec.title = QStringLiteral("交换测试单");
  spec.helpTexts = {QStringLiteral("寄件人"), QStringLiteral("电话")};
  const QString id = storeTemplate(*db, spec, QStringLiteral(OP_SOURCE_DIR "/resources/qel.xml"));
  // The template goes into the shipped top-level category, as the catalogue would put it.
  db->execute(QStringLiteral("update PP_Items set ParaID = (select first 1 InnerID from PP_List) where InnerID = :I"),
              {{"I", id}});
  db->commit();
  return id;
}

QStringList listed(const QString &dataDir) {
  QStringList lines = runCliBeside(dataDir, {"list"}).out.split('\n', Qt::SkipEmptyParts);
  for (QString &line : lines) line = line.section('\t', 1);  // category path and title
  return lines;
}

}  // namespace

class TestExchangeCli : public QObject {
  Q_OBJECT

 private slots:
  // Export on one data folder, import into a fresh one: the same page comes out of the printer path.
  void exportImportPrintsTheSamePage() {
    TestDataFolder source;
    const QString id = storeSample(source);
    const QStringList values{"--set", "Edit1=张三", "--set", "Edit2=010-12345678", "--dpi", "100"};
    const QString original = source.dir.filePath("original.png");
    CliResult r = runCliBeside(source.path(), QStringList{"render", "--template", id, "--out", original} + values);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));

    const QString qel = source.dir.filePath("交换测试单.QEL");
    r = runCliBeside(source.path(),
                     {"export", "--template", id, "--out", qel, "--author", "张三", "--contact", "电话"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const op::exchange::QelReadResult read = op::exchange::readQelFile(qel);
    QVERIFY(read.ok());
    QCOMPARE(read.file.info.Dir, QStringLiteral("我的模板"));
    QCOMPARE(read.file.info.ExtInfo1, QStringLiteral("张三"));

    TestDataFolder fresh;
    r = runCliBeside(fresh.path(), {"import", qel});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QString newId = r.out.trimmed();
    QVERIFY(newId.size() == 32 && newId != id);
    QCOMPARE(listed(fresh.path()).count("我的模板\t交换测试单"), 1);
    // The edits' binding help texts (kept in the custom data) travel with the template.
    const QString fields = runCliBeside(fresh.path(), {"fields", "--template", newId}).out;
    QVERIFY2(fields.contains(QStringLiteral("寄件人")) && fields.contains(QStringLiteral("电话")), qPrintable(fields));

    const QString copy = fresh.dir.filePath("copy.png");
    r = runCliBeside(fresh.path(), QStringList{"render", "--template", newId, "--out", copy} + values);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QImage before(original), after(copy);
    QVERIFY(!before.isNull() && !inkBox(before).isNull());  // the filled-in texts are on the page
    QCOMPARE(after, before);
  }

  // Several files at once: each in its own transaction, each failure reported, the rest imported.
  void importSeveralFiles() {
    TestDataFolder folder;
    const QString id = storeSample(folder);
    const QString good = folder.dir.filePath("good.qel");
    QCOMPARE(runCliBeside(folder.path(), {"export", "--template", id, "--out", good}).exitCode, 0);
    const QString cut = folder.dir.filePath("cut.QEL");
    {
      QFile in(good), out(cut);
      QVERIFY(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
      out.write(in.read(760));
    }
    const CliResult r =
        runCliBeside(folder.path(), {"import", good, cut, good, "--category", "新类", "--title", "副本"});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.out.split('\n', Qt::SkipEmptyParts).size(), 2);
    QVERIFY2(r.err.contains(cut + ": 读取模板不完整!"), qPrintable(r.err));
    QCOMPARE(listed(folder.path()).count("我的模板/新类\t副本"), 2);
    // One new category, made by the first file and found again by the second.
    auto db = op::OpenDatabase(folder.databasePath());
    QCOMPARE(op::CountRows(*db, "PP_List"), 2);
  }

  void exportRefusals_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such template") << QStringList{"export", "--template", "FFFF", "--out", "x.QEL"} << 1
                                      << "没有这个模板";
    QTest::newRow("missing --out") << QStringList{"export", "--template", "FFFF"} << 2 << "缺少";
    QTest::newRow("import nothing") << QStringList{"import"} << 2 << "缺少要导入的模板文件";
    QTest::newRow("import missing file") << QStringList{"import", "/nonexistent/a.QEL"} << 1 << "无法打开模板文件";
  }
  void exportRefusals() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    TestDataFolder folder;
    QDir::setCurrent(folder.path());
    const CliResult r = runCliBeside(folder.path(), args);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
  }

  // The program holds the database; the backup command gets its backup from the program. The restore waits
  // for the program to end, then brings catalogue and history into a fresh folder.
  void backupWhileTheProgramRunsRestoresIntoAFreshFolder() {
    TestDataFolder live;
    storeSample(live);
    live.execute(
        {"insert into PP_PrintHistory (ID, innerid, Title, PrintData, isGZip, CreateDate) values "
         "(GEN_ID(GEN_PP_PRINTHISTORY_ID, 1), 'H1', '快递单', 'AAAA', 0, CURRENT_TIMESTAMP)"});
    const QString backup = live.dir.filePath("backup.fbk");
    {
      auto held = op::OpenDatabase(live.databasePath());  // the running program
      CliResult r = runCliBeside(live.path(), {"backup", "--out", backup});
      QCOMPARE(r.exitCode, 1);  // nobody answers for the holder yet
      QVERIFY2(r.err.contains("数据库正被另一个程序使用"), qPrintable(r.err));
      QVERIFY(!QFile::exists(backup));

      op::app::SingleInstance program(live.path());
      QVERIFY(program.listen());
      r = runCliBeside(live.path(), {"backup", "--out", backup});
      QVERIFY2(r.exitCode == 0, qPrintable(r.err));
      QVERIFY(QFileInfo(backup).size() > 0);

      r = runCliBeside(live.path(), {"restore", backup});
      QCOMPARE(r.exitCode, 1);
      QVERIFY2(r.err.contains("请先关闭程序"), qPrintable(r.err));
    }

    TestDataFolder fresh(false);
    QDir(fresh.path()).rmdir("db");  // a folder the program has never used
    const CliResult r = runCliBeside(fresh.path(), {"restore", backup});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(listed(fresh.path()), listed(live.path()));
    QCOMPARE(listed(fresh.path()).count("我的模板\t交换测试单"), 1);
    auto db = op::OpenDatabase(fresh.databasePath());
    QCOMPARE(op::CountRows(*db, "PP_PrintHistory"), 1);
  }

  void restoreRefusesWhatIsNoBackup() {
    TestDataFolder folder;
    storeSample(folder);
    const QStringList before = listed(folder.path());
    const QString junk = folder.dir.filePath("junk.fbk");
    QFile file(junk);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(5000, 'x'));
    file.close();
    const CliResult r = runCliBeside(folder.path(), {"restore", junk});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("既不是备份文件也不是数据库文件"), qPrintable(r.err));
    QCOMPARE(listed(folder.path()), before);
    QVERIFY(!QFile::exists(folder.databasePath() + ".bak"));
  }
};

QTEST_MAIN(TestExchangeCli)
#include "tst_exchange_cli.moc"
