// A real PostgreSQL server of Debian's package, started on a private socket folder and port: a table of
// 1,000 orders read through the stored connection form, the print mark written back, and the failures a user
// meets (wrong password, a table that vanished, a server that went away) named clearly.
#include <QTest>

#include "data/data_source.h"
#include "data/source_dataset.h"
#include "testsupport/postgres_server.h"

using namespace op::data;

class TestPostgresSource : public QObject {
  Q_OBJECT

  TestPostgres server;

 private slots:
  void initTestCase() {
    // server.start returns a reason when no server can be run, and the whole case is then skipped.
    if (const QString why = server.start(); !why.isEmpty()) QSKIP(qPrintable(why));
    // Makes 1,000 orders with BoPrint set to i % 2 and a single quote in every customer name. It
    // also makes a table without a primary key for the write-back refusal.
    const QString failed = server.execute(QStringLiteral(
        "create table 订单 (编号 serial primary key, 客户 text, 金额 numeric(10,2), 日期 date, 邮编 varchar(6), "
        "BoPrint integer);"
        "insert into 订单 (客户, 金额, 日期, 邮编, BoPrint) select '客户' || i || ' 北京市''海淀区', i * 1.25 + 0.25, "
        "date '2024-01-01' + i, lpad(i::text, 6, '0'), i % 2 from generate_series(1, 1000) i;"
        "create table 无主键 (a text, BoPrint integer); insert into 无主键 values ('x', 1);"));
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
  }

  void readsOrders() {
    QString error;
    auto source = SourceFromConnection(server.connection(), 1, &error);
    QVERIFY2(source && source->open(&error), qPrintable(error));
    QVERIFY(!source->displayName().contains(TestPostgres::password()));
    QCOMPARE(source->tables(&error), QStringList({"无主键", "订单"}));
    // PostgreSQL lists the unquoted BoPrint lower-cased, and the name comes back that way.
    QCOMPARE(source->columns("订单", &error), QStringList({"编号", "客户", "金额", "日期", "邮编", "boprint"}));
    QCOMPARE(source->rowCount("订单"), qint64(1000));
    SourceDataSet rows;
    QVERIFY2(rows.open(*source, "订单", &error), qPrintable(error));
    QCOMPARE(rows.rowCount(), 1000);
    QHash<QString, QStringList> byId;
    for (rows.first(); !rows.eof(); rows.next())
      byId.insert(rows.value("编号"), {rows.value("客户"), rows.value("金额"), rows.value("日期"), rows.value("邮编")});
    QVERIFY(rows.error().isEmpty());
    QCOMPARE(byId.size(), 1000);
    // Row 9: 9 * 1.25 + 0.25 = 11.50, kept with two decimals, and 2024-01-01 plus 9 days is
    // 2024-01-10. lpad gives 000009.
    QCOMPARE(byId["9"], QStringList({"客户9 北京市'海淀区", "11.50", "2024-01-10", "000009"}));
    // Row 1000: 1000 * 1.25 + 0.25 = 1250.25, and 2024-01-01 plus 1000 days is 2026-09-27.
    QCOMPARE(byId["1000"], QStringList({"客户1000 北京市'海淀区", "1250.25", "2026-09-27", "001000"}));
  }

  void writesPrintMarkBack() {
    QString error;
    auto source = SourceFromConnection(server.connection(), 1, &error);
    QVERIFY(source && source->open(&error));
    QVERIFY(source->canWriteBack("订单"));
    QVERIFY(!source->canWriteBack("无主键"));
    auto stream = source->rows("订单", &error);
    SourceRow row;
    // Row 7 has 7 % 2 = 1 as its mark before the write. The stream is released before writing so
    // its connection is gone.
    while (stream->next(row) && row.cells[0] != "7") {
    }
    stream.reset();
    QCOMPARE(row.cells.last(), QString("1"));
    QVERIFY2(source->writePrintMark("订单", row, 0, &error), qPrintable(error));
    stream = source->rows("订单", &error);
    SourceRow again;
    while (stream->next(again) && again.cells[0] != "7") {
    }
    QCOMPARE(again.cells.last(), QString("0"));
  }

  void failuresNameSourceAndCause() {
    QString error;
    // The failed login must name the port and a password cause, but not the password text used.
    auto wrong = SourceFromConnection(server.connection("wrong"), 1, &error);
    QVERIFY(!wrong->open(&error));
    QVERIFY2(error.contains(QString::number(server.port())) && error.contains("password", Qt::CaseInsensitive),
             qPrintable(error));
    QVERIFY(!error.contains("wrong"));

    auto source = SourceFromConnection(server.connection(), 1, &error);
    QVERIFY(source->open(&error));
    QVERIFY(server.execute("create table 临时 (a int); ").isEmpty());
    QVERIFY(source->tables(&error).contains("临时"));
    // The table vanishes after the listing saw it, so rows() must fail and name both the table and
    // the source.
    QVERIFY(server.execute("drop table 临时;").isEmpty());
    QVERIFY(!source->rows("临时", &error));
    QVERIFY2(error.contains("临时") && error.contains("Database=orders"), qPrintable(error));

    // With the server stopped, both a read on the open source and a fresh open must fail with
    // messages that name the source.
    server.stop();
    QVERIFY(!source->rows("订单", &error));
    QVERIFY2(error.contains("Database=orders"), qPrintable(error));
    auto refused = SourceFromConnection(server.connection(), 1, &error);
    QVERIFY(!refused->open(&error));
    QVERIFY2(error.startsWith(QStringLiteral("无法连接数据源")), qPrintable(error));
  }
};

QTEST_GUILESS_MAIN(TestPostgresSource)
#include "tst_postgres.moc"
