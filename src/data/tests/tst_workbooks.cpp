#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "data/child_check.h"
#include "data/data_source.h"

#include <csignal>

using namespace op::data;

namespace {

QString python() { return QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

struct Table {
  QStringList columns;
  QList<QStringList> rows;
  QString error;
};

Table readTable(const QString &path, const QString &sheet) {
  Table t;
  auto source = SourceForFile(path, &t.error);
  if (!source || !source->open(&t.error)) return t;
  auto stream = source->rows(sheet, &t.error);
  if (!stream) return t;
  t.columns = stream->columns();
  for (SourceRow row; stream->next(row);) t.rows << row.cells;
  t.error = stream->error();
  return t;
}

}  // namespace

class TestWorkbooks : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  QString made(const QString &name) {
    const QString path = dir.filePath(name);
    if (!QFile::exists(path)) QTest::qSkip(qPrintable(name + " was not written: its Python library is missing"), __FILE__, __LINE__);
    return path;
  }

 private slots:
  // Workbooks as the usual writers make them: openpyxl, xlwt and odfpy.
  void initTestCase() {
    QProcess p;
    p.start(python(), {QStringLiteral(OP_TEST_DATA_DIR "/make_workbooks.py"), dir.path()});
    QVERIFY2(p.waitForFinished(120000), "the workbook writer did not finish");
    if (!p.readAllStandardError().isEmpty()) qWarning() << "some workbooks were not written";
    QCOMPARE(p.exitCode(), 0);
  }

