// The settings dialog "设置中心": what it shows from PP_CONFIG and how saving stores rows and settings.

#include <QDir>
#include <QLabel>
#include <QTest>

#include "app/configstore.h"
#include "app/frmconfig.h"
#include "core/globalsettings.h"
#include "core/inifile.h"
#include "storage/connection.h"
#include "storage/datafolder.h"
#include "testsupport/firebird_server.h"
#include "testsupport/recording_sink.h"
#include "testsupport/test_database.h"

using namespace op::app;

namespace {

// CONFIG_IVALUE of every row with that CONFIGID.
QList<int> rowsOf(const TestDataFolder &folder, int configId) {
  // Each call opens its own connection, so it reads what the dialog's connection wrote. Ordering
  // by ID turns duplicate rows for one CONFIGID into a list longer than one, which is how the
  // tests catch a save that inserts instead of replacing.
  auto db = op::OpenDatabase(folder.databasePath());
  auto statement = db->NewStatement("select CONFIG_IVALUE from PP_CONFIG where CONFIGID = :id order by ID");
  statement->bind("id", configId);
  statement->open();
  QList<int> values;
  while (statement->next()) values << statement->toInt("CONFIG_IVALUE");
  return values;
}

}  // namespace

class TestFrmConfig : public QObject {
  Q_OBJECT

 private slots:
  // Saving through the dialog writes into this process-wide singleton, and later checks compare
  // against its defaults, so each test starts from a reset instance.
  void init() { op::GlobalSettings::instance().reset(); }

  void captionsAndRanges();
  void shownValues_data();
  void shownValues();
  void onlyFirstThreeRows();
  void missingRowTwo();
  void failedSaveIsShown();
  void shortIntervalSavedAsMinimum();
  void closingWithoutOkDiscards();
  void addInButtonExplains();
  void signInAtStartKeptInConfigIni();
  void serverSettingsKeptInConfigIni();
  void badServerAddressKeepsDialogOpen();
  void testConnectionTellsWhy();
};

// "启动时登录" lives in Config.ini, off until the user ticks it; only "确定" stores it.
void TestFrmConfig::signInAtStartKeptInConfigIni() {
  TestDataFolder folder;
  const QString ini = QDir(folder.path()).filePath("Config.ini");
  auto db = op::OpenDatabase(folder.databasePath());
  // The first pass ticks the box and drops the dialog without 确定; the second ticks it and clicks
  // 确定. The second dialog still starts unchecked, which proves the abandoned tick was not stored;
  // the checks after the loop prove the saved one was.
  for (bool ok : {false, true}) {
    TFrmConfig dialog(db.get(), nullptr, ini);
    QCOMPARE(dialog.signInAtStartBox()->text(), QString("启动时登录"));
    QVERIFY(!dialog.signInAtStartBox()->isChecked());
    QCheckBox *box = dialog.signInAtStartBox();
    // The click lands at x = 6 and mid-height so it hits the indicator rather than only the
    // caption text.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));  // on the tick box
    QVERIFY(dialog.signInAtStartBox()->isChecked());
    if (ok) QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
  }
  // signInAtStart reads the value back from the ini path itself, without going through a dialog.
  QVERIFY(signInAtStart(ini));
  TFrmConfig again(db.get(), nullptr, ini);
  QVERIFY(again.signInAtStartBox()->isChecked());
}

