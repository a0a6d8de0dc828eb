/*
 * Checks DrawPrintBlock, which reads a built print block and paints its text, line, shape, image,
 * background and barcode items onto a painter at an x and y offset, drawing only the kinds the
 * filter allows. Each test builds items, renders them onto a fresh 1800×1800 image target and
 * checks where the ink landed with inkBox. Text checks work out the text cell from font metrics at
 * the target's vertical resolution, anchor it in the item rectangle, then require the ink to lie
 * in that cell and nearly fill it. Background pictures come from a lookup that tests install and
 * cleanup removes.
 */
#include "barcode/barcode_types.h"
#include "core/base64.h"
#include "printing/printblock.h"
#include "printing/printtarget.h"
#include "printing/renderer.h"
#include "testsupport/ink_box.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace op;

namespace {

// A fixed text, so the expected width can be measured.
const QString kText = QStringLiteral("HEH 141");

// angle is in tenths of a degree; textStyle picks horizontal alignment, and vertStyle, stored in
// the TextHorzStyle fields, picks vertical alignment, with -1 leaving it unset.
PrintItem textItem(ItemRect rect, int angle, int textStyle, int vertStyle) {
  PrintItem item;
  item.FontName = QStringLiteral("Arial");
  item.FontSize = 24;
  item.PrintRect = rect;
  item.HasFontExt = angle != 0;
  item.FontExtValue = angle;
  item.HasTextStyle = textStyle != 0;
  item.TextStyle = textStyle;
  item.HasTextHorzStyle = vertStyle >= 0;
  item.TextHorzStyleValue = vertStyle;
  item.setText(kText);
  return item;
}

PrintItem penItem(int type, ItemRect rect, int kind, int width, bool fill = false) {
  PrintItem item;
  item.PrintType = type;
  item.PrintRect = rect;
  PenBlock pen;
  pen.Kind = kind;
  pen.PenWidth = width;
  pen.PenColor = 0x0000FF;  // red
  pen.FullFill = fill;
  // Lines and shapes store the pen in different byte layouts.
  item.setPayload(type == kPrintLine ? pen.toLineBytes() : pen.toShapeBytes());
  return item;
}

// Start of an extent of `size` anchored at "L"eft/"T"op, "C"entre or "R"ight/"B"ottom of [low, high].
int anchored(QChar anchor, int low, int high, int size) {
  if (anchor == u'L' || anchor == u'T') return low;
  if (anchor == u'R' || anchor == u'B') return high - size;
  // Any other letter, such as M, centres: for [300,1500] and size 400 the start is 300 +
  // (1200-400)/2 = 700.
  return low + (high - low - size) / 2;
}

// The rectangle the text's ink must lie in: the text cell (advance × height, turned for quarter turns)
// anchored in the item's rectangle as each row states.
QRect expectedCell(const PrintItem &item, int dpiY, const QString &anchors) {
  // A 1×1 image set to dpiY on both axes, so the metrics are those of a device at the print
  // resolution.
  QImage probe(1, 1, QImage::Format_RGB32);
  probe.setDotsPerMeterY(qRound(dpiY / 0.0254));
  probe.setDotsPerMeterX(qRound(dpiY / 0.0254));
  const QFontMetrics metrics(PrintItemFont(item, dpiY), &probe);
  const int along = metrics.horizontalAdvance(kText), across = metrics.height();
  // 900 and 2700 are quarter turns, which swap the cell's width and height; 0 and 1800 keep them.
  const bool quarter = (item.FontExtValue / 900) % 2 == 1;
  const int w = quarter ? across : along, h = quarter ? along : across;
  const ItemRect &r = item.PrintRect;
  return QRect(anchored(anchors[0], r.Left, r.Right, w), anchored(anchors[1], r.Top, r.Bottom, h), w, h);
}

void verifyInkInCell(const QImage &page, const QRect &cell) {
  const QRect ink = inkBox(page);
  QVERIFY2(!ink.isNull(), "nothing drawn");
  // Ink may spill one pixel past each side of the cell.
  const QRect allowed = cell.adjusted(-1, -1, 1, 1);
  QVERIFY2(allowed.contains(ink), qPrintable(QStringLiteral("ink %1,%2 %3x%4 outside cell %5,%6 %7x%8")
                                                 .arg(ink.x())
                                                 .arg(ink.y())
                                                 .arg(ink.width())
                                                 .arg(ink.height())
                                                 .arg(cell.x())
                                                 .arg(cell.y())
                                                 .arg(cell.width())
                                                 .arg(cell.height())));
  // The ink fills the cell along the writing direction, so a misplaced text cannot hide in a large cell.
  const bool vertical = cell.height() > cell.width();
  // For a cell 1200 pixels wide the ink must span more than 960.
  const double filled = vertical ? double(ink.height()) / cell.height() : double(ink.width()) / cell.width();
  QVERIFY2(filled > 0.8, qPrintable(QStringLiteral("ink fills %1 of the cell").arg(filled)));
}

QImage render(const std::vector<const PrintItem *> &items, int x = 0, int y = 0, int filter = kDrawAll, int dpiX = 300,
              int dpiY = 300) {
  // Each render draws on a fresh 1800×1800 page.
  ImageTarget target(QSize(1800, 1800), dpiX, dpiY);
  target.beginDocument({});
  // The filter comes between x and y in DrawPrintBlock's arguments.
  DrawPrintBlock(BuildPrintBlock(items), target.painter(), x, filter, y);
  target.endDocument();
  return target.image();
}

}  // namespace

