/*
 * Exercises the print history store end to end: records are built with BuildPrintRecord, then
 * appended directly through PrintHistoryStore or through HistoryLog, which holds copies per
 * printed document, and are read back, filtered, counted and deleted. Each slot opens its own
 * TestDatabase, so no rows carry over between slots. The shared RecordingSink is cleared by init
 * and captures the view's messages and questions. Uncommitted writes are told apart by rolling the
 * test database back before counting, and the last slots run the staged overprint-cli on a copied
 * database, checking its PDF with pdfinfo and the history rows it leaves.
 */
#include "core/base64.h"
#include "core/compression.h"
#include "core/current_operator.h"
#include "core/ids.h"
#include "printing/history_log.h"
#include "printing/history_store.h"
#include "printing/print_dataset.h"
#include "printing/print_runs.h"
#include "printing/printblock.h"
#include "printing/printrecord.h"
#include "printing/ui/history_view_dialog.h"
#include "testsupport/recording_sink.h"
#include "testsupport/template_fixture.h"
#include "testsupport/test_database.h"

#include <QApplication>
#include <QCheckBox>
#include <QProcess>
#include <QTableView>
#include <QtTest>

using namespace op;

namespace {

// Builds one serialized record holding a single Arial text item whose text and history title are
// both title; offsetX defaults to a negative value so a reader must keep the sign.
QByteArray historyRecord(const QString &title, qint16 offsetX = -10) {
  PrintItem item;
  item.FontName = QStringLiteral("Arial");
  item.FontSize = 12;
  item.PrintRect = {10, 10, 200, 40};
  item.BaseRect = item.PrintRect;
  item.setText(title);
  PrintHistoryInfo info;
  info.Title = title;
  info.BkX = info.BkY = 1;
  info.OffSetx = offsetX;
  return BuildPrintRecord(info, BuildPrintBlock({&item}));
}

// The uncompressed form older versions and other programs write (isGZip 0).
QString historyText(const QString &title) {
  // Slashes are kept here, unlike the compressed storage text, which writtenCompressed checks
  // contains no slash.
  return QString::fromLatin1(base64::encode(historyRecord(title), base64::Slash::Keep));
}

// Returns the first field of the first row, or -1 when the statement yields no row at all.
int count(Database &db, const QString &sql) {
  auto q = db.NewStatement(sql);
  q->open();
  return q->next() ? q->toInt(q->fieldNames().first()) : -1;
}

// Every copy shares the title and background, so however many copies are logged, the background
// cache should end with one row; only the record differs with n.
PrintedCopy printedCopy(int n) {
  PrintedCopy copy;
  copy.title = QStringLiteral("快递单");
  copy.backgroundText = toStorageText("picture bytes");
  copy.backgroundKey = md5Hex(copy.backgroundText.toLatin1());
  copy.record = historyRecord(QString::number(n));
  return copy;
}

// A printer whose document `failing` (counted from 1) cannot be finished.
class SheetTarget : public PrintTarget {
 public:
  // failing is compared with the running document count, so SheetTarget(2) refuses only the second
  // document, and 0 lets every document finish because documents is at least 1 once a document has
  // begun.
  explicit SheetTarget(int failing) : failing_(failing), image_({100, 100}, 300, 300) {}
  bool beginDocument(const QString &title) override {
    ++documents;
    return image_.beginDocument(title);
  }
  bool newPage() override { return image_.newPage(); }
  // The image target is always ended first; only the result reported for the failing document is
  // forced to false.
  bool endDocument() override { return image_.endDocument() && documents != failing_; }
  bool isPrinting() const override { return image_.isPrinting(); }
  QPainter *painter() override { return image_.painter(); }
  int dpiX() const override { return 300; }
  int dpiY() const override { return 300; }
  int documents = 0;

 private:
  int failing_;
  ImageTarget image_;
};

}  // namespace

class TestHistoryStore : public QObject {
  Q_OBJECT

  RecordingSink sink;

 private slots:
  // The sink is a member shared by every slot, so it is emptied here or earlier messages would
  // reach viewer's checks.
  void init() { sink.clear(); }

