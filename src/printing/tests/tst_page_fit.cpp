// The page a template asks of the printer and the fields that would fall off it.
#include "printing/cups_printers.h"
#include "printing/page_fit.h"
#include "printing/printitemsource.h"

#include <QtTest>

using namespace op;

// Lets LayoutSettings values go into QTest data columns.
Q_DECLARE_METATYPE(op::LayoutSettings)

namespace {

// Print and base rectangles are the same design-pixel rectangle.
PrintItem textItem(const QString &text, const ItemRect &rect) {
  PrintItem item;
  item.PrintType = kPrintText;
  item.PrintRect = rect;
  item.BaseRect = rect;
  item.setText(text);
  return item;
}

}  // namespace

class TestPageFit : public QObject {
  Q_OBJECT

 private slots:
  // The page follows the form as it lies: landscape when wider than high, portrait otherwise,
  // square included; a zero dimension falls back to A4 portrait.
  void templatePage_data() {
    QTest::addColumn<QSize>("real");
    QTest::addColumn<QSizeF>("paper");  // the paper as it lies when printed, millimetres
    QTest::addColumn<int>("orientation");
    QTest::newRow("wider than high") << QSize(241, 140) << QSizeF(241, 140) << int(QPageLayout::Landscape);
    QTest::newRow("higher than wide") << QSize(100, 300) << QSizeF(100, 300) << int(QPageLayout::Portrait);
    QTest::newRow("square") << QSize(150, 150) << QSizeF(150, 150) << int(QPageLayout::Portrait);
    QTest::newRow("A4 itself") << QSize(210, 297) << QSizeF(210, 297) << int(QPageLayout::Portrait);
    QTest::newRow("no size: A4") << QSize(0, 140) << QSizeF(210, 297) << int(QPageLayout::Portrait);
  }
  void templatePage() {
    QFETCH(QSize, real);
    QFETCH(QSizeF, paper);
    QFETCH(int, orientation);
    const QPageLayout layout = TemplatePageLayout(real.width(), real.height());
    QVERIFY(layout.isValid());
    QCOMPARE(int(layout.orientation()), orientation);
    const QSizeF full = layout.fullRect(QPageLayout::Millimeter).size();
    QVERIFY2(qAbs(full.width() - paper.width()) < 0.5 && qAbs(full.height() - paper.height()) < 0.5,
             qPrintable(QString("%1 x %2").arg(full.width()).arg(full.height())));
    // Template pages carry no margins, so design coordinates map onto the whole paper.
    QCOMPARE(layout.margins(), QMarginsF());
  }

  // A layout run asks for a sheet holding every cell, the last one with the whole template.
  void sheetPage_data() {
    QTest::addColumn<LayoutSettings>("layout");
    QTest::addColumn<QSizeF>("paper");
    // The template is 241 x 140 mm in every row.
    QTest::newRow("layout off: the template") << LayoutSettings{false, 3, 60, 2, 40} << QSizeF(241, 140);
    QTest::newRow("one copy a sheet: the template") << LayoutSettings{true, 1, 60, 1, 40} << QSizeF(241, 140);
    // Steps smaller than the form: one step plus the form, 60 + 241 = 301 wide and 40 + 140 = 180
    // high.
    QTest::newRow("2 x 2, steps below the form") << LayoutSettings{true, 2, 60, 2, 40} << QSizeF(301, 180);
    // Steps larger than the form give each cell a full step: 3 x 250 = 750 wide and 1 x 150 = 150
    // high, more than the 2 x 250 + 241 = 741 and 140 the form alone needs.
    QTest::newRow("3 x 1, steps beyond the form") << LayoutSettings{true, 3, 250, 1, 150} << QSizeF(750, 150);
    // Three 150 mm rows make 450 mm down the roll, and a column step of 0 leaves the width at the
    // form's 241.
    QTest::newRow("1 x 3 labels down a roll") << LayoutSettings{true, 1, 0, 3, 150} << QSizeF(241, 450);
  }
  void sheetPage() {
    QFETCH(LayoutSettings, layout);
    QFETCH(QSizeF, paper);
    const QPageLayout sheet = SheetPageLayout(layout, 241, 140);
    const QSizeF full = sheet.fullRect(QPageLayout::Millimeter).size();
    QVERIFY2(qAbs(full.width() - paper.width()) < 0.5 && qAbs(full.height() - paper.height()) < 0.5,
             qPrintable(QString("%1 x %2").arg(full.width()).arg(full.height())));
  }

