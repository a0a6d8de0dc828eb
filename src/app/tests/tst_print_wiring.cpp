// Printing from the main window: the commands on a sample template of the shipped database, printed into
// PDF files in place of the printers, the history rows they log, the last print and the offset row.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "app/catalogue_wiring.h"
#include "app/frmmain.h"
#include "app/print_wiring.h"
#include "controls/barcode_field.h"
#include "controls/product_serial.h"
#include "core/globalsettings.h"
#include "core/ids.h"
#include "document/edit_panels.h"
#include "document/field.h"
#include "document/interfaces.h"
#include "printing/page_composition.h"
#include "printing/printblock.h"
#include "printing/renderer.h"
#include "printing/ui/print_preview_dialog.h"
#include "printing/ui/printer_list_dialog.h"
#include "serials/database_serial_store.h"
#include "storage/counters_repository.h"
#include "testsupport/cups_queue.h"
#include "testsupport/ink_box.h"
#include "testsupport/recording_sink.h"
#include "testsupport/test_database.h"
#include "widgets/catalogue_tree.h"
#include "widgets/fillin_panel.h"
#include "widgets/fillin_store.h"
#include "widgets/fillin_surface.h"

#include <unistd.h>

using namespace op::app;

namespace {

const QString kValue = QStringLiteral("测试收货人 PW-2024");

// The page of a one-page PDF as an image; null when pdftoppm is not there.
QImage renderPdf(const QString &pdf, const QString &stem) {
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (pdftoppm.isEmpty()) return {};
  if (QProcess::execute(pdftoppm, {"-r", "40", "-png", "-singlefile", pdf, stem}) != 0) return {};
  return QImage(stem + QStringLiteral(".png"));
}

bool hasInk(const QImage &page) {
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 128) return true;
  return false;
}

int pdfPages(const QString &pdf) {
  QFile file(pdf);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray bytes = file.readAll();
  if (!bytes.startsWith("%PDF")) return -1;
  return int(bytes.count("/Type /Page\n") + bytes.count("/Type /Page ") + bytes.count("/Type /Page/"));
}

// An image printer that hands its pages over when the print run lets it go.
class KeptImageTarget : public op::ImageTarget {
 public:
  KeptImageTarget(const QSize &pixels, int dpi, QList<QImage> &kept) : ImageTarget(pixels, dpi, dpi), kept_(kept) {}
  ~KeptImageTarget() override { kept_ << pages(); }

 private:
  QList<QImage> &kept_;
};

// The box of the pixels darker than mid-grey: the fields' ink, not a faint picture.
QRect darkBox(const QImage &image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
  return box;
}

}  // namespace