  void logging() {
    TestDatabase t;
    PrintHistoryStore store(*t.db);
    const QString background = toStorageText("same picture bytes");
    // Two copies share a background and title, and a third shares the background only: one cache
    // row, but a history row per call.
    QVERIFY(store.logPrint(background, historyRecord("A"), QStringLiteral("快递单"), currentOperator()));
    QVERIFY(store.logPrint(background, historyRecord("A"), QStringLiteral("快递单"), currentOperator()));
    QVERIFY(store.logPrint(background, historyRecord("B"), QStringLiteral("发货单"), currentOperator()));
    QCOMPARE(count(*t.db, "select count(*) from PP_PrintDataChache"), 1);
    QCOMPARE(count(*t.db, "select count(*) from PP_PrintHistory"), 3);
    const auto rows = store.list();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.first().opId, -99);
    QCOMPARE(rows.first().opName, QStringLiteral("admin"));
    QCOMPARE(rows.first().isGZip, 1);
    // The cache key is the MD5 hex of the background's storage text taken as Latin-1 bytes, the
    // same derivation printedCopy uses.
    const QString key = md5Hex(background.toLatin1());
    QCOMPARE(store.cacheLookup(key), background);
    QCOMPARE(store.cacheLookup(QStringLiteral("00000000000000000000000000000000")), QString());