  // Each format lists its sheets, names the columns from the first row, skips blank rows, and gives the
  // cells as the sheet shows them. Content decides the reader: every file is also read under a wrong name.
  void readsOrders_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::newRow("xlsx") << "orders.xlsx" << int(SourceKind::Xlsx)
                          << QStringList{"1", "张三", "12.50", "2024-01-05", "00123", "1", "12.5%", "1,234,567.89",
                                         "2024/3/1 14:05:09"}
                          << QStringList{"2", "O'Brien \"快递\"", "0.30", "2024-02-29", "100080", "0", "", "", ""};
    QTest::newRow("xls") << "orders.xls" << int(SourceKind::Xls)
                         << QStringList{"1", "张三", "12.5", "2024-01-05", "00123", "1"}
                         << QStringList{"2", "O'Brien \"快递\"", "0.3", "2024-02-29", "100080", "0"};
    QTest::newRow("ods") << "orders.ods" << int(SourceKind::Ods)
                         << QStringList{"1", "张三", "12.50", "2024-01-05", "00123", "1"}
                         << QStringList{"2", "O'Brien \"快递\"", "0.30", "2024-02-29", "100080", "0"};
  }
  void readsOrders() {
    QFETCH(QString, file);
    QFETCH(int, kind);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    const QString original = made(file);
    const QString renamed = dir.filePath("renamed-" + file + ".csv");
    QFile::remove(renamed);
    QVERIFY(QFile::copy(original, renamed));
    QString error;
    auto source = SourceForFile(renamed, &error);
    QVERIFY2(source, qPrintable(error));
    QCOMPARE(int(source->kind()), kind);
    QVERIFY2(source->open(&error), qPrintable(error));
    QCOMPARE(source->tables(&error), QStringList({"订单", "Sheet2"}));
    QVERIFY(!source->canWriteBack("订单"));

    const Table t = readTable(renamed, "订单$");  // the sheet name as older drivers list it
    QVERIFY2(t.error.isEmpty(), qPrintable(t.error));
    QCOMPARE(t.columns.mid(0, 6), QStringList({"编号", "客户", "金额", "日期", "邮编", "BoPrint"}));
    QCOMPARE(t.rows.size(), 3);
    QCOMPARE(t.rows[0], first);
    QCOMPARE(t.rows[1], second);
    QCOMPARE(t.rows[2].mid(1, 2), QStringList({"李四", first[2].endsWith("50") ? "1234567.89" : "1234567.891"}));
  }

  // A sheet read to its end is read again from the copy kept while the source is open: the same rows, and
  // its row count known from then on. A reading stopped early keeps nothing.
  void readsASheetAgainAlike_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("xlsx") << "orders.xlsx";
    QTest::newRow("xls") << "orders.xls";
    QTest::newRow("ods") << "orders.ods";
  }
  void readsASheetAgainAlike() {
    QFETCH(QString, file);
    const QString path = made(file);
    QString error;
    auto source = SourceForFile(path, &error);
    QVERIFY2(source && source->open(&error), qPrintable(error));
    const auto readAll = [&](qint64 *count) {
      QList<QStringList> rows;
      auto stream = source->rows("订单", &error);
      if (!stream) return rows;
      *count = stream->rowCount();
      rows << stream->columns();
      for (SourceRow row; stream->next(row);) rows << row.cells;
      return rows;
    };
    {
      auto stopped = source->rows("订单", &error);
      SourceRow row;
      QVERIFY(stopped && stopped->next(row));
    }
    QCOMPARE(source->rowCount("订单"), qint64(-1));
    qint64 count = 0;
    const QList<QStringList> first = readAll(&count);
    QCOMPARE(count, qint64(-1));
    QCOMPARE(first.size(), 4);
    QCOMPARE(source->rowCount("订单"), qint64(3));
    QCOMPARE(readAll(&count), first);
    QCOMPARE(count, qint64(3));
    source->close();
    QVERIFY(source->open(&error));
    QCOMPARE(source->rowCount("订单"), qint64(-1));
  }

  // Inline strings, absolute part names, rich text without its phonetic run, a 1 MB cell, a column left
  // blank in the header (F2), cells without references, formula strings and Booleans.
  void readsHandmadeXlsx() {
    const Table t = readTable(made("handmade.xlsx"), "数据");
    QVERIFY2(t.error.isEmpty(), qPrintable(t.error));
    QCOMPARE(t.columns, QStringList({"名称", "F2", "备注"}));
    QCOMPARE(t.rows.size(), 2);
    QCOMPARE(t.rows[0][0], QString("大"));
    QCOMPARE(t.rows[0][2].size(), 1 << 19);
    QCOMPARE(t.rows[1], QStringList({"公式", "TRUE", "7"}));
  }

  void readsTenThousandColumns() {
    const Table t = readTable(made("wide.xlsx"), "");
    QVERIFY2(t.error.isEmpty(), qPrintable(t.error));
    QCOMPARE(t.columns.size(), 10000);
    QCOMPARE(t.columns.last(), QString("C9999"));
    QCOMPARE(t.rows.size(), 1);
    QCOMPARE(t.rows[0].last(), QString("9999"));
  }

  // A check run in a copy of the process: its faults end the copy, with the outcome told apart, and nothing
  // it changes reaches this process.
  void childCheckKeepsFaultsInTheCopy_data() {
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<int>("outcome");
    QTest::newRow("passes") << 0 << int(ChildOutcome::Passed);
    QTest::newRow("refuses") << 1 << int(ChildOutcome::Refused);
    QTest::newRow("segmentation fault") << 2 << int(ChildOutcome::Crashed);
    QTest::newRow("abort") << 3 << int(ChildOutcome::Crashed);
    QTest::newRow("endless loop") << 4 << int(ChildOutcome::TimedOut);
  }
  void childCheckKeepsFaultsInTheCopy() {
    QFETCH(int, behaviour);
    QFETCH(int, outcome);
    volatile int touched = 0;
    const auto result = RunCheckInChild(
        [&] {
          touched = 1;
          if (behaviour == 2) std::raise(SIGSEGV);
          if (behaviour == 3) std::abort();
          while (behaviour == 4) touched = touched + 1;
          return behaviour == 0;
        },
        std::chrono::milliseconds(300));
    QCOMPARE(int(result), outcome);
    QCOMPARE(int(touched), 0);
  }

  // Bad workbooks: a message that names the file and the cause, never a crash.
  void refusesBadWorkbooks_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("cause");
    QTest::newRow("sheet without header") << "noheader.xlsx" << "空" << "没有标题行";
    QTest::newRow("missing sheet") << "orders.xlsx" << "Sheet9" << "没有工作表 \"Sheet9\"";
    QTest::newRow("truncated xlsx") << "truncated.xlsx" << "" << "无法";
    QTest::newRow("damaged sheet xml") << "damaged.xlsx" << "数据" << "data.xml";
    QTest::newRow("truncated xls") << "truncated.xls" << "" << "无法读取工作簿";
    // Its sheet name makes the .xls library read outside its buffers: refused, the program unharmed.
    QTest::newRow("damaged xls sheet name") << "damaged-sheet-name.xls" << "" << "无法读取工作簿";
  }
  void refusesBadWorkbooks() {
    QFETCH(QString, file);
    QFETCH(QString, sheet);
    QFETCH(QString, cause);
    QString path = dir.filePath(file);
    if (file.startsWith("truncated")) {
      QFile whole(made(file == "truncated.xls" ? "orders.xls" : "orders.xlsx"));
      QVERIFY(whole.open(QIODevice::ReadOnly));
      QFile cut(path);
      QVERIFY(cut.open(QIODevice::WriteOnly));
      cut.write(whole.read(whole.size() / 2));
    } else if (file == "damaged.xlsx") {
      // The handmade workbook with its sheet cut short inside an element.
      QProcess p;
      p.start(python(), {"-c",
                         "import sys,zipfile\n"
                         "src=zipfile.ZipFile(sys.argv[1]); dst=zipfile.ZipFile(sys.argv[2],'w')\n"
                         "for n in src.namelist():\n"
                         "  d=src.read(n)\n"
                         "  dst.writestr(n, d[:300] if n.endswith('data.xml') else d)\n"
                         "dst.close()\n",
                         made("handmade.xlsx"), path});
      QVERIFY(p.waitForFinished());
    } else if (file.startsWith("damaged-")) {
      path = QStringLiteral(OP_TEST_DATA_DIR "/") + file;
    } else {
      path = made(file);
    }
    const Table t = readTable(path, sheet);
    QVERIFY2(t.error.contains(cause) && t.error.contains(path), qPrintable(t.error));
  }
};

QTEST_GUILESS_MAIN(TestWorkbooks)
#include "tst_workbooks.moc"
