/*
 * Drives the continuous quick-print run, the batch document run, the last-print store and repeat
 * printing against fake printers and in-memory or CSV row sets. Recorder builds the hooks a run
 * calls: it hands out a CountingTarget as the default printer, answers the pacing question a set
 * number of times, names the current row and logs each copy as row, sheet and cell offsets, so a
 * test can compare a whole run as one string list. Each test builds its own rows, hooks and
 * temporary directory.
 */
#include "printing/cups_printers.h"
#include "printing/last_print_info.h"
#include "printing/page_fit.h"
#include "printing/print_dataset.h"
#include "printing/print_runs.h"
#include "printing/printblock.h"
#include "printing/printtarget.h"

#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace op;

namespace {

// A printer that counts its documents and pages.
class CountingTarget : public PrintTarget {
 public:
  // Draws into a 100×100 image at 300 dpi; the only thing it adds is a count of begun documents.
  CountingTarget() : image_({100, 100}, 300, 300) {}
  bool beginDocument(const QString &title) override {
    // Counted before the image begins, so the sheets of a run in one target show up in Recorder's
    // copies as sheets 1, 2, 3.
    ++documents;
    return image_.beginDocument(title);
  }
  bool newPage() override { return image_.newPage(); }
  bool endDocument() override { return image_.endDocument(); }
  bool isPrinting() const override { return image_.isPrinting(); }
  QPainter *painter() override { return image_.painter(); }
  int dpiX() const override { return 300; }
  int dpiY() const override { return 300; }
  int documents = 0;

 private:
  ImageTarget image_;
};

// What one run printed: "row@sheet:cellX,cellY" per copy.
struct Recorder {
  QStringList copies;
  // Counts calls to the pacing hook, whatever the answer was.
  int paced = 0;
  int paceAnswerYes = 1000;  // how many times pacing says go on
  // printCopy fails when this many copies are already logged; -1 means it never fails.
  int failAtCopy = -1;
  // Set by openDefaultPrinter to the printer the run owns; stays null if the run never opens one.
  CountingTarget *printer = nullptr;
  // Name of the row applied last; each copy is tagged with it, and it is empty when no rows are
  // given.
  QString currentRow;

  QuickPrintHooks hooks(PrintDataSet *rows) {
    QuickPrintHooks h;
    h.openDefaultPrinter = [this]() -> std::unique_ptr<PrintTarget> {
      auto p = std::make_unique<CountingTarget>();
      printer = p.get();
      return p;
    };
    h.askFromFirst = [] { return true; };
    // Pre-increment: with paceAnswerYes 0 the first question gets No and paced reads 1; with 1000
    // every question in these tests gets Yes.
    h.pace = [this] { return ++paced <= paceAnswerYes; };
    h.applyRow = [this](const PrintDataSet &data) { currentRow = data.value(QStringLiteral("name")); };
    h.printCopy = [this, rows](const TPrintJobParams &job) {
      if (copies.size() == failAtCopy) return false;
      // A copy in its own document has no sheet and is logged as sheet 0; in the shared document
      // the sheet is the number of documents begun so far.
      const int sheet = job.OwnDocument ? 0 : printer->documents;
      copies << QStringLiteral("%1@%2:%3,%4").arg(currentRow).arg(sheet).arg(job.CellOffsetX).arg(job.CellOffsetY);
      if (job.OwnDocument && rows) rows->next();  // the copy moves the grid on
      return true;
    };
    return h;
  }
};

// Rows named r1, r2, … each with a BoPrint flag; a flag of 0 marks a row the runs must skip. The
// default gives five printable rows.
MemoryDataSet fiveRows(QList<int> flags = {1, 1, 1, 1, 1}) {
  QList<QStringList> rows;
  for (int i = 0; i < flags.size(); ++i)
    rows << QStringList{QStringLiteral("r%1").arg(i + 1), QString::number(flags[i])};
  return MemoryDataSet({QStringLiteral("name"), QStringLiteral("BoPrint")}, rows);
}

QByteArray sampleBlock() {
  PrintItem item;
  item.FontName = QStringLiteral("Arial");
  item.FontSize = 12;
  item.PrintRect = {10, 10, 200, 60};
  item.setText(QStringLiteral("HEH"));
  return BuildPrintBlock({&item});
}

}  // namespace

