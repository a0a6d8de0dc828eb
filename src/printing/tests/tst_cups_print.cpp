// End to end through a real CUPS queue: a private cupsd with a CUPS-PDF queue, one copy printed through the
// print button's path, and the mark found on the produced PDF page where the offsets put it.
#include "printing/cups_printers.h"
#include "printing/page_fit.h"
#include "printing/pageunits.h"
#include "printing/printitemsource.h"
#include "printing/printonecopy.h"
#include "printing/ui/printer_list_dialog.h"
#include "testsupport/cups_queue.h"
#include "testsupport/ink_box.h"

#include <QComboBox>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace op;

namespace {

// The queue's name; printerListed also expects it to be the default printer.
const QString kQueue = QStringLiteral("overprint-e2e");

// A filled 40×40 design-pixel rectangle at (100,120); the offset test locates its top-left ink.
PrintItem markItem() {
  PrintItem item;
  item.PrintType = kPrintShape;
  item.PrintRect = {100, 120, 140, 160};  // design pixels
  item.BaseRect = item.PrintRect;
  PenBlock pen;
  pen.Kind = kShapeRectangle;
  pen.PenWidth = 1;
  pen.FullFill = true;
  item.setPayload(pen.toShapeBytes());
  return item;
}

}  // namespace

class TestCupsPrint : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  TestCupsQueue queue_{kQueue};

 private slots:
  void initTestCase() {
    // When the private cupsd cannot start, every case is skipped, with the reason the queue gives.
    if (const QString reason = queue_.start(); !reason.isEmpty()) QSKIP(qPrintable(reason));
  }

  void printerListed() {
    QVERIFY(InstalledPrinters().contains(kQueue));
    QCOMPARE(DefaultPrinterName(), kQueue);
  }

  // The printer dialog offers the template's own size first, then the papers the queue lists; a paper of
  // the list goes to the job by its name, turned as the form is.
  void paperChoice() {
    const QList<PrinterMedia> media = CupsPrinterMedia(kQueue);
    const auto a4 = std::find_if(media.begin(), media.end(),
                                 [](const PrinterMedia &m) { return m.name == QStringLiteral("iso_a4_210x297mm"); });
    QVERIFY2(a4 != media.end(), qPrintable(QString::number(media.size()) + " papers"));
    QCOMPARE(a4->sizeMm, QSizeF(210, 297));

    // A 241×140 mm form is wider than tall, so the A4 paper chosen later comes back landscape.
    const QPageLayout form = TemplatePageLayout(241, 140);
    TFrmPrint dialog(InstalledPrinters(), DefaultPrinterName(), false, nullptr, form);
    QVERIFY(dialog.paper()->isVisibleTo(&dialog));
    // Entry 0 is the template's own size, so paper i of the queue sits at index i + 1, as used
    // below.
    QCOMPARE(dialog.paper()->count(), media.size() + 1);
    QCOMPARE(dialog.paper()->itemText(0), QStringLiteral("模板尺寸 (241×140毫米)"));
    QCOMPARE(dialog.selectedPage(), form);
    dialog.paper()->setCurrentIndex(int(a4 - media.begin()) + 1);
    QVERIFY(dialog.paper()->currentText().contains(QStringLiteral("210×297毫米")));
    const QPageLayout chosen = dialog.selectedPage();
    QCOMPARE(chosen.orientation(), QPageLayout::Landscape);
    // The first job option names the chosen paper as media, for one copy.
    QCOMPARE(CupsJobOptions(chosen, 1).value(0), qMakePair(QByteArray("media"), QByteArray("iso_a4_210x297mm")));
    dialog.list()->setCurrentRow(0);  // choosing a printer keeps the chosen paper
    QCOMPARE(dialog.selectedPage(), chosen);
  }

  void markLandsAtOffset_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("unit");
    QTest::newRow("pixels") << 150 << 0;
    QTest::newRow("millimetres") << 10 << 1;
  }
  void markLandsAtOffset() {
    QFETCH(int, offset);
    QFETCH(int, unit);
    ItemListSource source({markItem()});
    PrintTemplate tpl;
    tpl.Title = QStringLiteral("offset");
    tpl.RealWidth = 210;  // 794 × 1122 screen pixels at 96 dpi: design scale 1
    tpl.RealHeight = 297;
    tpl.DesignWidth = 794;
    tpl.DesignHeight = 1122;
    // The offsets are read in the unit RealType gives: 0 for pixels, 1 for millimetres, as the
    // data rows name them.
    tpl.PrintLeft = offset;
    tpl.PrintTop = offset;
    tpl.RealType = unit;
    tpl.Sources = {&source};
    int dpiX = 0, dpiY = 0;
    PrintEnvironment env;
    // Wraps the normal printer opening only to record the device resolution, which the expected
    // positions are computed from.
    env.openPrinter = [&](int mode, PrinterChoice &choice) {
      auto printer = OpenPrinterForCopy(mode, choice);
      if (printer) {
        dpiX = printer->dpiX();
        dpiY = printer->dpiY();
      }
      return printer;
    };
    QStringList messages;
    // Any message the print path shows fails the case through the check that follows PrintOneCopy.
    env.showMessage = [&](const QString &, const QString &text, bool) { messages << text; };
    // The PDF count taken before printing lets waitForPdf wait for the new file only.
    const int before = int(queue_.pdfs().size());
    TPrintJobParams job;  // as the print button: the copy opens its own document on the default printer
    QVERIFY(PrintOneCopy(1, job, &tpl, env));
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
    const QString pdf = queue_.waitForPdf(before);
    QVERIFY(!pdf.isEmpty());

    // The offset in device pixels plus the mark's left edge scaled from 96 dpi; at 600 dpi the 100
    // design pixels add 625.
    const int expectedLeft = OffsetToDevicePixels(offset, unit, dpiX) + int(100.0 * dpiX / 96);
    const int expectedTop = OffsetToDevicePixels(offset, unit, dpiY) + int(120.0 * dpiY / 96);
    // The crop reaches 60 design pixels past the further of the two expected edges, enough to hold
    // the 40-pixel mark, and keeps the raster small.
    const int crop = qMax(expectedLeft, expectedTop) + int(60.0 * dpiX / 96);
    QProcess render;
    const QString prefix = dir_.filePath(QStringLiteral("page%1").arg(unit));
    // Page 1 is rendered in gray at the printer's own resolution, so raster pixels compare
    // directly with device pixels.
    render.start("pdftoppm", {"-r",          QString::number(dpiX),
                              "-rx",         QString::number(dpiX),
                              "-ry",         QString::number(dpiY),
                              "-f",          "1",
                              "-l",          "1",
                              "-x",          "0",
                              "-y",          "0",
                              "-W",          QString::number(crop),
                              "-H",          QString::number(crop),
                              "-gray",       "-png",
                              "-singlefile", pdf,
                              prefix});
    QVERIFY(render.waitForFinished(60000));
    QCOMPARE(render.exitCode(), 0);
    QImage page(prefix + ".png");
    QVERIFY(!page.isNull());
    const QRect ink = inkBox(page.convertToFormat(QImage::Format_RGB32));
    QVERIFY2(!ink.isNull(), "nothing printed");
    // One pixel of tolerance allows for rounding in the scaling on both sides.
    QVERIFY2(qAbs(ink.left() - expectedLeft) <= 1,
             qPrintable(QStringLiteral("left %1, expected %2 at %3 dpi").arg(ink.left()).arg(expectedLeft).arg(dpiX)));
    QVERIFY2(qAbs(ink.top() - expectedTop) <= 1,
             qPrintable(QStringLiteral("top %1, expected %2 at %3 dpi").arg(ink.top()).arg(expectedTop).arg(dpiY)));
  }
};

QTEST_MAIN(TestCupsPrint)
#include "tst_cups_print.moc"
