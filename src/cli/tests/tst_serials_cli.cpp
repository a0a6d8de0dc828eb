// Serial numbers as a script meets them: overprint-cli prints the delivery note, whose "No." box is the date
// followed by a daily four-digit counter, once per data row; the numbers are read back from the PDF's text.
// Both runs go through the same data folder one after the other, as two workstations sharing one database
// would, so the same checks hold when the folder's database is a server's.

#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include "printing/history_store.h"
#include "testsupport/cli_process.h"
#include "testsupport/test_database.h"

class TestSerialsCli : public QObject {
  Q_OBJECT

  std::unique_ptr<TestDataFolder> folder;
  QString deliveryNote;

  CliResult run(const QStringList &args, const QByteArray &input = {}, const QString &password = {}) {
    return runCli(folder->path(), args, input, password.isEmpty() ? std::nullopt : std::optional<QString>(password));
  }

  QString templateId(const QString &title) { return cliTemplateId(folder->path(), title); }

  QString rowsFile(int rows) {
    const QString path = folder->dir.filePath(QStringLiteral("rows%1.csv").arg(rows));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write("Edit2\n");
    for (int r = 1; r <= rows; ++r) file.write(QStringLiteral("客户%1\n").arg(r).toUtf8());
    return path;
  }

  // The serial of every page, in page order ("" for a page without one).
  static QStringList serialsOnPages(const QString &pdf) {
    QStringList serials;
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const QRegularExpression serial(QStringLiteral("\\b") + today + QStringLiteral("\\d{4}\\b"));
    for (const QString &page : pdfPageTexts(pdf)) serials << serial.match(page).captured();
    return serials;
  }

  static QStringList expectedSerials(int first, int count) {
    QStringList list;
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    for (int n = first; n < first + count; ++n) list << today + QString::number(n).rightJustified(4, u'0');
    return list;
  }

  CliResult printRows(int rows, const QString &pdf) {
    return run({"--user", "clerk", "print", "--template", deliveryNote, "--rows", rowsFile(rows), "--out", pdf}, {},
               QStringLiteral("s3cret"));
  }

 private slots:
  void init() {
    folder = std::make_unique<TestDataFolder>();
    QCOMPARE(run({"users", "add", "clerk"}, "s3cret\n").exitCode, 0);
    deliveryNote = templateId(QStringLiteral("送货单"));
    QVERIFY(!deliveryNote.isEmpty());
  }
  void cleanup() { folder.reset(); }

  void consecutiveNumbersAcrossRuns() {
    const QString first = folder->dir.filePath("first.pdf");
    CliResult r = printRows(20, first);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(serialsOnPages(first), expectedSerials(1, 20));

    const QString second = folder->dir.filePath("second.pdf");
    r = printRows(20, second);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(serialsOnPages(second), expectedSerials(21, 20));
    QVERIFY(r.err.isEmpty());  // nothing skipped

    r = run({"counters", "list"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.startsWith(QStringLiteral("1\t41\n2\t0\n")), qPrintable(r.out));
    QCOMPARE(r.out.count(u'\n'), 10);

    auto db = op::OpenDatabase(folder->databasePath());
    const QVector<op::HistoryRow> rows = op::PrintHistoryStore(*db).list(nullptr, 0, 100);
    QCOMPARE(rows.size(), 40);
    for (const op::HistoryRow &row : rows) QCOMPARE(row.opName, QStringLiteral("clerk"));
  }

  // Rows whose BoPrint is 0 print nothing and take no number: the run takes exactly as many as it prints.
  void rowsLeftOutTakeNoNumber() {
    const QString rows = folder->dir.filePath(QStringLiteral("flagged.csv"));
    QFile file(rows);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Edit2,BoPrint\n客户1,1\n客户2,0\n客户3,1\n客户4,0\n客户5,\n");
    file.close();
    const QString pdf = folder->dir.filePath("flagged.pdf");
    const CliResult r = run({"--user", "clerk", "print", "--template", deliveryNote, "--rows", rows, "--out", pdf}, {},
                            QStringLiteral("s3cret"));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    QCOMPARE(serialsOnPages(pdf), expectedSerials(1, 3));
    QVERIFY(run({"counters", "list"}).out.startsWith(QStringLiteral("1\t4\n")));
  }

  // render shows the number the next printed copy gets and takes none: twice the same number, the counter
  // unchanged, then a print uses it. On a new day that is the first number of the day.
  void renderShowsTheNextNumber_data() {
    QTest::addColumn<bool>("printedToday");
    QTest::addColumn<int>("next");
    QTest::newRow("same day") << true << 41;
    QTest::newRow("new day") << false << 1;
  }
  void renderShowsTheNextNumber() {
    QFETCH(bool, printedToday);
    QFETCH(int, next);
    if (printedToday) QCOMPARE(printRows(1, folder->dir.filePath("today.pdf")).exitCode, 0);
    QCOMPARE(run({"counters", "set", "1", "41"}).exitCode, 0);
    for (const QString name : {"first.pdf", "second.pdf"}) {
      const QString pdf = folder->dir.filePath(name);
      const CliResult r = run({"render", "--template", deliveryNote, "--out", pdf});
      QVERIFY2(r.exitCode == 0, qPrintable(r.err));
      QCOMPARE(serialsOnPages(pdf), expectedSerials(next, 1));
      QVERIFY(run({"counters", "list"}).out.startsWith(QStringLiteral("1\t41\n")));
    }
    const QString printed = folder->dir.filePath("printed.pdf");
    const CliResult r = printRows(1, printed);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(serialsOnPages(printed), expectedSerials(next, 1));
  }

  // A counter at its maximum stops the run with the range message; the numbers taken by copies that never
  // reached the paper are reported, and setting the counter lets the next run go on from there.
  void counterAtMaximumStopsTheRun() {
    QCOMPARE(printRows(1, folder->dir.filePath("today.pdf")).exitCode, 0);  // today's date is stored
    QCOMPARE(run({"counters", "set", "1", "9999"}).exitCode, 0);
    const QString pdf = folder->dir.filePath("full.pdf");
    CliResult r = printRows(3, pdf);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("计数器:当日序号的值大于允许的范围")), qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("已取号但没有打印的流水号:\n第1个流水号计数器: 9999")), qPrintable(r.err));
    QVERIFY(!QFile::exists(pdf));

    QCOMPARE(run({"counters", "set", "1", "500"}).exitCode, 0);
    r = printRows(2, pdf);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(serialsOnPages(pdf), expectedSerials(500, 2));
  }

  void counterCommandRefusals_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("counter 0") << QStringList{"counters", "set", "0", "5"} << "计数器编号应为 1 到 10";
    QTest::newRow("counter 11") << QStringList{"counters", "set", "11", "5"} << "计数器编号应为 1 到 10";
    QTest::newRow("not a number") << QStringList{"counters", "set", "2", "abc"} << "请输入有效的计数器新值";
    QTest::newRow("beyond 32 bits") << QStringList{"counters", "set", "2", "4294967296"} << "请输入有效的计数器新值";
    QTest::newRow("no action") << QStringList{"counters"} << "用法";
  }
  void counterCommandRefusals() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const QString before = run({"counters", "list"}).out;
    const CliResult r = run(args);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(run({"counters", "list"}).out, before);
  }
};

QTEST_GUILESS_MAIN(TestSerialsCli)
#include "tst_serials_cli.moc"
