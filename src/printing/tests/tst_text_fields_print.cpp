// Labels and edits written by the document writer, read back into the run registry, filled and printed
// through the one-copy path into a 300-dpi PDF: the ink of every text lies in the rectangle its item
// computes, aligned as the field says.
#include <QPainter>
#include <QProcess>

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "controls/currency_label.h"
#include "controls/edit.h"
#include "controls/field_kinds.h"
#include "controls/label.h"
#include "controls/personcard_edit.h"
#include "controls/zipcode_edit.h"
#include "document/control_registry.h"
#include "document/document_reader.h"
#include "document/document_writer.h"
#include "document/edit_panels.h"
#include "document/interfaces.h"
#include "printing/history_reprint.h"
#include "printing/print_template.h"
#include "printing/printblock.h"
#include "printing/printonecopy.h"
#include "printing/printrecord.h"
#include "printing/printtarget.h"
#include "testsupport/document_skeleton.h"
#include "testsupport/ink_box.h"

using namespace op;

namespace {

constexpr int kDpi = 300;
struct LabelSpec {
  QString caption;
  QRect rect;
  int textStyle;
  int angle;
};

QString writeTemplate(const QList<LabelSpec> &labels, const QRect &editRect) {
  setDesignMode(true);
  TEditPanels document;
  document.SetTitle(QStringLiteral("送货单"));
  for (const LabelSpec &spec : labels) {
    auto *label = new TQELLabel(&document);
    label->setGeometry(spec.rect);
    label->setCaption(spec.caption);
    label->setTextStyle(spec.textStyle);
    label->setFontExtStyle(spec.angle);
    label->setFontSize(14);
  }
  auto *edit = new TQELEdit(&document);
  edit->setName(QStringLiteral("Edit1"));
  edit->setGeometry(editRect);
  edit->setFontSize(14);
  const QString text = writeDocumentOnSkeleton(document, kDocumentSkeleton, designRegistry());
  setDesignMode(false);
  return text;
}

QRect toRect(const ItemRect &r) {
  return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
}

// One copy of a document on a 200 × 120 mm sheet (756 × 454 design pixels, scale 1) through the one-copy
// path into a PDF, looked at as a 300-dpi page: the page and each item's rectangle on it.
struct PrintedPage {
  QImage page;
  QList<QRect> cells;
  std::vector<PrintItem> items;
  QByteArray record;  // the print record the history stores
};

PrintedPage printDocument(const QString &documentText, const std::function<void(TEditPanels &)> &fill = {}) {
  PrintedPage printed;
  auto document = readDocument(documentText);
  if (!document) return printed;
  document->setPanelSize(QSize(756, 454));
  if (fill) fill(*document);
  const QString custom = QStringLiteral("<Root><REALWIDTH VALUE=\"200\"/><REALHEIGHT VALUE=\"120\"/></Root>");
  PrintTemplate tpl = PrintTemplateOfDocument(*document, custom);
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("copy.pdf"));
  PdfTarget target(pdf, kDpi, QPageSize(QSizeF(200, 120), QPageSize::Millimeter));
  if (!target.beginDocument(tpl.Title)) return printed;
  TPrintJobParams job;
  job.OwnDocument = false;
  job.Printer = &target;
  PrintCopyOutput output;
  if (!PrintOneCopy(1, job, &tpl, PrintEnvironment(), &output) || !target.endDocument()) return printed;
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  QProcess::execute(pdftoppm, {"-r", QString::number(kDpi), "-png", "-singlefile", pdf, dir.filePath("p")});
  printed.page = QImage(dir.filePath(QStringLiteral("p.png"))).convertToFormat(QImage::Format_RGB32);
  if (const auto items = ReadPrintBlockItems(output.scaledBlock)) printed.items = *items;
  printed.record = output.record;
  for (const PrintItem &item : printed.items)
    printed.cells.append(toRect(item.PrintRect).translated(output.originX, output.originY));
  return printed;
}

QString describe(const QRect &ink, const QRect &cell) {
  return QStringLiteral("ink %1,%2 %3x%4, cell %5,%6 %7x%8")
      .arg(ink.x())
      .arg(ink.y())
      .arg(ink.width())
      .arg(ink.height())
      .arg(cell.x())
      .arg(cell.y())
      .arg(cell.width())
      .arg(cell.height());
}

