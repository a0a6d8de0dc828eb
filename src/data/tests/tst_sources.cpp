/*
 * Tests file and SQL sources through the factories. It covers CSV detection by content in several
 * encodings, parsing across read blocks, the refusal of unreadable files, and SQLite through Qt's
 * driver and through ODBC. It also covers the SourceDataSet cursor and the failure messages. Each
 * test writes into one shared temporary folder. readAll puts the header first, so index 1 is the
 * first data row.
 */
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "data/data_source.h"
#include "data/source_dataset.h"

using namespace op::data;

namespace {

// A failing QVERIFY inside this void helper returns from the helper only, not from the calling
// test.
void writeFile(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QList<QStringList> readAll(DataSource &source, const QString &table, QString *error = nullptr) {
  QList<QStringList> rows;
  QString e;
  auto stream = source.rows(table, &e);
  if (!stream) {
    if (error) *error = e;
    return rows;
  }
  rows << stream->columns();
  // The stream's error is read after the loop, since false from next() means either the end or a
  // failure.
  for (SourceRow row; stream->next(row);) rows << row.cells;
  if (error) *error = stream->error();
  return rows;
}

// Makes a SQLite file through Qt's driver (its own connection, removed again).
void makeSqlite(const QString &path, const QStringList &statements) {
  {
    // The inner scope ends db before removeDatabase, so the fixed name can be used again by the
    // next call.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "maker");
    db.setDatabaseName(path);
    QVERIFY(db.open());
    QSqlQuery q(db);
    for (const QString &s : statements) QVERIFY2(q.exec(s), qPrintable(s));
    db.close();
  }
  QSqlDatabase::removeDatabase("maker");
}

}  // namespace

class TestSources : public QObject {
  Q_OBJECT

  QTemporaryDir dir;

 private slots:
  void csvThroughTheFactory_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("utf-8") << QByteArray("名称,数量\n苹果,00123\n梨,12.50\n");
    // The BOM and the CRLF line ends must not reach the first header or the last cell.
    QTest::newRow("utf-8 with BOM") << QByteArray("\xEF\xBB\xBF名称,数量\r\n苹果,00123\r\n梨,12.50\r\n");
    // The same names and values are expected here as for the UTF-8 rows.
    QTest::newRow("gbk") << QByteArray("\xC3\xFB\xB3\xC6,\xCA\xFD\xC1\xBF\n\xC6\xBB\xB9\xFB,00123\n\xC0\xE6,12.50\n");
  }
  void csvThroughTheFactory() {
    QFETCH(QByteArray, bytes);
    // The name says workbook; the content says CSV, and the content decides.
    const QString path = dir.filePath("orders.xlsx");
    writeFile(path, bytes);
    QString error;
    auto source = SourceForFile(path, &error);
    QVERIFY2(source, qPrintable(error));
    QCOMPARE(source->kind(), SourceKind::Csv);
    QVERIFY2(source->open(&error), qPrintable(error));
    // The CSV's one table is named after the file's base name, and rowCount matches it without
    // regard to case.
    QCOMPARE(source->tables(&error), QStringList{"orders"});
    QCOMPARE(source->rowCount("ORDERS"), qint64(2));
    QCOMPARE(source->columns("orders", &error), QStringList({"名称", "数量"}));
    const QList<QStringList> rows = readAll(*source, "orders");
    // Cells stay as written, so leading zeros and trailing decimals such as 00123 and 12.50
    // survive.
    QCOMPARE(rows.value(1), QStringList({"苹果", "00123"}));
    QCOMPARE(rows.value(2), QStringList({"梨", "12.50"}));
    QVERIFY(!source->canWriteBack("orders"));
    // A CSV source cannot write back, and its refusal says the source is read-only.
    QVERIFY(!source->writePrintMark("orders", {}, 1, &error));
    QVERIFY(error.contains("只读"));
    // An unknown table gives an error naming both the table and the file.
    QVERIFY(!source->rows("other", &error));
    QVERIFY2(error.contains("other") && error.contains(path), qPrintable(error));
  }

  // Records are read in blocks of 1 MiB: a doubled quote split by a block's end stays one quote, and
  // every row arrives once.
  void csvAcrossBlocks() {
    // Rows after the header are 9 bytes each. 1,048,576 - 10 = 1,048,566 = 116,507 * 9 + 3, so the
    // block stops after the first three bytes of a row.
    QByteArray bytes("aaaaaa,bb\n");  // 10 bytes: the first block ends between the two quotes of a row
    for (int i = 0; i < 200000; ++i) bytes += "\"a\"\"b\",c\n";
    // The last row has no newline and must still count, making 200,000 + 1 rows.
    bytes += "last,row";
    const QString path = dir.filePath("blocks.csv");
    writeFile(path, bytes);
    QString error;
    auto source = SourceForFile(path, &error);
    QVERIFY2(source && source->open(&error), qPrintable(error));
    // An empty table name is accepted by this CSV source.
    QCOMPARE(source->rowCount(""), qint64(200001));
    auto stream = source->rows("", &error);
    int rows = 0, quoted = 0;
    SourceRow row;
    // The increment copies r into row before the next read, so row ends up holding the last row
    // read.
    for (SourceRow r; stream->next(r); row = r) {
      ++rows;
      if (r.cells == QStringList({"a\"b", "c"})) ++quoted;
    }
    QVERIFY(stream->error().isEmpty());
    QCOMPARE(rows, 200001);
    QCOMPARE(quoted, 200000);
    QCOMPARE(row.cells, QStringList({"last", "row"}));
  }

