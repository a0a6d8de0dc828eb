/*
 * Places each field kind in front of its on-screen widget and checks three things: the widget
 * shows the field, it passes user input back into the field, and it paints the way the field
 * prints. Each test builds the field, wraps it in its widget and drives it with keys, clicks or
 * setters. It then compares the field's state, the widget's controls or the grabbed pixels, and
 * some screenshots are kept with keepForInspection. The tests run in run mode, and after every
 * test the run registry must be empty.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

#include "controls/barcode_field.h"
#include "controls/checkbox.h"
#include "controls/combobox.h"
#include "controls/grid.h"
#include "controls/image.h"
#include "controls/line.h"
#include "controls/personcard_edit.h"
#include "controls/radiobutton.h"
#include "controls/shape.h"
#include "controls/zipcode_edit.h"
#include "document/control_registry.h"
#include "document/edit_panels.h"
#include "testsupport/ink_box.h"
#include "widgets/barcode_widget.h"
#include "widgets/checkbox_widget.h"
#include "widgets/combobox_widget.h"
#include "widgets/grid_widget.h"
#include "widgets/image_widget.h"
#include "widgets/line_widget.h"
#include "widgets/radiobutton_widget.h"
#include "widgets/shape_widget.h"
#include "widgets/zipcode_widget.h"

using namespace op;

namespace {

// Bounding box of the pixels that differ from `background`.
QRect paintedBox(const QImage &image, QRgb background) {
  // Grows the box by each pixel that differs from the background; an image that matches the
  // background everywhere gives an empty QRect. Callers pass the top-left pixel as the background.
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != background) box |= QRect(x, y, 1, 1);
  return box;
}

// Types `keys` into whichever box has the focus, the way a user does.
void typeInto(ZipCodeWidget &widget, const QString &keys) {
  for (QChar c : keys) {
    // Each key goes to whichever box has the focus at that moment, so the widget's own movement of
    // focus from box to box is what spreads the characters.
    QWidget *target = widget.focusWidget();
    // Fails if the focus has left the widget, naming the focused widget's class or reporting "no
    // focus".
    QVERIFY2(target && widget.isAncestorOf(target), target ? target->metaObject()->className() : "no focus");
    QTest::keyClick(target, c.toLatin1());
  }
}

}  // namespace

class TestKindsWidgets : public QObject {
  Q_OBJECT

 private slots:
  // Selects run mode rather than design mode for every test in this class.
  void initTestCase() { setDesignMode(false); }
  // By the end of each test every field has been destroyed, so none may remain registered.
  void cleanup() { QCOMPARE(runRegistry().fields().size(), 0); }

  // Bars that do not carry the whole text are framed in red on the panel, the tool tip saying what was lost.
  void barcodeMarksLostCharacters_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("report");
    // Each row gives the report the panel must show; an empty report means the bars carry the
    // whole text.
    QTest::newRow("Code 39 carried whole") << int(bcCode39) << "ABC-1" << QString();
    QTest::newRow("Code 39 lower case") << int(bcCode39) << "abc"
                                        << "第1-3个字符“abc”被跳过";
    QTest::newRow("Code 128C letters") << int(bcCode128C) << "AB"
                                       << "第1-2个字符“AB”被编码为“00”";
    // EAN-13 needs 13 digits, so "123" is padded with 10 leading zeros.
    QTest::newRow("EAN-13 short") << int(bcCodeEAN13) << "123"
                                  << "前面补了10个“0”";
  }
  void barcodeMarksLostCharacters() {
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QString, report);
    TQel1dCode barcode;
    barcode.setGeometry(QRect(0, 0, 200, 80));
    barcode.setBarCodeType(type);
    barcode.setText(text);
    BarcodeWidget widget(barcode, nullptr);
    widget.resize(200, 80);
    const QImage shown = widget.grab().toImage();
    // The pixel at (1, 1) lies on the frame; strong red with little green and blue counts as the
    // mark.
    const QRgb corner = shown.pixel(1, 1);
    const bool redFrame = qRed(corner) > 200 && qGreen(corner) < 60 && qBlue(corner) < 60;
    QCOMPARE(redFrame, !report.isEmpty());
    // When nothing is lost the tool tip is the field's hint; otherwise it is the loss report
    // wrapped by lossToolTip.
    QCOMPARE(widget.toolTip(), report.isEmpty() ? barcode.hint() : BarcodeWidget::lossToolTip(report));
    // The text made whole again: the mark goes.
    barcode.setText(QStringLiteral("12"));
    barcode.setBarCodeType(bcCode128C);
    const QRgb after = widget.grab().toImage().pixel(1, 1);
    QVERIFY(!(qRed(after) > 200 && qGreen(after) < 60));
    QCOMPARE(widget.toolTip(), barcode.hint());
  }

  void postalCodeTyping() {
    TQELZipCodeEdit edit;
    edit.setGeometry(QRect(0, 0, 284, 30));
    ZipCodeWidget widget(edit);
    widget.show();
    QVERIFY(QTest::qWaitForWindowActive(&widget));
    widget.box(0)->setFocus();
    // Letters and spaces are not taken: "51a8 0x57" leaves 518057, and the focus ends on the sixth
    // box.
    typeInto(widget, QStringLiteral("51a8 0x57"));
    QCOMPARE(edit.value(), QStringLiteral("518057"));
    QCOMPARE(widget.focusWidget(), widget.box(5));
    // Backspace in the third box empties it and the value closes the gap: 518057 without its 8
    // becomes 51057.
    QTest::keyClick(widget.box(2), Qt::Key_Backspace);
    QCOMPARE(edit.value(), QStringLiteral("51057"));
    QCOMPARE(widget.box(2)->text(), QString());
    // Setting the value fills the boxes: "100080" puts 8 into box 4.
    edit.setZipCodeStr(QStringLiteral("100080"));
    QCOMPARE(widget.box(4)->text(), QStringLiteral("8"));
    QCOMPARE(widget.button()->toolTip(), QStringLiteral("选择邮政编码"));
    QSignalSpy picked(&edit, &TPCustomZipCodeEdit::buttonClicked);
    QTest::mouseClick(widget.button(), Qt::LeftButton);
    QCOMPARE(picked.size(), 1);
    keepForInspection(widget.grab().toImage(), QStringLiteral("widget_zipcode.png"));
    // Resizing the field resizes the widget. At 400 x 50 the second box sits at (66, 16) with size
    // 12 x 18, so its centre is at y 25. The 20 x 20 button sits at (379, 15), ending one pixel
    // from the right edge and centred vertically (15 + 10 = 25).
    edit.setGeometry(QRect(0, 0, 400, 50));
    QCOMPARE(widget.size(), QSize(400, 50));
    QCOMPARE(widget.box(1)->geometry(), QRect(66, 16, 12, 18));
    QCOMPARE(widget.button()->geometry(), QRect(379, 15, 20, 20));
  }

  void idCardTyping() {
    TPersonCardCodeEdit card;
    ZipCodeWidget widget(card);
    widget.show();
    QVERIFY(QTest::qWaitForWindowActive(&widget));
    widget.box(0)->setFocus();
    // Seventeen digits are taken, Y and Z are dropped, and the lower-case x becomes the eighteenth
    // character exactly as typed.
    typeInto(widget, QStringLiteral("11010519491231002YZx"));
    QCOMPARE(card.value(), QStringLiteral("11010519491231002x"));
    QCOMPARE(widget.button()->toolTip(), QStringLiteral("选择证件号码"));
    keepForInspection(widget.grab().toImage(), QStringLiteral("widget_idcard.png"));
  }

  void checkBoxGroupThroughTheWidgets() {
    TEditPanels document;
    QWidget panel;
    panel.resize(200, 80);
    QList<TQELCheckBox *> boxes;
    QList<CheckBoxWidget *> widgets;
    for (int i = 0; i < 3; ++i) {
      // The fields belong to document and the widgets to panel, so both are freed when the test
      // returns.
      auto *box = new TQELCheckBox(&document);
      box->setGeometry(QRect(10 + 60 * i, 10, 55, 20));
      box->setCaption(QStringLiteral("选项%1").arg(i + 1));
      // All three boxes share check group 1.
      box->setCheckGroup(1);
      boxes << box;
      widgets << new CheckBoxWidget(*box, &panel);
    }
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // The click at (8, 10) hits the box. Checking the second box unchecks the first, in both the
    // fields and the widgets.
    QTest::mouseClick(widgets[0]->checkBox(), Qt::LeftButton, {}, QPoint(8, 10));
    QVERIFY(boxes[0]->isChecked());
    QTest::mouseClick(widgets[1]->checkBox(), Qt::LeftButton, {}, QPoint(8, 10));
    QVERIFY(!boxes[0]->isChecked() && boxes[1]->isChecked() && !boxes[2]->isChecked());
    QVERIFY(!widgets[0]->checkBox()->isChecked() && widgets[1]->checkBox()->isChecked());
    // Clicking the checked box again unchecks it, leaving no box in the group checked.
    QTest::mouseClick(widgets[1]->checkBox(), Qt::LeftButton, {}, QPoint(8, 10));
    QVERIFY(!boxes[1]->isChecked());
    // A change made on the field reaches its widget.
    boxes[2]->setChecked(true);
    QVERIFY(widgets[2]->checkBox()->isChecked());
    keepForInspection(panel.grab().toImage(), QStringLiteral("widget_checkboxes.png"));
  }

  void listBoxAndRadioButton() {
    TQELComboBox list;
    list.setItems({QStringLiteral("顺丰"), QStringLiteral("圆通")});
    ComboBoxWidget listWidget(list, nullptr);
    QCOMPARE(listWidget.comboBox()->count(), 2);
    // The list starts with no item selected.
    QCOMPARE(listWidget.comboBox()->currentIndex(), -1);
    listWidget.comboBox()->setCurrentIndex(1);
    // activated is emitted by hand because setCurrentIndex alone does not emit it, and the field
    // takes its text when that signal fires.
    emit listWidget.comboBox()->activated(1);
    QCOMPARE(list.text(), QStringLiteral("圆通"));
    // Setting the index on the field moves the widget's selection.
    list.setItemIndex(0);
    QCOMPARE(listWidget.comboBox()->currentText(), QStringLiteral("顺丰"));
    keepForInspection(listWidget.grab().toImage(), QStringLiteral("widget_combobox.png"));

    TQELRadioButton radio;
    radio.setCaption(QStringLiteral("普通件"));
    RadioButtonWidget radioWidget(radio, nullptr);
    radioWidget.radioButton()->click();
    QVERIFY(radio.isChecked());
    QCOMPARE(radioWidget.radioButton()->text(), QStringLiteral("普通件"));
  }

  // The figures on screen lie where they print: the square centred, the frame's borders, the line through
  // the middle, the stretched picture.
  void graphicsPaintAsTheyPrint() {
    TQelShape shape;
    shape.setGeometry(QRect(0, 0, 120, 30));
    shape.setShapeType(kShapeSquare);
    shape.setFullFill(true);
    shape.setPenColor(0x0000FF);
    ShapeWidget shapeWidget(shape, nullptr);
    QImage shot = shapeWidget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The square takes the smaller side, 30, and is centred horizontally: (120 − 30) / 2 = 45.
    QCOMPARE(paintedBox(shot, shot.pixel(0, 0)), QRect(45, 0, 30, 30));

    TQelLine line;
    line.setGeometry(QRect(0, 0, 120, 30));
    LineWidget lineWidget(line, nullptr);
    shot = lineWidget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // With no line type set, the line runs across the middle, one pixel high at y 15.
    QCOMPARE(paintedBox(shot, shot.pixel(0, 0)), QRect(0, 15, 120, 1));

    TQELGrid grid;
    grid.setGeometry(QRect(0, 0, 60, 40));
    // With the top border off, the left, right and bottom edges are black and the top edge stays
    // white.
    grid.setBoTop(false);
    GridWidget gridWidget(grid, nullptr);
    shot = gridWidget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.pixel(0, 20), qRgb(0, 0, 0));
    QCOMPARE(shot.pixel(59, 20), qRgb(0, 0, 0));
    QCOMPARE(shot.pixel(30, 39), qRgb(0, 0, 0));
    QCOMPARE(shot.pixel(30, 0), qRgb(255, 255, 255));

    TQELImage image;
    image.setGeometry(QRect(0, 0, 80, 40));
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    image.setPicture(picture);
    ImageWidget imageWidget(image, nullptr);
    QCOMPARE(imageWidget.toolTip(), QStringLiteral("双击选择图片"));
    shot = imageWidget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Stretched, the 40 x 20 red picture fills the 80 x 40 field, so (75, 35) is red.
    QVERIFY(qRed(shot.pixel(75, 35)) > 200 && qGreen(shot.pixel(75, 35)) < 60);
    image.setStretch(false);
    shot = imageWidget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Unstretched, (75, 35) must not show the picture; the check accepts either a pixel with
    // strong green or a fully transparent one.
    QVERIFY(qGreen(shot.pixel(75, 35)) > 200 || qAlpha(shot.pixel(75, 35)) == 0);
    // A picture that never decoded leaves the field empty and the widget paints nothing.
    image.clearPicture();
    // The data is rejected, and grabbing afterwards must paint without a picture.
    QVERIFY(!image.setImageData(QStringLiteral("AAAA")));
    imageWidget.grab();
  }

  // All kinds filled in on one panel, for looking at.
  void filledInPanel() {
    // Places every kind on one white panel and saves it as widget_panel.png, with nothing
    // compared.
    TEditPanels document;
    QWidget panel;
    panel.resize(420, 260);
    panel.setAutoFillBackground(true);
    panel.setPalette(QPalette(Qt::white));
    auto *zip = new TQELZipCodeEdit(&document);
    zip->setGeometry(QRect(10, 10, 284, 30));
    zip->setZipCodeStr(QStringLiteral("518057"));
    new ZipCodeWidget(*zip, &panel);
    auto *card = new TPersonCardCodeEdit(&document);
    card->setGeometry(QRect(10, 50, 400, 30));
    card->setZipCodeStr(QStringLiteral("11010519491231002X"));
    new ZipCodeWidget(*card, &panel);
    auto *box = new TQELCheckBox(&document);
    box->setGeometry(QRect(10, 90, 80, 20));
    box->setCaption(QStringLiteral("到付"));
    box->setChecked(true);
    new CheckBoxWidget(*box, &panel);
    auto *list = new TQELComboBox(&document);
    list->setGeometry(QRect(100, 90, 120, 22));
    list->setItems({QStringLiteral("顺丰速运")});
    list->setItemIndex(0);
    new ComboBoxWidget(*list, &panel);
    auto *grid = new TQELGrid(&document);
    grid->setGeometry(QRect(10, 120, 120, 60));
    new GridWidget(*grid, &panel);
    auto *line = new TQelLine(&document);
    line->setGeometry(QRect(140, 120, 120, 30));
    line->setLineType(kLineFalling);
    line->setPenWidth(2);
    new LineWidget(*line, &panel);
    auto *shape = new TQelShape(&document);
    shape->setGeometry(QRect(140, 160, 120, 40));
    shape->setShapeType(kShapeRoundRect);
    shape->setPenStyle(1);
    new ShapeWidget(*shape, &panel);
    auto *image = new TQELImage(&document);
    image->setGeometry(QRect(280, 120, 120, 80));
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(QColor(200, 220, 255));
    QPainter(&picture).drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("图"));
    image->setPicture(picture);
    new ImageWidget(*image, &panel);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    keepForInspection(panel.grab().toImage(), QStringLiteral("widget_panel.png"));
  }
};

// QTEST_MAIN creates the QApplication that the widgets need.
QTEST_MAIN(TestKindsWidgets)
#include "tst_kinds_widgets.moc"
