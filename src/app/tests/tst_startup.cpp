// The start-up sequence: Config.ini's Excel access method, the database connection, the PP_CONFIG settings
// and the schema version check.

#include <QFile>
#include <QTest>

#include "app/appinfo.h"
#include "app/excelprobe.h"
#include "app/frmmain.h"
#include "app/startup.h"
#include "core/globalsettings.h"
#include "core/inifile.h"
#include "storage/connection.h"
#include "testsupport/firebird_server.h"
#include "testsupport/recording_sink.h"
#include "testsupport/test_database.h"

// Registers the outcome enum with the meta-type system, so the signInAtStart rows can carry it
// through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(op::app::StartupSequence::Outcome)

using namespace op::app;

// Runs StartupSequence and the helpers around it against temporary data folders, then checks the
// result through the outcome, the recorded messages, the main window and the GlobalSettings
// singleton.
class TestStartup : public QObject {
  Q_OBJECT

 private slots:
  // Runs before every test function and every data row. Without the reset, settings written by one
  // start would still be in the singleton during the next check.
  void init() { op::GlobalSettings::instance().reset(); }

  void excelTypeResolution_data();
  void excelTypeResolution();
  void realProbe();

  void schemaVersion_data();
  void schemaVersion();
  void settingsReadIntoMemory();
  void unopenableDatabase_data();
  void unopenableDatabase();
  void serverNotThereAtStart();
  void dataDirOption_data();
  void dataDirOption();
  void signInAtStart_data();
  void signInAtStart();

 private:
  // Runs a start with the single-instance option off and a stub probe. The probe returns -1, and
  // with no usable Config.ini value resolveExcelType turns that into 3 (the "no file, nothing
  // works" row), which settingsReadIntoMemory then reads back from excelType().
  StartupSequence::Outcome start(StartupSequence &startup, const QString &dataDir) {
    StartupSequence::Options options;
    options.dataDir = dataDir;
    options.singleInstance = false;
    options.probe = [](const QString &) { return -1; };
    return startup.run(options);
  }
};

// A positive stored value is used without probing. A stored 0 or non-numeric text leads to a
// probe, and a probe result of -1 resolves to 3. Each result is then expected in Config.ini.
void TestStartup::excelTypeResolution_data() {
  QTest::addColumn<QString>("iniText");
  QTest::addColumn<int>("probeResult");
  QTest::addColumn<int>("expected");
  QTest::addColumn<bool>("probeRuns");
  QTest::newRow("no file, nothing works") << QString() << -1 << 3 << true;
  QTest::newRow("no file, probe finds 2") << QString() << 2 << 2 << true;
  QTest::newRow("no file, probe finds 1") << QString() << 1 << 1 << true;
  QTest::newRow("stored 2 is used as is") << "[db]\r\nexceltype=2\r\n" << 1 << 2 << false;
  QTest::newRow("stored 0 probes again") << "[DB]\r\nExcelType=0\r\n" << -1 << 3 << true;
  QTest::newRow("stored text probes again") << "[db]\r\nexceltype=abc\r\n" << 1 << 1 << true;
}