void TestFrmConfig::captionsAndRanges() {
  // With a null database the dialog must still build and show defaults: interval 200 and pixels.
  TFrmConfig dialog(nullptr);
  QCOMPARE(dialog.windowTitle(), QString("设置中心"));
  QCOMPARE(dialog.useGlobalOffsetBox()->text(),
           QString("启用全局偏移(对全部模版生效)   每个模版的偏移请在设计模版中修改"));
  QCOMPARE(dialog.autoTimedPrintBox()->text(), QString("自动定时连续打印(适合自动进纸的连续打印)"));
  // The interval range is 200 to 9999 ms, and the minimum 200 is also the value shown by default.
  QCOMPARE(dialog.intervalEdit()->minimum(), 200);
  QCOMPARE(dialog.intervalEdit()->maximum(), 9999);
  QCOMPARE(dialog.intervalEdit()->value(), 200);
  QCOMPARE(dialog.millimetresButton()->text(), QString("毫米"));
  QCOMPARE(dialog.pixelsButton()->text(), QString("像素"));
  QVERIFY(dialog.pixelsButton()->isChecked());
  QCOMPARE(dialog.okButton()->text(), QString("确定"));
  QCOMPARE(dialog.okButton()->toolTip(), QString("保存并关闭"));
  QCOMPARE(dialog.addInButton()->text(), QString("初始化IE右键地址识别"));
  QStringList labels;
  // Every QLabel text is collected because the captions are checked by presence, not by which
  // widget holds them.
  for (auto *label : dialog.findChildren<QLabel *>()) labels << label->text();
  for (const char *caption : {"水平偏移(左右)", "垂直偏移(上下)", "连续打印的时间间隔", "毫秒(1秒=1000毫秒)"})
    QVERIFY2(labels.contains(QString::fromUtf8(caption)), caption);
}

void TestFrmConfig::shownValues_data() {
  // Element i of the list goes to CONFIGID i + 1: 1 use offset, 2 X, 3 Y, 4 timed, 5 interval, 6
  // unit, matching the columns that follow.
  QTest::addColumn<QList<int>>("stored");  // CONFIG_IVALUE of rows 1 to 6
  QTest::addColumn<bool>("useOffset");
  QTest::addColumn<int>("x");
  QTest::addColumn<int>("y");
  QTest::addColumn<bool>("timed");
  QTest::addColumn<int>("interval");
  QTest::addColumn<bool>("millimetres");
  QTest::newRow("seeded") << QList<int>{0, 0, 0, 0, 200, 0} << false << 0 << 0 << false << 200 << false;
  QTest::newRow("all set") << QList<int>{1, -15, 30, 1, 2500, 1} << true << -15 << 30 << true << 2500 << true;
  // Row 1 holds 7 and row 4 holds -1, and both show as checked, so any non-zero counts as true.
  // Unit 2 leaves pixels checked, so only 1 selects millimetres.
  QTest::newRow("any non-zero is true, unit 2 is pixels")
      << QList<int>{7, 3, 4, -1, 9999, 2} << true << 3 << 4 << true << 9999 << false;
  // A stored interval of 0 is shown as 200, the spin box minimum.
  QTest::newRow("interval at or below 200") << QList<int>{0, 0, 0, 0, 0, 0} << false << 0 << 0 << false << 200 << false;
}

void TestFrmConfig::shownValues() {
  QFETCH(QList<int>, stored);
  TestDataFolder folder;
  QStringList statements;
  QList<QVariantMap> parameters;
  // There is one update per CONFIGID from 1 to 6, paired by index with its parameter map. They run
  // before the dialog opens, so its constructor reads them.
  for (int id = 1; id <= 6; ++id) {
    statements << "update PP_CONFIG set CONFIG_IVALUE = :v where CONFIGID = :id";
    parameters << QVariantMap{{"v", stored[id - 1]}, {"id", id}};
  }
  folder.execute(statements, parameters);
  auto db = op::OpenDatabase(folder.databasePath());
  TFrmConfig dialog(db.get());
  QTEST(dialog.useGlobalOffsetBox()->isChecked(), "useOffset");
  QTEST(dialog.offsetXEdit()->value(), "x");
  QTEST(dialog.offsetYEdit()->value(), "y");
  QTEST(dialog.autoTimedPrintBox()->isChecked(), "timed");
  QTEST(dialog.intervalEdit()->value(), "interval");
  QTEST(dialog.millimetresButton()->isChecked(), "millimetres");
}

