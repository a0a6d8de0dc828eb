// overprint-cli with external data as a user's script runs it: print --rows with workbooks of every format
// (read by their content), print --source from a registered database, and the sources command.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include "printing/history_store.h"
#include "printing/printblock.h"
#include "printing/printrecord.h"
#include "testsupport/cli_process.h"
#include "testsupport/postgres_server.h"
#include "testsupport/test_database.h"

namespace {

// Prefers the interpreter at /usr/bin/python3 when that file exists, and otherwise leaves the
// lookup of python3 to PATH.
QString python() {
  return QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

// Writes a workbook of the delivery note's columns with openpyxl, xlwt or odfpy; false when the library is missing.
bool writeWorkbook(const QString &path, const QString &format, bool extraColumn) {
  QProcess p;
  // The last argument is "1" or "0", telling the script whether to add the column that names no
  // field.
  p.start(python(), {QStringLiteral(OP_SOURCE_DIR "/src/cli/tests/data/write_orders_workbook.py"), path, format,
                     extraColumn ? "1" : "0"});
  // A timeout over 60 s, a nonzero exit or a missing output file also count as false, so the
  // calling test skips instead of failing.
  return p.waitForFinished(60000) && p.exitCode() == 0 && QFile::exists(path);
}

QStringList itemTexts(const op::PrintRecord &record) {
  QStringList texts;
  // An empty list when the block yields no items, so a broken record adds an empty entry instead
  // of stopping the loop.
  if (const auto items = op::ReadPrintBlockItems(record.block))
    for (const op::PrintItem &item : *items) texts << item.text();
  return texts;
}

// Every logged copy's texts joined, newest first.
QStringList loggedCopies(const QString &databasePath, int count) {
  auto db = op::OpenDatabase(databasePath);
  op::PrintHistoryStore history(*db);
  QStringList copies;
  // Each copy becomes one string of its item texts joined with '|', which lets callers search
  // every copy with a single contains().
  for (const op::HistoryRow &row : history.list(nullptr, 0, count))
    copies << itemTexts(*history.readRecord(row.innerid)).join('|');
  return copies;
}

int historyCount(const QString &databasePath) {
  // Opens the database anew on each call, so every count sees what the separate CLI process has
  // committed.
  auto db = op::OpenDatabase(databasePath);
  return op::PrintHistoryStore(*db).countAll();
}

}  // namespace

// Drives the CLI on a new data folder for each test function and checks the result through the
// history table, where one row is one printed copy.
class TestDataCli : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TestDataFolder> folder;
  // The id of the template titled 送货单, taken from the list output by init() for every test.
  QString kDeliveryNote;

  // Each run gets a 120 s limit and uses the current test's data folder.
  CliResult run(const QStringList &args) { return runCli(folder->path(), args, {}, std::nullopt, 120000); }
  QString path(const QString &name) const { return folder->dir.filePath(name); }

  // Both rows printed with their texts.
  void checkTwoCopies(int before) {
    // Both the workbook data and the SQLite table hold exactly two rows to print, so the history
    // must grow by 2.
    QCOMPARE(historyCount(folder->databasePath()), before + 2);
    const QString copies = loggedCopies(folder->databasePath(), 2).join('\n');
    // The amounts are checked in their printed capital form: 11 appears as 壹拾壹元 and 3.5 as 叁元伍角;
    // the apostrophe in O'Brien checks that quotes survive.
    for (const QString &text : {QStringLiteral("示例五金店"), QStringLiteral("壹拾壹元"),
                                QStringLiteral("O'Brien 快递"), QStringLiteral("叁元伍角")})
      QVERIFY2(copies.contains(text), qPrintable(text + " not in " + copies));
  }

 private slots:
  void init() {
    folder = std::make_unique<TestDataFolder>();
    const CliResult listed = run({"list"});
    // The list output has tab-separated lines, and a line whose third column is the title gives
    // the id in its first column; if several match, the last one wins.
    for (const QString &line : listed.out.split('\n')) {
      const QStringList columns = line.split('\t');
      if (columns.size() == 3 && columns[2] == QStringLiteral("送货单")) kDeliveryNote = columns[0];
    }
    // Without that template every test would fail later, so setup stops here.
    QVERIFY(!kDeliveryNote.isEmpty());
  }
  void cleanup() { folder.reset(); }

  // One copy per row of the chosen sheet, whatever the file is called: the content picks the reader.
  void printsRowsOfWorkbooks_data() {
    QTest::addColumn<QString>("format");
    QTest::newRow("xlsx") << "xlsx";
    QTest::newRow("xls") << "xls";
    QTest::newRow("ods") << "ods";
  }
  void printsRowsOfWorkbooks() {
    QFETCH(QString, format);
    // The .dat name carries no format, so reading it can only succeed if the content decides which
    // reader is used.
    const QString file = path("orders.dat");
    if (!writeWorkbook(file, format, false)) QSKIP("the Python library that writes this format is missing");
    // Counted after the workbook is written, so only the CLI run's own copies are compared.
    const int before = historyCount(folder->databasePath());
    const CliResult result =
        run({"print", "--template", kDeliveryNote, "--rows", file, "--sheet", "订单", "--out", path("o.pdf")});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    checkTwoCopies(before);
  }

