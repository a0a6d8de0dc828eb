/*
 * Tests the picture, grid, line and shape fields end to end. It covers the order of their
 * published properties, the print items they produce, and the pixels the renderer draws from those
 * items. Helpers draw one print item onto a white image and find a red marker's quadrant from its
 * centroid, which lets rotated pictures be checked without exact pixel matches. Design mode is
 * switched on once. After every test, cleanup requires the design registry to hold no fields, so
 * each test must destroy every field it creates, which the stack-allocated fields do. The last
 * test packs items from several field kinds into one print block, scales it to 300 dpi, and draws
 * it to both an image and a PDF.
 */
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include "controls/checkbox.h"
#include "controls/grid.h"
#include "controls/image.h"
#include "controls/line.h"
#include "controls/shape.h"
#include "controls/zipcode_edit.h"
#include "core/base64.h"
#include "document/control_registry.h"
#include "document/edit_panels.h"
#include "document/printitem.h"
#include "printing/printblock.h"
#include "printing/printtarget.h"
#include "printing/renderer.h"
#include "testsupport/ink_box.h"
#include "testsupport/picture_fixtures.h"

using namespace op;

namespace {

// Keeps publishing order, which the comparisons in publishedOrder depend on.
QStringList propertyNames(const Persistent &object) {
  QStringList names;
  for (const PropertyDescriptor &descriptor : object.publishedProperties()) names << descriptor.name;
  return names;
}

// These 16 properties lead the property lists of both line and shape. Each kind's own properties
// follow them.
const QStringList kFontAndPlace{"TextStyle",     "FontName",  "FontSize",  "FontBold",    "FontItalic", "FontUnderLine",
                                "FontStrikeOut", "Top",       "Left",      "Height",      "Width",      "FontExtStyle",
                                "ControlName",   "ControlId", "FontColor", "BoPrintLabel"};

// Draws at offset 0,0, so item coordinates map straight to image pixels. The default size matches
// the 300 × 200 panels the tests set.
QImage render(const PrintItem &item, QSize page = QSize(300, 200)) {
  QImage image(page, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  DrawPrintItem(painter, item, 0, 0);
  return image;
}

// A 40 × 20 picture, white with a red 10 × 5 block in its top-left corner.
QImage markedPicture() {
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter(&picture).fillRect(0, 0, 10, 5, Qt::red);
  return picture;
}

// Where the red block is: the quadrant of its centre, as "TL", "TR", "BL" or "BR".
QString markQuadrant(const QImage &picture) {
  // 64-bit sums keep the centroid arithmetic safe from overflow for any image size.
  qint64 sx = 0, sy = 0, n = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      // The thresholds are loose so that red shifted by JPEG compression still counts.
      if (c.red() > 180 && c.green() < 90 && c.blue() < 90) sx += x, sy += y, ++n;
    }
  // An image with no red pixels gives an empty string.
  if (!n) return {};
  // For the unturned 40 × 20 picture, the block covers x 0–9 and y 0–4. Its centroid (4, 2) lies
  // below both half-sizes (20, 10), so the result is "TL".
  return QString(sy / n < picture.height() / 2 ? "T" : "B") + QString(sx / n < picture.width() / 2 ? "L" : "R");
}

}  // namespace

