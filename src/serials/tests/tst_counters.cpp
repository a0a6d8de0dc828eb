// The counters and stored values on a copy of the shipped database, and the numbering of a print run:
// every printed copy takes a number of its own, a copy that fails after taking one leaves a reported gap.

#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "controls/field_kinds.h"
#include "controls/product_serial.h"
#include "document/control_registry.h"
#include "document/edit_panels.h"
#include "printing/print_template.h"
#include "printing/printonecopy.h"
#include "printing/printtarget.h"
#include "serials/block_draw_store.h"
#include "serials/database_serial_store.h"
#include "serials/serial_run.h"
#include "storage/counters_repository.h"
#include "storage/database.h"
#include "testsupport/firebird_server.h"
#include "testsupport/test_database.h"

#include <atomic>

using namespace op;

namespace {

int extRows(Database &db) {
  return CountRows(db, QStringLiteral("PP_EXTDATA"));
}

SerialSetting numberedSetting(int counter, int length) {
  SerialPart part;
  part.kind = SerialPartKind::Counter;
  part.counter = counter;
  part.displayLength = length;
  part.advanceOnPrint = true;
  SerialSetting setting;
  setting.setCount(1);
  setting.setPart(0, part);
  return setting;
}

// A 100 x 50 mm template holding one serial field composed by `setting`.
struct SerialTemplate {
  TEditPanels document;
  TProductSerial *serial = nullptr;
  PrintTemplate tpl;

  explicit SerialTemplate(const SerialSetting &setting) {
    document.setPanelSize(QSize(378, 189));
    serial = new TProductSerial(&document);
    serial->setGeometry(QRect(20, 20, 200, 30));
    serial->setting() = setting;
    tpl = PrintTemplateOfDocument(document,
                                  QStringLiteral("<Root><REALWIDTH VALUE=\"100\"/><REALHEIGHT VALUE=\"50\"/></Root>"));
  }
};

// One PDF document open for copies of that template, as a run into one document prints them.
struct OneDocument {
  QTemporaryDir dir;
  PdfTarget target{dir.filePath(QStringLiteral("run.pdf")), 72, QPageSize(QSizeF(100, 50), QPageSize::Millimeter)};
  TPrintJobParams job;
  bool begun = false;

  explicit OneDocument(const PrintTemplate &tpl) {
    begun = target.beginDocument(tpl.Title);
    job.OwnDocument = false;
    job.Printer = &target;
  }
};

}  // namespace