void TestStartup::excelTypeResolution() {
  QFETCH(QString, iniText);
  QFETCH(int, probeResult);
  QFETCH(int, expected);
  QFETCH(bool, probeRuns);
  QTemporaryDir dir;
  const QString iniPath = dir.filePath(kConfigFile);
  // A null QString marks the "no file" rows. Any non-null text, even an empty one, would create
  // Config.ini.
  if (!iniText.isNull()) {
    QFile file(iniPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(iniText.toUtf8());
  }
  QString probedPath;
  // The lambda records the path it is given, so an empty probedPath afterwards means the probe was
  // never called.
  const int type = resolveExcelType(dir.path(), [&](const QString &path) {
    probedPath = path;
    return probeResult;
  });
  QCOMPARE(type, expected);
  QCOMPARE(!probedPath.isEmpty(), probeRuns);
  if (probeRuns) QCOMPARE(probedPath, dir.filePath(kProbeWorkbook));
  // The resolved type is written back under [db] exceltype. The -99 default would show through if
  // nothing had been stored.
  QCOMPARE(op::IniFile(iniPath).readInteger("db", "exceltype", -99), expected);
}

void TestStartup::realProbe() {
  QTemporaryDir dir;
  // A workbook that does not exist and a 600-byte file of 'x' both resolve to kExcelTypeUnknown.
  QCOMPARE(probeExcelAccess(dir.filePath(kProbeWorkbook)), int(kExcelTypeUnknown));
  QFile damaged(dir.filePath("damaged.xls"));
  QVERIFY(damaged.open(QIODevice::WriteOnly));
  damaged.write(QByteArray(600, 'x'));
  damaged.close();
  QCOMPARE(probeExcelAccess(damaged.fileName()), int(kExcelTypeUnknown));
  // The shipped sample workbook is an Excel 97-2003 file that our own reader opens.
  QCOMPARE(probeExcelAccess(QStringLiteral(OP_STAGE_DIR "/default/") + kProbeWorkbook), int(kExcelTypeBiff8));
  // A first start without Config.ini stores what the probe found.
  QVERIFY(QFile::copy(QStringLiteral(OP_STAGE_DIR "/default/") + kProbeWorkbook, dir.filePath(kProbeWorkbook)));
  // This overload, with no probe argument, probes the workbook copied into the folder and returns
  // its type.
  QCOMPARE(resolveExcelType(dir.path()), int(kExcelTypeBiff8));
}

// Only 1 passes. When several rows exist the highest one decides, so {1, 2} fails like {2}. An
// empty table reads as 0 and asks for a newer database.
void TestStartup::schemaVersion_data() {
  QTest::addColumn<QList<int>>("versions");
  QTest::addColumn<bool>("ready");
  QTest::addColumn<QString>("message");
  QTest::newRow("1 passes") << QList<int>{1} << true << QString();
  QTest::newRow("2 needs a newer program")
      << QList<int>{2} << false << "数据库的版本和程序不匹配!\r\n程序的版本要低于数据库的版本，请升级程序！\r\n";
  QTest::newRow("highest of 1 and 2") << QList<int>{1, 2} << false
                                      << "数据库的版本和程序不匹配!\r\n程序的版本要低于数据库的版本，请升级程序！\r\n";
  QTest::newRow("0 needs a newer database")
      << QList<int>{0} << false << "数据库的版本和程序不匹配!\r\n程序的版本要高于数据库的版本，请升级数据库！\r\n";
  QTest::newRow("no rows: NULL reads 0")
      << QList<int>{} << false << "数据库的版本和程序不匹配!\r\n程序的版本要高于数据库的版本，请升级数据库！\r\n";
}

void TestStartup::schemaVersion() {
  QFETCH(QList<int>, versions);
  QFETCH(bool, ready);
  QFETCH(QString, message);
  TestDataFolder folder;
  // The delete comes first so that only the listed versions remain. Its empty parameter map keeps
  // statements and parameters aligned by index.
  QStringList statements{"delete from PP_Ver"};
  QList<QVariantMap> parameters{{}};
  for (int version : versions) {
    statements << "insert into PP_Ver (ver) values (:ver)";
    parameters << QVariantMap{{"ver", version}};
  }
  folder.execute(statements, parameters);

  // Collects the messages the start would show, in sink.messages, so they can be compared without
  // a dialog.
  RecordingSink sink;
  StartupSequence startup;
  const auto outcome = start(startup, folder.path());
  QCOMPARE(outcome == StartupSequence::Outcome::Ready, ready);
  if (ready) {
    QVERIFY(sink.messages.isEmpty());
    QCOMPARE(startup.window()->windowTitle(), QString("Overprint 套打  Ver: 2.7 "));
    QVERIFY(startup.window()->windowState() & Qt::WindowMaximized);
  } else {
    QCOMPARE(sink.messages.size(), 1);
    QCOMPARE(sink.messages[0].title, QString("错误"));
    QCOMPARE(sink.messages[0].icon, op::MessageIcon::Error);
    QCOMPARE(sink.messages[0].text, message);
    // A failed version check leaves no main window behind.
    QVERIFY(!startup.window());
  }
}

void TestStartup::settingsReadIntoMemory() {
  TestDataFolder folder;
  // Six statements are paired by index with six parameter maps. Ids 1 to 4 and 6 get new values,
  // and the row with id 5 is deleted.
  folder.execute(
      {"update PP_CONFIG set CONFIG_IVALUE = :v where CONFIGID = :id",
       "update PP_CONFIG set CONFIG_IVALUE = :v where CONFIGID = :id",
       "update PP_CONFIG set CONFIG_IVALUE = :v where CONFIGID = :id",
       "update PP_CONFIG set CONFIG_IVALUE = :v where CONFIGID = :id", "delete from PP_CONFIG where CONFIGID = :id",
       "update PP_CONFIG set CONFIG_IVALUE = :v where CONFIGID = :id"},
      {{{"v", 5}, {"id", 1}},
       {{"v", -12}, {"id", 2}},
       {{"v", 7}, {"id", 3}},
       {{"v", 1}, {"id", 4}},
       {{"id", 5}},
       {{"v", 1}, {"id", 6}}});
  op::GlobalSettings::instance().setAutoPrintInterval(4321);  // a missing row leaves the setting alone
  RecordingSink sink;
  StartupSequence startup;
  QCOMPARE(start(startup, folder.path()), StartupSequence::Outcome::Ready);
  const auto &settings = op::GlobalSettings::instance();
  // The value 5 stored under id 1 reads as true, so a non-zero value switches the option on.
  QCOMPARE(settings.UseGlobalOffset(), true);
  QCOMPARE(settings.GlobalOffsetX(), -12);
  QCOMPARE(settings.GlobalOffsetY(), 7);
  QCOMPARE(settings.AutoTimedPrint(), true);
  // Id 5 was deleted, so the 4321 set before the start survives.
  QCOMPARE(settings.AutoPrintInterval(), 4321);
  QCOMPARE(settings.GlobalOffsetUnit(), 1);
  // The stub probe's -1 becomes type 3.
  QCOMPARE(startup.excelType(), 3);
  QVERIFY(sink.messages.isEmpty());
}

// Three unopenable cases: no file at all, a zero-byte file, and 8 KiB of 0x5a bytes.
void TestStartup::unopenableDatabase_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<bool>("fileExists");
  QTest::newRow("missing") << QByteArray() << false;
  QTest::newRow("empty") << QByteArray() << true;
  QTest::newRow("damaged") << QByteArray(8192, '\x5a') << true;
}

