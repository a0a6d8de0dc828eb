/*
 * Checks that line and shape fields cover the same pixels on screen and on paper. Each field is
 * painted once through the widget the factory makes and once through the renderer's print items,
 * both onto a white 220x120 image. The ink boxes of the two images must match within one pixel.
 * The data rows cover each line and shape type plus one unknown type each: the unknown line must
 * draw nothing, while the unknown shape must draw something square and centred.
 */
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "controls/line.h"
#include "controls/shape.h"
#include "document/edit_panels.h"
#include "printing/renderer.h"
#include "testsupport/ink_box.h"
#include "widgets/widget_factory.h"

using namespace op;

namespace {

const QRect kField(30, 20, 120, 40);  // wider than high, so squares and circles are centred
// Panel and page share this size and coordinates, so screen and paper pixels compare directly.
const QSize kPage(220, 120);

// The field as the panel shows it: its widget, placed by the widget factory, painted onto white.
QImage screenImage(QelField &field) {
  QWidget panel;
  panel.resize(kPage);
  QWidget *widget = createFieldWidget(field, &panel);
  // No widget for the field's kind gives a null image.
  if (!widget) return {};
  QImage image(kPage, QImage::Format_RGB32);
  image.fill(Qt::white);
  // Rendered at the widget's own position, so its pixels sit where the panel shows them.
  widget->render(&image, widget->pos(), QRegion(), QWidget::DrawChildren);
  return image;
}

// The field's print items drawn by the renderer on a white page at the design resolution.
QImage paperImage(QelElementField &field) {
  QImage image(kPage, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  // Null items are skipped; each item is drawn with no offset, at the design resolution.
  for (int i = 0; i < field.GetPrintData()->GetPrintDataCount(); ++i)
    if (auto item = field.GetPrintData()->GetPrinteData(i)) DrawPrintItem(painter, *item, 0, 0);
  return image;
}

}  // namespace

class TestFiguresScreenPaper : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { registerFieldWidgets(); }

  // Every line and shape type (and one beyond each list) covers the same pixels on the panel and on the page.
  void samePlaceOnScreenAndPaper_data() {
    QTest::addColumn<bool>("isShape");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<bool>("fill");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("line horizontal") << false << int(kLineHorizontal) << 1 << false << true;
    QTest::newRow("line vertical") << false << int(kLineVertical) << 3 << false << true;
    QTest::newRow("line rising") << false << int(kLineRising) << 1 << false << true;
    QTest::newRow("line falling") << false << int(kLineFalling) << 2 << false << true;
    QTest::newRow("line of unknown type: nothing") << false << 7 << 1 << false << false;
    QTest::newRow("circle") << true << int(kShapeCircle) << 1 << false << true;
    QTest::newRow("ellipse") << true << int(kShapeEllipse) << 1 << false << true;
    QTest::newRow("rectangle") << true << int(kShapeRectangle) << 3 << false << true;
    QTest::newRow("rounded rectangle") << true << int(kShapeRoundRect) << 1 << true << true;
    QTest::newRow("rounded square") << true << int(kShapeRoundSquare) << 1 << false << true;
    QTest::newRow("square") << true << int(kShapeSquare) << 1 << true << true;
    QTest::newRow("shape of unknown type: a circle") << true << 9 << 1 << false << true;
  }
  void samePlaceOnScreenAndPaper() {
    QFETCH(bool, isShape);
    QFETCH(int, type);
    QFETCH(int, penWidth);
    QFETCH(bool, fill);
    QFETCH(bool, drawn);
    TEditPanels document;
    document.setPanelSize(kPage);
    QelElementField *field = nullptr;
    if (isShape) {
      auto *shape = new TQelShape(&document);
      shape->setShapeType(type);
      shape->setPenWidth(penWidth);
      shape->setFullFill(fill);
      field = shape;
    } else {
      auto *line = new TQelLine(&document);
      line->setLineType(type);
      line->setPenWidth(penWidth);
      field = line;
    }
    field->setGeometry(kField);
    const QImage screen = screenImage(*field);
    const QImage paper = paperImage(*field);
    keepForInspection(screen, QStringLiteral("figure_%1_%2_screen.png").arg(isShape).arg(type));
    keepForInspection(paper, QStringLiteral("figure_%1_%2_paper.png").arg(isShape).arg(type));
    const QRect onScreen = inkBox(screen);
    const QRect onPaper = inkBox(paper);
    // Whether anything is drawn must match the row on both screen and paper.
    QCOMPARE(!onScreen.isNull(), drawn);
    QCOMPARE(!onPaper.isNull(), drawn);
    if (!drawn) return;
    // Screen ink may spill up to 2 pixels past the field, room for the thicker pens.
    QVERIFY2(kField.adjusted(-2, -2, 2, 2).contains(onScreen), qPrintable(QDebug::toString(onScreen)));
    const auto near = [](int a, int b) { return qAbs(a - b) <= 1; };
    // Each edge of the two ink boxes may differ by at most one pixel.
    QVERIFY2(near(onScreen.left(), onPaper.left()) && near(onScreen.right(), onPaper.right()) &&
                 near(onScreen.top(), onPaper.top()) && near(onScreen.bottom(), onPaper.bottom()),
             qPrintable(QDebug::toString(onScreen) + " on screen, " + QDebug::toString(onPaper) + " on paper"));
    // Circle, square, rounded square and the unknown shape must come out square and centred
    // horizontally in the wider field.
    if (isShape && type != kShapeEllipse && type != kShapeRectangle && type != kShapeRoundRect)
      QVERIFY2(near(onScreen.width(), onScreen.height()) && near(onScreen.center().x(), kField.center().x()),
               qPrintable(QDebug::toString(onScreen)));
  }
};

QTEST_MAIN(TestFiguresScreenPaper)
#include "tst_figures_screen_paper.moc"