class TestGraphicFields : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { setDesignMode(true); }
  // Fields that register themselves while design mode is on must be gone when each test ends.
  void cleanup() { QCOMPARE(designRegistry().fields().size(), 0); }

  void publishedOrder() {
    TQELImage image;
    QCOMPARE(propertyNames(*image.designObject()),
             QStringList({"Top", "Left", "Height", "Width", "ImageData", "ControlName", "ControlId", "PAutoSize",
                          "FontExtStyle"}));
    TQELGrid grid;
    QCOMPARE(propertyNames(*grid.designObject()), QStringList({"Top", "Left", "Height", "Width", "BoLeft", "BoTop",
                                                               "BoRight", "BoBottom", "ControlName", "ControlId"}));
    TQelLine line;
    const QStringList lineTail{"PenColor", "PenStyle", "PenWidth", "lineType", "AntiAliasing", "DbStoreFlag"};
    QCOMPARE(propertyNames(*line.designObject()), kFontAndPlace + lineTail);
    TQelShape shape;
    const QStringList shapeTail{"penColor", "penStyle",     "penWidth",   "ShapeType",
                                "FullFill", "AntiAliasing", "DbStoreFlag"};
    QCOMPARE(propertyNames(*shape.designObject()), kFontAndPlace + shapeTail);
    grid.setName(QStringLiteral("QELGrid12"));
    // The help text takes the number at the end of the grid's name.
    QCOMPARE(grid.GetDesign()->GetHelpText(), QStringLiteral("表格12"));
    QVERIFY(query<IQelLineDesign>(line.GetDesign()) && query<IQelShapeDesign>(shape.GetDesign()));
    QVERIFY(query<IQelImageDesign>(image.GetDesign()) && query<IQELDataBind>(image.GetDesign()));
    // A new line field starts at 120 × 30 with text style 1.
    QCOMPARE(line.geometry(), QRect(0, 0, 120, 30));
    QCOMPARE(line.textStyle(), 1);
    QVERIFY(line.boPrintLabel() && shape.boPrintLabel());
  }

  void gridNeverPrints() {
    TQELGrid grid;
    grid.setBoLeft(true);
    grid.setBoTop(true);
    grid.setBoRight(true);
    grid.setBoBottom(true);
    // The grid reports four print items with all borders on, yet returns none at any index,
    // including out-of-range -1 and 4.
    QCOMPARE(grid.GetPrintData()->GetPrintDataCount(), 4);
    for (int i = -1; i < 5; ++i) QVERIFY(!grid.GetPrintData()->GetPrinteData(i));
  }

  void lineItem() {
    TEditPanels document;
    document.setPanelSize(QSize(300, 200));
    TQelLine line(&document);
    line.setGeometry(QRect(20, 30, 120, 30));
    auto *settings = query<IQelLineDesign>(line.GetDesign());
    settings->SetPenColor(0x0000FF);
    settings->SetPenStyle(1);
    settings->SetPenWidth(3);
    settings->SetLineType(kLineFalling);
    settings->SetAntiAliasing(true);
    QCOMPARE(settings->GetLineType(), int(kLineFalling));
    const auto item = line.GetPrintData()->GetPrinteData(0);
    QCOMPARE(item->PrintType, qint32(kPrintLine));
    QVERIFY(item->HasFontExt && item->HasTextStyle);
    QCOMPARE(item->TextStyle, 1);
    // PrintRect holds left, top, right and bottom: 20 + 120 = 140 and 30 + 30 = 60.
    QCOMPARE(item->PrintRect, (ItemRect{20, 30, 140, 60}));
    // The payload is 25 bytes: four little-endian 32-bit integers (the size 0x19 = 25, version,
    // style and type 3), one anti-aliasing byte, then the width and the colour. That is 16 + 1 + 8
    // bytes.
    QCOMPARE(item->payload.size(), 25);
    QCOMPARE(item->payload.toHex(),
             QByteArray("19000000010000000100000003000000"  // size, version, style, type
                        "01"                                // anti-aliasing
                        "03000000ff000000"));               // width, colour
    // Turning off the print label removes the field's only print item.
    line.setBoPrintLabel(false);
    QCOMPARE(line.GetPrintData()->GetPrintDataCount(), 0);
    QVERIFY(!line.GetPrintData()->GetPrinteData(0));
  }

  // Drawn lines (the end point itself is not drawn): every type, also on a quarter-turned page, where the line turns
  // with the page.
  void linesOnThePage_data() {
    QTest::addColumn<int>("lineType");
    QTest::addColumn<int>("angle");
    QTest::addColumn<QRect>("ink");
    // The horizontal line runs through the middle of the field at y = 30 + 15 = 45 and spans its
    // width of 120.
    QTest::newRow("horizontal") << 0 << 0 << QRect(20, 45, 120, 1);
    // The vertical line runs at x = 20 + 120 / 2 = 80, down the field's height of 30.
    QTest::newRow("vertical") << 1 << 0 << QRect(80, 30, 1, 30);
    QTest::newRow("rising") << 2 << 0 << QRect(20, 30, 120, 31);
    QTest::newRow("falling") << 3 << 0 << QRect(20, 30, 120, 30);
    // Page turned counter-clockwise: (x, y) → (y, 300 − x); the line's rectangle is (30, 160, 60, 280).
    QTest::newRow("horizontal turned") << 0 << 900 << QRect(45, 160, 1, 120);
    // x = 80 maps to y = 300 − 80 = 220, and the field's y range 30–60 becomes the x range 30–60.
    QTest::newRow("vertical turned") << 1 << 900 << QRect(30, 220, 30, 1);
  }
  void linesOnThePage() {
    QFETCH(int, lineType);
    QFETCH(int, angle);
    TEditPanels document;
    document.setPanelSize(QSize(300, 200));
    TQelLine line(&document);
    line.setGeometry(QRect(20, 30, 120, 30));
    line.setLineType(lineType);
    line.setFontExtStyle(angle);
    // A turned page swaps the width and height, so it is 200 × 300.
    const QImage page = render(*line.GetPrintData()->GetPrinteData(0), angle ? QSize(200, 300) : QSize(300, 200));
    keepForInspection(page, QStringLiteral("line_%1_%2.png").arg(lineType).arg(angle));
    QTEST(inkBox(page), "ink");
  }

  void shapeFigure_data() {
    QTest::addColumn<int>("shapeType");
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("box");
    // The side is the smaller dimension, 30. The left offset is (120 − 30) / 2 = 45.
    QTest::newRow("square centred") << 5 << 1 << QSize(120, 30) << QRect(45, 0, 30, 30);
    QTest::newRow("circle centred") << 0 << 1 << QSize(120, 30) << QRect(45, 0, 30, 30);
    QTest::newRow("rectangle") << 2 << 1 << QSize(120, 30) << QRect(0, 0, 120, 30);
    QTest::newRow("no pen: the frame pixel is given back") << 2 << 0 << QSize(120, 30) << QRect(0, 0, 120, 30);
    // The data expects a pen 4 wide to move the box's top-left corner in by half its width, to (2,
    // 2).
    QTest::newRow("wide pen inset") << 1 << 4 << QSize(120, 30) << QRect(2, 2, 117, 27);
    // On a tall field the square is centred vertically: (100 − 30) / 2 = 35.
    QTest::newRow("tall rounded square") << 4 << 1 << QSize(30, 100) << QRect(0, 35, 30, 30);
    // A pen wider than the field leaves nothing to draw, which gives an empty rectangle.
    QTest::newRow("too small") << 2 << 10 << QSize(5, 5) << QRect();
  }
  void shapeFigure() {
    QFETCH(int, shapeType);
    QFETCH(int, penWidth);
    QFETCH(QSize, size);
    QTEST(shapeFigureBox(shapeType, penWidth, size.width(), size.height()), "box");
  }

  // The renderer draws the square where the model places it: 30 × 30, centred in the 120 × 30 field.
  void shapeOnThePage() {
    TEditPanels document;
    document.setPanelSize(QSize(300, 200));
    TQelShape shape(&document);
    shape.setGeometry(QRect(20, 40, 120, 30));
    auto *settings = query<IQelShapeDesign>(shape.GetDesign());
    settings->SetShapeType(kShapeSquare);
    settings->SetFullFill(true);
    settings->SetPenColor(0x00FF00);
    const auto item = shape.GetPrintData()->GetPrinteData(0);
    QCOMPARE(item->PrintType, qint32(kPrintShape));
    // The 26-byte shape payload is parsed back, and the pen width defaults to 1 when none is set.
    QCOMPARE(item->payload.size(), 26);
    const auto pen = PenBlock::fromBytes(item->payload);
    QVERIFY(pen && pen->FullFill && pen->Kind == kShapeSquare && pen->PenColor == 0x00FF00 && pen->PenWidth == 1);
    const QImage page = render(*item);
    keepForInspection(page, QStringLiteral("shape_square.png"));
    // The square's ink starts at the field's left edge plus the model's 45-pixel offset.
    QCOMPARE(inkBox(page), QRect(20 + 45, 40, 30, 30));
    shape.setBoPrintLabel(false);
    QCOMPARE(shape.GetPrintData()->GetPrintDataCount(), 0);
    QVERIFY(!shape.GetPrintData()->GetPrinteData(0));
  }

  void imageData() {
    TQELImage image;
    QVERIFY(!image.hasPicture());
    QCOMPARE(image.GetPrintData()->GetPrintDataCount(), 0);
    // An image field without a picture prints nothing.
    QVERIFY(!image.GetPrintData()->GetPrinteData(0));
    const QByteArray jpeg = jpegBytes(markedPicture());
    auto *design = dynamic_cast<TPImageDesigned *>(image.designObject());
    design->SetImageData(toStorageText(jpeg));
    QCOMPARE(image.pictureJpeg(), jpeg);  // kept byte for byte, never recompressed
    QCOMPARE(design->ImageData(), toStorageText(jpeg));
    // Text that is no picture, a cut-off JPEG and empty text all leave the picture as it was.
    // A header announcing 47244 × 47244 pixels too, before anything is decoded.
    const QString oversized = toStorageText(testsupport::pictureAnnouncing("JPEG", {47244, 47244}));
    // Each bad input must keep the previous JPEG, including a header that announces a huge size.
    for (const QString &bad : {toStorageText("not a picture"), toStorageText(jpeg.left(40)), QString(), oversized}) {
      design->SetImageData(bad);
      QCOMPARE(image.pictureJpeg(), jpeg);
    }
    design->SetPAutoSize(false);
    // Setting PAutoSize to false turns stretching off.
    QVERIFY(!image.stretch());
    design->ClearImage();
    QCOMPARE(design->ImageData(), QString());
    QCOMPARE(image.GetPrintData()->GetPrintDataCount(), 0);
  }

  void imageTurnsForPrinting_data() {
    QTest::addColumn<int>("angle");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("mark");
    QTest::newRow("0") << 0 << QSize(40, 20) << "TL";
    // A quarter turn counter-clockwise makes the 40 × 20 picture 20 × 40 and moves the top-left
    // block to the bottom-left.
    QTest::newRow("900 counter-clockwise") << 900 << QSize(20, 40) << "BL";
    QTest::newRow("1800") << 1800 << QSize(40, 20) << "BR";
    QTest::newRow("2700 clockwise") << 2700 << QSize(20, 40) << "TR";
  }
  void imageTurnsForPrinting() {
    QFETCH(int, angle);
    TEditPanels document;
    document.setPanelSize(QSize(300, 200));
    TQELImage image(&document);
    image.setGeometry(QRect(10, 20, 80, 40));
    image.setPicture(markedPicture());
    image.setFontExtStyle(angle);
    QCOMPARE(image.GetPrintData()->GetPrintDataCount(), 1);
    const auto item = image.GetPrintData()->GetPrinteData(0);
    QCOMPARE(item->PrintType, qint32(kPrintImage));
    // The rotation is baked into the picture, not carried as a font angle, and the picture is
    // stretched to its rectangle.
    QVERIFY(!item->HasFontExt && item->BoStretch);
    // BaseRect keeps the unturned field rectangle, 10 + 80 = 90 and 20 + 40 = 60. PrintRect comes
    // from the same geometry and the angle on the 300 × 200 panel.
    QCOMPARE(item->BaseRect, (ItemRect{10, 20, 90, 60}));
    const ControlGeometry geometry{10, 20, 80, 40, 300, 200};
    QCOMPARE(item->PrintRect, ControlPrintRect(&geometry, angle));
    // The item's text holds the picture in storage form, and it decodes back to a JPEG.
    const QImage printed = QImage::fromData(fromStorageText(item->text()), "JPEG");
    QTEST(printed.size(), "size");
    QTEST(markQuadrant(printed), "mark");
  }

  void imageBinding() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(markedPicture().save(folder.filePath(QStringLiteral("sign.bmp")), "BMP"));
    // The program folder is a class-wide setting, so it is cleared again at the end of the test so
    // that other tests do not see this one's folder.
    TPCostomImage::setProgramFolder(folder.path());
    TQELImage image;
    auto *bind = query<IQELDataBind>(image.GetDesign());
    bind->SetBindValue(QStringLiteral("sign.bmp"));  // a bare name, found in the program folder
    QVERIFY(image.hasPicture());
    QCOMPARE(image.picture().size(), QSize(40, 20));
    QCOMPARE(bind->GetBindValue(), QStringLiteral("sign.bmp"));
    // A name longer than three characters that cannot be loaded clears the picture.
    bind->SetBindValue(QStringLiteral("missing.jpg"));  // longer than three characters: the old picture goes
    QVERIFY(!image.hasPicture());
    // A leading backslash is accepted, and the lower-cased name still finds the file.
    bind->SetBindValue(QStringLiteral("\\SIGN.BMP").toLower());
    QVERIFY(image.hasPicture());
    bind->SetBindValue(QStringLiteral("abc"));  // short text keeps the picture and loads nothing
    QVERIFY(image.hasPicture());
    // A full path to a file that does not exist clears the picture.
    bind->SetBindValue(folder.filePath(QStringLiteral("sign.txt")));
    QVERIFY(!image.hasPicture());
    // A new picture field starts with res/Default.jpg of the program folder.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("res")));
    QVERIFY(markedPicture().save(folder.filePath(QStringLiteral("res/Default.jpg")), "JPEG"));
    TQELImage fresh;
    // The new field loads res/Default.jpg at construction, because the program folder is set.
    QVERIFY(fresh.hasPicture());
    TPCostomImage::setProgramFolder(QString());
  }

  void imagePrintedOnThePage() {
    TEditPanels document;
    document.setPanelSize(QSize(300, 200));
    TQELImage image(&document);
    image.setGeometry(QRect(30, 40, 80, 40));
    image.setPicture(markedPicture());
    const QImage page = render(*image.GetPrintData()->GetPrinteData(0));
    keepForInspection(page, QStringLiteral("image_print.png"));
    // The marker stays in the top-left of the field's area on the page.
    QCOMPARE(markQuadrant(page.copy(30, 40, 80, 40)), QStringLiteral("TL"));
    const QRect ink = inkBox(page);
    // Stretching the 40 × 20 picture to 80 × 40 doubles the 10 × 5 block to 20 × 10. Its ink must
    // fit that box with one pixel of slack on each side.
    QVERIFY2(QRect(30, 40, 20, 10).adjusted(-1, -1, 1, 1).contains(ink), qPrintable(QString::number(ink.width())));
  }
  // A filled-in form through the real print path: items packed into one block, scaled to 300 dpi and drawn
  // into a PDF. The square's ink on the page is where the design puts it, scaled.
  void printedPage() {
    TEditPanels document;
    document.setPanelSize(QSize(500, 300));
    TQELZipCodeEdit zip(&document);
    zip.setGeometry(QRect(20, 20, 284, 30));
    zip.setZipCodeStr(QStringLiteral("518057"));
    TQELCheckBox box(&document);
    box.setGeometry(QRect(20, 60, 25, 17));
    box.setChecked(true);
    TQelLine line(&document);
    line.setGeometry(QRect(20, 100, 300, 10));
    line.setPenWidth(2);
    TQelShape shape(&document);
    shape.setGeometry(QRect(340, 20, 120, 30));
    shape.setShapeType(kShapeSquare);
    shape.setFullFill(true);
    TQELImage image(&document);
    image.setGeometry(QRect(340, 80, 80, 40));
    image.setPicture(markedPicture());
    TQELGrid grid(&document);
    std::vector<std::unique_ptr<PrintItem>> owned;
    for (QelElementField *field : std::initializer_list<QelElementField *>{&zip, &box, &line, &shape, &image, &grid})
      for (int i = 0; i < field->GetPrintData()->GetPrintDataCount(); ++i)
        if (auto item = field->GetPrintData()->GetPrinteData(i)) owned.push_back(std::move(item));
    // The zip-code edit yields six items. The checkbox, line, shape and image yield one each.
    QCOMPARE(owned.size(), size_t(6 + 1 + 1 + 1 + 1));  // the grid adds nothing
    std::vector<const PrintItem *> items;
    for (const auto &item : owned) items.push_back(item.get());
    QByteArray block = BuildPrintBlock(items);
    // This scales 96-pixel design units to 300 dpi, a factor of 3.125.
    const double factor = 300.0 / 96.0;
    QVERIFY(ScalePrintBlock(block, factor, factor));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("kinds_printed_page.pdf"));
    PdfTarget target(pdf, 300);
    QVERIFY(target.beginDocument(QStringLiteral("kinds")));
    QImage page(QSize(1600, 1000), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    // Only shapes are drawn into the image so the square's ink can be measured alone. The PDF gets
    // every item.
    QVERIFY(DrawPrintBlock(block, &painter, 0, kDrawShapes, 0));
    painter.end();
    QVERIFY(DrawPrintBlock(block, target.painter(), 0, kDrawAll, 0));
    QVERIFY(target.endDocument());
    QVERIFY(QFileInfo(pdf).size() > 0);
    // Square: 30 × 30 design pixels centred in the 120-pixel field at (340, 20), scaled by 300/96.
    const QRect ink = inkBox(page);
    // The values truncate to 1062, 1437, 62 and 156. The side is 156 − 62 = 94, about 30 × 3.125,
    // and the centre x is 1249.
    const int left = int(340 * factor), right = int(460 * factor), top = int(20 * factor), bottom = int(50 * factor);
    // The checks allow 2 pixels of slack to absorb rounding in the scaling and the drawing.
    QVERIFY(qAbs(ink.center().x() - (left + right) / 2) <= 2);
    QVERIFY(qAbs(ink.width() - (bottom - top)) <= 2 && qAbs(ink.height() - (bottom - top)) <= 2);
  }
};

// This uses the full application main rather than the GUI-less one used for the expression test.
QTEST_MAIN(TestGraphicFields)
#include "tst_graphic_fields.moc"