void TestStartup::unopenableDatabase() {
  QFETCH(QByteArray, content);
  QFETCH(bool, fileExists);
  // The folder is made without a database file, as the "missing" row needs.
  TestDataFolder folder(false);
  if (fileExists) {
    QFile file(folder.databasePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
  RecordingSink sink;
  StartupSequence startup;
  QCOMPARE(start(startup, folder.path()), StartupSequence::Outcome::Failed);
  QCOMPARE(sink.messages.size(), 1);
  QCOMPARE(sink.messages[0].title, QString("错误"));
  QCOMPARE(sink.messages[0].icon, op::MessageIcon::Error);
  QVERIFY2(sink.messages[0].text.startsWith("连接数据库失败! \r\n程序无法启动...\r\n错误信息:"),
           qPrintable(sink.messages[0].text));
  // The message must carry an error text after the fixed prefix, not the prefix alone.
  QVERIFY(sink.messages[0].text.size() > QString("连接数据库失败! \r\n程序无法启动...\r\n错误信息:").size());
  QVERIFY(!startup.window());
  // Nothing is created or changed in place of the database.
  QCOMPARE(QFile::exists(folder.databasePath()), fileExists);
  if (fileExists) {
    QFile file(folder.databasePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), content);
  }
}

// Config.ini names a server that does not answer: the start-up message carries the reason, and the local
// file of the folder is not used instead.
void TestStartup::serverNotThereAtStart() {
  TestDataFolder folder;
  // The address names a loopback port that nothing listens on, in the form host/port:alias.
  const QString address = QString("127.0.0.1/%1:overprint").arg(op::testsupport::unusedLoopbackPort());
  QVERIFY(op::writeServerSettings(QDir(folder.path()).filePath(kConfigFile), {address, "clerk", "secret"}));
  RecordingSink sink;
  StartupSequence startup;
  QCOMPARE(start(startup, folder.path()), StartupSequence::Outcome::Failed);
  QCOMPARE(sink.messages.size(), 1);
  QCOMPARE(sink.messages[0].icon, op::MessageIcon::Error);
  const QString text = sink.messages[0].text;
  QVERIFY2(text.startsWith("连接数据库失败! \r\n程序无法启动...\r\n错误信息:无法连接数据库服务器 " + address),
           qPrintable(text));
  QVERIFY2(text.contains("服务器的回答: "), qPrintable(text));
  // The password from Config.ini must not appear in the message.
  QVERIFY(!text.contains("secret"));
  // No database object is kept, which shows the folder's local file was not opened in place of the
  // server.
  QVERIFY(!startup.database());
}

// The value can follow the option as a separate argument or be joined with "=". With no option, or
// an option with no value, OVERPRINT_DATA_DIR is used.
void TestStartup::dataDirOption_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QString>("expected");
  QTest::newRow("separate") << QStringList{"overprint", "--data-dir", "/x/y"} << "/x/y";
  QTest::newRow("joined") << QStringList{"overprint", "--data-dir=/x/z"} << "/x/z";
  QTest::newRow("environment") << QStringList{"overprint"} << "/from/env";
  QTest::newRow("option without value") << QStringList{"overprint", "--data-dir"} << "/from/env";
}

