// overprint-cli address, and render --address, as a user's script runs them: the real binary on a temporary
// data folder with a copy of the shipped database.

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "address/tests/order_table.h"
#include "testsupport/cli_process.h"
#include "testsupport/test_database.h"

// Each test runs the command binary on its own data folder, made fresh in init and dropped in
// cleanup, so no test sees another's files.
class TestAddressCli : public QObject {
  Q_OBJECT

  std::unique_ptr<TestDataFolder> folder;

  CliResult run(const QStringList &args, const QByteArray &input = {}) {
    return runCli(folder->path(), args, input, std::nullopt, 120000);
  }

  QString templateId(const QString &title) { return cliTemplateId(folder->path(), title); }

 private slots:
  void init() { folder = std::make_unique<TestDataFolder>(); }
  void cleanup() { folder.reset(); }

  // Every text of the tests' table on one line of standard input gives its pieces on one line of output.
  void tableThroughStandardInput() {
    const QList<op::testing::OrderRow> rows =
        op::testing::readOrderTable(QStringLiteral(OP_SOURCE_DIR "/src/address/tests/data/orders.tsv"));
    QVERIFY(rows.size() >= 40);
    QByteArray input;
    // Newlines inside a row's text become spaces so each text is exactly one input line; lines end
    // in \r\n, and the expected lines carry no carriage return, so the command must strip it.
    for (const op::testing::OrderRow &row : rows) input += QString(row.text).replace('\n', ' ').toUtf8() + "\r\n";
    const CliResult r = run({"address", "-"}, input);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QString());
    // SkipEmptyParts drops the empty piece after the final newline, which leaves output line i to
    // match table row i.
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
      const op::testing::OrderRow &row = rows[i];
      // Six tab-separated columns in this order: company, recipient, address, area code, landline,
      // mobile; a piece that is not found stays an empty column.
      const QString expected =
          QStringList{row.company, row.recipient, row.address, row.areaCode, row.landline, row.mobile}.join('\t');
      QVERIFY2(lines[i] == expected, qPrintable(QStringLiteral("line %1: %2").arg(row.line).arg(lines[i])));
    }
  }

  void textFromArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("out");
    QTest::newRow("one argument") << QStringList{"address", "张三，13800000000，浙江省杭州市文三路1号"}
                                  << "\t张三\t浙江省杭州市文三路1号\t\t\t13800000000\n";
    // Separate arguments are read as one text: the landline 0571-88888888 fills the area code
    // column with 0571 and the landline column with the whole number.
    QTest::newRow("unquoted paste") << QStringList{"address", "张三", "0571-88888888", "浙江省杭州市文三路1号"}
                                    << "\t张三\t浙江省杭州市文三路1号\t0571\t0571-88888888\t\n";
    // Nothing found still exits 0 with one line of six empty columns, five tabs before the
    // newline.
    QTest::newRow("nothing found") << QStringList{"address", "你好"} << "\t\t\t\t\t\n";
  }
  void textFromArguments() {
    QFETCH(QStringList, args);
    const CliResult r = run(args);
    QCOMPARE(r.exitCode, 0);
    QTEST(r.out, "out");
  }

  void gbkAndEmptyInput() {
    // With no text argument and empty input the output is empty, not a line of empty columns.
    CliResult r = run({"address"}, QByteArray());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QString());
    // 张三 13800000000 in code page 936
    r = run({"address", "-"}, QByteArray("\xD5\xC5\xC8\xFD 13800000000\n"));
    QCOMPARE(r.out, QStringLiteral("\t张三\t\t\t\t13800000000\n"));
  }

  // render --address fills the waybill sample's role fields; the page carries the pieces.
  void renderFillsTheWaybill() {
    const QString id = templateId(QStringLiteral("快递单"));
    QVERIFY(!id.isEmpty());
    const QString pdf = QDir(folder->path()).filePath(QStringLiteral("waybill.pdf"));
    CliResult r = run({"render", "--template", id, "--address", "周女士13111111111，上海市浦东新区张江路500弄12号301室",
                       "--out", pdf});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QString());
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The exit checks above run even without pdftotext; only the look at the page is skipped.
    if (pdftotext.isEmpty()) QSKIP("pdftotext is not installed");
    QProcess text;
    text.start(pdftotext, {pdf, "-"});
    QVERIFY(text.waitForFinished(60000));
    // Spaces are removed because the extracted text may split one piece with spaces.
    const QString page = QString::fromUtf8(text.readAllStandardOutput()).remove(' ');
    for (const QString &piece : {QStringLiteral("周女士"), QStringLiteral("13111111111"),
                                 QStringLiteral("上海市浦东新区张江路500弄12号301室")})
      QVERIFY2(page.contains(piece), qPrintable(piece + " not in: " + page));

    // What is not found is said, and the run still prints.
    r = run({"render", "--template", id, "--address", "13800000000", "--out", pdf});
    QCOMPARE(r.exitCode, 0);
    // Each missing piece gives its own line on standard error, recipient before address, while the
    // exit code stays 0.
    QCOMPARE(r.err, QStringLiteral("--address: 未找到收件人\n--address: 未找到地址\n"));
  }
};

QTEST_MAIN(TestAddressCli)
#include "tst_address_cli.moc"