class TestPrintWiring : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TestDataFolder> folder;
  std::unique_ptr<RecordingSink> sink;
  std::unique_ptr<op::Database> db;
  std::unique_ptr<TFrmMain> window;
  CatalogueWiring catalogue;
  PrintWiring *printing = nullptr;
  QStringList pdfs;           // every PDF a printer was opened for, in order
  bool printersThere = true;  // false: the opener answers "no printers"

  QString nextPdf() { return folder->dir.filePath(QStringLiteral("print%1.pdf").arg(pdfs.size() + 1)); }

  // Sets `value` into the first field of the open template that takes a value.
  QString fillFirstField(const QString &value) {
    for (op::QelField *field : catalogue.panel->fields()) {
      auto *element = dynamic_cast<op::IQELElment *>(field);
      auto *runData = element ? op::query<op::IQELRunData>(element->GetDesign()) : nullptr;
      if (!runData) continue;
      runData->SetRunValue(value);
      return field->GetID();
    }
    return {};
  }
  int historyCount() { return printing->history().countAll(); }
  int cacheRows(const QString &key) {
    auto statement = db->NewStatement(QStringLiteral("select count(*) as c from PP_PrintDataChache where md5 = :md5"));
    statement->bind(QStringLiteral("md5"), key);
    statement->open();
    return statement->next() ? statement->toInt(QStringLiteral("c")) : -1;
  }
  QString backgroundKey() { return op::md5Hex(catalogue.panel->currentDocument()->ImageData().toLatin1()); }

 private slots:
  void init() {
    op::GlobalSettings::instance().reset();
    folder = std::make_unique<TestDataFolder>();
    sink = std::make_unique<RecordingSink>();
    db = op::OpenDatabase(folder->databasePath());
    window = std::make_unique<TFrmMain>();
    window->setDataDir(folder->path());
    window->setDatabase(db.get());
    catalogue = wireCatalogue(*window, *db);
    QVERIFY(catalogue.panel->currentDocument());
    printing = wirePrinting(*window, *db, *catalogue.panel);
    pdfs.clear();
    printersThere = true;
    printing->setPrinterOpener(
        [this](int, op::PrinterChoice &choice, const QPageLayout &page) -> std::unique_ptr<op::PrintTarget> {
          if (!printersThere) {
            choice = op::PrinterChoice::NoPrinters;
            return nullptr;
          }
          choice = op::PrinterChoice::Chosen;
          pdfs << nextPdf();
          auto target = std::make_unique<op::PdfTarget>(pdfs.last(), 300);
          if (page.isValid()) target->setPageLayout(page);
          return target;
        });
  }
  void cleanup() {
    window.reset();
    db.reset();
    sink.reset();
    folder.reset();
  }

  void commandsEnabled() {
    for (MainCommand id : {MainCommand::Print, MainCommand::QuickPrint, MainCommand::PrintLast, MainCommand::RepeatLast,
                           MainCommand::History})
      QVERIFY(window->command(id)->isEnabled());
    QVERIFY(window->quickPrintButton()->isEnabled());
    QVERIFY(op::HasBackgroundLookup());
    window.reset();
    QVERIFY(!op::HasBackgroundLookup());
  }

  void quickPrintLogsAndPrintLastReprints() {
    QVERIFY(!fillFirstField(kValue).isEmpty());
    const int before = historyCount();
    window->command(MainCommand::QuickPrint)->trigger();
    QCOMPARE(pdfs.size(), 1);
    QCOMPARE(pdfPages(pdfs[0]), 1);
    for (const RecordedMessage &message : sink->messages) QVERIFY2(false, qPrintable(message.text));

    QCOMPARE(historyCount(), before + 1);
    const op::HistoryRow row = printing->history().list(nullptr, 0, 1).value(0);
    QCOMPARE(row.title, catalogue.panel->title());
    QCOMPARE(row.opId, -99);
    QCOMPARE(row.opName, QStringLiteral("admin"));
    const auto record = printing->history().readRecord(row.innerid);
    QVERIFY(record);
    const auto items = op::ReadPrintBlockItems(record->block);
    QVERIFY(items && items->size() > 1);
    QCOMPARE(items->front().backgroundKey(), backgroundKey());
    QVERIFY(std::any_of(items->begin(), items->end(), [](const op::PrintItem &i) { return i.text() == kValue; }));
    QCOMPARE(cacheRows(backgroundKey()), 1);
    QVERIFY(!printing->history().cachedBackground(backgroundKey()).isNull());
    QVERIFY(QFile::exists(folder->dir.filePath(QStringLiteral("LastPrintInfo.dat"))));

    // The value changes, but print last draws what the last copy printed.
    fillFirstField(QStringLiteral("别的内容"));
    window->command(MainCommand::PrintLast)->trigger();
    QCOMPARE(pdfs.size(), 2);
    QCOMPARE(pdfPages(pdfs[1]), 1);
    QVERIFY(sink->messages.isEmpty());
    QCOMPARE(historyCount(), before + 1);  // a reprint is not logged again
    const QImage first = renderPdf(pdfs[0], folder->dir.filePath(QStringLiteral("first")));
    if (first.isNull()) QSKIP("pdftoppm (poppler-utils) is not installed");
    QVERIFY(hasInk(first));
    // Print last asks for the page the copy went onto (the template's 241 x 140 mm) and draws the same page.
    QCOMPARE(pdfPageSizeMm(pdfs[1]), QSize(241, 140));
    const QImage again = renderPdf(pdfs[1], folder->dir.filePath(QStringLiteral("again")));
    QCOMPARE(again, first);
  }

  // A one-copy job asks for the template's real size (the delivery note: 241 x 140 mm, landscape), whatever
  // the printer's paper was.
  void copyGoesOnTheTemplatesPage_data() {
    QTest::addColumn<int>("command");
    QTest::newRow("打印") << int(MainCommand::Print);
    QTest::newRow("快速连续打印") << int(MainCommand::QuickPrint);
  }
  void copyGoesOnTheTemplatesPage() {
    QFETCH(int, command);
    QCOMPARE(catalogue.panel->title(), QString("送货单"));
    window->command(MainCommand(command))->trigger();
    QCOMPARE(pdfs.size(), 1);
    QVERIFY(sink->messages.isEmpty());
    const QSize page = pdfPageSizeMm(pdfs[0]);
    if (!page.isValid()) QSKIP("pdfinfo (poppler-utils) is not installed");
    QCOMPARE(page, QSize(241, 140));
  }

  // Fields that would fall off the page are named before anything prints; "No" prints nothing.
  void fieldsOffThePageAreNamed_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("no") << false;
    QTest::newRow("yes") << true;
  }
  void fieldsOffThePageAreNamed() {
    QFETCH(bool, answer);
    const QString id = fillFirstField(kValue);
    op::QelField *moved = nullptr;
    for (op::QelField *field : catalogue.panel->fields())
      if (field->GetID() == id) moved = field;
    QVERIFY(moved);
    const QString designName = moved->name().left(moved->name().size() - 33);
    moved->setLeft(catalogue.panel->surface()->width() + 40);  // beyond the right edge of the form
    const int before = historyCount();
    sink->answer = answer;
    window->command(MainCommand::Print)->trigger();
    QCOMPARE(sink->messages.size(), 1);
    QCOMPARE(sink->messages[0].icon, op::MessageIcon::Question);
    QCOMPARE(sink->messages[0].title, QString("提示"));
    QVERIFY2(sink->messages[0].text.contains(designName), qPrintable(sink->messages[0].text));
    QCOMPARE(sink->messages[0].text.count("\r\n"), 2);  // one field named, nothing else
    QCOMPARE(QFile::exists(pdfs.value(0)), answer);
    QCOMPARE(historyCount(), before + (answer ? 1 : 0));
  }

  // Through a real CUPS queue (CUPS-PDF): the delivery note comes out on a 241 x 140 mm landscape page,
  // unturned and unscaled, with its right side (the date's day, the money cells) on it: its ink reaches as
  // far right as on the template's own PDF page.
  void wideFormOnACupsQueue_data() {
    QTest::addColumn<int>("command");
    QTest::newRow("打印") << int(MainCommand::Print);
    QTest::newRow("快速连续打印") << int(MainCommand::QuickPrint);
  }
  void wideFormOnACupsQueue() {
    QFETCH(int, command);
    window->command(MainCommand::QuickPrint)->trigger();  // the template's own page, through a PDF file
    const QImage own = renderPdf(pdfs.value(0), folder->dir.filePath(QStringLiteral("own")));
    if (own.isNull()) QSKIP("pdftoppm (poppler-utils) is not installed");

    TestCupsQueue queue(QStringLiteral("overprint-window%1").arg(command));  // a queue of its own
    if (const QString reason = queue.start(); !reason.isEmpty()) QSKIP(qPrintable(reason));
    printing->setPrinterOpener([](int mode, op::PrinterChoice &choice, const QPageLayout &page) {
      return op::OpenPrinterForCopy(mode, choice, nullptr, page);
    });
    if (command == int(MainCommand::Print))  // the printer dialog: the default printer, the template's size
      QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<op::TFrmPrint *>(QApplication::activeModalWidget());
        if (dialog) dialog->accept();
      });
    window->command(MainCommand(command))->trigger();
    QVERIFY2(sink->messages.isEmpty(), qPrintable(sink->messages.value(0).text));
    const QString pdf = queue.waitForPdf(0);
    QVERIFY(!pdf.isEmpty());
    QCOMPARE(pdfPageSizeMm(pdf), QSize(241, 140));
    const QImage printed = renderPdf(pdf, folder->dir.filePath(QStringLiteral("cups")));
    // CUPS rounds the page to whole points: at most a pixel apart.
    QVERIFY(qAbs(printed.width() - own.width()) <= 1 && qAbs(printed.height() - own.height()) <= 1);
    const QRect ink = inkBox(printed.convertToFormat(QImage::Format_RGB32));
    const QRect ownInk = inkBox(own.convertToFormat(QImage::Format_RGB32));
    QVERIFY2(qAbs(ink.right() - ownInk.right()) <= 2 && qAbs(ink.left() - ownInk.left()) <= 2,
             qPrintable(QString("ink %1..%2, on the own page %3..%4")
                            .arg(ink.left())
                            .arg(ink.right())
                            .arg(ownInk.left())
                            .arg(ownInk.right())));
    QVERIFY(ink.right() > printed.width() * 212 / 241);  // beyond an A4 page's width
  }

  void sameTemplateTwiceSharesTheCacheRow() {
    const int before = historyCount();
    window->command(MainCommand::QuickPrint)->trigger();
    window->command(MainCommand::Print)->trigger();
    QCOMPARE(pdfs.size(), 2);
    QCOMPARE(historyCount(), before + 2);
    QCOMPARE(cacheRows(backgroundKey()), 1);
  }

  // A copy whose barcode does not carry its whole text is printed only after the user says yes; the same
  // report is asked about once in a run.
  void lossyBarcodeAsksFirst_data() {
    QTest::addColumn<int>("command");
    QTest::newRow("print") << int(MainCommand::Print);
    QTest::newRow("quick continuous print") << int(MainCommand::QuickPrint);
  }
  void lossyBarcodeAsksFirst() {
    QFETCH(int, command);
    auto *barcode = new op::TQel1dCode(catalogue.panel->currentDocument());
    barcode->setGeometry(QRect(10, 10, 200, 80));
    barcode->setBarCodeType(op::bcCode39);
    barcode->setText(QStringLiteral("abc"));
    catalogue.panel->windowSettings() = {true, 2, 50, 1, 50, {}, false};  // two copies on the sheet
    const int before = historyCount();
    sink->answer = false;
    window->command(MainCommand(command))->trigger();
    QCOMPARE(sink->messages.size(), 1);
    const RecordedMessage &question = sink->messages.first();
    QCOMPARE(question.icon, op::MessageIcon::Question);
    QCOMPARE(question.title, QStringLiteral("提示"));
    QCOMPARE(question.text, QStringLiteral("条码内容无法完整编码:\r\n条码“abc”(Code39): 第1-3个字符“abc”被跳过\r\n"
                                           "是否继续打印?"));
    QCOMPARE(historyCount(), before);
    if (!pdfs.isEmpty()) {  // a sheet begun for the run stays blank
      const QImage page = renderPdf(pdfs[0], folder->dir.filePath(QStringLiteral("refused")));
      QVERIFY(page.isNull() || !hasInk(page));
    }

    sink->messages.clear();
    sink->answer = true;
    window->command(MainCommand(command))->trigger();
    QCOMPARE(sink->messages.size(), 1);
    QVERIFY(historyCount() > before);
    barcode->setText(QStringLiteral("ABC"));
    sink->messages.clear();
    window->command(MainCommand(command))->trigger();
    QVERIFY(sink->messages.isEmpty());
    delete barcode;
  }

  void layoutCopiesPerSheet_data() {
    QTest::addColumn<bool>("useLayout");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QSize>("sheet");  // millimetres: the template's page, or the sheet of the layout
    QTest::newRow("layout off") << false << 3 << 2 << 1 << QSize(241, 140);
    QTest::newRow("2 x 2") << true << 2 << 2 << 4 << QSize(301, 180);
    QTest::newRow("3 x 1") << true << 3 << 1 << 3 << QSize(361, 140);
    QTest::newRow("counts 0 give one copy") << true << 0 << 0 << 1 << QSize(241, 140);
  }
  void layoutCopiesPerSheet() {
    QFETCH(bool, useLayout);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, copies);
    QFETCH(QSize, sheet);
    op::FillInWindowSettings &layout = catalogue.panel->windowSettings();
    layout = {useLayout, columns, 60, rows, 40, {}, false};
    const int before = historyCount();
    const op::QuickPrintResult result = printing->quickContinuousPrint();
    QCOMPARE(result.copies, copies);
    QCOMPARE(pdfs.size(), 1);  // one sheet, one document
    QCOMPARE(pdfPages(pdfs[0]), 1);
    QCOMPARE(historyCount(), before + copies);
    QCOMPARE(pdfPageSizeMm(pdfs[0]), sheet);
  }

  // The history refuses the copy, as a database server gone away would: the reason is shown and the run
  // counts the copy as not done and stops there.
  void historyFailureStopsTheRun() {
    db->execute("create exception E_HISTORY_GONE 'history gone'");
    db->commit();
    db->execute(
        "create trigger T_HISTORY_GONE for PP_PrintHistory before insert as begin exception E_HISTORY_GONE; end");
    db->commit();
    const int before = historyCount();
    const op::QuickPrintResult result = printing->quickContinuousPrint();
    QVERIFY(result.stopped);
    QCOMPARE(result.copies, 0);
    QCOMPARE(historyCount(), before);
    QCOMPARE(sink->messages.size(), 1);
    QVERIFY2(sink->messages[0].text.contains("history gone"), qPrintable(sink->messages[0].text));
  }

  void refusals_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("message");
    QTest::newRow("print without a template")
        << "close" << int(MainCommand::Print) << QStringLiteral("请先选择一个模板");
    QTest::newRow("quick print without a template")
        << "close" << int(MainCommand::QuickPrint) << QStringLiteral("请先选择一个模板");
    QTest::newRow("print without printers")
        << "noprinter" << int(MainCommand::Print) << QStringLiteral("未发现打印机!");
    QTest::newRow("layout without printers")
        << "noprinter layout" << int(MainCommand::QuickPrint) << QStringLiteral("未发现打印机!");
    QTest::newRow("print last before any print")
        << "" << int(MainCommand::PrintLast) << QStringLiteral("未发现上次打印的数据!");
  }
  void refusals() {
    QFETCH(QString, setup);
    QFETCH(int, command);
    QFETCH(QString, message);
    if (setup.contains("close")) catalogue.panel->closeTemplate();
    if (setup.contains("noprinter")) printersThere = false;
    if (setup.contains("layout")) catalogue.panel->windowSettings() = {true, 2, 50, 1, 50, {}, false};
    const int before = historyCount();
    window->command(MainCommand(command))->trigger();
    QVERIFY2(sink->texts().contains(message), qPrintable(sink->messages.value(0).text));
    QVERIFY(pdfs.isEmpty());
    QCOMPARE(historyCount(), before);
  }

  void saveOffset_data() {
    QTest::addColumn<bool>("templateSelected");
    QTest::newRow("template node: stored") << true;
    QTest::newRow("category node: in memory only") << false;
  }
  void saveOffset() {
    QFETCH(bool, templateSelected);
    op::FillInPanel &panel = *catalogue.panel;
    QTreeWidget *tree = window->catalogueTree();
    QTreeWidgetItem *node = tree->currentItem();
    QVERIFY(node && op::CatalogueTree::isTemplate(node));
    if (!templateSelected) tree->setCurrentItem(node->parent());
    const QString innerId = panel.innerId();
    const QString storedBefore = op::readTemplateCustomData(*db, innerId).value_or(QString());

    const op::FillInOffsetRow &row = panel.offsetRow();
    row.pixels->setChecked(true);
    row.left->setText(QStringLiteral("-10"));
    row.top->setText(QStringLiteral(" 7"));
    row.save->click();

    QCOMPARE(panel.documentSettings().printLeft, -10);
    QCOMPARE(panel.documentSettings().printTop, 7);
    QCOMPARE(panel.documentSettings().printRealType, 0);
    const QString stored = op::readTemplateCustomData(*db, innerId).value_or(QString());
    if (templateSelected) {
      const op::TemplateOffset offset = op::ReadTemplateOffset(stored);
      QCOMPARE(offset.PrintLeft, -10);
      QCOMPARE(offset.PrintTop, 7);
      QCOMPARE(offset.RealType, 0);
      QVERIFY(offset.RealWidth > 0);  // the other keys stay
    } else {
      QCOMPARE(stored, storedBefore);
    }
    QVERIFY(sink->messages.isEmpty());

    // The next copy lands at the new offset: the history header records the origin.
    window->command(MainCommand::QuickPrint)->trigger();
    const auto record = printing->history().readRecord(printing->history().list(nullptr, 0, 1).value(0).innerid);
    QVERIFY(record);
    QCOMPARE(record->info.OffSetx, qint16(-10));
    QCOMPARE(record->info.OffSety, qint16(7));
  }

  void offsetNotANumber() {
    const op::FillInOffsetRow &row = catalogue.panel->offsetRow();
    row.left->setText(QStringLiteral("abc"));
    row.save->click();
    QVERIFY(sink->texts().contains(QStringLiteral("打印偏移必须是整数!")));
    QCOMPARE(catalogue.panel->documentSettings().printLeft, 0);
  }

  // The preview composes the page the printer gets: through a printer of the preview's resolution the page
  // without the form's picture is the printed page pixel for pixel, offsets and layout cells included. On
  // screen the picture lies faintly under the fields and leaves their ink where it is.
  void previewShowsThePrintedPage_data() {
    QTest::addColumn<bool>("layout");
    QTest::addColumn<int>("pageWidthMm");
    QTest::newRow("一份") << false << 241;
    QTest::newRow("布局 2×1") << true << 2 * 250;
  }
  void previewShowsThePrintedPage() {
    QFETCH(bool, layout);
    QFETCH(int, pageWidthMm);
    static constexpr int kDpi = 72;
    QVERIFY(!fillFirstField(kValue).isEmpty());
    op::FillInDocumentSettings &offsets = catalogue.panel->documentSettings();
    offsets.printRealType = 1;
    offsets.printLeft = 7;
    offsets.printTop = -3;
    if (layout) {
      op::FillInWindowSettings &sheet = catalogue.panel->windowSettings();
      sheet.boUserPrintSetting = true;
      sheet.printXCount = 2;
      sheet.printXWidth = 250;
      sheet.printYCount = 1;
      sheet.printYWidth = 150;
    }
    QList<QImage> printed;
    printing->setPrinterOpener(
        [&printed](int, op::PrinterChoice &choice, const QPageLayout &page) -> std::unique_ptr<op::PrintTarget> {
          choice = op::PrinterChoice::Chosen;
          return std::make_unique<KeptImageTarget>(page.fullRectPixels(kDpi).size(), kDpi, printed);
        });
    const int logged = historyCount();
    window->command(MainCommand::QuickPrint)->trigger();
    QCOMPARE(printed.size(), 1);
    const QImage paper = printed[0].convertToFormat(QImage::Format_RGB32);
    QCOMPARE(qRound(paper.width() * 25.4 / kDpi), pageWidthMm);

    printed.clear();
    window->command(MainCommand::PrintPreview)->trigger();
    auto *preview = window->findChild<op::TFrmPrintPreview *>();
    QVERIFY(preview);
    QVERIFY(preview->isVisible());
    QCOMPARE(preview->windowTitle(), QStringLiteral("打印预览"));
    QCOMPARE(preview->pageCount(), 1);
    QCOMPARE(preview->pageLabel()->text(), QStringLiteral("第 1/1 页"));
    QVERIFY(!preview->nextButton()->isEnabled());
    const QImage bare = preview->pageAsPrinted(0).convertToFormat(QImage::Format_RGB32);
    QVERIFY(printed.isEmpty());  // looking prints and logs nothing
    QCOMPARE(historyCount(), logged + (layout ? 2 : 1));
    QCOMPARE(bare.size(), paper.size());
    QVERIFY(bare == paper);

    // "打印" in the preview is the quick continuous print: the same page once more.
    preview->printButton()->click();
    QCOMPARE(printed.size(), 1);
    QVERIFY(printed[0].convertToFormat(QImage::Format_RGB32) == paper);
  }

  // On the database's counters: the preview shows the number the next copy gets and takes none, so the copy
  // its "打印" prints is the page it showed; after each print the field shows the next number.
  void previewShowsTheNextNumber() {
    const op::SerialStoreScope store(*db);
    QVERIFY(catalogue.panel->openTemplate(catalogue.panel->innerId(), catalogue.panel->title()));
    const QList<op::TProductSerial *> serials =
        catalogue.panel->currentDocument()->findChildren<op::TProductSerial *>();
    QCOMPARE(serials.size(), 1);
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    QCOMPARE(serials[0]->text(), today + "0001");
    QList<QImage> printed;
    printing->setPrinterOpener(
        [&printed](int, op::PrinterChoice &choice, const QPageLayout &page) -> std::unique_ptr<op::PrintTarget> {
          choice = op::PrinterChoice::Chosen;
          return std::make_unique<KeptImageTarget>(page.fullRectPixels(72).size(), 72, printed);
        });
    window->command(MainCommand::QuickPrint)->trigger();
    QCOMPARE(printed.size(), 1);
    QCOMPARE(serials[0]->text(), today + "0002");

    window->command(MainCommand::PrintPreview)->trigger();
    auto *preview = window->findChild<op::TFrmPrintPreview *>();
    QVERIFY(preview);
    const QImage shown = preview->pageAsPrinted(0).convertToFormat(QImage::Format_RGB32);
    QVERIFY(shown != printed[0].convertToFormat(QImage::Format_RGB32));  // the number moved on
    QCOMPARE(op::CountersRepository(*db).value(0), 2);
    printed.clear();
    preview->printButton()->click();
    QCOMPARE(printed.size(), 1);
    QVERIFY(printed[0].convertToFormat(QImage::Format_RGB32) == shown);
    QCOMPARE(serials[0]->text(), today + "0003");
    for (const RecordedMessage &message : sink->messages) QVERIFY2(false, qPrintable(message.text));
  }

  // On screen the form's picture shows faintly; the fields' ink stays where the printed page has it, and the
  // zoom draws the page anew at a larger size.
  void previewShowsTheFormFaintly() {
    QVERIFY(!fillFirstField(kValue).isEmpty());
    auto *preview = printing->showPreview();
    QVERIFY(preview);
    const QImage withForm = preview->shownImage();
    preview->backgroundBox()->click();
    QVERIFY(!preview->backgroundBox()->isChecked());
    const QImage withoutForm = preview->shownImage();
    QCOMPARE(withForm.size(), withoutForm.size());
    QVERIFY(withForm != withoutForm);
    // Anti-aliased edges of the ink may darken by a shade over the picture: one pixel of leeway.
    const QRect ink = darkBox(withoutForm);
    QVERIFY(!ink.isEmpty());
    QVERIFY(ink.adjusted(-1, -1, 1, 1).contains(darkBox(withForm)));
    QVERIFY(darkBox(withForm).adjusted(-1, -1, 1, 1).contains(ink));
    keepForInspection(withForm, QStringLiteral("preview_with_form.png"));

    const int index = preview->zoomBox()->findText(QStringLiteral("200%"));
    QVERIFY(index >= 0);
    preview->zoomBox()->setCurrentIndex(index);
    QVERIFY(qAbs(preview->shownImage().width() - withoutForm.width() * 2) <= 1);  // pixels of the paper's width
    preview->close();
  }
};

QTEST_MAIN(TestPrintWiring)
#include "tst_print_wiring.moc"