void TestStartup::dataDirOption() {
  QFETCH(QStringList, arguments);
  QFETCH(QString, expected);
  // The environment value is the fallback that the last two rows expect.
  qputenv("OVERPRINT_DATA_DIR", "/from/env");
  QCOMPARE(op::app::dataDirOption(arguments), expected);
  qunsetenv("OVERPRINT_DATA_DIR");
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"

void TestStartup::signInAtStart_data() {
  // An empty setting leaves Config.ini without the key. "0" turns sign-in off and "1" asks at
  // start.
  QTest::addColumn<QString>("setting");  // Config.ini [login] AtStart, empty for none
  QTest::addColumn<bool>("signsIn");
  QTest::addColumn<bool>("asked");
  QTest::addColumn<StartupSequence::Outcome>("outcome");
  QTest::newRow("no setting: built-in operator") << "" << false << false << StartupSequence::Outcome::Ready;
  QTest::newRow("off") << "0" << false << false << StartupSequence::Outcome::Ready;
  QTest::newRow("on, signed in") << "1" << true << true << StartupSequence::Outcome::Ready;
  // A declined sign-in ends the start with SignInCancelled instead of Ready.
  QTest::newRow("on, cancelled") << "1" << false << true << StartupSequence::Outcome::SignInCancelled;
}

// Also a database made before the sign-in key: the start adds the column before anyone signs in.
void TestStartup::signInAtStart() {
  QFETCH(QString, setting);
  QFETCH(bool, signsIn);
  QFETCH(bool, asked);
  QFETCH(StartupSequence::Outcome, outcome);
  TestDataFolder folder;
  // Removing PASSWORDKEY makes an older database. The select in the signIn callback needs the
  // column, so the start must add it back before asking.
  folder.execute({"alter table PP_USER drop PASSWORDKEY"});
  if (!setting.isEmpty())
    QVERIFY(op::IniFile(QDir(folder.path()).filePath(kConfigFile)).writeString("login", "AtStart", setting));
  RecordingSink sink;
  StartupSequence startup;
  StartupSequence::Options options;
  options.dataDir = folder.path();
  options.singleInstance = false;
  options.probe = [](const QString &) { return -1; };
  bool wasAsked = false;
  bool columnThere = false;
  // wasAsked records that sign-in was requested. columnThere is set only after the select on
  // PASSWORDKEY has been opened, and the callback's return value decides the outcome.
  options.signIn = [&](op::Database &db) {
    wasAsked = true;
    auto q = db.NewStatement("select PASSWORDKEY from PP_USER");
    q->open();
    columnThere = true;
    return signsIn;
  };
  QCOMPARE(startup.run(options), outcome);
  QCOMPARE(wasAsked, asked);
  QCOMPARE(columnThere, asked);
  QVERIFY(sink.messages.isEmpty());
  // After a Ready start the user administration command is enabled, including in the rows that
  // never ask anyone to sign in.
  if (outcome == StartupSequence::Outcome::Ready)
    QVERIFY(startup.window()->command(MainCommand::UserAdmin)->isEnabled());
}
