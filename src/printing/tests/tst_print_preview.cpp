#include "core/base64.h"
#include "printing/print_dataset.h"
#include "printing/print_preview.h"
#include "printing/printitemsource.h"
#include "testsupport/ink_box.h"

#include <QBuffer>
#include <QtTest>

using namespace op;

namespace {

PrintItem textItem(ItemRect rect) {
  PrintItem item;
  item.FontName = QStringLiteral("Arial");
  item.FontSize = 12;
  item.PrintRect = rect;
  item.setText(QStringLiteral("HEH"));
  return item;
}

// A black picture of the whole form, as a template stores its background.
QString blackBackground(const QSize &size) {
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(Qt::black);
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "JPEG");
  return toStorageText(jpeg);
}

// 100 × 50 mm at a design scale of 1 (378 × 189 screen pixels at 96 dpi); one field at (96, 48).
PrintTemplate smallTemplate(IQELPrintData *source) {
  PrintTemplate tpl;
  tpl.Title = QStringLiteral("送货单");
  tpl.RealWidth = 100;
  tpl.RealHeight = 50;
  tpl.DesignWidth = 378;
  tpl.DesignHeight = 189;
  tpl.BackgroundSize = QSize(378, 189);
  tpl.Sources = {source};
  return tpl;
}

MemoryDataSet rowsWithBoPrint(const QList<int> &boPrint) {
  QList<QStringList> rows;
  for (int i = 0; i < boPrint.size(); ++i) rows << QStringList{QString::number(i), QString::number(boPrint[i])};
  return MemoryDataSet({QStringLiteral("n"), QStringLiteral("BoPrint")}, rows);
}

}  // namespace

class TestPrintPreview : public QObject {
  Q_OBJECT

 private slots:
  // The pages are those of the quick continuous print: one copy, one sheet of layout copies, a page per
  // printable row, or the rows in the layout's cells; rows whose BoPrint is 0 take no cell.
  void pagesFollowTheRun_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<int>>("boPrint");  // empty: no data rows
    QTest::addColumn<QList<QList<int>>>("rowsPerPage");
    QTest::addColumn<QSize>("pageMm");
    QTest::newRow("one copy") << 1 << QList<int>{} << QList<QList<int>>{{}} << QSize(100, 50);
    QTest::newRow("layout sheet") << 2 << QList<int>{} << QList<QList<int>>{{}} << QSize(220, 50);
    QTest::newRow("a page per row") << 1 << QList<int>{1, 1, 1} << QList<QList<int>>{{0}, {1}, {2}} << QSize(100, 50);
    QTest::newRow("2 × 1 over five rows")
        << 2 << QList<int>{1, 1, 1, 1, 1} << QList<QList<int>>{{0, 1}, {2, 3}, {4}} << QSize(220, 50);
    QTest::newRow("BoPrint 0 takes no cell")
        << 2 << QList<int>{1, 0, 1, 1, 0} << QList<QList<int>>{{0, 2}, {3}} << QSize(220, 50);
  }
  void pagesFollowTheRun() {
    QFETCH(int, columns);
    QFETCH(QList<int>, boPrint);
    QFETCH(QList<QList<int>>, rowsPerPage);
    QFETCH(QSize, pageMm);
    ItemListSource field({textItem({96, 48, 200, 80})});
    MemoryDataSet rows = rowsWithBoPrint(boPrint);
    QList<int> applied;
    PreviewRequest request;
    request.layout = {columns > 1, columns, 110, 1, 0};
    request.rows = boPrint.isEmpty() ? nullptr : &rows;
    request.deviceDpi = 96;
    request.applyRow = [&applied](const PrintDataSet &data) { applied << data.value(QStringLiteral("n")).toInt(); };
    PrintPreview preview(smallTemplate(&field), PrintEnvironment{}, request);
    QVERIFY(preview.error().isEmpty());
    QCOMPARE(preview.pageCount(), int(rowsPerPage.size()));
    QCOMPARE(preview.pageSizeMm().toSize(), pageMm);
    for (int page = 0; page < preview.pageCount(); ++page) {
      applied.clear();
      const QImage image = preview.page(page, 96);
      QVERIFY(!image.isNull());
      QCOMPARE(applied, rowsPerPage[page]);
      // One copy's ink per cell in use: the second cell's field starts 110 mm further right.
      const QRect ink = inkBox(image);
      QVERIFY(!ink.isEmpty());
      const int cells = boPrint.isEmpty() ? columns : int(rowsPerPage[page].size());
      QCOMPARE(ink.right() > qRound(110 / 25.4 * 96), cells > 1);
    }
    QVERIFY(preview.page(preview.pageCount(), 96).isNull());
  }

  // The form's picture lies faintly at the paper's corner (the offsets move the fields, not the paper), and
  // the page without it is the page the printer gets.
  void backgroundIsFaintAndStaysAtTheCorner() {
    ItemListSource field({textItem({96, 48, 200, 80})});
    PrintTemplate tpl = smallTemplate(&field);
    tpl.BackgroundText = blackBackground(QSize(378, 189));
    tpl.PrintLeft = 10;
    tpl.RealType = 1;
    PreviewRequest request;
    request.deviceDpi = 96;
    PrintPreview preview(tpl, PrintEnvironment{}, request);
    const QImage withForm = preview.page(0, 96, true);
    const QImage paper = preview.page(0, 96, false);
    QCOMPARE(qGray(paper.pixel(2, 2)), 255);
    const int faint = qGray(withForm.pixel(2, 2));
    QVERIFY2(faint > 140 && faint < 230, qPrintable(QString::number(faint)));
    // The field moved 10 mm (38 pixels) right of its design place; the text stays black over the form.
    QVERIFY(qAbs(inkBox(paper).left() - (96 + 38)) <= 4);
    QCOMPARE(qGray(withForm.pixel(withForm.width() - 2, withForm.height() - 2)), faint);

    // Composed for a 600-dpi printer and shown at 96: the same places, in the picture's pixels.
    request.deviceDpi = 600;
    const QImage shrunk = PrintPreview(tpl, PrintEnvironment{}, request).page(0, 96, false);
    QCOMPARE(shrunk.size(), paper.size());
    QVERIFY(qAbs(inkBox(shrunk).left() - inkBox(paper).left()) <= 2);
    // The text keeps its size: fonts are sized for the printer, then shrunk with everything else.
    QVERIFY2(qAbs(inkBox(shrunk).height() - inkBox(paper).height()) <= 2,
             qPrintable(QStringLiteral("%1 vs %2").arg(inkBox(shrunk).height()).arg(inkBox(paper).height())));
  }

  void refusals_data() {
    QTest::addColumn<int>("realWidth");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("error");
    QTest::newRow("no real size") << 0 << 1 << QStringLiteral("请设置模板的真实长宽");
    QTest::newRow("layout beyond its range") << 100 << 31 << QString();
  }
  void refusals() {
    QFETCH(int, realWidth);
    QFETCH(int, columns);
    QFETCH(QString, error);
    ItemListSource field({textItem({96, 48, 200, 80})});
    PrintTemplate tpl = smallTemplate(&field);
    tpl.RealWidth = realWidth;
    PreviewRequest request;
    request.layout = {true, columns, 110, 1, 0};
    PrintPreview preview(tpl, PrintEnvironment{}, request);
    QVERIFY(!preview.error().isEmpty());
    if (!error.isEmpty()) QCOMPARE(preview.error(), error);
    QCOMPARE(preview.pageCount(), 0);
    QVERIFY(preview.page(0, 96).isNull());
  }
};

QTEST_MAIN(TestPrintPreview)
#include "tst_print_preview.moc"
