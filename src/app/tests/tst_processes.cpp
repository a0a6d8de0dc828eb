// The program and the headless commands as the user runs them: a data folder that lost its database is
// reported instead of quietly getting a fresh one, the termination signals end the program at any moment,
// and the programs it starts do not inherit its blocked signals.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <csignal>

#include "app/shelllauncher.h"
#include "app/termination_signals.h"
#include "storage/database.h"
#include "testsupport/template_fixture.h"

namespace {

const QString kCli = QStringLiteral(OP_STAGE_DIR "/overprint-cli");
const QString kProgram = QStringLiteral(OP_STAGE_DIR "/overprint");

// The blocked-signal mask ("SigBlk") of a /proc status text, as a number.
qulonglong blockedMask(const QByteArray &status) {
  const QRegularExpression line(QStringLiteral("SigBlk:\\s*([0-9a-fA-F]+)"));
  const QRegularExpressionMatch match = line.match(QString::fromLatin1(status));
  return match.hasMatch() ? match.captured(1).toULongLong(nullptr, 16) : ~0ull;
}

qulonglong bitsOf(std::initializer_list<int> numbers) {
  qulonglong bits = 0;
  for (int s : numbers) bits |= 1ull << (s - 1);
  return bits;
}

QByteArray readAll(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A data folder holding the shipped database and one template stored from `spec`.
void storeInNewFolder(const QTemporaryDir &dir, const StoredTemplateSpec &spec) {
  QDir().mkpath(dir.filePath("db"));
  QVERIFY(QFile::copy(OP_STAGE_DIR "/default/db/QEL_DATA3.FDB", dir.filePath("db/QEL_DATA3.FDB")));
  QFile::setPermissions(dir.filePath("db/QEL_DATA3.FDB"), QFile::ReadOwner | QFile::WriteOwner);
  auto db = op::OpenDatabase(dir.filePath("db/QEL_DATA3.FDB"));
  storeTemplate(*db, spec, OP_SOURCE_DIR "/resources/qel.xml");
  db->commit();
}

// Waits until `path` has content (a detached child writes it), at most `ms` milliseconds.
QByteArray waitForContent(const QString &path, int ms = 10000) {
  for (int waited = 0; waited < ms; waited += 50) {
    const QByteArray content = readAll(path);
    if (content.contains('\n')) return content;
    QTest::qWait(50);
  }
  return {};
}

}  // namespace

class TestProcesses : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { op::app::blockTerminationSignals(); }

  // rm -r db; overprint-cli db-info: a clear message and a non-zero exit, no fresh database.
  void lostDatabaseIsReported_data() {
    QTest::addColumn<bool>("wholeFolder");
    QTest::newRow("db folder removed") << true;
    QTest::newRow("database file removed") << false;
  }
  void lostDatabaseIsReported() {
    QFETCH(bool, wholeFolder);
    QTemporaryDir dir;
    QProcess cli;
    cli.start(kCli, {"--data-dir", dir.path(), "db-info"});
    QVERIFY(cli.waitForFinished(60000));
    QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());  // a new folder gets the database
    const QString database = dir.filePath("db/QEL_DATA3.FDB");
    QVERIFY(QFile::exists(database));
    QVERIFY(wholeFolder ? QDir(dir.filePath("db")).removeRecursively() : QFile::remove(database));

