/*
 * Checks PrintOneCopy, which lays a template's items onto a printer at the template scale and
 * offsets, draws them and reports through the hooks of a PrintEnvironment. Run fills that
 * environment with recorders for messages, notices, the saved last-print origin, the logged copy
 * and advances of the data grid, and its openPrinter hands out a ForwardingTarget around a printer
 * the test keeps. The tests cover the checks that stop a copy before printing, a copy in its own
 * document, a copy drawn into a caller's open document at cell offsets, and a printer that fails.
 */
#include "core/ids.h"
#include "printing/printblock.h"
#include "printing/printonecopy.h"
#include "printing/printrecord.h"
#include "testsupport/ink_box.h"

#include <QtTest>

using namespace op;

namespace {

// Hands PrintOneCopy a printer that the test keeps, so the page can be looked at afterwards.
class ForwardingTarget : public PrintTarget {
 public:
  // PrintOneCopy gets this wrapper and may destroy it; only a reference is held, so the wrapped
  // printer and its page outlive the call.
  explicit ForwardingTarget(PrintTarget &target) : target_(target) {}
  bool beginDocument(const QString &title) override { return target_.beginDocument(title); }
  bool newPage() override { return target_.newPage(); }
  bool endDocument() override {
    const bool ended = target_.endDocument();
    error_ = target_.errorString();
    return ended;
  }
  bool isPrinting() const override { return target_.isPrinting(); }
  QPainter *painter() override { return target_.painter(); }
  int dpiX() const override { return target_.dpiX(); }
  int dpiY() const override { return target_.dpiY(); }
  QString errorString() const override { return target_.errorString(); }

 private:
  PrintTarget &target_;
};

// A 12-point Arial item reading "HEH"; a nonzero color makes it colored text.
PrintItem textItem(ItemRect rect, qint32 color = 0) {
  PrintItem item;
  item.FontName = QStringLiteral("Arial");
  item.FontSize = 12;
  item.FontColor = color;
  item.PrintRect = rect;
  item.setText(QStringLiteral("HEH"));
  return item;
}

struct Run {
  QStringList messages;
  QStringList notices;
  // Left and top as passed to saveLastPrintInfo.
  QList<int> lastInfo;
  QString historyTitle;
  QByteArray historyRecord;
  QString storedKey;
  // One entry per logged copy: whether its document had been ended when it was logged.
  QList<bool> documentFinished;
  // Number of calls to advanceDataGrid.
  int advanced = 0;
  // What openPrinter reports; any value but Chosen yields no printer.
  PrinterChoice choice = PrinterChoice::Chosen;
  PrintTarget *printer = nullptr;

  PrintEnvironment environment() {
    PrintEnvironment env;
    env.windowFont = ItemFont{QStringLiteral("宋体"), 9, false, false, false, false, kColorWindowText};
    env.openPrinter = [this](int, PrinterChoice &c) -> std::unique_ptr<PrintTarget> {
      c = choice;
      // No printer either when the test set none, even with Chosen.
      if (choice != PrinterChoice::Chosen || !printer) return nullptr;
      return std::make_unique<ForwardingTarget>(*printer);
    };
    env.showMessage = [this](const QString &, const QString &text, bool) { messages << text; };
    env.appendNotice = [this](const QString &line) { notices << line; };
    env.saveLastPrintInfo = [this](const QByteArray &, int left, int top, const QPageLayout &) {
      lastInfo = {left, top};
    };
    env.logCopy = [this](const PrintedCopy &copy, bool finished) {
      storedKey = copy.backgroundKey;
      historyTitle = copy.title;
      historyRecord = copy.record;
      documentFinished << finished;
    };
    env.advanceDataGrid = [this] { ++advanced; };
    return env;
  }
};

PrintTemplate a4Template(std::vector<IQELPrintData *> sources) {
  PrintTemplate tpl;
  tpl.Title = QStringLiteral("快递单");
  tpl.RealWidth = 210;  // 794 × 1123 screen pixels at 96 dpi: design scale 1
  tpl.RealHeight = 297;
  tpl.DesignWidth = 794;
  tpl.DesignHeight = 1123;
  tpl.BackgroundText = QStringLiteral("_9j_4AAQ");
  tpl.BackgroundSize = QSize(794, 1123);
  tpl.Sources = std::move(sources);
  return tpl;
}

}  // namespace

class TestPrintOneCopy : public QObject {
  Q_OBJECT