class TestPrintRuns : public QObject {
  Q_OBJECT

 private slots:
  void layoutWithoutRowsPrintsOneSheet() {
    Recorder rec;
    QuickPrintOptions options;
    // Two cells across 100 mm apart and two down 50 mm apart; at 300 dpi these are 100/25.4×300 ≈
    // 1181 and 50/25.4×300 ≈ 591 pixels, the offsets in the expected copies.
    options.layout = {true, 2, 100, 2, 50};
    const QuickPrintResult result = QuickContinuousPrint(options, rec.hooks(nullptr));
    QCOMPARE(result.copies, 4);
    QCOMPARE(result.sheets, 1);
    // With no rows the row name is empty and all four cells fall in the first document, so each
    // entry reads "@1" plus its cell.
    QCOMPARE(rec.copies, QStringList({"@1:0,0", "@1:1181,0", "@1:0,591", "@1:1181,591"}));
    // A run of a single sheet is never paced.
    QCOMPARE(rec.paced, 0);
  }

  // Each data row runs a five-row set in layout mode or in one-copy-per-row mode and gives the
  // copies logged and how often pacing was asked.
  void runs_data() {
    QTest::addColumn<bool>("layout");
    QTest::addColumn<QList<int>>("flags");
    QTest::addColumn<int>("paceYes");
    QTest::addColumn<int>("failAt");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("paced");
    // Two cells a sheet over five printable rows makes sheets r1–r2, r3–r4 and r5; pacing is asked
    // before the second and third sheet only, hence 2.
    QTest::newRow("layout 2x1 over 5 rows: 3 sheets, asked twice")
        << true << QList<int>{1, 1, 1, 1, 1} << 1000 << -1
        << QStringList{"r1@1:0,0", "r2@1:1181,0", "r3@2:0,0", "r4@2:1181,0", "r5@3:0,0"} << 2;
    // Rows flagged 0 take no cell, so r1 and r3 share sheet 1 and r5 starts sheet 2 after one
    // question.
    QTest::newRow("BoPrint 0 skipped without a cell")
        << true << QList<int>{1, 0, 1, 0, 1} << 1000 << -1 << QStringList{"r1@1:0,0", "r3@1:1181,0", "r5@2:0,0"} << 1;
    // The first pacing answer is No, so the run ends after the first full sheet.
    QTest::newRow("layout: No before the second sheet stops")
        << true << QList<int>{1, 1, 1, 1, 1} << 0 << -1 << QStringList{"r1@1:0,0", "r2@1:1181,0"} << 1;
    // printCopy fails on the second copy: r1 stays logged and the run ends before any pacing
    // question.
    QTest::newRow("layout: a failed copy stops the run")
        << true << QList<int>{1, 1, 1, 1, 1} << 1000 << 1 << QStringList{"r1@1:0,0"} << 0;
    // Row mode asks before each printable row, r1 and r3, so 2; skipped r2 is not asked about, and
    // each copy is its own document, logged as sheet 0.
    QTest::newRow("rows: asked before every row, the first too")
        << false << QList<int>{1, 0, 1} << 1000 << -1 << QStringList{"r1@0:0,0", "r3@0:0,0"} << 2;
    // paced is 1: the first question is asked and answered No.
    QTest::newRow("rows: No at the first question prints nothing")
        << false << QList<int>{1, 1, 1} << 0 << -1 << QStringList{} << 1;
    // Asked before r1 and r2, so 2; the failing r2 copy ends the loop before r3.
    QTest::newRow("rows: a failed copy stops the loop")
        << false << QList<int>{1, 1, 1} << 1000 << 1 << QStringList{"r1@0:0,0"} << 2;
  }
  void runs() {
    QFETCH(bool, layout);
    QFETCH(QList<int>, flags);
    QFETCH(int, paceYes);
    QFETCH(int, failAt);
    QFETCH(QStringList, expected);
    QFETCH(int, paced);
    MemoryDataSet rows = fiveRows(flags);
    // moveTo takes a zero-based index, so the cursor stands on r3; askFromFirst answers yes, and
    // every expected list starts at r1.
    rows.moveTo(2);  // from the first row all the same
    Recorder rec;
    rec.paceAnswerYes = paceYes;
    rec.failAtCopy = failAt;
    QuickPrintOptions options;
    // Two cells across, 100 mm apart, one row down; layout on or off as the data row says.
    options.layout = {layout, 2, 100, 1, 50};
    options.autoPrint = true;
    options.rows = &rows;
    const QuickPrintResult result = QuickContinuousPrint(options, rec.hooks(&rows));
    QCOMPARE(rec.copies, expected);
    QCOMPARE(rec.paced, paced);
    // A failed copy is not counted in the result.
    QCOMPARE(result.copies, int(expected.size()));
    // Whatever the outcome, the document the run opened must have been ended.
    if (rec.printer) QVERIFY(!rec.printer->isPrinting());
  }