    cli.start(kCli, {"--data-dir", dir.path(), "db-info"});
    QVERIFY(cli.waitForFinished(60000));
    const QString error = QString::fromUtf8(cli.readAllStandardError());
    QVERIFY2(cli.exitCode() != 0, qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("数据库文件不存在")), qPrintable(error));
    QVERIFY(!QFile::exists(database));
  }

  // Sizes and counts from stored settings and options beyond their limits: a message naming them, a non-zero
  // exit, and no output file.
  void sizesBeyondTheirLimitsAreRefused_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("realWidth");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected");  // in the message; empty: accepted
    QTest::newRow("layout 100 x 100") << "print" << 210 << 100 << 100 << QStringList{"--layout"} << "水平份数 100";
    QTest::newRow("layout 46341 x 46341")
        << "print" << 210 << 46341 << 46341 << QStringList{"--layout"} << "垂直份数 46341";
    QTest::newRow("layout 31 columns") << "print" << 210 << 31 << 1 << QStringList{"--layout"} << "水平份数 31";
    QTest::newRow("layout 1 x 100 rows") << "print" << 210 << 1 << 100 << QStringList{"--layout"} << "垂直份数 100";
    QTest::newRow("layout 3 x 2 accepted") << "print" << 210 << 3 << 2 << QStringList{"--layout"} << "";
    QTest::newRow("layout 100 x 100 unused") << "print" << 210 << 100 << 100 << QStringList{} << "";
    QTest::newRow("print, REALWIDTH INT_MAX") << "print" << INT_MAX << 1 << 1 << QStringList{} << "真实长宽";
    QTest::newRow("render, REALWIDTH INT_MAX") << "render" << INT_MAX << 1 << 1 << QStringList{} << "真实长宽";
    QTest::newRow("render, REALWIDTH 5001") << "render" << 5001 << 1 << 1 << QStringList{} << "真实长宽";
    QTest::newRow("render png, 2000 mm at 600 dpi")
        << "render" << 210 << 1 << 1 << QStringList{"--paper", "2000x2000", "--dpi", "600", "png"} << "图片过大";
    QTest::newRow("render, paper 6000 mm")
        << "render" << 210 << 1 << 1 << QStringList{"--paper", "6000x100"} << "真实长宽";
    QTest::newRow("render png, A4 at 300 dpi accepted")
        << "render" << 210 << 1 << 1 << QStringList{"--dpi", "300", "png"} << "";
  }
  void sizesBeyondTheirLimitsAreRefused() {
    QFETCH(QString, command);
    QFETCH(int, realWidth);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(QStringList, options);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    StoredTemplateSpec spec;
    spec.helpTexts = {QStringLiteral("收件人")};
    spec.realWidth = realWidth;
    spec.layout = {true, columns, 50, rows, 30};
    storeInNewFolder(dir, spec);
    QString suffix = "pdf";
    if (options.contains("png")) options.removeAll("png"), suffix = "png";
    const QString out = dir.filePath("out." + suffix);
    QProcess cli;
    cli.start(kCli, QStringList{"--data-dir", dir.path(), command, "--template", spec.innerId, "--out", out} + options);
    QVERIFY(cli.waitForFinished(120000));
    const QString error = QString::fromUtf8(cli.readAllStandardError());
    if (expected.isEmpty()) {
      QVERIFY2(cli.exitCode() == 0, qPrintable(error));
      QVERIFY(QFileInfo(out).size() > 0);
      return;
    }
    QVERIFY2(cli.exitCode() != 0, qPrintable(error));
    QVERIFY2(error.contains(expected), qPrintable(error));
    QVERIFY(!QFileInfo(out).exists() || QFileInfo(out).size() == 0);
  }

  // A text parameter of 64 KiB or more is not cut to its length modulo 65536.
  void longTemplateReferenceIsNotCut() {
    QTemporaryDir dir;
    StoredTemplateSpec spec;
    spec.helpTexts = {QStringLiteral("收件人")};
    storeInNewFolder(dir, spec);
    const QString out = dir.filePath("out.pdf");
    QProcess cli;
    cli.start(kCli,
              {"--data-dir", dir.path(), "render", "--template", spec.innerId + QString(65536, u'X'), "--out", out});
    QVERIFY(cli.waitForFinished(60000));
    QVERIFY2(cli.exitCode() != 0, cli.readAllStandardOutput().constData());
    QVERIFY(!QFileInfo::exists(out));
    cli.start(kCli, {"--data-dir", dir.path(), "render", "--template", spec.innerId, "--out", out});
    QVERIFY(cli.waitForFinished(60000));
    QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
  }

  // `overprint --design ID` opens the design window of that template over the main window, on a real X
  // display whose window list is read the way a window manager sees it.
  void designOptionOpensTheDesignWindow() {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("xwininfo").isEmpty())
      QSKIP("Xvfb or xwininfo is not installed");
    // The shipped database's delivery note, found the way a script would find it.
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("db"));
    QVERIFY(QFile::copy(OP_STAGE_DIR "/default/db/QEL_DATA3.FDB", dir.filePath("db/QEL_DATA3.FDB")));
    QFile::setPermissions(dir.filePath("db/QEL_DATA3.FDB"), QFile::ReadOwner | QFile::WriteOwner);
    QProcess cli;
    cli.start(kCli, {"--data-dir", dir.path(), "list"});
    QVERIFY(cli.waitForFinished(60000));
    QString innerId;
    for (const QString &line : QString::fromUtf8(cli.readAllStandardOutput()).split(u'\n'))
      if (line.endsWith(QStringLiteral("\t送货单"))) innerId = line.section(u'\t', 0, 0);
    QVERIFY(!innerId.isEmpty());

    QProcess server;
    server.setProcessChannelMode(QProcess::SeparateChannels);
    server.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
    QVERIFY(server.waitForStarted());
    if (!server.waitForReadyRead(10000)) QSKIP("Xvfb did not start");
    const QString display = QLatin1Char(':') + QString::fromLatin1(server.readAllStandardOutput()).trimmed();
    auto stopServer = qScopeGuard([&] {
      server.terminate();
      if (!server.waitForFinished(5000)) server.kill(), server.waitForFinished();
    });

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    environment.remove("QT_QPA_PLATFORM");
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(kProgram, {"--data-dir", dir.path(), "--design", innerId});
    QVERIFY(program.waitForStarted());
    auto stopProgram = qScopeGuard([&] {
      program.terminate();
      if (!program.waitForFinished(10000)) program.kill(), program.waitForFinished();
    });

    const QString wanted = QStringLiteral("\"设计器--送货单\"");
    QString windows;
    for (int waited = 0; waited < 30000 && !windows.contains(wanted); waited += 250) {
      QTest::qWait(250);
      QProcess list;
      list.setProcessEnvironment(environment);
      list.start("xwininfo", {"-root", "-tree"});
      list.waitForFinished(5000);
      windows = QString::fromUtf8(list.readAllStandardOutput());
    }
    QVERIFY2(windows.contains(wanted), qPrintable(windows + QString::fromUtf8(program.readAllStandardError())));
  }

  // A termination signal ends the program cleanly while a start-up error is shown and while the main
  // window is up.
  void signalEndsTheProgram_data() {
    QTest::addColumn<bool>("withDatabase");
    QTest::addColumn<int>("signal");
    QTest::newRow("error box, SIGTERM") << false << int(SIGTERM);
    QTest::newRow("error box, SIGINT") << false << int(SIGINT);
    QTest::newRow("error box, SIGHUP") << false << int(SIGHUP);
    QTest::newRow("main window, SIGTERM") << true << int(SIGTERM);
  }
  void signalEndsTheProgram() {
    QFETCH(bool, withDatabase);
    QFETCH(int, signal);
    QTemporaryDir dir;
    if (!withDatabase) {  // a damaged database: the connection message stays up until someone answers it
      QDir().mkpath(dir.filePath("db"));
      QFile damaged(dir.filePath("db/QEL_DATA3.FDB"));
      QVERIFY(damaged.open(QIODevice::WriteOnly));
      damaged.write(QByteArray(8192, '\x5a'));
    }
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.start(kProgram, {"--data-dir", dir.path()});
    QVERIFY(program.waitForStarted());
    QVERIFY2(!program.waitForFinished(withDatabase ? 6000 : 2000), program.readAllStandardError().constData());
    ::kill(pid_t(program.processId()), signal);
    const bool ended = program.waitForFinished(20000);
    if (!ended) program.kill(), program.waitForFinished();
    QVERIFY2(ended, "the program did not end on the signal");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 128 + signal);
  }

  // Programs started by the program begin with nothing blocked, however they are started.
  void startedProgramsDoNotInheritTheBlockedSignals() {
    const qulonglong termination = bitsOf({SIGTERM, SIGINT, SIGHUP});
    QCOMPARE(blockedMask(readAll("/proc/self/status")) & termination, termination);

    // The probes replace the shell ("exec"): a shell waiting for a command shows a mask of its own.
    QProcess started;
    QVERIFY(op::app::startUnblocked([&started] {
      started.start("sh", {"-c", "exec cat /proc/self/status"});
      return started.waitForStarted();
    }));
    QVERIFY(started.waitForFinished());
    QCOMPARE(blockedMask(started.readAllStandardOutput()) & termination, 0ull);

    QTemporaryDir dir;
    const QString detachedOut = dir.filePath("detached");
    QVERIFY(op::app::startUnblocked([&] {
      return QProcess::startDetached("sh", {"-c", "exec cat /proc/self/status > " + detachedOut});
    }));
    QCOMPARE(blockedMask(waitForContent(detachedOut)) & termination, 0ull);
    QCOMPARE(blockedMask(readAll("/proc/self/status")) & termination, termination);  // blocked again here

    // The maintenance tools beside the executable, as the backup and restore commands start them.
    const QString tool = QStringLiteral("probe-tool-%1.sh").arg(QCoreApplication::applicationPid());
    const QString toolPath = op::app::ShellLauncher::toolPath(tool);
    {
      QFile script(toolPath);
      QVERIFY(script.open(QIODevice::WriteOnly));
      script.write("#!/bin/sh\nexec cat /proc/self/status > \"$OVERPRINT_DATA_DIR/tool\"\n");
    }
    QFile::setPermissions(toolPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    op::app::ShellLauncher launcher;
    const bool launched = launcher.startTool(tool, dir.path());
    const QByteArray status = waitForContent(dir.filePath("tool"));
    QFile::remove(toolPath);
    QVERIFY(launched);
    QCOMPARE(blockedMask(status) & termination, 0ull);
  }
};

QTEST_MAIN(TestProcesses)
#include "tst_processes.moc"