 private slots:
  // Four refusals each show one message and return false; a cancelled printer dialog returns true
  // with no message.
  void stopsBeforePrinting_data() {
    QTest::addColumn<bool>("hasTemplate");
    QTest::addColumn<int>("realWidth");
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("message");
    QTest::newRow("no template") << false << 210 << int(PrinterChoice::Chosen) << false << "请先选择一个模板";
    QTest::newRow("no real size") << true << 0 << int(PrinterChoice::Chosen) << false << "请设置模板的真实长宽";
    QTest::newRow("no printers") << true << 210 << int(PrinterChoice::NoPrinters) << false << "未发现打印机!";
    QTest::newRow("none selected") << true << 210 << int(PrinterChoice::NoneSelected) << false << "请选择打印机";
    QTest::newRow("dialog cancelled") << true << 210 << int(PrinterChoice::Cancelled) << true << "";
  }
  void stopsBeforePrinting() {
    QFETCH(bool, hasTemplate);
    QFETCH(int, realWidth);
    QFETCH(int, choice);
    QFETCH(bool, result);
    QFETCH(QString, message);
    Run run;
    run.choice = PrinterChoice(choice);
    PrintTemplate tpl = a4Template({});
    tpl.RealWidth = realWidth;
    // A null template when hasTemplate is false.
    QCOMPARE(PrintOneCopy(0, TPrintJobParams{}, hasTemplate ? &tpl : nullptr, run.environment()), result);
    QCOMPARE(run.messages, message.isEmpty() ? QStringList() : QStringList{message});
    // Nothing is logged and the grid does not move when no copy was printed.
    QVERIFY(run.historyRecord.isEmpty());
    QCOMPARE(run.advanced, 0);
  }

  void printsScaledAtOffsetsAndLogs() {
    // Color 0xFF is nonzero, which brings up the colored-text notice.
    ItemListSource first({textItem({96, 96, 496, 196}, 0xFF)});
    ItemListSource skipped({textItem({0, 0, 10, 10})});
    // The source after the null entry is not read: only first's item shows up in the scaled block.
    PrintTemplate tpl = a4Template({&first, nullptr, &skipped});
    tpl.PrintLeft = -10;  // millimetres: -118 pixels at 300 dpi
    // 20 mm is 236 pixels at 300 dpi.
    tpl.PrintTop = 20;
    tpl.RealType = 1;
    ImageTarget page(QSize(2480, 3508), 300, 300);
    Run run;
    run.printer = &page;
    PrintEnvironment env = run.environment();
    // Global offsets of +5 and -7 pixels add to the template origin: -118+5 = -113 and 236-7 =
    // 229.
    env.global = GlobalOffsetSettings{true, 5, -7, 0};
    PrintCopyOutput out;
    QVERIFY(PrintOneCopy(1, TPrintJobParams{}, &tpl, env, &out));
    QVERIFY2(run.messages.isEmpty(), qPrintable(run.messages.join('\n')));

    // The scaled block holds items in printer pixels: 300 dpi over the 96 dpi design is 3.125, so
    // 496 becomes 1550 and 196 becomes 612.
    const auto items = ReadPrintBlockItems(out.scaledBlock);
    QCOMPARE(items->size(), size_t(1));
    QCOMPARE(items->at(0).PrintRect, (ItemRect{300, 300, 1550, 612}));  // × 3.125
    QCOMPARE(out.originX, -118 + 5);
    QCOMPARE(out.originY, 236 - 7);
    // The saved last-print origin includes the global offsets.
    QCOMPARE(run.lastInfo, (QList<int>{-113, 229}));
    QCOMPARE(run.notices, QStringList{"打印数据中有彩色文字，打印机可能不支持此功能而无打印结果"});
    QCOMPARE(run.advanced, 1);
    const QRect ink = inkBox(page.image());
    QVERIFY(!ink.isNull());
    // The text starts at its scaled corner (300,300) moved by the origin (-113,229), with one
    // pixel of slack and a width of 1550-300 plus two.
    QVERIFY(QRect(300 - 113 - 1, 300 + 229 - 1, 1252, 314).contains(ink));

    // The background is stored under md5Hex of the template's background text as Latin-1.
    const QString key = md5Hex(tpl.BackgroundText.toLatin1());
    QCOMPARE(run.storedKey, key);
    QCOMPARE(run.historyTitle, tpl.Title);
    QCOMPARE(run.historyRecord, out.record);
    QCOMPARE(run.documentFinished, QList<bool>{true});  // its own document, ended before it is logged
    const auto record = ReadPrintRecord(out.record);
    QVERIFY(record);
    QCOMPARE(record->info.Title, tpl.Title);
    // The record keeps the origin as 16-bit values.
    QCOMPARE(record->info.OffSetx, qint16(-113));
    QCOMPARE(record->info.OffSety, qint16(229));
    QCOMPARE(record->info.BkX, 1.0f);
    const auto logged = ReadPrintBlockItems(record->block);
    // The logged block holds a background item first, then the printed items at design size.
    QCOMPARE(logged->size(), size_t(2));
    QCOMPARE(logged->at(0).PrintType, int(kPrintBackground));
    QCOMPARE(logged->at(0).backgroundKey(), key);
    // The background item covers the whole design area, 794×1123.
    QCOMPARE(logged->at(0).PrintRect, (ItemRect{0, 0, 794, 1123}));
    // It carries the window font from the environment.
    QCOMPARE(logged->at(0).FontName, QStringLiteral("宋体"));
    QCOMPARE(logged->at(0).FontColor, 0);
    QCOMPARE(logged->at(1).PrintRect, (ItemRect{96, 96, 496, 196}));  // unscaled
  }

