// Several workstations on one database: overprint-cli on data folders whose Config.ini names a database
// on a Firebird server of the test's own (loopback, private port). Copies are counted in the server's
// print history.

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "printing/history_store.h"
#include "printing/printblock.h"
#include "printing/printrecord.h"
#include "storage/connection.h"
#include "storage/database.h"
#include "testsupport/cli_process.h"
#include "testsupport/firebird_server.h"
#include "testsupport/test_database.h"

namespace {

// A delivery note's number: today's date followed by a four-digit counter.
QRegularExpression todaysSerial() {
  return QRegularExpression(QStringLiteral("^") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                            QStringLiteral("\\d{4}$"));
}

// The numbers on the pages of a PDF.
QStringList serialsIn(const QString &pdf) {
  QStringList serials;
  const QRegularExpression serial(QStringLiteral("\\b") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                                  QStringLiteral("\\d{4}\\b"));
  for (const QString &page : pdfPageTexts(pdf))
    for (const QRegularExpressionMatch &match : serial.globalMatch(page)) serials << match.captured();
  return serials;
}

// True when the sorted numbers are consecutive with none twice.
bool consecutive(const QStringList &serials) {
  for (int i = 1; i < serials.size(); ++i)
    if (serials[i].toLongLong() != serials[i - 1].toLongLong() + 1) return false;
  return true;
}

void writeFile(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// A rows file for the delivery note: one copy per value, the value in the customer field.
QStringList writeRows(const QString &path, const QString &prefix, int count) {
  QStringList values;
  QByteArray csv("Edit2\n");
  for (int i = 1; i <= count; ++i) {
    values << QStringLiteral("%1-%2").arg(prefix).arg(i, 4, 10, QChar('0'));
    csv += values.last().toUtf8() + '\n';
  }
  writeFile(path, csv);
  return values;
}

QStringList itemTexts(const op::PrintRecord &record) {
  QStringList texts;
  if (const auto items = op::ReadPrintBlockItems(record.block))
    for (const op::PrintItem &item : *items) texts << item.text();
  return texts;
}

void startCli(QProcess &process, const QString &dataDir, const QStringList &args) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  process.setProcessEnvironment(env);
  process.start(QStringLiteral(OP_STAGE_DIR "/overprint-cli"), QStringList{"--data-dir", dataDir} + args);
}

CliResult finish(QProcess &process) {
  if (!process.waitForFinished(300000)) {
    process.kill();
    process.waitForFinished();
    return {};
  }
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace

class TestServerCli : public QObject {
  Q_OBJECT

 private:
  TestFirebirdServer server;
  QTemporaryDir files;
  std::unique_ptr<TestDataFolder> deskA, deskB;
  QString deliveryNote;

  CliResult run(const TestDataFolder &desk, const QStringList &args) {
    QProcess process;
    startCli(process, desk.path(), args);
    return finish(process);
  }
  QString path(const QString &name) const { return files.filePath(name); }
  void pointAtServer(const TestDataFolder &desk, const op::ServerSettings &settings) {
    QVERIFY(op::writeServerSettings(QDir(desk.path()).filePath("Config.ini"), settings));
  }
  void pointDesksAtServer() {
    for (const TestDataFolder *desk : {deskA.get(), deskB.get()})
      pointAtServer(*desk, {server.address("overprint"), "SYSDBA", server.password()});
  }
  std::unique_ptr<op::Database> open() { return op::OpenDatabase(server.connection("overprint")); }
  int historyCount() { return op::PrintHistoryStore(*open()).countAll(); }
  // The texts matching `pattern` of the `count` newest copies in the history.
  QStringList newestTexts(int count, const QRegularExpression &pattern) {
    auto db = open();
    op::PrintHistoryStore history(*db);
    QStringList texts;
    for (const op::HistoryRow &row : history.list(nullptr, 0, count)) {
      const auto record = history.readRecord(row.innerid);
      if (!record) continue;
      for (const QString &text : itemTexts(*record))
        if (pattern.match(text).hasMatch()) texts << text;
    }
    return texts;
  }
  // The customer field of the `count` newest copies in the history.
  QStringList newestCustomers(int count) { return newestTexts(count, QRegularExpression(QStringLiteral("^[ABC]-"))); }

 private slots:
  void initTestCase() {
    if (const QString reason = server.start(); !reason.isEmpty()) QSKIP(qPrintable(reason));
    op::testsupport::copyShippedDatabase(path("QEL_DATA3.FDB"));
    server.addAlias("overprint", path("QEL_DATA3.FDB"));
  }

  void init() {
    if (!server.isRunning()) QVERIFY(server.start().isEmpty());
    deskA = std::make_unique<TestDataFolder>(false);
    deskB = std::make_unique<TestDataFolder>(false);
    pointDesksAtServer();
    const CliResult listed = run(*deskA, {"list"});
    QVERIFY2(listed.exitCode == 0, qPrintable(listed.err));
    for (const QString &line : listed.out.split('\n')) {
      const QStringList columns = line.split('\t');
      if (columns.size() == 3 && columns[2] == QStringLiteral("送货单")) deliveryNote = columns[0];
    }
    QVERIFY(!deliveryNote.isEmpty());
  }

  // One copy from one desk: written to its PDF and logged on the server, where the other desk sees it.
  void printRunOnServer() {
    const int before = historyCount();
    const CliResult printed =
        run(*deskA, {"print", "--template", deliveryNote, "--set", "Edit2=C-0001", "--out", path("one.pdf")});
    QVERIFY2(printed.exitCode == 0, qPrintable(printed.err));
    QVERIFY(QFile::exists(path("one.pdf")));
    QCOMPARE(historyCount(), before + 1);
    QCOMPARE(newestCustomers(1), QStringList{"C-0001"});
    const CliResult info = run(*deskB, {"db-info"});
    QVERIFY2(info.exitCode == 0, qPrintable(info.err));
    QVERIFY2(info.out.contains("database: " + server.address("overprint") + " (用户 SYSDBA)"), qPrintable(info.out));
    QVERIFY2(info.out.contains(QString("PP_PrintHistory: %1").arg(before + 1)), qPrintable(info.out));
  }

  // A template exported by one desk and imported by the other travels through the server's catalogue; the
  // data sources are listed from the server as well.
  void exchangeAndSourcesUseTheServer() {
    const CliResult exported = run(*deskA, {"export", "--template", deliveryNote, "--out", path("note.QEL")});
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
    const CliResult imported = run(*deskB, {"import", path("note.QEL"), "--title", "送货单-服务器"});
    QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
    const CliResult listed = run(*deskA, {"list"});
    QVERIFY2(listed.out.contains(QStringLiteral("\t送货单-服务器")), qPrintable(listed.out));
    const CliResult sources = run(*deskB, {"sources", "list"});
    QVERIFY2(sources.exitCode == 0, qPrintable(sources.err));
  }

  // Two desks print 300 copies each at the same time: both finish, and every copy is logged exactly once.
  void twoDesksPrintAtOnce() {
    const QStringList a = writeRows(path("a.csv"), "A", 300);
    const QStringList b = writeRows(path("b.csv"), "B", 300);
    const int before = historyCount();
    QProcess first, second;
    startCli(first, deskA->path(),
             {"print", "--template", deliveryNote, "--rows", path("a.csv"), "--out", path("a.pdf")});
    startCli(second, deskB->path(),
             {"print", "--template", deliveryNote, "--rows", path("b.csv"), "--out", path("b.pdf")});
    const CliResult firstResult = finish(first);
    const CliResult secondResult = finish(second);
    QVERIFY2(firstResult.exitCode == 0, qPrintable(firstResult.err));
    QVERIFY2(secondResult.exitCode == 0, qPrintable(secondResult.err));
    QCOMPARE(historyCount(), before + 600);
    QStringList logged = newestCustomers(600);
    logged.sort();
    QStringList expected = a + b;
    expected.sort();
    QCOMPARE(logged, expected);
  }

  // Two desks print 50 delivery notes each at the same time: the 100 numbers read back from both PDFs are
  // distinct and consecutive, and the history logged each copy once with the number it was printed with. On
  // a new day, or when the day's date has never been stored, both desks find the day's counter restarting and
  // the numbers begin at 0001.
  void twoDesksNumberTheirCopiesApart_data() {
    QTest::addColumn<QString>("storedDate");  // what the database holds when the desks start
    QTest::newRow("same day") << "today";
    QTest::newRow("new day") << "yesterday";
    QTest::newRow("no date stored yet") << "never";
  }
  void twoDesksNumberTheirCopiesApart() {
    QFETCH(QString, storedDate);
    QCOMPARE(run(*deskA, {"print", "--template", deliveryNote, "--out", path("today.pdf")}).exitCode, 0);
    if (storedDate != "today") {
      QCOMPARE(run(*deskA, {"counters", "set", "1", "77"}).exitCode, 0);
      auto db = open();
      if (storedDate == "never")
        db->execute("delete from PP_EXTDATA where EXTID = 0 and IVALUETYPE = 9");
      else
        db->execute("update PP_EXTDATA set DVALUE = DVALUE - 1 where EXTID = 0 and IVALUETYPE = 9");
      db->commit();
    }
    writeRows(path("a50.csv"), "A", 50);
    writeRows(path("b50.csv"), "B", 50);
    const int before = historyCount();
    QProcess first, second;
    startCli(first, deskA->path(),
             {"print", "--template", deliveryNote, "--rows", path("a50.csv"), "--out", path("a50.pdf")});
    startCli(second, deskB->path(),
             {"print", "--template", deliveryNote, "--rows", path("b50.csv"), "--out", path("b50.pdf")});
    const CliResult firstResult = finish(first);
    const CliResult secondResult = finish(second);
    QVERIFY2(firstResult.exitCode == 0 && firstResult.err.isEmpty(), qPrintable(firstResult.err));
    QVERIFY2(secondResult.exitCode == 0 && secondResult.err.isEmpty(), qPrintable(secondResult.err));
    QStringList printed = serialsIn(path("a50.pdf"));
    QCOMPARE(printed.size(), 50);
    printed += serialsIn(path("b50.pdf"));
    QCOMPARE(printed.size(), 100);
    printed.sort();
    QVERIFY2(consecutive(printed), qPrintable(printed.join(' ')));
    if (storedDate != "today") QVERIFY2(printed.first().endsWith("0001"), qPrintable(printed.first()));
    QCOMPARE(historyCount(), before + 100);
    QStringList logged = newestTexts(100, todaysSerial());
    logged.sort();
    QCOMPARE(logged, printed);
  }

  // A server that cannot be used stops the run before anything is printed, with a message that says why.
  void unusableServer_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::newRow("nobody listening") << QString("127.0.0.1/%1:overprint").arg(op::testsupport::unusedLoopbackPort())
                                      << ""
                                      << "无法连接数据库服务器";
    QTest::newRow("wrong password") << ""
                                    << "wrong"
                                    << "数据库服务器拒绝登录";
    QTest::newRow("no such database") << "no-such-alias"
                                      << ""
                                      << "数据库服务器上打不开数据库";
    QTest::newRow("not an address") << "overprint"
                                    << ""
                                    << "数据库服务器地址无效";
  }
  void unusableServer() {
    QFETCH(QString, address);
    QFETCH(QString, password);
    QFETCH(QString, message);
    if (address.isEmpty()) address = server.address("overprint");
    if (address == "no-such-alias") address = server.address(address);
    pointAtServer(*deskA, {address, "SYSDBA", password.isEmpty() ? server.password() : password});
    const int before = historyCount();
    const CliResult printed = run(*deskA, {"print", "--template", deliveryNote, "--out", path("refused.pdf")});
    QCOMPARE(printed.exitCode, 1);
    QVERIFY2(printed.err.contains(message), qPrintable(printed.err));
    QVERIFY(!QFile::exists(path("refused.pdf")));
    QCOMPARE(historyCount(), before);
  }

  // The server dies while 1,000 copies print: the run stops with a clear message, the PDF is not written
  // and nothing is logged; the same run once the server is back logs each copy once.
  void serverKilledMidRun() {
    const QStringList rows = writeRows(path("long.csv"), "A", 1000);
    const int before = historyCount();
    const QStringList args{"print", "--template", deliveryNote, "--rows", path("long.csv"), "--out", path("long.pdf")};
    QProcess process;
    process.setReadChannel(QProcess::StandardError);
    startCli(process, deskA->path(), args);
    QByteArray progress;
    while (!progress.contains("500/1000") && process.state() != QProcess::NotRunning)
      if (process.waitForReadyRead(120000)) progress += process.readAllStandardError();
    QVERIFY2(progress.contains("500/1000"), progress.constData());
    server.kill();
    CliResult killed = finish(process);
    killed.err.prepend(QString::fromUtf8(progress));
    QCOMPARE(killed.exitCode, 1);
    QVERIFY2(killed.err.contains("与数据库服务器的连接已断开"), qPrintable(killed.err));
    QVERIFY2(killed.err.contains("没有记入打印历史"), qPrintable(killed.err));
    QVERIFY(!QFile::exists(path("long.pdf")));

    QVERIFY(server.start().isEmpty());
    pointDesksAtServer();
    QCOMPARE(historyCount(), before);
    const CliResult again = run(*deskA, args);
    QVERIFY2(again.exitCode == 0, qPrintable(again.err));
    QCOMPARE(historyCount(), before + 1000);
    QStringList logged = newestCustomers(1000);
    logged.sort();
    QCOMPARE(logged, rows);
  }
};

QTEST_GUILESS_MAIN(TestServerCli)
#include "tst_server_cli.moc"