// Where the ink lies along the writing direction of a text turned by `angle`: -1 at the start of the cell,
// 0 centred, 1 at its end; 2 when none of these within `slack` pixels.
int placeAlongWriting(const QRect &ink, const QRect &cell, int angle, int slack) {
  const bool vertical = angle == 900 || angle == 2700;
  const int inkLow = vertical ? ink.top() : ink.left(), inkHigh = vertical ? ink.bottom() : ink.right();
  const int cellLow = vertical ? cell.top() : cell.left(), cellHigh = vertical ? cell.bottom() : cell.right();
  // Texts turned 900 start at the bottom, 1800 at the right.
  const bool reversed = angle == 900 || angle == 1800;
  const int toStart = reversed ? cellHigh - inkHigh : inkLow - cellLow;
  const int toEnd = reversed ? inkLow - cellLow : cellHigh - inkHigh;
  if (qAbs(toStart - toEnd) <= 2 * slack && toStart > slack && toEnd > slack) return 0;
  if (toStart <= slack) return -1;
  if (toEnd <= slack) return 1;
  return 2;
}

}  // namespace

class TestTextFieldsPrint : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { registerFieldKinds(); }
  void textsLandInTheirRectangles();
  void turnedTextStaysInItsBox_data();
  void turnedTextStaysInItsBox();
  void moneyLabelAlignment_data();
  void moneyLabelAlignment();
  void historyPreviewDrawsBoxesWherePrinted_data();
  void historyPreviewDrawsBoxesWherePrinted();
};

void TestTextFieldsPrint::historyPreviewDrawsBoxesWherePrinted_data() {
  QTest::addColumn<bool>("idCard");
  QTest::addColumn<int>("angle");
  QTest::addColumn<QRect>("field");
  QTest::newRow("postal code") << false << 0 << QRect(300, 150, 130, 24);
  QTest::newRow("postal code turned 900") << false << 900 << QRect(300, 150, 130, 24);
  QTest::newRow("postal code turned 2700") << false << 2700 << QRect(200, 250, 130, 24);
  QTest::newRow("postal code turned 1800") << false << 1800 << QRect(300, 150, 130, 24);
  QTest::newRow("ID card") << true << 0 << QRect(150, 300, 400, 24);
  QTest::newRow("ID card turned 900") << true << 900 << QRect(150, 300, 400, 24);
}

// The history viewer's preview draws a logged copy on the unturned template: every box where the field is.
void TestTextFieldsPrint::historyPreviewDrawsBoxesWherePrinted() {
  QFETCH(bool, idCard);
  QFETCH(int, angle);
  QFETCH(QRect, field);
  setDesignMode(true);
  TEditPanels document;
  TPCustomZipCodeEdit *edit =
      idCard ? static_cast<TPCustomZipCodeEdit *>(new TPersonCardCodeEdit(&document)) : new TQELZipCodeEdit(&document);
  edit->setGeometry(field);
  edit->setFontExtStyle(angle);
  const QString text = writeDocumentOnSkeleton(document, kDocumentSkeleton, designRegistry());
  setDesignMode(false);
  const QString value = idCard ? QStringLiteral("11010519491231002X") : QStringLiteral("100080");
  const PrintedPage printed = printDocument(text, [&](TEditPanels &read) {
    for (QObject *child : read.children())
      if (auto *boxes = qobject_cast<TPCustomZipCodeEdit *>(child)) boxes->setZipCodeStr(value);
  });
  const auto record = ReadPrintRecord(printed.record);
  QVERIFY(record);

  QImage preview(800, 500, QImage::Format_RGB32);
  preview.fill(Qt::white);
  {
    QPainter painter(&preview);
    QVERIFY(DrawRecordPreview(*record, painter, 0, 0));
  }
  const QRect ink = inkBox(preview);
  QVERIFY2(!ink.isNull(), "nothing drawn");
  QVERIFY2(field.adjusted(-2, -2, 2, 2).contains(ink), qPrintable(describe(ink, field)));
  // Every box drew its character: the ink runs from the first box to the last.
  QVERIFY2(ink.width() > field.width() * 2 / 3, qPrintable(describe(ink, field)));
}