  void fromSelectedRow() {
    MemoryDataSet rows = fiveRows();
    // Cursor on r4 (index 3); with askFromFirst answering No the run prints from there to the end.
    rows.moveTo(3);
    Recorder rec;
    QuickPrintHooks hooks = rec.hooks(&rows);
    hooks.askFromFirst = [] { return false; };
    QuickPrintOptions options;
    options.autoPrint = true;
    options.rows = &rows;
    QuickContinuousPrint(options, hooks);
    QCOMPARE(rec.copies, QStringList({"r4@0:0,0", "r5@0:0,0"}));
  }

  void csvDataSet() {
    QTemporaryDir dir;
    const QString path = dir.filePath("rows.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The bytes start with a UTF-8 byte order mark; the header quotes a name with doubled quotes,
    // one field holds a comma, a blank CRLF line follows, one field spans a newline, and the last
    // line has no line end.
    file.write(
        "\xEF\xBB\xBFname,\"\"\"BoPrint\"\"\",addr\r\n"
        "张三,1,\"上海, 浦东\"\r\n"
        "\r\n"
        "李四,0,\"two\nlines \"\"quoted\"\"\"\n"
        "王五,,last");
    file.close();
    CsvDataSet rows;
    QVERIFY(rows.open(path));
    // The byte order mark is dropped and doubled quotes inside a quoted field collapse to one.
    QCOMPARE(rows.columnNames(), QStringList({"name", "\"BoPrint\"", "addr"}));
    // The blank line is not counted as a row.
    QCOMPARE(rows.rowCount(), 3);
    // Lookup of a column by name ignores case.
    QCOMPARE(rows.value(QStringLiteral("ADDR")), QStringLiteral("上海, 浦东"));
    QVERIFY(rows.currentRowPrintable());
    rows.next();
    QCOMPARE(rows.value(2), QStringLiteral("two\nlines \"quoted\""));
    // The second row's flag is 0.
    QVERIFY(!rows.currentRowPrintable());
    rows.next();
    QCOMPARE(rows.value(0), QStringLiteral("王五"));
    QVERIFY(rows.currentRowPrintable());  // an empty flag is not 0
    rows.next();
    // Past the last row the set is at its end and values read empty.
    QVERIFY(rows.eof());
    QCOMPARE(rows.value(0), QString());
    // moveTo goes back to a given zero-based row.
    rows.moveTo(1);
    QCOMPARE(rows.value(0), QStringLiteral("李四"));

    CsvDataSet missing;
    QString error;
    // A missing file fails and fills the error text.
    QVERIFY(!missing.open(dir.filePath("none.csv"), &error));
    QVERIFY(!error.isEmpty());
  }

  // The batch command's document: a new page per sheet, stopping at a failed copy.
  void printIntoDocument() {
    // Four printable rows; the third is flagged 0.
    MemoryDataSet rows = fiveRows({1, 1, 0, 1, 1});
    CountingTarget target;
    QVERIFY(target.beginDocument({}));
    int printed = 0;
    DocumentRunHooks hooks;
    hooks.printCopy = [&](const TPrintJobParams &job) {
      // Each copy must go to the caller's open target and not to a document of its own; ++printed
      // is never 0 here, so such a copy succeeds.
      return !job.OwnDocument && job.Printer == &target && ++printed;
    };
    // Three cells a page, 10 mm apart: the four printable rows fill one page of three and one page
    // of one.
    DocumentRunResult result = PrintIntoDocument(target, &rows, LayoutSteps({true, 3, 10, 1, 10}, 300, 300), hooks);
    QCOMPARE(result.copies, 4);
    QCOMPARE(result.pages, 2);
    // The default layout gives one copy per page, so the four printable rows give four pages this
    // time.
    result = PrintIntoDocument(target, &rows, LayoutSteps({}, 300, 300), hooks);
    QCOMPARE(result.pages, 4);
    // printed is 8 after the two runs, so this hook answers yes for 9 and 10 and no for 11: two
    // copies, then the run fails.
    hooks.printCopy = [&](const TPrintJobParams &) { return ++printed < 11; };
    result = PrintIntoDocument(target, &rows, LayoutSteps({}, 300, 300), hooks);
    QVERIFY(!result.ok);
    QCOMPARE(result.copies, 2);
    target.endDocument();
  }

  // The last print keeps its page, so print last asks for it again; a file written without it (older
  // versions) reads with no page, and the printer keeps its own paper.
  void lastPrintInfo_data() {
    QTest::addColumn<QPageLayout>("page");
    QTest::addColumn<QSizeF>("printed");  // the page print last asks for, millimetres as it stands
    // A paper as the printer lists it, 210×297 mm.
    const PrinterMedia a4{"iso_a4_210x297mm", "A4", QSizeF(210, 297), {}};
    QTest::newRow("the template's wide page") << TemplatePageLayout(241, 140) << QSizeF(241, 140);
    QTest::newRow("a paper of the printer's list, turned")
        << MediaPageLayout(a4, QPageLayout::Landscape) << QSizeF(297, 210);
    // No page stored: print last keeps the PDF target's own 100×100 mm paper.
    QTest::newRow("written without a page") << QPageLayout() << QSizeF(100, 100);
  }
  void lastPrintInfo() {
    QFETCH(QPageLayout, page);
    QFETCH(QSizeF, printed);
    QTemporaryDir dir;
    const QString dat = dir.filePath("LastPrintInfo.dat"), ini = dir.filePath("Config.ini");
    const QByteArray block = sampleBlock();
    // Saving again replaces the earlier block, origin and page.
    QVERIFY(SaveLastPrintInfo(dat, ini, block, 1, 2, TemplatePageLayout(50, 80)));  // an earlier page goes
    QVERIFY(SaveLastPrintInfo(dat, ini, block, -236, 40, page));
    // The data file is the block plus 36 bytes for every page in the table, so the page is not
    // part of that size.
    QCOMPARE(QFileInfo(dat).size(), block.size() + 36);
    auto info = ReadLastPrintInfo(dat, ini);
    QVERIFY(info);
    QCOMPARE(info->block, block);
    QCOMPARE(info->left, -236);
    QCOMPARE(info->top, 40);
    QCOMPARE(info->page.isValid(), page.isValid());
    if (page.isValid()) {
      QCOMPARE(info->page.orientation(), page.orientation());
      QCOMPARE(CupsJobOptions(info->page, 1), CupsJobOptions(page, 1));  // the printer is asked the same
    }

    // Printing the stored block into an image yields exactly one page.
    ImageTarget image({400, 200}, 300, 300);
    QVERIFY(PrintLastInfo(*info, image));
    QCOMPARE(image.pages().size(), 1);
    const QString pdf = dir.filePath("last.pdf");
    // The PDF starts on 100×100 mm paper, so a stored page shows up as a change of that size.
    PdfTarget target(pdf, 300, QPageSize(QSizeF(100, 100), QPageSize::Millimeter));
    QVERIFY(PrintLastInfo(*info, target));
    const QSizeF asked = target.pageLayout().fullRect(QPageLayout::Millimeter).size();
    // Half a millimetre of slack allows for rounding of the page size.
    QVERIFY2(qAbs(asked.width() - printed.width()) < 0.5 && qAbs(asked.height() - printed.height()) < 0.5,
             qPrintable(QString("%1 x %2").arg(asked.width()).arg(asked.height())));
  }

  // Config.ini of an older version: the origin only.
  void lastPrintInfoWithoutPage() {
    QTemporaryDir dir;
    const QString dat = dir.filePath("LastPrintInfo.dat"), ini = dir.filePath("Config.ini");
    QFile file(dat);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A block followed by 36 zero bytes, the same size as a saved file.
    file.write(sampleBlock() + QByteArray(36, '\0'));
    file.close();
    QFile config(ini);
    QVERIFY(config.open(QIODevice::WriteOnly));
    // Only the origin keys, with CRLF line ends.
    config.write("[LastPrintInfo]\r\nnLeft=12\r\nnTop=-3\r\n");
    config.close();
    const auto info = ReadLastPrintInfo(dat, ini);
    QVERIFY(info);
    QCOMPARE(info->left, 12);
    QCOMPARE(info->top, -3);
    // With no page keys the page reads as invalid.
    QVERIFY(!info->page.isValid());
  }

  void lastPrintInfoRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QByteArray block = sampleBlock();
    QByteArray hugeSize = block + QByteArray(36, '\0');
    // The first four bytes, written little-endian, now declare a size far past the end of the
    // file.
    qToLittleEndian<quint32>(0x7FFFFFFF, hugeSize.data());
    QByteArray badItem = block + QByteArray(36, '\0');
    qToLittleEndian<quint32>(100, badItem.data() + 72);  // the item's HeadSize below 213
    // Empty, short, truncated and oversized files all report the first message; only a file whose
    // sizes fit but whose item is malformed reports the second.
    QTest::newRow("empty file") << QByteArray() << "未发现上次打印的数据!";
    QTest::newRow("shorter than the header") << block.left(20) << "未发现上次打印的数据!";
    QTest::newRow("truncated block") << block.left(block.size() - 10) << "未发现上次打印的数据!";
    QTest::newRow("size beyond the file") << hugeSize << "未发现上次打印的数据!";
    QTest::newRow("damaged item") << badItem << "上次打印的数据已损坏!";
  }
  void lastPrintInfoRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QFile file(dir.filePath("LastPrintInfo.dat"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QString error;
    QVERIFY(!ReadLastPrintInfo(file.fileName(), dir.filePath("Config.ini"), &error));
    // Only the start of the message is fixed; more text may follow it.
    QVERIFY2(error.startsWith(message), qPrintable(error));
    QVERIFY(!ReadLastPrintInfo(dir.filePath("missing.dat"), dir.filePath("Config.ini"), &error));
    // A file that does not exist gives exactly the first message.
    QCOMPARE(error, QStringLiteral("未发现上次打印的数据!"));
  }

  void repeatLast() {
    // Pause between repeats in milliseconds: 3 seconds gives 3000 ms, while 90 is held to 60000.
    QCOMPARE(RepeatPauseMs(90), 60000);
    QCOMPARE(RepeatPauseMs(3), 3000);
    LastPrintInfo info{sampleBlock(), 5, 5, {}};
    int opened = 0;
    QList<int> waits;
    auto open = [&]() -> std::unique_ptr<PrintTarget> {
      ++opened;
      return std::make_unique<ImageTarget>(QSize(300, 100), 300, 300);
    };
    // Three copies with a 90-second setting: the printer is opened for each copy and the wait runs
    // twice, between copies, each time at the 60000 ms cap.
    QCOMPARE(RepeatLastPrint(info, 3, 90, open, [&](int ms) { waits << ms; }), RepeatOutcome::Printed);
    QCOMPARE(opened, 3);
    QCOMPARE(waits, QList<int>({60000, 60000}));
    QString error;
    // An opener that returns no printer ends the run with NoPrinter and the printer-not-found
    // message.
    QCOMPARE(RepeatLastPrint(
                 info, 2, 1, [] { return std::unique_ptr<PrintTarget>(); }, {}, &error),
             RepeatOutcome::NoPrinter);
    QCOMPARE(error, QStringLiteral("未发现打印机!"));

    QTemporaryDir dir;
    // Without a Config.ini the tick reads as 10.
    QCOMPARE(ReadRePrintTick(dir.filePath("Config.ini")), 10);
    QVERIFY(WriteRePrintTick(dir.filePath("Config.ini"), 25));
    QCOMPARE(ReadRePrintTick(dir.filePath("Config.ini")), 25);
  }

  // Timers still fire during the wait: the window stays responsive.
  void waitProcessesEvents() {
    int fired = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++fired; });
    // Firing every 50 ms during a 350 ms wait gives about seven timeouts; two is a lenient floor
    // for a loaded machine.
    timer.start(50);
    QElapsedTimer clock;
    clock.start();
    WaitProcessingEvents(350);
    // The wait lasts at least as long as it was asked to.
    QVERIFY(clock.elapsed() >= 350);
    QVERIFY2(fired >= 2, qPrintable(QString::number(fired)));
  }
};

QTEST_MAIN(TestPrintRuns)
#include "tst_print_runs.moc"