void TestFrmConfig::onlyFirstThreeRows() {
  TestDataFolder folder;
  // Only rows 1 to 3 remain, so the dialog must fall back to defaults for rows 4 to 6 when it
  // reads, then create them when it saves.
  folder.execute({"delete from PP_CONFIG where CONFIGID > 3"});
  RecordingSink sink;
  {
    auto db = op::OpenDatabase(folder.databasePath());
    TFrmConfig dialog(db.get());
    QCOMPARE(dialog.intervalEdit()->value(), 200);
    QVERIFY(dialog.pixelsButton()->isChecked());
    dialog.autoTimedPrintBox()->setChecked(true);
    dialog.intervalEdit()->setValue(1500);
    dialog.millimetresButton()->setChecked(true);
    dialog.useGlobalOffsetBox()->setChecked(true);
    dialog.offsetXEdit()->setValue(-8);
    dialog.offsetYEdit()->setValue(9);
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
  }
  QVERIFY(sink.messages.isEmpty());
  // Each list has exactly one element: rows 1 to 3 were updated and rows 4 to 6 were inserted once
  // each. Both the millimetres unit and the timed box are stored as 1.
  QCOMPARE(rowsOf(folder, 1), QList<int>{1});
  QCOMPARE(rowsOf(folder, 2), QList<int>{-8});
  QCOMPARE(rowsOf(folder, 3), QList<int>{9});
  QCOMPARE(rowsOf(folder, 4), QList<int>{1});
  QCOMPARE(rowsOf(folder, 5), QList<int>{1500});
  QCOMPARE(rowsOf(folder, 6), QList<int>{1});
  // Saving also pushes the values into the GlobalSettings singleton for the running process.
  const auto &settings = op::GlobalSettings::instance();
  QVERIFY(settings.UseGlobalOffset());
  QCOMPARE(settings.GlobalOffsetX(), -8);
  QCOMPARE(settings.GlobalOffsetY(), 9);
  QVERIFY(settings.AutoTimedPrint());
  QCOMPARE(settings.AutoPrintInterval(), 1500);
  // Saving again replaces rows 4 to 6 instead of adding more.
  auto db = op::OpenDatabase(folder.databasePath());
  // This round-trips through readConfigForm and saveConfigForm without the dialog; the interval is
  // carried as text.
  ConfigFormValues values = readConfigForm(*db);
  values.interval = "300";
  QVERIFY(saveConfigForm(*db, values, op::GlobalSettings::instance()));
  // The connection is dropped before rowsOf opens a fresh one.
  db.reset();
  QCOMPARE(rowsOf(folder, 5), QList<int>{300});
  // Rows 4 and 5 still hold one row each: the second save updates the rows the first save inserted
  // instead of adding more.
  QCOMPARE(rowsOf(folder, 4), QList<int>{1});
}

// A database that refuses the rows: the user is told, and the process keeps its old settings.
void TestFrmConfig::failedSaveIsShown() {
  TestDataFolder folder;
  // With PP_CONFIG gone, the database refuses both the read and the write, yet the dialog still
  // opens.
  folder.execute({"drop table PP_CONFIG"});
  RecordingSink sink;
  auto db = op::OpenDatabase(folder.databasePath());
  const int before = op::GlobalSettings::instance().GlobalOffsetX();
  TFrmConfig dialog(db.get());
  dialog.offsetXEdit()->setValue(before + 7);
  QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
  // Exactly one message appears, and GlobalSettings keeps the old X. The in-memory settings are
  // therefore applied only when the database write succeeds.
  QCOMPARE(sink.messages.size(), 1);
  QVERIFY(sink.contains(QStringLiteral("设置未能保存到数据库")));
  QCOMPARE(op::GlobalSettings::instance().GlobalOffsetX(), before);
}

void TestFrmConfig::missingRowTwo() {
  TestDataFolder folder;
  // Only row 2 is removed. Unlike rows 4 to 6 in onlyFirstThreeRows, this row is expected not to
  // be recreated on save.
  folder.execute({"delete from PP_CONFIG where CONFIGID = 2"});
  RecordingSink sink;
  {
    auto db = op::OpenDatabase(folder.databasePath());
    TFrmConfig dialog(db.get());
    QCOMPARE(dialog.offsetXEdit()->value(), 0);
    dialog.offsetXEdit()->setValue(25);
    dialog.offsetYEdit()->setValue(4);
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
  }
  QVERIFY(sink.messages.isEmpty());
  // Row 2 stays absent while row 3 is updated, and no message is shown, so a missing row among 1
  // to 3 is skipped without a report.
  QVERIFY(rowsOf(folder, 2).isEmpty());
  QCOMPARE(rowsOf(folder, 3), QList<int>{4});
  // The in-memory X still becomes 25 even though no row holds it.
  QCOMPARE(op::GlobalSettings::instance().GlobalOffsetX(), 25);  // for the rest of this run
  // The next start reads the default again.
  op::GlobalSettings next;
  auto db = op::OpenDatabase(folder.databasePath());
  loadGlobalSettings(*db, next);
  QCOMPARE(next.GlobalOffsetX(), 0);
  QCOMPARE(next.GlobalOffsetY(), 4);
}