void TestTextFieldsPrint::turnedTextStaysInItsBox_data() {
  QTest::addColumn<int>("angle");
  QTest::addColumn<int>("textStyle");
  QTest::addColumn<int>("expectedPlace");  // -1 start, 0 centre, 1 end of the writing direction
  QTest::addColumn<QRect>("field");
  // Turned fields are designed on the turned sheet (756 × 454 pixels): each of these lies on the page.
  const QMap<int, QRect> fields{
      {0, {200, 200, 320, 30}}, {900, {400, 200, 320, 30}}, {1800, {200, 200, 320, 30}}, {2700, {60, 200, 320, 30}}};
  for (const int angle : fields.keys())
    for (const int style : {1, 2, 3}) {
      const char *names[] = {"", "left", "centre", "right"};
      QTest::addRow("%d %s", angle, names[style]) << angle << style << style - 2 << fields[angle];
    }
}

void TestTextFieldsPrint::turnedTextStaysInItsBox() {
  QFETCH(int, angle);
  QFETCH(int, textStyle);
  QFETCH(int, expectedPlace);
  QFETCH(QRect, field);
  if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
    QSKIP("pdftoppm (poppler-utils) is not installed");
  // The box is far longer than the text along the writing direction and a little higher than the text.
  const PrintedPage printed =
      printDocument(writeTemplate({{QStringLiteral("转向"), field, textStyle, angle}}, {700, 20, 40, 30}));
  QVERIFY(!printed.page.isNull());
  QCOMPARE(printed.items.front().FontExtValue, angle);
  const QRect cell = printed.cells.front();
  const QRect ink = inkBox(printed.page, cell.adjusted(-200, -200, 200, 200));
  QVERIFY2(!ink.isNull(), "nothing drawn");
  QVERIFY2(cell.adjusted(-1, -1, 1, 1).contains(ink), qPrintable(describe(ink, cell)));
  QVERIFY2(placeAlongWriting(ink, cell, angle, kDpi / 25) == expectedPlace, qPrintable(describe(ink, cell)));
}

void TestTextFieldsPrint::moneyLabelAlignment_data() {
  QTest::addColumn<int>("textStyle");
  QTest::addColumn<int>("expectedPlace");
  // Styles other than 1, 2 and 3 reach the page as they are stored and print from the left edge.
  QTest::newRow("0 prints left") << 0 << -1;
  QTest::newRow("1 left") << 1 << -1;
  QTest::newRow("2 centred") << 2 << 0;
  QTest::newRow("3 right") << 3 << 1;
  QTest::newRow("7 prints left") << 7 << -1;
}

void TestTextFieldsPrint::moneyLabelAlignment() {
  QFETCH(int, textStyle);
  QFETCH(int, expectedPlace);
  if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
    QSKIP("pdftoppm (poppler-utils) is not installed");
  setDesignMode(true);
  TEditPanels document;
  auto *label = new TQELCurrencyLabel(&document);
  label->setGeometry({100, 100, 500, 30});
  label->setTextStyle(textStyle);
  label->setFontSize(14);
  const QString text = writeDocumentOnSkeleton(document, kDocumentSkeleton, designRegistry());
  setDesignMode(false);
  const PrintedPage printed = printDocument(text, [](TEditPanels &read) {
    for (QObject *child : read.children())
      if (auto *money = qobject_cast<TQELCurrencyLabel *>(child))
        money->setAmount(MoneyAmount::fromHundredths(false, 12345));
  });
  QVERIFY(!printed.page.isNull());
  QCOMPARE(printed.items.front().TextStyle, textStyle);
  const QRect cell = printed.cells.front();
  const QRect ink = inkBox(printed.page, cell.adjusted(-100, -100, 100, 100));
  QVERIFY2(cell.adjusted(-1, -1, 1, 1).contains(ink), qPrintable(describe(ink, cell)));
  QVERIFY2(placeAlongWriting(ink, cell, 0, kDpi / 25) == expectedPlace, qPrintable(describe(ink, cell)));
}