  void emptyTemplateStillLogsBackground() {
    PrintTemplate tpl = a4Template({});
    ImageTarget page(QSize(100, 100), 300, 300);
    Run run;
    run.printer = &page;
    PrintCopyOutput out;
    QVERIFY(PrintOneCopy(1, TPrintJobParams{}, &tpl, run.environment(), &out));
    // An empty block is 36 bytes with no items.
    QCOMPARE(out.scaledBlock.size(), 36);
    QCOMPARE(ReadPrintBlockItems(out.scaledBlock)->size(), size_t(0));
    // The record still logs the background item when there are no sources.
    QCOMPARE(ReadPrintBlockItems(ReadPrintRecord(out.record)->block)->size(), size_t(1));
    QVERIFY(inkBox(page.image()).isNull());
  }

  void callerDocumentWithCellOffsets_data() {
    QTest::addColumn<int>("cellX");
    QTest::addColumn<int>("cellY");
    QTest::addColumn<qint16>("storedX");
    QTest::newRow("inside the page") << 150 << 200 << qint16(150);
    // 70000 does not fit in a qint16 and is stored as 70000-65536 = 4464.
    QTest::newRow("beyond 16 bits wraps") << 70000 << 200 << qint16(70000 - 65536);
  }
  void callerDocumentWithCellOffsets() {
    QFETCH(int, cellX);
    QFETCH(int, cellY);
    QFETCH(qint16, storedX);
    ItemListSource source({textItem({0, 0, 100, 30})});
    PrintTemplate tpl = a4Template({&source});
    // 96 dpi matches the design scale, so items are drawn 1:1 and the cell offsets are plain
    // pixels.
    ImageTarget page(QSize(400, 400), 96, 96);
    QVERIFY(page.beginDocument({}));
    Run run;
    TPrintJobParams job;
    job.OwnDocument = false;
    // The caller's printer, already inside a document, is used in place of openPrinter.
    job.Printer = &page;
    job.CellOffsetX = cellX;
    job.CellOffsetY = cellY;
    PrintCopyOutput out;
    QVERIFY(PrintOneCopy(1, job, &tpl, run.environment(), &out));
    QVERIFY(page.isPrinting());                          // the caller ends its document
    QCOMPARE(run.documentFinished, QList<bool>{false});  // logged as waiting for the caller's document
    page.endDocument();
    // The origin is the cell offset alone, since the template and global offsets are zero.
    QCOMPARE(out.originX, cellX);
    QCOMPARE(run.lastInfo, (QList<int>{0, 0}));  // without the cell offsets
    QCOMPARE(ReadPrintRecord(out.record)->info.OffSetx, storedX);
    QCOMPARE(ReadPrintRecord(out.record)->info.OffSety, qint16(cellY));
    // A copy in a caller's document does not advance the grid.
    QCOMPARE(run.advanced, 0);
    const QRect ink = inkBox(page.image());
    QVERIFY(ink.isNull() || QRect(cellX, cellY, 101, 31).contains(ink));
    // A cell at x 70000 lies off the 400-pixel page, so nothing shows; at x 150 the text is drawn.
    QCOMPARE(ink.isNull(), cellX > 400);
  }

  void missingCallerPrinterStopsSilently() {
    PrintTemplate tpl = a4Template({});
    Run run;
    TPrintJobParams job;
    job.OwnDocument = false;
    // A copy for a caller's document with no printer given returns false without a message.
    QVERIFY(!PrintOneCopy(1, job, &tpl, run.environment()));
    QVERIFY(run.messages.isEmpty());
  }

  void failedPrintReturnsFalseAndDoesNotAdvance() {
    ItemListSource source({textItem({0, 0, 100, 30})});
    PrintTemplate tpl = a4Template({&source});
    // A PDF path in a folder that does not exist, so the document cannot be written.
    PdfTarget unwritable(QStringLiteral("/nonexistent-folder/out.pdf"), 300);
    Run run;
    run.printer = &unwritable;
    QVERIFY(!PrintOneCopy(1, TPrintJobParams{}, &tpl, run.environment()));
    QCOMPARE(run.messages.size(), 1);
    // The message starts with two failure lines; the printer's error text follows them.
    QVERIFY(run.messages[0].startsWith("打印失败!\r\n打印失败:\r\n"));
    QCOMPARE(run.advanced, 0);
    QVERIFY(run.historyRecord.isEmpty());
  }
};

QTEST_MAIN(TestPrintOneCopy)
#include "tst_printonecopy.moc"