void TestFrmConfig::shortIntervalSavedAsMinimum() {
  TestDataFolder folder;
  // 150 is below the spin box minimum of 200.
  folder.execute({"update PP_CONFIG set CONFIG_IVALUE = 150 where CONFIGID = 5"});
  {
    auto db = op::OpenDatabase(folder.databasePath());
    TFrmConfig dialog(db.get());
    // The value is shown clamped to 200, and 确定 with no edits writes that 200 back to row 5 and to
    // the settings.
    QCOMPARE(dialog.intervalEdit()->value(), 200);
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
  }
  QCOMPARE(rowsOf(folder, 5), QList<int>{200});
  QCOMPARE(op::GlobalSettings::instance().AutoPrintInterval(), 200);
}

void TestFrmConfig::closingWithoutOkDiscards() {
  TestDataFolder folder;
  {
    auto db = op::OpenDatabase(folder.databasePath());
    TFrmConfig dialog(db.get());
    dialog.offsetYEdit()->setValue(77);
    dialog.intervalEdit()->setValue(5000);
    // reject() closes the dialog without saving, so row 3 keeps the seeded 0 and row 5 the seeded
    // 200.
    dialog.reject();
  }
  QCOMPARE(rowsOf(folder, 3), QList<int>{0});
  QCOMPARE(rowsOf(folder, 5), QList<int>{200});
  QCOMPARE(op::GlobalSettings::instance().GlobalOffsetY(), 0);
}

void TestFrmConfig::addInButtonExplains() {
  RecordingSink sink;
  // The add-in button needs no database; it only reports through the message sink, with a text
  // that mentions Linux.
  TFrmConfig dialog(nullptr);
  QTest::mouseClick(dialog.addInButton(), Qt::LeftButton);
  QCOMPARE(sink.messages.size(), 1);
  QCOMPARE(sink.messages[0].title, QString("提示"));
  QVERIFY(sink.messages[0].text.contains("Linux"));
}

// The server fields are typed by the user, stored in Config.ini [db] by "确定" only, shown again next time;
// the running program keeps its database until it starts again, and the dialog says so.
void TestFrmConfig::serverSettingsKeptInConfigIni() {
  TestDataFolder folder;
  const QString ini = QDir(folder.path()).filePath("Config.ini");
  auto db = op::OpenDatabase(folder.databasePath());
  {
    RecordingSink sink;
    // A first open where nothing changes must show no message and write no Server key under [db].
    TFrmConfig dialog(db.get(), nullptr, ini);
    ServerSettingsBox *box = dialog.serverBox();
    QVERIFY(!box->useServerBox()->isChecked());
    // The address field stays disabled until the use-server box is ticked.
    QVERIFY(!box->addressEdit()->isEnabled());
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);  // nothing changed: nothing written
    QVERIFY(sink.messages.isEmpty());
    QVERIFY(!op::IniFile(ini).hasKey("db", "Server"));
  }
  // This follows the same two-pass pattern as signInAtStartKeptInConfigIni: only the pass that
  // clicks 确定 may reach the ini.
  for (bool ok : {false, true}) {
    RecordingSink sink;
    TFrmConfig dialog(db.get(), nullptr, ini);
    ServerSettingsBox *box = dialog.serverBox();
    box->useServerBox()->click();
    QVERIFY(box->addressEdit()->isEnabled());
    // The address has the form host/port:database, and keyClicks feeds it through the edit as
    // typing would.
    QTest::keyClicks(box->addressEdit(), "office-pc/3051:overprint");
    QTest::keyClicks(box->userEdit(), "clerk");
    QTest::keyClicks(box->passwordEdit(), "s3cret");
    QCOMPARE(box->passwordEdit()->echoMode(), QLineEdit::Password);
    if (!ok) continue;  // closed without "确定"
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Saving server settings shows exactly one message, which tells the user they take effect
    // after a restart.
    QCOMPARE(sink.messages.size(), 1);
    QVERIFY2(sink.messages[0].text.contains("重新启动程序后生效"), qPrintable(sink.messages[0].text));
  }
  // readServerSettings reads the ini back independently of any dialog.
  const op::ServerSettings stored = op::readServerSettings(ini);
  QCOMPARE(stored.address, QString("office-pc/3051:overprint"));
  QCOMPARE(stored.user, QString("clerk"));
  QCOMPARE(stored.password, QString("s3cret"));

  TFrmConfig again(db.get(), nullptr, ini);
  QVERIFY(again.serverBox()->useServerBox()->isChecked());
  QCOMPARE(again.serverBox()->addressEdit()->text(), QString("office-pc/3051:overprint"));
  // Unticking the box and saving turns server mode off in the ini, and a DataFolder built
  // afterwards reports a local connection.
  again.serverBox()->useServerBox()->click();  // back to the local database
  QTest::mouseClick(again.okButton(), Qt::LeftButton);
  QVERIFY(!op::readServerSettings(ini).enabled());
  QVERIFY(!op::DataFolder(folder.path()).connection().onServer);
}