  // As for CSV files, a column of a data file that names no field refuses the run before anything prints.
  void workbookColumnWithoutField() {
    const QString file = path("orders.xlsx");
    // The extra column is 备注, so the error has to name it.
    if (!writeWorkbook(file, "xlsx", true)) QSKIP("openpyxl is missing");
    const int before = historyCount(folder->databasePath());
    const CliResult result =
        run({"print", "--template", kDeliveryNote, "--rows", file, "--sheet", "订单", "--out", path("o.pdf")});
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(QStringLiteral("备注")), qPrintable(result.err));
    // The refusal must come before any copy is logged or any output file is made.
    QCOMPARE(historyCount(folder->databasePath()), before);
    QVERIFY(!QFile::exists(path("o.pdf")));
  }

  // A workbook given to --rows under a CSV name is read as a workbook; unreadable content prints nothing.
  void refusesByContent_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("words");
    // The length is given explicitly because the bytes contain NULs, which would otherwise end the
    // literal early.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) << "无法识别";
    // Starts with a ZIP signature, so a reader that goes by the first bytes alone would take it
    // for a workbook.
    QTest::newRow("broken zip") << QByteArray("PK\x03\x04garbage-not-a-zip-file") << "无法识别";
    // Empty bytes mean the file is never written, so the path does not exist.
    QTest::newRow("missing") << QByteArray() << "不存在";
  }
  void refusesByContent() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, words);
    const QString file = path("rows.csv");
    if (!bytes.isEmpty()) {
      QFile f(file);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(bytes);
    }
    const int before = historyCount(folder->databasePath());
    const CliResult result = run({"print", "--template", kDeliveryNote, "--rows", file, "--out", path("o.pdf")});
    QCOMPARE(result.exitCode, 1);
    // The message has to name the offending path as well as the reason.
    QVERIFY2(result.err.contains(words) && result.err.contains(file), qPrintable(result.err));
    QVERIFY(!QFile::exists(path("o.pdf")));
    QCOMPARE(historyCount(folder->databasePath()), before);
  }

  // A SQLite database registered, listed with its password masked, its tables and columns listed, tested,
  // and printed from by title; columns that name no field are left alone; rows with BoPrint 0 are skipped.
  void sourcesCommandAndPrintFromSource() {
    const QString dbFile = path("orders.db");
    {
      // A named connection keeps clear of any default connection, and the enclosing block destroys
      // the handle before removeDatabase is called.
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "maker");
      db.setDatabaseName(dbFile);
      QVERIFY(db.open());
      QSqlQuery q(db);
      QVERIFY(
          q.exec("create table 订单 (id integer primary key, Edit2 text, CurrencyEdit1 numeric, DateEdit1 text, "
                 "备注 text, BoPrint integer)"));
      QVERIFY(q.exec("insert into 订单 values (1, '示例五金店', 11, '2024-01-31', 'a', 1)"));
      // BoPrint 0, so this row must be skipped; the later check looks for its text 不打印.
      QVERIFY(q.exec("insert into 订单 values (2, '不打印', 9, '2024-02-01', 'b', 0)"));
      // The doubled quote is SQL escaping, so the stored text is O'Brien 快递.
      QVERIFY(q.exec("insert into 订单 values (3, 'O''Brien 快递', 3.5, '2024-03-01', 'c', 1)"));
      db.close();
    }
    QSqlDatabase::removeDatabase("maker");

    CliResult result = run({"sources", "add", "--title", "本地订单", "--value",
                            "Provider=QSQLITE;Data Source=" + dbFile + ";Password=secret"});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // sources add prints the new source's id as the first tab-separated field.
    const QString id = result.out.section('\t', 0, 0);
    result = run({"sources", "list"});
    QVERIFY2(result.out.contains(id + "\t本地订单\t1\t") && result.out.contains("Password=******"),
             qPrintable(result.out));
    QVERIFY(!result.out.contains("secret"));
    result = run({"sources", "tables", id});
    QCOMPARE(result.out.trimmed(), QStringLiteral("订单"));
    // The source is addressed by its title here and by its id elsewhere; both have to work.
    result = run({"sources", "columns", "本地订单", "订单"});
    // Columns come back in the order the table declared them, including those that name no field.
    QCOMPARE(result.out.split('\n', Qt::SkipEmptyParts),
             QStringList({"id", "Edit2", "CurrencyEdit1", "DateEdit1", "备注", "BoPrint"}));
    result = run({"sources", "test", id});
    QVERIFY2(result.exitCode == 0 && result.out.contains("连接数据库成功!"), qPrintable(result.err));

    const int before = historyCount(folder->databasePath());
    result =
        run({"print", "--template", kDeliveryNote, "--source", "本地订单", "--table", "订单", "--out", path("s.pdf")});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    checkTwoCopies(before);
    QVERIFY(!loggedCopies(folder->databasePath(), 2).join('|').contains("不打印"));
  }

  void sourcesRefuseClearly_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("words");
    // An Oracle provider string is refused as unsupported.
    QTest::newRow("oracle") << QStringList{"sources", "add", "--title", "o", "--value", "Provider=MSDAORA.1;"}
                            << "不支持";
    QTest::newRow("no title") << QStringList{"sources", "add", "--value", "/a.xls"} << "标题不能为空";
    QTest::newRow("no value") << QStringList{"sources", "add", "--title", "t"} << "数据库连接参数不能为空";
    // In a new folder no source has id 99.
    QTest::newRow("unknown source") << QStringList{"sources", "tables", "99"} << "没有数据源";
  }
  void sourcesRefuseClearly() {
    QFETCH(QStringList, args);
    QFETCH(QString, words);
    const CliResult result = run(args);
    QVERIFY(result.exitCode != 0);
    QVERIFY2(result.err.contains(words), qPrintable(result.err));
    // Each refusal must leave the source list empty, and an empty list has no tab-separated line.
    QVERIFY(!run({"sources", "list"}).out.contains("\t"));
  }

  // A PostgreSQL table of a private server: the rows marked BoPrint 1 print, one copy each, with their texts;
  // the table's other columns are left alone.
  void printsMarkedRowsFromPostgres() {
    TestPostgres server;
    // start() returns a reason when no server can be run, and the test then skips.
    if (const QString why = server.start(); !why.isEmpty()) QSKIP(qPrintable(why));
    // Rows 1 to 60 are generated and only i <= 50 get BoPrint 1; row 50 carries 50.50, whose
    // amount text must contain 伍拾元.
    const QString failed = server.execute(QStringLiteral(
        "create table orders (id serial primary key, \"Edit2\" text, \"CurrencyEdit1\" numeric(10,2), \"DateEdit1\" "
        "date, 备注 text, BoPrint integer); insert into orders (\"Edit2\", \"CurrencyEdit1\", \"DateEdit1\", 备注, "
        "BoPrint) select '客户' || i || ' 上海市', i + 0.5, date '2024-01-01' + i, 'x', case when i <= 50 then 1 else "
        "0 end "
        "from generate_series(1, 60) i;"));
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    CliResult result = run({"sources", "add", "--title", "订单库", "--value", server.connection()});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    const int before = historyCount(folder->databasePath());
    result =
        run({"print", "--template", kDeliveryNote, "--source", "订单库", "--table", "ORDERS", "--out", path("pg.pdf")});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(historyCount(folder->databasePath()), before + 50);
    const QString copies = loggedCopies(folder->databasePath(), 50).join('\n');
    for (const QString &text :
         {QStringLiteral("客户1 上海市"), QStringLiteral("客户50 上海市"), QStringLiteral("伍拾元")})
      QVERIFY2(copies.contains(text), qPrintable(text));
    // Rows 51 to 60 are unmarked, so the first of them must not appear; the trailing space matches
    // the text as generated.
    QVERIFY(!copies.contains(QStringLiteral("客户51 ")));
  }

  // A refused connection names the source and leaves nothing printed.
  void unreachableDatabase() {
    // Adding a source stores it without connecting, so the bad port only shows up at test and
    // print time.
    CliResult result = run({"sources", "add", "--title", "远程", "--value",
                            "Provider=QPSQL;Host=127.0.0.1;Port=1;Database=x;User ID=u;Password=pw"});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    result = run({"sources", "test", "远程"});
    QCOMPARE(result.exitCode, 1);
    // The error names the connection settings but must not reveal the password value.
    QVERIFY2(result.err.contains("连接数据库失败") && result.err.contains("Port=1") && !result.err.contains("pw;"),
             qPrintable(result.err));
    const int before = historyCount(folder->databasePath());
    // Without --table the run still has to fail on the connection and leave no PDF or history.
    result = run({"print", "--template", kDeliveryNote, "--source", "远程", "--out", path("r.pdf")});
    QCOMPARE(result.exitCode, 1);
    QVERIFY(!QFile::exists(path("r.pdf")));
    QCOMPARE(historyCount(folder->databasePath()), before);
  }
};

// Runs the tests without a GUI application object; all printing happens in the CLI child
// processes.
QTEST_GUILESS_MAIN(TestDataCli)
#include "tst_data_cli.moc"