  // Files whose content matches no reader are refused by their content, with the file named.
  void refusesUnreadableFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "" << QByteArray() << "不存在";
    // Binary bytes in a file named .csv are refused by their content.
    QTest::newRow("binary named csv") << "a.csv" << QByteArray("\x00\x01\x02\x03\x89PNG\x00\x00", 10) << "无法识别";
    QTest::newRow("zip without workbook") << "b.xlsx" << QByteArray("PK\x05\x06" + QByteArray(18, '\0')) << "无法识别";
    // Eight leading bytes, 504 zero bytes, then EncryptedPackage as two-byte characters must be
    // refused with a message about a password.
    QByteArray encrypted("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    encrypted += QByteArray(504, '\0');
    for (char c : QByteArray("EncryptedPackage")) encrypted += QByteArray(1, c) + QByteArray(1, '\0');
    QTest::newRow("encrypted workbook") << "c.xlsx" << encrypted << "密码";
    // Only blank lines means there is no header row.
    QTest::newRow("empty csv") << "d.csv" << QByteArray("\n\n") << "标题行";
  }
  void refusesUnreadableFiles() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    // The missing case never writes its file.
    const QString path = dir.filePath(name.isEmpty() ? QStringLiteral("nothing-here.xls") : name);
    if (!name.isEmpty()) writeFile(path, bytes);
    QString error;
    auto source = SourceForFile(path, &error);
    // Some refusals come from the factory and others from open; either way the message must
    // contain the expected fragment and the path.
    if (source) QVERIFY(!source->open(&error));
    QVERIFY2(error.contains(message) && error.contains(path), qPrintable(error));
  }

  void sqliteThroughQtDriver() {
    const QString file = dir.filePath("orders.db");
    // The table name has spaces and a double quote, so the right table is reached only when the
    // driver quotes it.
    makeSqlite(file, {"create table \"订单 \"\"x\"\" 表\" (id integer primary key, 客户 text, 金额 numeric, 日期 date, "
                      "BoPrint integer)",
                      "insert into \"订单 \"\"x\"\" 表\" values (1, '张三', 12.5, '2024-01-05', 1)",
                      "insert into \"订单 \"\"x\"\" 表\" values (2, 'O''Brien', 0.1, '2024-02-29', 0)",
                      "create table nokey (a text, BoPrint integer)"});
    QString error;
    auto source = SourceFromConnection("Provider=QSQLITE;Data Source=" + file, 1, &error);
    QVERIFY2(source, qPrintable(error));
    QVERIFY2(source->open(&error), qPrintable(error));
    // The listing shows the name with its quote unescaped.
    QCOMPARE(source->tables(&error), QStringList({"nokey", "订单 \"x\" 表"}));
    const QString table = "订单 \"X\" 表";  // names are matched without regard to case, as bindings store them upper-cased
    const QStringList columns = source->columns(table, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(columns, QStringList({"id", "客户", "金额", "日期", "BoPrint"}));
    QCOMPARE(source->rowCount(table), qint64(2));
    QList<QStringList> rows = readAll(*source, table, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // 12.5 and 0.1 come back without binary noise.
    QCOMPARE(rows.value(1), QStringList({"1", "张三", "12.5", "2024-01-05", "1"}));
    QCOMPARE(rows.value(2), QStringList({"2", "O'Brien", "0.1", "2024-02-29", "0"}));

    // The print mark goes back through the primary key.
    QVERIFY(source->canWriteBack(table));
    QVERIFY(!source->canWriteBack("nokey"));
    auto stream = source->rows(table, &error);
    SourceRow second;
    QVERIFY(stream->next(second) && stream->next(second));
    stream.reset();
    // The second row's key is its id, the table's primary key.
    QCOMPARE(second.key, QVariantList{2});
    QVERIFY2(source->writePrintMark(table, second, 1, &error), qPrintable(error));
    QCOMPARE(readAll(*source, table).value(2).last(), QString("1"));
    // nokey has no primary key, so the mark cannot be written.
    QVERIFY(!source->writePrintMark("nokey", second, 1, &error));

    // Names that are not in the database's own listing never reach SQL.
    QVERIFY(!source->rows("nokey; drop table nokey", &error));
    // The name is refused as a missing table, and nokey still exists afterwards.
    QVERIFY2(error.contains("没有表"), qPrintable(error));
    QVERIFY(source->tables(&error).contains("nokey"));
  }

  // The print runs' cursor: forward reads on, back starts again; a source that gives fewer rows than it
  // announced leaves an error, so a run that ended there is not taken as complete.
  void dataSetWalksAndNoticesShortSources() {
    const QString path = dir.filePath("walk.csv");
    // Rows x, y and z, with BoPrint values 1, 0 and 1.
    writeFile(path, "a,BoPrint\nx,1\ny,0\nz,1\n");
    QString error;
    auto source = SourceForFile(path, &error);
    QVERIFY(source && source->open(&error));
    SourceDataSet rows;
    QVERIFY2(rows.open(*source, "", &error), qPrintable(error));
    QCOMPARE(rows.rowCount(), 3);
    QCOMPARE(rows.value("A"), QString("x"));
    rows.moveTo(2);
    QCOMPARE(rows.value(0), QString("z"));
    // Going back from 2 to 1 restarts the stream and reads forward again.
    rows.moveTo(1);
    QCOMPARE(rows.value(0), QString("y"));
    // y's BoPrint is 0.
    QVERIFY(!rows.currentRowPrintable());
    // The file is cut to one row while the data set still counts 3. moveTo(0) restarts the stream
    // and reads x, and next() then finds the stream short.
    writeFile(path, "a,BoPrint\nx,1\n");
    rows.moveTo(0);
    QCOMPARE(rows.value(0), QString("x"));
    rows.next();
    QVERIFY(rows.eof());
    // The short read leaves the cursor at eof with an error naming the file.
    QVERIFY2(rows.error().contains(path), qPrintable(rows.error()));
  }

  // The same kind of file through unixODBC and the SQLite ODBC driver, as a QODBC source.
  void sqliteThroughOdbc() {
    if (!QSqlDatabase::isDriverAvailable("QODBC")) QSKIP("Qt's ODBC driver is not installed");
    const QString file = dir.filePath("odbc.db");
    makeSqlite(file, {"create table 订单 (id integer primary key, 客户 text, 金额 real)",
                      "insert into 订单 values (1, '张三', 12.5)", "insert into 订单 values (2, '李四', 0.1)"});
    QString error;
    // Skipped unless both Qt's ODBC driver and an SQLite ODBC driver are available.
    auto source = SourceFromConnection("Provider=QODBC;Driver={SQLite3};Database=" + file, 1, &error);
    QVERIFY2(source, qPrintable(error));
    if (!source->open(&error)) QSKIP(qPrintable("the SQLite ODBC driver is not registered: " + error));
    QVERIFY(source->tables(&error).contains("订单"));
    const QList<QStringList> rows = readAll(*source, "订单", &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(rows.value(0), QStringList({"id", "客户", "金额"}));
    QCOMPARE(rows.value(1), QStringList({"1", "张三", "12.5"}));
    // A real column read through ODBC also shows 0.1 without noise.
    QCOMPARE(rows.value(2), QStringList({"2", "李四", "0.1"}));
  }

  void sqliteFailuresNameTheSource() {
    QString error;
    // A path in a missing folder fails at open, and the message names the path.
    auto missing = SourceFromConnection("Provider=QSQLITE;Data Source=/nonexistent/dir/x.db", 1, &error);
    QVERIFY(missing);
    QVERIFY(!missing->open(&error));
    QVERIFY2(error.contains("/nonexistent/dir/x.db"), qPrintable(error));

    // An unsupported provider gives no source at all.
    auto oracle = SourceFromConnection("Provider=MSDAORA.1;Password=secret", 1, &error);
    QVERIFY(!oracle);
    QVERIFY(error.contains("不支持"));

    const QString file = dir.filePath("vanish.db");
    makeSqlite(file, {"create table t (a text)", "insert into t values ('x')"});
    // The password in this string must not appear in the display name or in any error.
    auto source = SourceFromConnection("Provider=QSQLITE;Data Source=" + file + ";Password=secret", 1, &error);
    QVERIFY(source->open(&error));
    QVERIFY(!source->displayName().contains("secret"));
    // The table is dropped through a second connection after open, so rows() fails with the quoted
    // table name and the file.
    makeSqlite(file, {"drop table t"});
    QVERIFY(!source->rows("t", &error));
    QVERIFY2(error.contains("\"t\"") && error.contains(file), qPrintable(error));
    QVERIFY(!error.contains("secret"));
    // TestSource is expected to report the missing-table message with the source's display name.
    QCOMPARE(TestSource(*source), QString("数据源 %1 中没有表").arg(source->displayName()));
  }
};

QTEST_GUILESS_MAIN(TestSources)
#include "tst_sources.moc"