void TestFrmConfig::badServerAddressKeepsDialogOpen() {
  TestDataFolder folder;
  const QString ini = QDir(folder.path()).filePath("Config.ini");
  RecordingSink sink;
  TFrmConfig dialog(nullptr, nullptr, ini);
  // The dialog is shown so that isVisible can later tell whether 确定 closed it.
  dialog.show();
  dialog.serverBox()->useServerBox()->click();
  // Port 70000 is above 65535, the largest TCP port, so the address must be refused.
  QTest::keyClicks(dialog.serverBox()->addressEdit(), "office-pc/70000:overprint");
  QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
  // The dialog stays open, shows one error message naming 端口, and writes no Server key.
  QVERIFY(dialog.isVisible());
  QCOMPARE(sink.messages.size(), 1);
  QCOMPARE(sink.messages[0].icon, op::MessageIcon::Error);
  QVERIFY2(sink.messages[0].text.contains("端口"), qPrintable(sink.messages[0].text));
  QVERIFY(!op::IniFile(ini).hasKey("db", "Server"));
}

// "测试连接" tries the typed settings and shows the server's answer.
void TestFrmConfig::testConnectionTellsWhy() {
  RecordingSink sink;
  TestDataFolder folder(false);
  TFrmConfig dialog(nullptr, nullptr, QDir(folder.path()).filePath("Config.ini"));
  dialog.show();
  QVERIFY(dialog.serverBox()->passwordEdit()->text().isEmpty());  // the program's own password is not shown
  dialog.serverBox()->useServerBox()->click();
  // The port comes from the test support on the loopback address; the checks below expect the
  // attempt to fail.
  const QString address = QString("127.0.0.1/%1:overprint").arg(op::testsupport::unusedLoopbackPort());
  QTest::keyClicks(dialog.serverBox()->addressEdit(), address);
  // The test button tries the typed settings without saving them. Its error text must contain both
  // the full address and the server's answer.
  QTest::mouseClick(dialog.serverBox()->testButton(), Qt::LeftButton);
  QCOMPARE(sink.messages.size(), 1);
  QCOMPARE(sink.messages[0].icon, op::MessageIcon::Error);
  QVERIFY2(sink.messages[0].text.contains("无法连接数据库服务器 " + address), qPrintable(sink.messages[0].text));
  QVERIFY2(sink.messages[0].text.contains("服务器的回答: "), qPrintable(sink.messages[0].text));
}

// QTEST_MAIN creates the application object and runs every private slot, running each data-driven
// slot once per data row.
QTEST_MAIN(TestFrmConfig)
#include "tst_frmconfig.moc"
