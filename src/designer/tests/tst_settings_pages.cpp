/*
 * Drives the settings pages of the design window through their widgets, the way a designer clicks
 * them, and checks what each page writes to its field. SettingsPanel is checked for showing one
 * page per field kind, hiding itself when no page applies and putting a page away when its field
 * is deleted. The barcode, line, shape, picture library and role pages are first filled from a
 * field, which must emit SettingsPage::changed zero times, and then must emit it exactly once for
 * each user change. Helpers click where a user would, read the texts of checked buttons and format
 * a field's settings into one string, so each data row compares all its settings at once.
 */
#include <QButtonGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

#include "controls/barcode_field.h"
#include "controls/field_kinds.h"
#include "controls/image.h"
#include "controls/label.h"
#include "controls/line.h"
#include "controls/shape.h"
#include "designer/page_barcode.h"
#include "designer/page_color_panel.h"
#include "designer/page_image_library.h"
#include "designer/page_line.h"
#include "designer/page_pen_style.h"
#include "designer/page_role.h"
#include "designer/page_shape.h"
#include "designer/settings_page.h"
#include "designer/settings_pages.h"
#include "document/class_registry.h"
#include "document/control_registry.h"

using namespace op;

namespace {

// Clicks a radio button or check box on its indicator, where a user clicks.
void clickIndicator(QAbstractButton *button) {
  // On a null button QVERIFY records the failure and returns from this helper only; the calling
  // test goes on.
  QVERIFY(button);
  // The point 8 pixels from the left at mid height is on the indicator, where a user clicks the
  // box itself.
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
}

// Clicks the centre, QTest's default, for push and tool buttons.
void clickButton(QAbstractButton *button) {
  QVERIFY(button);
  QTest::mouseClick(button, Qt::LeftButton);
}

// Texts of the checked buttons in group order; an empty list means no choice is shown.
QStringList checkedTexts(const QButtonGroup *group) {
  QStringList texts;
  for (QAbstractButton *button : group->buttons())
    if (button->isChecked()) texts.append(button->text());
  return texts;
}

// Six settings in the order type, check digit, text type, part type, from, to; the checksum prints
// as an int, so false is 0.
QString barcodeSettings(TPCostomBarCode &code) {
  return QStringLiteral("%1 %2 %3 %4 %5 %6")
      .arg(code.barCodeType())
      .arg(int(code.checksum()))
      .arg(code.barCodeTextType())
      .arg(code.barCodeSubTextType)
      .arg(code.barCodeSubTextMin)
      .arg(code.barCodeSubTextMax);
}

// A 60x40 picture of one colour; QImage::save takes the format from the suffix, so this one helper
// makes the .bmp, .jpg and .png files.
void savePicture(const QString &path, const QColor &color) {
  QImage image(60, 40, QImage::Format_RGB32);
  image.fill(color);
  QVERIFY(image.save(path));
}

// The first exact match, or nullptr when there is none.
QListWidgetItem *itemNamed(QListWidget *list, const QString &text) {
  const auto found = list->findItems(text, Qt::MatchExactly);
  return found.isEmpty() ? nullptr : found.first();
}

QStringList itemTexts(const QListWidget *list) {
  QStringList texts;
  for (int row = 0; row < list->count(); ++row) texts.append(list->item(row)->text());
  return texts;
}

// Stands in for the system's file browser.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  // URLs the page asked to open, in order; it is installed as the file URL handler so no browser
  // starts.
  QList<QUrl> opened;

 public slots:
  void open(const QUrl &url) { opened.append(url); }
};

}  // namespace