class TestRenderer : public QObject {
  Q_OBJECT

 private slots:
  // Removes the background lookup after every test so it cannot carry into the next.
  void cleanup() { SetBackgroundLookup({}); }

  void textPlacement_data() {
    QTest::addColumn<ItemRect>("rect");
    QTest::addColumn<int>("angle");
    QTest::addColumn<int>("textStyle");
    QTest::addColumn<int>("vertStyle");  // -1: no vertical alignment
    QTest::addColumn<QString>("anchors");
    // wide keeps text horizontal with room to spare, square gives turned text room both ways, and
    // narrow is narrower than the text.
    const ItemRect wide{300, 400, 1500, 700}, square{400, 400, 1400, 1400}, narrow{800, 400, 1000, 700};
    QTest::newRow("left, no vertical style: top") << wide << 0 << 1 << -1 << "LT";
    QTest::newRow("no horizontal style: left") << wide << 0 << 0 << 1 << "LT";
    QTest::newRow("centre middle") << wide << 0 << 2 << 2 << "CM";
    QTest::newRow("right bottom") << wide << 0 << 3 << 3 << "RB";
    // Vertical style 0 anchors at the bottom, as 3 does.
    QTest::newRow("vertical 0 is bottom") << wide << 0 << 1 << 0 << "LB";
    // Centring still applies when the text is wider than the rectangle: the start falls left of
    // Left.
    QTest::newRow("centre wider than rect") << narrow << 0 << 2 << 1 << "CT";
    // A quarter turn writes upward, so left alignment starts at the bottom; vertical style is
    // ignored.
    QTest::newRow("900 left starts at bottom") << square << 900 << 1 << 1 << "LB";
    QTest::newRow("900 ignores vertical style") << square << 900 << 1 << 2 << "LB";
    // At 2700 the text runs downward from the right-hand side.
    QTest::newRow("2700 left top") << square << 2700 << 1 << 1 << "RT";
    QTest::newRow("2700 ignores vertical style") << square << 2700 << 1 << 3 << "RT";
    // Half a turn swaps both anchors.
    QTest::newRow("1800 mirrors left top") << wide << 1800 << 1 << 1 << "RB";
    QTest::newRow("1800 mirrors right bottom") << wide << 1800 << 3 << 3 << "LT";
  }
  void textPlacement() {
    QFETCH(ItemRect, rect);
    QFETCH(int, angle);
    QFETCH(int, textStyle);
    QFETCH(int, vertStyle);
    QFETCH(QString, anchors);
    const PrintItem item = textItem(rect, angle, textStyle, vertStyle);
    const QImage page = render({&item});
    verifyInkInCell(page, expectedCell(item, 300, anchors));
  }

  void textOffsetAndColour() {
    PrintItem item = textItem({100, 100, 1000, 300}, 0, 1, 1);
    item.FontColor = 0x0000FF;
    const QImage page = render({&item}, 50, -20);
    const QRect ink = inkBox(page);
    // The offsets shift the whole cell by (50,-20).
    verifyInkInCell(page, expectedCell(item, 300, "LT").translated(50, -20));
    bool red = false;
    // Scans the middle row of the ink for one red pixel; 0x0000FF is drawn as red.
    for (int x = ink.left(); x <= ink.right() && !red; ++x) {
      const QRgb p = page.pixel(x, ink.center().y());
      red = qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80;
    }
    QVERIFY(red);
  }