class TestCounters : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { registerFieldKinds(); }

  void countersReadDrawRestart() {
    TestDatabase t;
    CountersRepository counters(*t.db);
    QCOMPARE(counters.value(0), 0);
    QCOMPARE(counters.draw(0), 0);
    QCOMPARE(counters.draw(0), 1);
    QCOMPARE(counters.value(0), 2);
    counters.restart(9, 57);
    QCOMPARE(counters.value(9), 57);
    QCOMPARE(counters.draw(9), 57);
    QCOMPARE(counters.value(9), 58);
    QCOMPARE(t.db->currentValue(QStringLiteral("GEN_PP_APP_ID_10")), 58);  // counter 9 is the tenth sequence
    QCOMPARE(counters.value(1), 0);
    // A rolled-back transaction does not give a number back.
    t.db->rollback();
    QCOMPARE(counters.value(0), 2);
    QVERIFY_THROWS_EXCEPTION(DbError, counters.value(-1));
    QVERIFY_THROWS_EXCEPTION(DbError, counters.draw(10));
    QVERIFY_THROWS_EXCEPTION(DbError, counters.restart(10, 1));
  }

  void storedValuesKeepOneRowPerSlot() {
    TestDatabase t;
    CountersRepository values(*t.db);
    const QString id = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    QCOMPARE(values.storedDate(id, 1), std::nullopt);
    values.storeDate(id, 1, QDate(2026, 12, 10), -99);
    values.storeDate(id, 1, QDate(2026, 12, 11), -99);
    QCOMPARE(values.storedDate(id, 1), QDate(2026, 12, 11));
    QCOMPARE(extRows(*t.db), 1);

    // Integers in the same slot as the date, shared and per operator, never replace each other.
    values.storeInteger(id, 1, 40, false, 5);
    values.storeInteger(id, 1, 41, false, 6);  // a shared value replaces every operator's shared row
    values.storeInteger(id, 1, 7, true, 5);
    values.storeInteger(id, 1, 8, true, 6);
    values.storeInteger(id, 1, 9, true, 6);
    QCOMPARE(values.storedInteger(id, 1, std::nullopt), 41);
    QCOMPARE(values.storedInteger(id, 1, 5), 7);
    QCOMPARE(values.storedInteger(id, 1, 6), 9);
    QCOMPARE(values.storedInteger(id, 1, 7), std::nullopt);
    QCOMPARE(values.storedInteger(id, 2, std::nullopt), std::nullopt);
    QCOMPARE(values.storedDate(id, 1), QDate(2026, 12, 11));
    QCOMPARE(extRows(*t.db), 4);
    // Identities are values, never SQL: a quote in one is only a character.
    values.storeInteger(QStringLiteral("x' or '1'='1"), 1, 3, false, 5);
    QCOMPARE(values.storedInteger(id, 1, std::nullopt), 41);
    QCOMPARE(values.storedInteger(QStringLiteral("x' or '1'='1"), 1, std::nullopt), 3);
  }

  // Two programs on one database: the one that remembers yesterday still sees the new day another stored.
  void storesSeeEachOthersNewDay() {
    TestDatabase t;
    DatabaseSerialStore first(*t.db), second(*t.db);
    const QString id = QStringLiteral("F1");
    const QDate yesterday(2026, 12, 10), today(2026, 12, 11);
    QVERIFY(first.dateChanged(id, 1, yesterday));
    first.storeDate(id, 1, yesterday);
    QVERIFY(!first.dateChanged(id, 1, yesterday));
    QVERIFY(second.dateChanged(id, 1, today));
    second.storeDate(id, 1, today);
    QVERIFY(!first.dateChanged(id, 1, today));
    QVERIFY(first.dateChanged(id, 1, today.addDays(1)));
  }

  // A second program moves the date while the first is still moving it (its counter reset done, its new date
  // not yet committed): the second waits, finds the new day and leaves the counter alone, whether the slot
  // held yesterday or has never held a date.
  void twoProgramsMovingOneDateResetOnce_data() {
    QTest::addColumn<bool>("storedBefore");
    QTest::newRow("never stored") << false;
    QTest::newRow("yesterday stored") << true;
  }
  void twoProgramsMovingOneDateResetOnce() {
    QFETCH(bool, storedBefore);
    TestDatabase t;
    std::unique_ptr<Database> otherDb = OpenDatabase(op::testsupport::testConnection(t.path));
    CountersRepository first(*t.db), second(*otherDb);
    const QString id = QStringLiteral("F1");
    const QDate today(2026, 12, 11);
    if (storedBefore) first.storeDate(id, 1, today.addDays(-1), 5);
    std::atomic<int> resets = 0;
    std::atomic<bool> secondMoved = false;
    std::unique_ptr<QThread> other(
        QThread::create([&] { secondMoved = second.moveDate(id, 1, today, 6, [&] { ++resets; }); }));
    QVERIFY(first.moveDate(id, 1, today, 5, [&] {
      ++resets;
      other->start();
      other->wait(500);
    }));
    QVERIFY(other->wait(10000));
    QCOMPARE(resets.load(), 1);
    QVERIFY(!secondMoved);
    QCOMPARE(first.storedDate(id, 1), today);
    QCOMPARE(second.storedDate(id, 1), today);
    QVERIFY(!first.moveDate(id, 1, today, 5, [&] { ++resets; }));
    QVERIFY(second.moveDate(id, 1, today.addDays(1), 6, [&] { ++resets; }));
    QCOMPARE(resets.load(), 2);
    QCOMPARE(first.storedDate(id, 1), today.addDays(1));
    QCOMPARE(extRows(*t.db), 1);
  }

  // Five copies through the one-copy path, each its own document; the third finds no printer after it took
  // its number. Every printed copy carries a number of its own and the third's is reported.
  void printRunNumbersEveryCopy() {
    TestDatabase t;
    SerialStoreScope store(*t.db);
    CountersRepository(*t.db).restart(0, 1);
    SerialTemplate form(numberedSetting(0, 4));
    TProductSerial *serial = form.serial;
    const PrintTemplate &tpl = form.tpl;

    QTemporaryDir dir;
    int copy = 0;
    QStringList printedTexts;
    PrintEnvironment env;
    env.openPrinter = [&](int, PrinterChoice &choice) -> std::unique_ptr<PrintTarget> {
      if (copy == 3) {
        choice = PrinterChoice::NoPrinters;
        return nullptr;
      }
      choice = PrinterChoice::Chosen;
      printedTexts << serial->text();
      return std::make_unique<PdfTarget>(dir.filePath(QStringLiteral("%1.pdf").arg(copy)), 72,
                                         QPageSize(QSizeF(100, 50), QPageSize::Millimeter));
    };
    SerialRun run(&form.document);
    QStringList reports;
    run.attach(env, true, [&](const QString &message) { reports << message; });
    TPrintJobParams job;
    for (copy = 1; copy <= 5; ++copy) QCOMPARE(PrintOneCopy(1, job, &tpl, env), copy != 3);

    QCOMPARE(printedTexts, (QStringList{"0001", "0002", "0004", "0005"}));
    QStringList used;
    for (const DrawnNumber &number : run.used()) used << number.text;
    QCOMPARE(used, printedTexts);
    QCOMPARE(run.skipped().size(), 1);
    QCOMPARE(run.skipped().first().value, 3);
    QCOMPARE(run.skippedMessage(), QStringLiteral("已取号但没有打印的流水号:\n第1个流水号计数器: 0003"));
    QVERIFY(reports.isEmpty());
    QCOMPARE(CountersRepository(*t.db).value(0), 6);
  }

  // Twenty copies into one document take their numbers sixteen at a time. Another program drawing after the
  // fifth copy gets the number after the first block; a finished run uses every number it took, a run that
  // fails after ten copies reports all sixteen it took (ten printed into the lost document, six never drawn).
  void oneDocumentRunTakesNumbersInBlocks_data() {
    QTest::addColumn<int>("failAfter");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QStringList>("skipped");
    QTest::addColumn<qint64>("counterAfter");
    QStringList all;
    for (int n = 1; n <= 21; ++n) all << QString::number(n).rightJustified(4, u'0');
    QTest::newRow("finished") << 0 << all.mid(0, 16) + all.mid(17, 4) << QStringList() << qint64(22);
    QTest::newRow("failed after ten") << 10 << all.mid(0, 10) << all.mid(0, 16) << qint64(18);
  }
  void oneDocumentRunTakesNumbersInBlocks() {
    QFETCH(int, failAfter);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, skipped);
    QFETCH(qint64, counterAfter);
    TestDatabase t;
    std::unique_ptr<Database> otherDb = OpenDatabase(op::testsupport::testConnection(t.path));
    SerialStoreScope store(*t.db);
    CountersRepository(*t.db).restart(0, 1);
    SerialTemplate form(numberedSetting(0, 4));
    OneDocument out(form.tpl);
    QVERIFY(out.begun);
    PrintEnvironment env;
    SerialRun run(&form.document);
    run.attach(env, false, {});
    run.expectCopies(20);
    QStringList texts;
    for (int copy = 1; copy <= (failAfter ? failAfter : 20); ++copy) {
      QVERIFY(PrintOneCopy(1, out.job, &form.tpl, env));
      texts << form.serial->text();
      if (copy == 5) QCOMPARE(CountersRepository(*otherDb).draw(0), 17);
    }
    QCOMPARE(texts, printed);
    if (failAfter) {
      out.target.abortDocument();
      run.documentFailed();
      QVERIFY(run.used().isEmpty());
    } else {
      QVERIFY(out.target.endDocument());
      run.documentFinished();
      QCOMPARE(run.used().size(), 20);
    }
    QStringList skippedTexts;
    for (const DrawnNumber &number : run.skipped()) skippedTexts << number.text;
    QCOMPARE(skippedTexts, skipped);
    QCOMPARE(CountersRepository(*t.db).value(0), counterAfter);
  }

  // A restart (a new day's reset) drops the numbers a block still holds: the next draw follows the restart.
  // Nothing is expected any more after the block: the last draw takes a single number.
  void blockDrawsFollowARestart() {
    TestDatabase t;
    DatabaseSerialStore stored(*t.db);
    BlockDrawStore blocks(stored);
    blocks.expectDraws(3, 20);
    QCOMPARE(blocks.drawCounter(3), 0);
    QCOMPARE(blocks.counterValue(3), 1);
    QCOMPARE(stored.counterValue(3), 16);
    blocks.restartCounter(3, 100);
    QCOMPARE(blocks.drawCounter(3), 100);
    QCOMPARE(stored.counterValue(3), 104);
    for (qint64 n = 101; n <= 103; ++n) QCOMPARE(blocks.drawCounter(3), n);
    QCOMPARE(blocks.drawCounter(3), 104);
    QCOMPARE(stored.counterValue(3), 105);
    QVERIFY(blocks.releaseUndrawn().isEmpty());
  }

  // Midnight during a run: another program starts the new day first and restarts the counter. The block this
  // run still holds belongs to yesterday's counting and is dropped as the run passes the new day; a block of
  // a counter the new day leaves alone is kept.
  void blocksEndWhereAnotherProgramRestartedTheCounter() {
    TestDatabase t;
    std::unique_ptr<Database> otherDb = OpenDatabase(op::testsupport::testConnection(t.path));
    DatabaseSerialStore stored(*t.db);
    BlockDrawStore blocks(stored);
    CountersRepository(*t.db).restart(2, 500);
    blocks.expectDraws(2, 40);
    blocks.expectDraws(3, 40);
    const QString id = QStringLiteral("F1");
    const QDate today(2026, 12, 11);
    blocks.passDate(id, 1, today, [] {});
    QCOMPARE(blocks.drawCounter(2), 500);
    QCOMPARE(blocks.drawCounter(3), 0);
    int resetsHere = 0;
    QVERIFY(CountersRepository(*otherDb).moveDate(id, 1, today.addDays(1), 6,
                                                  [&] { CountersRepository(*otherDb).restart(2, 1); }));
    blocks.passDate(id, 1, today.addDays(1), [&] { ++resetsHere; });
    QCOMPARE(resetsHere, 0);
    QCOMPARE(blocks.drawCounter(2), 1);
    QCOMPARE(blocks.drawCounter(3), 1);
  }

  // A counter at its maximum refuses the copy with the range message: nothing is printed, nothing wraps.
  void counterAtMaximumRefusesTheCopy() {
    TestDatabase t;
    SerialStoreScope store(*t.db);
    SerialSetting setting = numberedSetting(4, 2);
    SerialPart part = setting.part(0);
    part.hasRange = true;
    part.minimum = 1;
    part.maximum = 99;
    part.name = QStringLiteral("箱号");
    setting.setPart(0, part);
    CountersRepository(*t.db).restart(4, 99);
    SerialTemplate form(setting);
    OneDocument out(form.tpl);
    QVERIFY(out.begun);
    PrintEnvironment env;
    SerialRun run(&form.document);
    QStringList reports;
    run.attach(env, false, [&](const QString &message) { reports << message; });
    QVERIFY(PrintOneCopy(1, out.job, &form.tpl, env));
    QCOMPARE(form.serial->text(), QStringLiteral("99"));
    QVERIFY(!PrintOneCopy(1, out.job, &form.tpl, env));
    QCOMPARE(reports, QStringList{QStringLiteral("计数器:箱号的值大于允许的范围\r\n******请重置计数器******")});
    out.target.abortDocument();
    run.documentFailed();
    QCOMPARE(run.skippedMessage(), QStringLiteral("已取号但没有打印的流水号:\n第5个流水号计数器: 99"));
    QVERIFY(run.used().isEmpty());
  }
};

QTEST_MAIN(TestCounters)
#include "tst_counters.moc"