class TestSettingsPages : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    registerFieldKinds();
    setDesignMode(true);
  }

  // The panel shows the one page of the selected field, or hides itself.
  void panelShowsThePageOfTheField_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("caption");
    QTest::newRow("product serial") << "TProductSerial" << "流水号";
    QTest::newRow("operator serial") << "TOpSerial" << "快递单数据保存选项";
    QTest::newRow("barcode") << "TQel1dCode" << "条码";
    QTest::newRow("line") << "TQelLine" << "直线";
    QTest::newRow("shape") << "TQelShape" << "多边型";
    QTest::newRow("picture") << "TQELImage" << "图片库";
    QTest::newRow("text edit") << "TQELEdit" << "快递单数据保存选项";
    QTest::newRow("label") << "TQELLabel" << "快递单数据保存选项";
    // An empty caption means the kind has no page and the panel stays hidden.
    QTest::newRow("drop-down list") << "TQELComboBox" << "";
  }
  void panelShowsThePageOfTheField() {
    QFETCH(QString, className);
    QFETCH(QString, caption);
    std::unique_ptr<QelField> field(ClassRegistry::instance().create(className, nullptr));
    TQelLine line;
    SettingsPanel panel;
    // The panel has a fixed width of 278.
    QCOMPARE(panel.width(), 278);
    panel.showFor(&line);  // a page shown before is put away
    SettingsPage *page = panel.showFor(field.get());
    QCOMPARE(page ? page->caption() : QString(), caption);
    // isVisibleTo(nullptr) tells whether the panel would show, without putting it on screen.
    QCOMPARE(panel.isVisibleTo(nullptr), !caption.isEmpty());
    auto *tabs = panel.findChild<QTabWidget *>();
    QCOMPARE(tabs->count(), caption.isEmpty() ? 0 : 1);
    if (page) QCOMPARE(tabs->tabText(0), caption);
    if (page) QCOMPARE(page->field(), field.get());
    panel.showFor(nullptr);
    QVERIFY(!panel.isVisibleTo(nullptr));
    // Kinds without a page stop here; there is nothing to put away.
    if (!page) return;
    panel.showFor(field.get());
    field.reset();  // deleting the shown field puts its page away
    QVERIFY(!panel.isVisibleTo(nullptr));
    QCOMPARE(panel.currentPage(), nullptr);
  }

  // Filling shows the stored settings and writes nothing; each change then writes all six settings.
  void barcodePage_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("settings");  // type, check digit, text type, part type, from, to
    // Button ids are type numbers: clicking 14 stores 14 in place of 3, and the other five
    // settings are written back unchanged.
    QTest::newRow("symbology") << "EAN13" << "14 0 0 0 2 4";
    QTest::newRow("check digit") << "启用条码校验位" << "3 1 0 0 2 4";
    QTest::newRow("bars only") << "不打印文字" << "3 0 1 0 2 4";
    QTest::newRow("part of the data") << "使用部分数据生成条码" << "3 0 0 1 2 4";
    QTest::newRow("from") << "from" << "3 0 0 0 3 4";
    QTest::newRow("to") << "to" << "3 0 0 0 2 5";
  }
  void barcodePage() {
    QFETCH(QString, action);
    QFETCH(QString, settings);
    TQel1dCode code;
    code.setBarCodeType(3);
    code.barCodeSubTextMin = 2;
    code.barCodeSubTextMax = 4;
    BarcodePage page;
    QSignalSpy changed(&page, &SettingsPage::changed);
    page.setField(&code);
    page.show();
    // Stored type 3 shows as the checked Code39 button, whose text keeps its leading spaces.
    QCOMPARE(checkedTexts(page.symbologies()), QStringList{"    Code39"});
    QVERIFY(page.allData()->isChecked());
    QVERIFY(!page.partData()->isChecked());
    QCOMPARE(barcodeSettings(code), QString("3 0 0 0 2 4"));
    QCOMPARE(changed.size(), 0);

    if (action == "from") {
      // Up steps a spin box by one: from 2 to 3 here, and to from 4 to 5 below.
      QTest::keyClick(page.partFrom(), Qt::Key_Up);
    } else if (action == "to") {
      QTest::keyClick(page.partTo(), Qt::Key_Up);
    } else if (action.startsWith("EAN")) {
      clickIndicator(page.symbologies()->button(14));
    } else {
      // Check boxes are found by their text, so a changed caption clicks nothing and the
      // comparison below fails.
      for (QCheckBox *box : page.findChildren<QCheckBox *>())
        if (box->text() == action) clickIndicator(box);
    }
    QCOMPARE(barcodeSettings(code), settings);
    QCOMPARE(changed.size(), 1);
    // Choosing part of the data also clears the all-data choice.
    if (action == "使用部分数据生成条码") QVERIFY(!page.allData()->isChecked());
  }

  // Each change on the line page writes direction, pen style, width and colour; codes without a control stay.
  void linePage_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("settings");  // direction, pen style, width, colour
    // Each row changes one of the four settings, which start at 9 6 3 255.
    QTest::newRow("direction") << "direction" << "2 6 3 255";
    QTest::newRow("pen style") << "pen" << "9 3 3 255";
    QTest::newRow("width") << "width" << "9 6 4 255";
    QTest::newRow("colour") << "colour" << "9 6 3 16711680";
    QTest::newRow("no colour") << "no colour" << "9 6 3 536870911";
    QTest::newRow("automatic") << "automatic" << "9 6 3 0";
  }
  void linePage() {
    QFETCH(QString, action);
    QFETCH(QString, settings);
    TQelLine line;
    line.setLineType(9);  // no such direction: no choice shown
    line.setPenStyle(6);  // no button for it
    line.setPenWidth(3);
    // 0x0000FF is 255 in decimal, the last number of every row that does not touch the colour.
    line.setPenColor(0x0000FF);
    LinePage page;
    QSignalSpy changed(&page, &SettingsPage::changed);
    page.setField(&line);
    page.show();
    QVERIFY(checkedTexts(page.directions()).isEmpty());
    // Style 6 has no button, so none of buttons 0 to 4 is checked.
    for (int style = 0; style < 5; ++style) QVERIFY(!page.penStyles()->button(style)->isChecked());
    QCOMPARE(page.width()->value(), 3);
    QCOMPARE(page.colors()->color(), 0x0000FF);
    QCOMPARE(changed.size(), 0);

    // Only the branch for this row's action runs, so exactly one change is made.
    if (action == "direction") clickIndicator(page.directions()->button(2));
    if (action == "pen") clickButton(page.penStyles()->button(3));
    if (action == "width") QTest::keyClick(page.width(), Qt::Key_Up);
    if (action == "colour") clickButton(page.colors()->colorButton(12));  // blue
    if (action == "no colour") clickButton(page.colors()->noColorButton());
    if (action == "automatic") clickButton(page.colors()->automaticButton());
    const QString written = QStringLiteral("%1 %2 %3 %4")
                                .arg(line.lineType())
                                .arg(line.penStyle())
                                .arg(line.penWidth())
                                .arg(line.penColor());
    QCOMPARE(written, settings);
    QCOMPARE(changed.size(), 1);
  }

  // A shape filled from the field shows its figure, pen and fill; an unfilled shape shown right after a filled
  // one shows "边框" and stays unfilled when its colour changes.
  void shapePage() {
    TQelShape filled, plain;
    filled.setShapeType(3);
    filled.setFullFill(true);
    filled.setPenStyle(2);
    plain.setShapeType(5);
    SettingsPanel panel;
    QSignalSpy changed(&panel, &SettingsPanel::changed);
    auto *page = qobject_cast<ShapePage *>(panel.showFor(&filled));
    QVERIFY(page);
    panel.show();
    // Shape type 3 shows as the checked shape button, and full fill as the solid fill choice.
    QCOMPARE(checkedTexts(page->shapes()), QStringList{"圆角长方形"});
    QCOMPARE(checkedTexts(page->fills()), QStringList{"实体"});
    QVERIFY(page->penStyles()->button(2)->isChecked());

    // The panel reuses the same page for a second shape, which must refill every choice from that
    // shape.
    QCOMPARE(panel.showFor(&plain), page);
    QCOMPARE(checkedTexts(page->shapes()), QStringList{"正方形"});
    QCOMPARE(checkedTexts(page->fills()), QStringList{"边框"});
    QVERIFY(page->penStyles()->button(0)->isChecked());
    // Refilling the page for another field writes nothing.
    QCOMPARE(changed.size(), 0);
    clickButton(page->colors()->colorButton(9));  // red
    QCOMPARE(plain.penColor(), 0x0000FF);
    // A colour change leaves the fill and shape type of this shape, and the other shape, as they
    // were.
    QVERIFY(!plain.fullFill());
    QCOMPARE(plain.shapeType(), 5);
    QVERIFY(filled.fullFill());

    clickIndicator(page->fills()->button(1));
    QVERIFY(plain.fullFill());
    clickIndicator(page->shapes()->button(1));
    QCOMPARE(plain.shapeType(), 1);
    // Three changes: the colour, the fill and the shape.
    QCOMPARE(changed.size(), 3);
  }

  // The library lists the pictures of its folder by name; a click loads one into the picture field; the
  // folder list goes into subfolders and back.
  void imageLibrary() {
    // The temporary folder and its pictures are removed when data goes out of scope.
    QTemporaryDir data;
    QVERIFY(data.isValid());
    const QString library = data.filePath("image");
    QVERIFY(QDir().mkpath(library + "/logos"));
    savePicture(library + "/b.bmp", Qt::green);
    savePicture(library + "/a.jpg", Qt::red);
    savePicture(library + "/C.JPEG", Qt::blue);
    savePicture(library + "/d.png", Qt::black);  // not a library picture
    savePicture(library + "/logos/e.jpg", Qt::yellow);
    const QString programFolder = TPCostomImage::programFolder();
    // The library is looked up under the program folder, so it is pointed at data until the page
    // has read it and then restored.
    TPCostomImage::setProgramFolder(data.path());

    TQELImage image;
    ImageLibraryPage page;
    QSignalSpy changed(&page, &SettingsPage::changed);
    page.setField(&image);
    page.resize(278, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    TPCostomImage::setProgramFolder(programFolder);
    QCOMPARE(page.folder(), QDir::cleanPath(library));
    // Only the bmp and jpg pictures are listed, sorted without regard to case (a, b, C), and the
    // upper-case suffix JPEG still counts.
    QCOMPARE(itemTexts(page.thumbnails()), QStringList({"a.jpg", "b.bmp", "C.JPEG"}));
    // ".." is listed even at the library's own folder.
    QCOMPARE(itemTexts(page.folders()), QStringList({"..", "logos"}));
    QVERIFY(!page.thumbnails()->item(0)->icon().isNull());

    QListWidgetItem *green = itemNamed(page.thumbnails(), "b.bmp");
    // Scrolled into view so the centre of its rectangle lies inside the viewport for the click.
    page.thumbnails()->scrollToItem(green);
    QTest::mouseClick(page.thumbnails()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      page.thumbnails()->visualItemRect(green).center());
    QVERIFY(image.hasPicture());
    const QRgb middle = image.picture().pixel(30, 20);
    // The middle pixel must be clearly green and not red, so the loaded picture is b.bmp.
    QVERIFY2(qGreen(middle) > 200 && qRed(middle) < 60, qPrintable(QColor(middle).name()));
    QCOMPARE(changed.size(), 1);

    page.folders()->setCurrentItem(itemNamed(page.folders(), "logos"));
    // Return on a folder item enters it, here showing only e.jpg.
    QTest::keyClick(page.folders(), Qt::Key_Return);
    QCOMPARE(itemTexts(page.thumbnails()), QStringList{"e.jpg"});
    page.folders()->setCurrentItem(itemNamed(page.folders(), ".."));
    QTest::keyClick(page.folders(), Qt::Key_Return);
    QCOMPARE(page.folder(), QDir::cleanPath(library));

    UrlRecorder browser;
    QDesktopServices::setUrlHandler("file", &browser, "open");
    QTest::mouseClick(page.openFolderButton(), Qt::LeftButton);
    // The handler is removed right after the click so no later code keeps using the recorder.
    QDesktopServices::unsetUrlHandler("file");
    QCOMPARE(browser.opened, QList<QUrl>{QUrl::fromLocalFile(QDir::cleanPath(library))});
  }

  // The role page marks the field's role number and sets the number the user picks.
  void rolePage_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    // -1 and 13 have no button, so no role is shown checked.
    QTest::newRow("none stored") << -1 << "";
    QTest::newRow("no button") << 13 << "";
    QTest::newRow("nothing") << 0 << "无";
    QTest::newRow("recipient") << 2 << "收件人";
    QTest::newRow("either telephone") << 14 << "固定电话/移动电话";
  }
  void rolePage() {
    QFETCH(int, stored);
    QFETCH(QString, shown);
    TQELLabel label;
    label.setDbStoreFlag(stored);
    RolePage page;
    QSignalSpy changed(&page, &SettingsPage::changed);
    page.setField(&label);
    page.show();
    QCOMPARE(checkedTexts(page.roles()).join(""), shown);
    QCOMPARE(changed.size(), 0);
    // The button id is the stored number: button 4 stores 4, shown as "地址".
    clickIndicator(page.roles()->button(4));
    QCOMPARE(label.dbStoreFlag(), 4);
    QCOMPARE(checkedTexts(page.roles()), QStringList{"地址"});
    QCOMPARE(changed.size(), 1);
  }
};

// Creates the application object and runs each private slot as a test; the moc include is needed
// because the Q_OBJECT classes sit in this .cpp.
QTEST_MAIN(TestSettingsPages)
#include "tst_settings_pages.moc"