    // readRecord looks rows up by innerid, not by the numeric ID.
    auto record = store.readRecord(rows.first().innerid);
    QVERIFY(record);
    QCOMPARE(record->info.OffSetx, qint16(-10));  // signed 16 bits read back
  }

  // A failed insert is reported with its statement and rolled back, never taken for success.
  void insertFailureReported() {
    TestDatabase t;
    PrintHistoryStore store(*t.db);
    QString error;
    // A 300-character title is longer than the column, so the insert fails; the error carries the
    // failure message followed by the statement text.
    QVERIFY(!store.appendRecord(QString(300, QLatin1Char('x')), historyRecord("A"), currentOperator(), &error));
    QVERIFY2(error.startsWith(QStringLiteral("保存打印历史纪录失败:!\r\ninsert into PP_PrintHistory")),
             qPrintable(error));
    QCOMPARE(count(*t.db, "select count(*) from PP_PrintHistory"), 0);
    // The same store accepts the next append, so the failure leaves nothing that blocks later
    // writes.
    QVERIFY(store.appendRecord(QStringLiteral("ok"), historyRecord("A"), currentOperator(), &error));
  }

  // Records are written compressed: the storage text form of their zlib stream, isGZip 1.
  void writtenCompressed() {
    TestDatabase t;
    PrintHistoryStore store(*t.db);
    const QByteArray record = historyRecord(QStringLiteral("压缩"));
    QVERIFY(store.appendRecord(QStringLiteral("T"), record, currentOperator()));
    auto q = t.db->NewStatement("select PrintData, isGZip from PP_PrintHistory");
    q->open();
    QVERIFY(q->next());
    QCOMPARE(q->toInt("isGZip"), 1);
    const QString text = q->text("PrintData");
    QVERIFY(!text.contains(QLatin1Char('/')));
    // Undoing the storage text and then zlib gives back exactly the bytes that were appended.
    QCOMPARE(zlibDecompress(fromStorageText(text)), record);
    q->close();
    // value(0) yields a default row on an empty list, so a missing row shows up as a failed
    // readRecord rather than an out-of-range access.
    const auto read = store.readRecord(store.list().value(0).innerid);
    QVERIFY(read);
    QCOMPARE(read->info.Title, QStringLiteral("压缩"));
  }

  // The copies of a document count once it has been finished; a document that could not be finished logs
  // none of them and says how many. Copies past the write threshold go into the open transaction, not into
  // a commit.
  void documentLog_data() {
    // Each row pairs a copy count and the document's outcome with the rows that must survive a
    // rollback: every copy when finished, none otherwise.
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<int>("logged");
    QTest::newRow("finished") << 3 << true << 3;
    QTest::newRow("not finished") << 3 << false << 0;
    // The 1201-copy rows are the ones the slot compares against HistoryLog::kWriteEveryCopies to
    // expect rows written before the document ends.
    QTest::newRow("past the write threshold, finished") << 1201 << true << 1201;
    QTest::newRow("past the write threshold, not finished") << 1201 << false << 0;
  }
  void documentLog() {
    QFETCH(int, copies);
    QFETCH(bool, finished);
    QFETCH(int, logged);
    TestDatabase t;
    PrintHistoryStore store(*t.db);
    HistoryLog log(store);
    QStringList reported;
    log.setReporter([&](const QString &message) { reported << message; });
    // copiesInDocument grows by one per call whether or not the held copies have been written yet.
    for (int n = 0; n < copies; ++n) QVERIFY(log.copyDrawn(printedCopy(n)));
    QCOMPARE(log.copiesInDocument(), copies);
    if (copies > HistoryLog::kWriteEveryCopies) {
      // What was written before the end is not committed: a rollback takes it away.
      QVERIFY(t.db->inTransaction());
      QVERIFY(store.countAll() > 0);
    }
    if (finished) {
      QVERIFY(log.documentFinished());
      QCOMPARE(reported, QStringList());
    } else {
      // documentFailed returns how many copies it dropped and reports that number once through the
      // reporter.
      QCOMPARE(log.documentFailed(), copies);
      QCOMPARE(reported, QStringList{QStringLiteral("打印文档未能完成, 其中的 %1 份未记入打印历史").arg(copies)});
    }
    // The rollback removes anything left uncommitted, so only rows that documentFinished committed
    // are counted next.
    t.db->rollback();
    QCOMPARE(store.countAll(), logged);
    // Because all copies share one background, the cache row must go together with the copies of a
    // failed document.
    QCOMPARE(count(*t.db, "select count(*) from PP_PrintDataChache"), logged ? 1 : 0);
    QCOMPARE(log.copiesLogged(), logged);
  }

  // Held copies go to the history several to a statement. A copy the history cannot take stops the writing
  // there: it is reported, the copies written before it stay in the document, the ones from its statement on
  // are not counted.
  void heldCopyRefused() {
    TestDatabase t;
    PrintHistoryStore store(*t.db);
    HistoryLog log(store);
    QStringList reported;
    log.setReporter([&](const QString &message) { reported << message; });
    // With kRowsPerInsert + 4 copies, the first statement carries copies 0 to kRowsPerInsert - 1,
    // and the overlong title at index kRowsPerInsert + 1 falls into the second statement.
    const int rowsPerInsert = HistoryRepository::kRowsPerInsert;
    for (int n = 0; n < rowsPerInsert + 4; ++n) {
      PrintedCopy copy = printedCopy(n);
      if (n == rowsPerInsert + 1) copy.title = QString(300, QLatin1Char('x'));  // longer than the column
      QVERIFY(log.copyDrawn(copy));
    }
    // The second statement fails, so all four of its copies, three of them valid, are neither
    // written nor counted; only the first statement's rows remain.
    QVERIFY(!log.writeHeld());
    QCOMPARE(reported.size(), 1);
    QVERIFY2(reported.first().startsWith(QStringLiteral("保存打印历史纪录失败:!\r\n")), qPrintable(reported.first()));
    QCOMPARE(log.copiesInDocument(), rowsPerInsert);
    QCOMPARE(store.countAll(), rowsPerInsert);
    // Failing the document then takes back the rows that were already written and returns their
    // number.
    QCOMPARE(log.documentFailed(), rowsPerInsert);
    QCOMPARE(store.countAll(), 0);
  }

  // Layout mode: each sheet is a document of its own; a sheet that could not be finished logs none of its
  // copies, the others keep theirs.
  void layoutSheetsLoggedPerDocument() {
    TestDatabase t;
    PrintHistoryStore store(*t.db);
    HistoryLog log(store);
    QStringList reported;
    log.setReporter([&](const QString &message) { reported << message; });
    QList<QStringList> data;
    for (int r = 0; r < 5; ++r) data << QStringList{QString::number(r)};
    MemoryDataSet rows({QStringLiteral("name")}, data);
    QuickPrintOptions options;
    // Two columns and one row of cells: five data rows fill sheets of two, two and one copy, and
    // SheetTarget(2) refuses the second sheet.
    options.layout = {true, 2, 10, 1, 10};
    options.autoPrint = true;
    options.rows = &rows;
    int copy = 0;
    QuickPrintHooks hooks;
    hooks.openDefaultPrinter = [] { return std::make_unique<SheetTarget>(2); };
    // Each copy is logged as it is drawn, before its sheet's outcome is known.
    hooks.printCopy = [&](const TPrintJobParams &job) {
      log.copyDrawn(printedCopy(copy++));
      return !job.OwnDocument;
    };
    // Each sheet's end commits its copies when finished, or drops and reports them when not.
    hooks.documentEnded = [&](bool finished) { finished ? log.documentFinished() : log.documentFailed(); };
    const QuickPrintResult result = QuickContinuousPrint(options, hooks);
    QCOMPARE(result.sheets, 3);
    QCOMPARE(result.copies, 5);
    // The rollback leaves only committed sheets: two copies from the first and one from the third
    // make three rows.
    t.db->rollback();
    QCOMPARE(store.countAll(), 3);  // sheets 1 and 3
    QCOMPARE(reported, QStringList{QStringLiteral("打印文档未能完成, 其中的 2 份未记入打印历史")});
  }

  void decoding_data() {
    QTest::addColumn<int>("isGZip");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // Every damaged variant below starts from the plain bytes of a valid one-item record and
    // differs from it in one place.
    const QByteArray record = base64::decode(historyText("Z").toLatin1(), base64::Slash::Keep);
    QByteArray shortHead = record;
    // Per the row name, the first little-endian 32-bit word is the header size; 100 puts it below
    // 158.
    qToLittleEndian<quint32>(100, shortHead.data());
    QByteArray hugeItems = record;
    // The largest positive 32-bit value goes 16 bytes past the 158-byte header, where the row name
    // places the item count, so the count promises far more items than the bytes hold.
    qToLittleEndian<quint32>(0x7FFFFFFF, hugeItems.data() + 158 + 16);
    QTest::newRow("base64") << 0 << historyText("Z") << true;
    // The same record in compressed form; isGZip 1 makes the reader undo storage text and zlib.
    QTest::newRow("zlib in storage text form") << 1 << toStorageText(zlibCompress(record)) << true;
    QTest::newRow("broken zlib") << 1 << toStorageText("not zlib") << false;
    QTest::newRow("header size below 158") << 0 << QString::fromLatin1(base64::encode(shortHead)) << false;
    QTest::newRow("item count beyond the bytes") << 0 << QString::fromLatin1(base64::encode(hugeItems)) << false;
    // 170 bytes cover the 158-byte header but stop before offset 174, where the item count sits.
    QTest::newRow("truncated") << 0 << QString::fromLatin1(base64::encode(record.left(170))) << false;
  }
  void decoding() {
    QFETCH(int, isGZip);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    TestDatabase t;
    auto insert = t.db->NewStatement();
    // The row is inserted with plain SQL, so the reader meets exactly the given text and flag.
    t.db->ExecWithText(*insert,
                       "insert into PP_PrintHistory (ID, innerid, Title, PrintData, isGZip, OPID, OPNAME, CreateDate) "
                       "values (1, 'R1', 'T', :Blob, :Z, -99, 'admin', current_timestamp)",
                       text, true, "Blob", {{"Z", isGZip}});
    PrintHistoryStore store(*t.db);
    QString error;
    const auto record = store.readRecord("R1", &error);
    QCOMPARE(bool(record), valid);
    // An invalid row must give no record and an error starting with the damaged-record message.
    if (!valid) QVERIFY(error.startsWith(QStringLiteral("打印记录已损坏")));
  }

  void filters_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("fromDay");  // days from today; 99 = no date item
    QTest::addColumn<int>("toDay");
    QTest::addColumn<int>("idFrom");  // 0 = no id item
    QTest::addColumn<int>("idTo");
    QTest::addColumn<QList<int>>("ids");
    // The six titles inserted by filters have ids 1 to 6 in their listed order, and results come
    // highest id first, as {3, 1} shows.
    QTest::newRow("title anywhere") << "递单" << 99 << 0 << 0 << 0 << QList<int>{3, 1};
    QTest::newRow("quote in the title is data") << "O'Brien" << 99 << 0 << 0 << 0 << QList<int>{4};
    // The title is matched as typed: "%", "_" and the escape character are no wildcards.
    QTest::newRow("percent as typed") << "%" << 99 << 0 << 0 << 0 << QList<int>{5};
    QTest::newRow("digit and percent") << "0%" << 99 << 0 << 0 << 0 << QList<int>{5};
    QTest::newRow("underscore as typed") << "_" << 99 << 0 << 0 << 0 << QList<int>{6};
    QTest::newRow("underscore between letters") << "A_B" << 99 << 0 << 0 << 0 << QList<int>{6};
    // No title holds these three characters in a row; taken as a wildcard, the percent would match
    // the sixth title.
    QTest::newRow("percent between letters") << "A%B" << 99 << 0 << 0 << 0 << QList<int>{};
    QTest::newRow("backslash as typed") << "B\\单" << 99 << 0 << 0 << 0 << QList<int>{6};
    // If the backslash escaped the percent, the fifth title would match; typed literally, nothing
    // matches.
    QTest::newRow("backslash before percent") << "\\%" << 99 << 0 << 0 << 0 << QList<int>{};
    // From and to on the same day cover that whole day, including the row at 23:59:59 yesterday.
    QTest::newRow("one day: from equals to") << "" << -1 << -1 << 0 << 0 << QList<int>{2};
    // Today's rows at 00:00 and 08:00 both fall inside, listed highest id first.
    QTest::newRow("today, midnight included") << "" << 0 << 0 << 0 << 0 << QList<int>{4, 3};
    QTest::newRow("yesterday to today") << "" << -1 << 0 << 0 << 0 << QList<int>{4, 3, 2};
    // A reversed id range selects nothing; it is not swapped.
    QTest::newRow("ids 5 to 3: nothing") << "" << 99 << 0 << 5 << 3 << QList<int>{};
    // Items combine: of the titles containing the character (ids 1, 2, 3 and 6), only ids 2 and 3
    // lie in the range.
    QTest::newRow("title and ids") << "单" << 99 << 0 << 2 << 3 << QList<int>{3, 2};
  }
  void filters() {
    QFETCH(QString, title);
    QFETCH(int, fromDay);
    QFETCH(int, toDay);
    QFETCH(int, idFrom);
    QFETCH(int, idTo);
    QFETCH(QList<int>, ids);
    TestDatabase t;
    const QDate today = QDate::currentDate();
    const QList<QPair<QString, QDateTime>> rows{{"快递单", QDateTime(today.addDays(-3), QTime(12, 0))},
                                                {"发货单", QDateTime(today.addDays(-1), QTime(23, 59, 59))},
                                                {"快递单2", QDateTime(today, QTime(0, 0))},
                                                {"O'Brien", QDateTime(today, QTime(8, 0))},
                                                {"满100%减", QDateTime(today.addDays(-10), QTime(8, 0))},
                                                {"A_B\\单", QDateTime(today.addDays(-10), QTime(9, 0))}};
    // PrintData is left empty because this slot only lists, counts and deletes.
    for (int i = 0; i < rows.size(); ++i)
      t.db->execute(
          "insert into PP_PrintHistory (ID, innerid, Title, PrintData, isGZip, CreateDate) "
          "values (:ID, :Inner, :Title, '', 0, :Created)",
          {{"ID", i + 1}, {"Inner", QString("R%1").arg(i + 1)}, {"Title", rows[i].first}, {"Created", rows[i].second}});
    t.db->commit();
    HistoryFilter filter;
    filter.byTitle = !title.isEmpty();
    filter.title = title;
    filter.byDate = fromDay != 99;
    // from and to are filled even when byDate is false, so the store must ignore them then.
    filter.from = today.addDays(fromDay);
    filter.to = today.addDays(toDay);
    filter.byId = idFrom != 0;
    filter.idFrom = idFrom;
    filter.idTo = idTo;
    PrintHistoryStore store(*t.db);
    QList<int> listed;
    for (const HistoryRow &row : store.list(&filter)) listed << row.id;
    QCOMPARE(listed, ids);
    QCOMPARE(store.countMatching(filter), int(ids.size()));
    // Listing, counting and deleting must agree on one filter: the delete removes exactly the
    // listed rows.
    QCOMPARE(store.deleteMatching(filter), int(ids.size()));
    QCOMPARE(store.countAll(), int(rows.size() - ids.size()));
  }

  void viewer() {
    TestDatabase t;
    PrintHistoryStore store(*t.db);
    for (const char *title : {"一", "二", "三"})
      QVERIFY(store.appendRecord(QString::fromUtf8(title), historyRecord(QString::fromUtf8(title)), currentOperator()));
    // The view lists all three appended rows on construction and has a current record at once.
    TFrmHistoryView view(store);
    QCOMPARE(view.model()->rowCount(), 3);
    QVERIFY(view.currentRecord());

    // Unticking the date item leaves no query item, so query refuses with the prompt to pick at
    // least one.
    view.DateCheck->setChecked(false);
    view.query();
    QCOMPARE(sink.texts().value(0), QStringLiteral("请选择至少一个查询项"));

    // Re-print: No to the first of three ticked rows prints nothing; Yes prints one page each.
    int opened = 0;
    // The printer choice and the printer are replaced, so reprint draws into 600 x 300 images at
    // 300 dpi with no hardware.
    view.choosePrinter = [](QString *name) {
      *name = QStringLiteral("test");
      return PrinterChoice::Chosen;
    };
    view.openPrinter = [&](const QString &) -> std::unique_ptr<PrintTarget> {
      ++opened;
      return std::make_unique<ImageTarget>(QSize(600, 300), 300, 300);
    };
    view.selectAllForPrint();
    QCOMPARE(view.model()->ticked().size(), 3);
    // A single No to the first continue question ends the whole reprint before any printer opens.
    sink.answers = {false};
    QCOMPARE(view.reprint(), 0);
    QCOMPARE(opened, 0);
    QCOMPARE(sink.questions().value(0), QStringLiteral("继续打印?|按[是]继续打印，按[否]终止"));
    // One Yes per ticked row gives three printed records.
    sink.answers = {true, true, true};
    QCOMPARE(view.reprint(), 3);

    // A damaged row is refused with a message and the preview keeps the previous record.
    t.db->execute("update PP_PrintHistory set PrintData = 'AAAA' where Title = :T", {{"T", QStringLiteral("一")}});
    t.db->commit();
    // Row 0 is selected first so that its record is the one the preview should keep.
    view.table()->setCurrentIndex(view.model()->index(0, 0));
    const QByteArray before = view.currentRecord()->block;
    sink.clear();
    // Rows list newest first, so the first appended, now damaged, title sits at index 2; selecting
    // it must raise a message and keep the previous block.
    view.table()->setCurrentIndex(view.model()->index(2, 0));
    QVERIFY(!sink.texts().isEmpty());
    QCOMPARE(view.currentRecord()->block, before);

    // deleteCurrent asks first; the Yes lets it remove the row, leaving two.
    sink.answers = {true};
    view.deleteCurrent();
    QCOMPARE(view.model()->rowCount(), 2);
  }

  // The batch command prints one page per CSV row into one PDF and logs every copy.
  void cliPrintsRowsAndLogs() {
    QTemporaryDir dir;
    StoredTemplateSpec spec;
    spec.helpTexts = {QStringLiteral("收件人"), QString()};
    // The CLI runs against a private data folder holding a copy of the staged database with the
    // template stored in it.
    prepareDataFolder(dir, spec);
    QFile csv(dir.filePath("rows.csv"));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    // Columns name fields; the help text given to the fixture's first edit is not part of the stored document.
    csv.write("Edit1,edit2,BoPrint\n张三,a,1\n李四,b,0\n王五,c,1\n");
    csv.close();
    const QString cli = OP_STAGE_DIR "/overprint-cli";
    QProcess process;
    process.start(cli, {"--data-dir", dir.path(), "print", "--template", spec.innerId, "--rows", csv.fileName(),
                        "--out", dir.filePath("out.pdf")});
    QVERIFY(process.waitForFinished(60000));
    // Standard error is shown when the CLI exits non-zero.
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    QProcess info;
    info.start("pdfinfo", {dir.filePath("out.pdf")});
    QVERIFY(info.waitForFinished());
    // pdfinfo pads the Pages label, so the exact spacing is matched.
    QVERIFY(info.readAllStandardOutput().contains("Pages:           2"));
    QVERIFY(QFileInfo::exists(dir.filePath("LastPrintInfo.dat")));

    // An unknown template must fail with a non-zero exit and the not-found message, adding no
    // rows: the count below stays at the first run's two.
    process.start(cli,
                  {"--data-dir", dir.path(), "print", "--template", "NOSUCHTEMPLATE", "--out", dir.filePath("x.pdf")});
    QVERIFY(process.waitForFinished(60000));
    QVERIFY(process.exitCode() != 0);
    QVERIFY(process.readAllStandardError().contains("未找到模板"));

    auto db = OpenDatabase(dir.filePath("db/QEL_DATA3.FDB"));
    PrintHistoryStore store(*db);
    QCOMPARE(store.countAll(), 2);
    // Both logged copies share one background cache row.
    QCOMPARE(count(*db, "select count(*) from PP_PrintDataChache"), 1);
    for (const HistoryRow &row : store.list()) {
      QCOMPARE(row.isGZip, 1);  // written compressed
      QVERIFY(store.readRecord(row.innerid));
    }
  }

  // A batch killed before its document is finished leaves an unreadable PDF: the history holds none of
  // its copies.
  void cliKilledMidRunLogsNothing() {
    QTemporaryDir dir;
    StoredTemplateSpec spec;
    spec.helpTexts = {QStringLiteral("收件人")};
    prepareDataFolder(dir, spec);
    QFile csv(dir.filePath("rows.csv"));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write("Edit1\n");  // columns name fields: the fixture's help text is not part of the stored document
    // 20000 rows keep the run going long enough to kill it after the 1000th progress line.
    for (int r = 0; r < 20000; ++r) csv.write(QByteArray("张三") + QByteArray::number(r) + '\n');
    csv.close();
    QProcess process;
    process.setReadChannel(QProcess::StandardError);
    process.start(OP_STAGE_DIR "/overprint-cli", {"--data-dir", dir.path(), "print", "--template", spec.innerId,
                                                  "--rows", csv.fileName(), "--out", dir.filePath("out.pdf")});
    QByteArray progress;
    // Standard error is read until the 1000-of-20000 progress line appears or a minute passes
    // without output.
    while (!progress.contains("已打印 1000/20000") && process.waitForReadyRead(60000))
      progress += process.readAllStandardError();
    QVERIFY2(progress.contains("已打印 1000/20000"), progress.constData());
    // Killed mid-document, the run never finishes its document, so none of the copies drawn so far
    // may be in the history.
    process.kill();
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    auto db = OpenDatabase(dir.filePath("db/QEL_DATA3.FDB"));
    QCOMPARE(PrintHistoryStore(*db).countAll(), 0);
  }

 private:
  static void prepareDataFolder(const QTemporaryDir &dir, const StoredTemplateSpec &spec) {
    QDir().mkpath(dir.filePath("db"));
    QVERIFY(QFile::copy(OP_STAGE_DIR "/default/db/QEL_DATA3.FDB", dir.filePath("db/QEL_DATA3.FDB")));
    // The copy is made owner read-write so the store and the CLI can write to it.
    QFile::setPermissions(dir.filePath("db/QEL_DATA3.FDB"), QFile::ReadOwner | QFile::WriteOwner);
    auto db = OpenDatabase(dir.filePath("db/QEL_DATA3.FDB"));
    storeTemplate(*db, spec, OP_SOURCE_DIR "/resources/qel.xml");
  }
};

QTEST_MAIN(TestHistoryStore)
#include "tst_history_store.moc"