  // What a print job asks CUPS for: a custom paper as the page stands, never turned; a paper of the
  // printer's list by its name, turned by the orientation; never scaled.
  void jobOptions_data() {
    QTest::addColumn<QPageLayout>("page");
    QTest::addColumn<QByteArray>("media");
    QTest::addColumn<QByteArray>("orientation");
    const PrinterMedia a4{"iso_a4_210x297mm", "A4", QSizeF(210, 297), {}};
    // Custom sizes are named width x height in millimetres and always request IPP portrait (3);
    // list papers go by media name, with 4 for landscape.
    QTest::newRow("wide form") << TemplatePageLayout(241, 140) << QByteArray("Custom.241x140mm") << QByteArray("3");
    QTest::newRow("tall form") << TemplatePageLayout(100, 300) << QByteArray("Custom.100x300mm") << QByteArray("3");
    QTest::newRow("A4 landscape from the list")
        << MediaPageLayout(a4, QPageLayout::Landscape) << QByteArray("iso_a4_210x297mm") << QByteArray("4");
    QTest::newRow("A4 portrait from the list")
        << MediaPageLayout(a4, QPageLayout::Portrait) << QByteArray("iso_a4_210x297mm") << QByteArray("3");
    // An inch-sized list paper is still requested by its list name, not as a millimetre custom
    // size.
    const PrinterMedia fanfold{"na_fanfold-us_11x14.875in", "Fanfold", QSizeF(279.4, 377.825), {}};
    QTest::newRow("inch paper from the list") << MediaPageLayout(fanfold, QPageLayout::Portrait)
                                              << QByteArray("na_fanfold-us_11x14.875in") << QByteArray("3");
  }
  void jobOptions() {
    QFETCH(QPageLayout, page);
    QFETCH(QByteArray, media);
    QFETCH(QByteArray, orientation);
    QHash<QByteArray, QByteArray> options;
    // A hash makes lookups by option name independent of the order the pairs come in.
    for (const auto &[key, value] : CupsJobOptions(page, 2)) options.insert(key, value);
    QCOMPARE(options.value("media"), media);
    QCOMPARE(options.value("orientation-requested"), orientation);
    QCOMPARE(options.value("print-scaling"), QByteArray("none"));
    QCOMPARE(options.value("copies"), QByteArray("2"));
  }

  // 100 x 100 mm at 254 dpi on screen and paper: one design pixel is one device pixel, the page 1000 x 1000.
  void fieldsOutside_data() {
    QTest::addColumn<int>("printLeft");
    QTest::addColumn<QStringList>("outside");
    QTest::newRow("no offset") << 0 << QStringList{"右边", "左边"};
    // Unit for unit, 100 moves B's right edge from 950 to 1050, off the page, and E's left edge
    // from -30 to 70, back on; with 40, B ends at 990 and E starts at 10, leaving only C off.
    QTest::newRow("offset pushes a field off") << 100 << QStringList{"右边", "靠右"};
    QTest::newRow("offset brings one back") << 40 << QStringList{"右边"};
  }
  void fieldsOutside() {
    QFETCH(int, printLeft);
    QFETCH(QStringList, outside);
    // The right source holds one item off the page and one inside, so a field counts as outside
    // when any of its items is.
    ItemListSource inside({textItem("A", {10, 10, 100, 40})});
    ItemListSource nearRight({textItem("B", {850, 10, 950, 40})});
    ItemListSource right({textItem("C", {950, 50, 1100, 80}), textItem("D", {10, 90, 50, 120})});
    ItemListSource left({textItem("E", {-30, 10, 20, 40})});
    ItemListSource blank({textItem("  ", {1200, 10, 1300, 40})});  // prints nothing
    PrintTemplate tpl;
    tpl.RealWidth = 100;
    tpl.RealHeight = 100;
    tpl.DesignWidth = 1000;
    tpl.DesignHeight = 1000;
    tpl.PrintLeft = printLeft;
    tpl.RealType = 0;  // printer pixels
    PrintEnvironment env;
    env.screenDpiX = env.screenDpiY = 254;
    ImageTarget page(QSize(1000, 1000), 254, 254);
    // The blank field lies wholly past the right edge but must not be listed, because its text
    // draws nothing.
    const std::vector<NamedPrintSource> fields = {
        {"里面", &inside}, {"靠右", &nearRight}, {"右边", &right}, {"左边", &left}, {"空白", &blank}};
    QStringList found = FieldsOffThePage(tpl, fields, env, page);
    // The order of the fields is kept; compare as sets of names.
    found.sort();
    outside.sort();
    QCOMPARE(found, outside);
    // A bounds rectangle from -2000 to 4000 each way holds every field, so nothing is outside.
    QVERIFY(FieldsOutside(tpl, fields, env, page, QRect(-2000, -2000, 6000, 6000)).isEmpty());
  }
};

QTEST_MAIN(TestPageFit)
#include "tst_page_fit.moc"