  void fontSizeFollowsVerticalResolution() {
    const PrintItem item = textItem({0, 0, 1700, 1700}, 0, 1, 1);
    const QRect at300 = inkBox(render({&item}, 0, 0, kDrawAll, 300, 300));
    const QRect at600y = inkBox(render({&item}, 0, 0, kDrawAll, 300, 600));
    // Doubling only the vertical dpi doubles the text height, within two pixels.
    QVERIFY(qAbs(at600y.height() - 2 * at300.height()) <= 2);
  }

  void styleFlagsApplyToRotatedText() {
    PrintItem plain = textItem({400, 400, 1400, 1400}, 900, 1, 1);
    PrintItem bold = plain;
    bold.FontBlod = true;
    auto inkCount = [](const QImage &page) {
      qint64 count = 0;
      for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) count += qGray(page.pixel(x, y)) < 128;
      return count;
    };
    // Bold must add over 15 % more ink, even on turned text.
    QVERIFY(inkCount(render({&bold})) > inkCount(render({&plain})) * 1.15);
  }

  void realPdfTextPlacement() {
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    // The test needs the pdftoppm rasterizer and is skipped without it.
    if (pdftoppm.isEmpty()) QSKIP("pdftoppm (poppler-utils) is not installed");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    const PrintItem left = textItem({300, 300, 1500, 600}, 0, 3, 2);
    const PrintItem turned = textItem({300, 1000, 1300, 2000}, 900, 1, 1);
    PdfTarget target(pdf, 300);
    QVERIFY(target.beginDocument(QStringLiteral("test")));
    QVERIFY(DrawPrintBlock(BuildPrintBlock({&left, &turned}), target.painter(), 0, kDrawAll, 0));
    QVERIFY(target.endDocument());
    // Rasterizes the PDF at 300 dpi so pixels match item units.
    QCOMPARE(QProcess::execute(pdftoppm, {"-r", "300", "-png", "-singlefile", pdf, dir.filePath("page")}), 0);
    QImage page(dir.filePath(QStringLiteral("page.png")));
    QVERIFY(!page.isNull());
    page = page.convertToFormat(QImage::Format_RGB32);
    // The top 800 rows hold only the right-and-middle aligned item.
    verifyInkInCell(page.copy(0, 0, page.width(), 800), expectedCell(left, 300, "RM"));
    QImage lower = page.copy(0, 800, page.width(), 1400);
    QImage shifted(page.size(), QImage::Format_RGB32);
    shifted.fill(Qt::white);
    // The lower part goes back at y 800 on a white page, so cell coordinates still hold and the
    // upper item's ink is gone.
    QPainter(&shifted).drawImage(0, 800, lower);
    verifyInkInCell(shifted, expectedCell(turned, 300, "LB"));
  }

  void lines_data() {
    QTest::addColumn<int>("lineType");
    QTest::addColumn<QRect>("span");  // the ideal line's box; the last pixel may be left out
    QTest::addColumn<QPoint>("onLine");
    // Inside {100,100,200,140}: type 0 runs across the middle at y 120, type 1 down the middle at
    // x 150, type 2 from bottom left to top right, type 3 from top left to bottom right, and 4
    // draws nothing.
    QTest::newRow("horizontal") << 0 << QRect(QPoint(100, 120), QPoint(200, 120)) << QPoint(150, 120);
    QTest::newRow("vertical") << 1 << QRect(QPoint(150, 100), QPoint(150, 140)) << QPoint(150, 130);
    QTest::newRow("rising") << 2 << QRect(QPoint(100, 100), QPoint(200, 140)) << QPoint(198, 101);
    QTest::newRow("falling") << 3 << QRect(QPoint(100, 100), QPoint(200, 140)) << QPoint(102, 101);
    QTest::newRow("unknown type") << 4 << QRect() << QPoint(-1, -1);
  }
  void lines() {
    QFETCH(int, lineType);
    QFETCH(QRect, span);
    QFETCH(QPoint, onLine);
    const PrintItem line = penItem(kPrintLine, {100, 100, 200, 140}, lineType, 1);
    const QImage page = render({&line});
    const QRect ink = inkBox(page);
    if (span.isNull()) {
      QVERIFY(ink.isNull());
      return;
    }
    QVERIFY(span.contains(ink));
    // Allows the last pixel of the line to be left out.
    QVERIFY(ink.width() >= span.width() - 1 && ink.height() >= span.height() - 1);
    // A 3×3 probe around a point that only the expected diagonal passes through.
    QVERIFY(!inkBox(page, QRect(onLine - QPoint(1, 1), QSize(3, 3))).isNull());
  }

  void lineWithRightBeforeLeftHasNoWidth() {
    // Left 200, Right 100: the vertical line is drawn at x 200 alone, not at the midpoint 150.
    const PrintItem line = penItem(kPrintLine, {200, 100, 100, 140}, 1, 1);
    const QRect ink = inkBox(render({&line}));
    QCOMPARE(ink.left(), 200);
    QCOMPARE(ink.right(), 200);
  }

  void shapes_data() {
    QTest::addColumn<int>("shapeType");
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<bool>("fill");
    QTest::addColumn<QRect>("ink");
    QTest::newRow("rectangle") << int(kShapeRectangle) << 1 << false << QRect(100, 100, 100, 60);
    // Square and circle take the shorter side, 60, and centre it across the 100-wide box: x 120 to
    // 180.
    QTest::newRow("square centred") << int(kShapeSquare) << 1 << false << QRect(120, 100, 60, 60);
    QTest::newRow("circle centred") << int(kShapeCircle) << 1 << true << QRect(120, 100, 60, 60);
    // Pen width 0 still draws a one-pixel outline.
    QTest::newRow("rectangle pen 0") << int(kShapeRectangle) << 0 << false << QRect(100, 100, 100, 60);
    QTest::newRow("thick rectangle") << int(kShapeRectangle) << 10 << false << QRect(100, 100, 100, 60);
    QTest::newRow("rounded") << int(kShapeRoundRect) << 1 << true << QRect(100, 100, 100, 60);
  }
  void shapes() {
    QFETCH(int, shapeType);
    QFETCH(int, penWidth);
    QFETCH(bool, fill);
    QFETCH(QRect, ink);
    const PrintItem shape = penItem(kPrintShape, {100, 100, 200, 160}, shapeType, penWidth, fill);
    const QImage page = render({&shape});
    const QRect drawn = inkBox(page);
    // Wide pens straddle the box; thin ones draw exactly inside it.
    const int slack = penWidth > 1 ? penWidth / 2 + 1 : 0;
    // For pen 10 the slack is 10/2+1 = 6: ink must stay in the box grown by 6 and cover the box
    // shrunk by 6.
    QVERIFY2(
        ink.adjusted(-slack, -slack, slack, slack).contains(drawn) &&
            drawn.contains(ink.adjusted(slack, slack, -slack, -slack)),
        qPrintable(QStringLiteral("%1,%2 %3x%4").arg(drawn.x()).arg(drawn.y()).arg(drawn.width()).arg(drawn.height())));
    // The centre pixel is red only for filled shapes.
    QCOMPARE(QColor(page.pixel(ink.center())) == QColor(Qt::red), fill);
  }

  void filterSelectsKinds_data() {
    QTest::addColumn<int>("filter");
    QTest::addColumn<bool>("text");
    QTest::addColumn<bool>("line");
    QTest::addColumn<bool>("shape");
    QTest::newRow("all") << int(kDrawAll) << true << true << true;
    QTest::newRow("texts") << int(kDrawTexts) << true << false << false;
    QTest::newRow("lines") << int(kDrawLines) << false << true << false;
    QTest::newRow("shapes") << int(kDrawShapes) << false << false << true;
    // The images filter draws none of these three kinds.
    QTest::newRow("images") << int(kDrawImages) << false << false << false;
  }
  void filterSelectsKinds() {
    QFETCH(int, filter);
    QFETCH(bool, text);
    QFETCH(bool, line);
    QFETCH(bool, shape);
    const PrintItem t = textItem({0, 0, 1000, 200}, 0, 1, 1);
    const PrintItem l = penItem(kPrintLine, {0, 400, 500, 400}, 0, 1);
    const PrintItem s = penItem(kPrintShape, {0, 600, 100, 700}, kShapeRectangle, 1);
    const QImage page = render({&t, &l, &s}, 0, 0, filter);
    // Three bands, one per item, each checked for ink.
    QCOMPARE(!inkBox(page, QRect(0, 0, 1000, 300)).isNull(), text);
    QCOMPARE(!inkBox(page, QRect(0, 350, 1000, 100)).isNull(), line);
    QCOMPARE(!inkBox(page, QRect(0, 550, 1000, 200)).isNull(), shape);
  }

  void imagesStretchedOrNot() {
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(picture.save(&buffer, "JPEG"));
    PrintItem item;
    item.PrintType = kPrintImage;
    item.PrintRect = {100, 100, 300, 200};
    // The JPEG bytes go in as storage text.
    item.setText(toStorageText(jpeg));
    // Unstretched, the 20×10 picture keeps its size at the rectangle's top left.
    QCOMPARE(inkBox(render({&item})), QRect(100, 100, 20, 10));
    item.BoStretch = true;
    // Stretched, it fills the 200×100 rectangle.
    QCOMPARE(inkBox(render({&item})), QRect(100, 100, 200, 100));
    item.setText(QStringLiteral("not a picture"));
    // Text that is not a picture draws nothing.
    QVERIFY(inkBox(render({&item})).isNull());
  }

  void backgroundThroughLookup() {
    PrintItem item;
    item.PrintType = kPrintBackground;
    item.PrintRect = {0, 0, 50, 50};
    item.setBackgroundKey(QStringLiteral("abc"));
    QVERIFY(inkBox(render({&item}, 10, 10)).isNull());  // no lookup installed
    int calls = 0;
    SetBackgroundLookup([&](const QString &key) {
      ++calls;
      QImage image(8, 4, QImage::Format_RGB32);
      image.fill(key == QLatin1String("abc") ? Qt::black : Qt::white);
      return image;
    });
    // The 8×4 picture is drawn at its own size at the offset, not scaled to the 50×50 rectangle.
    QCOMPARE(inkBox(render({&item}, 10, 10)), QRect(10, 10, 8, 4));
    QCOMPARE(inkBox(render({&item}, 10, 10, kDrawBackgrounds)), QRect(10, 10, 8, 4));
    QCOMPARE(inkBox(render({&item}, 10, 10, kDrawTexts)), QRect());
    QCOMPARE(calls, 1);  // the last picture is remembered
  }

  // A barcode is drawn inside its rectangle moved by the offsets; one whose text the symbology cannot carry
  // leaves its place empty and the items after it are still drawn.
  void barcodeInItsRectangle() {
    PrintItem item;
    item.PrintType = kPrintBarcode;
    item.BarCodeType = bcCode128B;
    item.BarCodeOnlyDrawImage = 1;
    // The rectangle is 200×60; offsets 5 and 7 move it to (105,207).
    item.PrintRect = {100, 200, 300, 260};
    item.setBarcodeText(QStringLiteral("AB12"));
    PrintItem unencodable = item;
    unencodable.PrintRect = {100, 300, 300, 360};
    unencodable.BarCodeType = bcCodeEAN13;
    // EAN-13 cannot carry this text, so nothing is drawn in its band.
    unencodable.setBarcodeText(QStringLiteral("条码"));
    const PrintItem after = penItem(kPrintLine, {0, 500, 100, 500}, 0, 1);
    const QImage page = render({&item, &unencodable, &after}, 5, 7);
    const QRect bars = inkBox(page, QRect(0, 150, 400, 140));
    QVERIFY(!bars.isNull());
    QVERIFY2(
        QRect(105, 207, 200, 60).contains(bars),
        qPrintable(QStringLiteral("%1,%2 %3x%4").arg(bars.x()).arg(bars.y()).arg(bars.width()).arg(bars.height())));
    QVERIFY(inkBox(page, QRect(0, 295, 400, 100)).isNull());
    // The line below is still drawn after the failed barcode.
    QVERIFY(!inkBox(page, QRect(0, 400, 200, 200)).isNull());
  }

  void damagedBlockNotDrawn() {
    const PrintItem t = textItem({0, 0, 1000, 200}, 0, 1, 1);
    QByteArray block = BuildPrintBlock({&t});
    block[16] = 2;  // item count beyond the data
    ImageTarget target(QSize(100, 100), 96, 96);
    QVERIFY(target.beginDocument({}));
    QString error;
    // A damaged block returns false with an error text and draws nothing.
    QVERIFY(!DrawPrintBlock(block, target.painter(), 0, kDrawAll, 0, &error));
    QVERIFY(!error.isEmpty());
    // An empty array and an empty block both count as success.
    QVERIFY(DrawPrintBlock(QByteArray(), target.painter(), 0, kDrawAll, 0));
    QVERIFY(DrawPrintBlock(EmptyPrintBlock(), target.painter(), 0, kDrawAll, 0));
    target.endDocument();
    QVERIFY(inkBox(target.image()).isNull());
  }
};

QTEST_MAIN(TestRenderer)
#include "tst_renderer.moc"