void TestTextFieldsPrint::textsLandInTheirRectangles() {
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (pdftoppm.isEmpty()) QSKIP("pdftoppm (poppler-utils) is not installed");

  // Design pixels at 96 dpi on a 200 × 120 mm sheet: 756 × 454 pixels, so the design scale is 1.
  const QList<LabelSpec> labels = {
      {QStringLiteral("左对齐"), {120, 20, 200, 40}, 1, 0},
      {QStringLiteral("居中"), {120, 80, 200, 40}, 2, 0},
      {QStringLiteral("右对齐"), {120, 140, 200, 40}, 3, 0},
      // Turned fields are designed as on the turned sheet: the page turns with them.
      {QStringLiteral("竖排九十"), {450, 400, 300, 40}, 1, 900},
      {QStringLiteral("竖排二七零"), {100, 400, 300, 40}, 1, 2700},
  };
  const QString documentText = writeTemplate(labels, {120, 220, 200, 40});

  auto document = readDocument(documentText);
  QVERIFY(document);
  document->setPanelSize(QSize(756, 454));
  IQELRunData *edit = nullptr;
  for (QObject *child : document->children())
    if (auto *field = qobject_cast<TQELEdit *>(child)) edit = query<IQELRunData>(field->GetDesign());
  QVERIFY(edit);
  edit->SetRunValue(QStringLiteral("张三 13800138000"));

  const QString custom = QStringLiteral("<Root><REALWIDTH VALUE=\"200\"/><REALHEIGHT VALUE=\"120\"/></Root>");
  PrintTemplate tpl = PrintTemplateOfDocument(*document, custom);
  QCOMPARE(int(tpl.Sources.size()), labels.size() + 1);

  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("copy.pdf"));
  PdfTarget target(pdf, kDpi, QPageSize(QSizeF(200, 120), QPageSize::Millimeter));
  QVERIFY(target.beginDocument(tpl.Title));
  TPrintJobParams job;
  job.OwnDocument = false;
  job.Printer = &target;
  PrintEnvironment env;
  PrintCopyOutput output;
  QVERIFY(PrintOneCopy(1, job, &tpl, env, &output));
  QVERIFY(target.endDocument());

  const auto items = ReadPrintBlockItems(output.scaledBlock);
  QVERIFY(items && items->size() == size_t(labels.size() + 1));
  QCOMPARE(QProcess::execute(pdftoppm, {"-r", QString::number(kDpi), "-png", "-singlefile", pdf, dir.filePath("p")}),
           0);
  const QImage page = QImage(dir.filePath(QStringLiteral("p.png"))).convertToFormat(QImage::Format_RGB32);
  QVERIFY(!page.isNull());

  for (size_t i = 0; i < items->size(); ++i) {
    const PrintItem &item = (*items)[i];
    const QRect cell = toRect(item.PrintRect).translated(output.originX, output.originY);
    // Everything drawn near the cell belongs to this item: the fields are far apart.
    const QRect ink = inkBox(page, cell.adjusted(-60, -60, 60, 60));
    QVERIFY2(!ink.isNull(), qPrintable(QStringLiteral("item %1 drew nothing").arg(i)));
    QVERIFY2(cell.adjusted(-1, -1, 1, 1).contains(ink),
             qPrintable(QStringLiteral("item %1: ink %2,%3 %4x%5 outside cell %6,%7 %8x%9")
                            .arg(i)
                            .arg(ink.x())
                            .arg(ink.y())
                            .arg(ink.width())
                            .arg(ink.height())
                            .arg(cell.x())
                            .arg(cell.y())
                            .arg(cell.width())
                            .arg(cell.height())));
    if (item.FontExtValue != 0) continue;
    const int slack = kDpi / 25;  // side bearing of the first or last glyph
    switch (item.HasTextStyle ? item.TextStyle : 1) {
      case 2:
        QVERIFY(qAbs(ink.center().x() - cell.center().x()) <= slack);
        break;
      case 3:
        QVERIFY(cell.right() - ink.right() <= slack);
        break;
      default:
        QVERIFY(ink.left() - cell.left() <= slack);
    }
  }
}

QTEST_MAIN(TestTextFieldsPrint)
#include "tst_text_fields_print.moc"
