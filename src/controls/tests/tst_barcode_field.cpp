/*
 * Qt Test cases for the one-dimensional barcode field TQel1dCode, driven mostly through its
 * TPBarCodeDesigned design object, which designOf reaches by dynamic_cast. initTestCase registers
 * the barcode class and turns design mode on before any case runs. cleanup then requires the
 * design registry to be empty after each case, so every case must destroy what it creates by the
 * end of its scope. The cases cover published properties and defaults, the height floor, checksum
 * settings, links to a serial source, data binding, print items and their byte form, encoding
 * errors, and a write-read-write document round trip.
 */
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "barcode/barcode_types.h"
#include "controls/barcode_field.h"
#include "controls/edit.h"
#include "controls/label.h"
#include "core/codepage936.h"
#include "document/class_registry.h"
#include "document/control_registry.h"
#include "document/document_reader.h"
#include "document/document_writer.h"
#include "document/edit_panels.h"
#include "document/printitem.h"
#include "testsupport/document_skeleton.h"

using namespace op;

namespace fake {

// Stands in for the product serial: the barcode recognises it by class name only.
class TCustomProductSerial : public TQELEdit {
  Q_OBJECT

 public:
  using TQELEdit::TQELEdit;
};

}  // namespace fake

namespace {

// Yields null if the design object is of another type.
TPBarCodeDesigned *designOf(TPCostomBarCode &barcode) {
  return dynamic_cast<TPBarCodeDesigned *>(barcode.designObject());
}

}  // namespace

class TestBarcodeField : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Registration must come before the by-name creation in createdByClassName, and design mode
    // decides which registry new fields join: the one cleanup inspects.
    registerBarcodeClass();
    setDesignMode(true);
  }
  // Every field must be gone from the design registry after each case, so fields live on the stack
  // or under a document or owner that dies with the case.
  void cleanup() { QCOMPARE(designRegistry().fields().size(), 0); }

  void publishedOrderAndDefaults() {
    TQel1dCode barcode;
    QStringList names;
    // The list is compared in order, so reordering the published properties fails here even if
    // every name is kept.
    for (const PropertyDescriptor &descriptor : designOf(barcode)->publishedProperties()) names << descriptor.name;
    QCOMPARE(names,
             QStringList({"Top", "Left", "Height", "Width", "ImageData", "ControlName", "ControlId", "FontExtStyle",
                          "BarCodeText", "DateLinkId", "BarCode1DType", "BarCode1DCheckSum", "BarCodeTextType",
                          "BarCodeSubTextType", "BarCodeSubTextMax", "BarCodeSubTextMin", "DbStoreFlag"}));
    QCOMPARE(barcode.geometry().size(), QSize(50, 20));
    QCOMPARE(barcode.barCodeType(), int(bcCodeEAN13));
    QCOMPARE(designOf(barcode)->GetFontName(), QStringLiteral("Arial"));
    QCOMPARE(designOf(barcode)->GetDbStoreFlag(), -1);
    QCOMPARE(designOf(barcode)->GetHelpText(), QStringLiteral("一维条码组件"));
    // the designer's capabilities
    QVERIFY(query<IQel1dBarCodeDesign>(barcode.GetDesign()));
    QVERIFY(query<IQELSerialDataBind>(barcode.GetDesign()));
    QVERIFY(query<IQELFontDesign>(barcode.GetDesign()));
    QVERIFY(!query<IQELEvent>(barcode.GetDesign()));
    // ImageData is published, but a value written to it is dropped and reading it back gives an
    // empty string.
    setPropertyText(*designOf(barcode), QStringLiteral("ImageData"), QStringLiteral("_9j_4AAQ"));
    QCOMPARE(propertyText(*designOf(barcode), QStringLiteral("ImageData")), QString());
    // A barcode yields a single print item, whatever its text.
    QCOMPARE(barcode.GetPrintData()->GetPrintDataCount(), 1);
  }

  void createdByClassName() {
    QObject owner;
    auto *barcode =
        qobject_cast<TQel1dCode *>(ClassRegistry::instance().create(QStringLiteral(" tqel1dcode "), &owner));
    QVERIFY(barcode);
    QCOMPARE(barcode->text(), QString());
  }

  // The rows show the height raised to at least 2/5 of the width, truncated: width 100 needs 40,
  // width 101 needs 40.4 → 40, and width 6 needs 2.4 → 2. A width under 5 is treated as 5, so 4 ×
  // 1 becomes 4 × 2 (5 × 2/5 = 2). A height already above the floor, such as 90, is kept.
  void neverFlatterThanTwoToFive_data() {
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<QSize>("result");
    QTest::newRow("100 x 10") << QSize(100, 10) << QSize(100, 40);
    QTest::newRow("4 x 1 counts as width 5") << QSize(4, 1) << QSize(4, 2);
    QTest::newRow("6 x 1") << QSize(6, 1) << QSize(6, 2);
    QTest::newRow("101 x 0 truncates") << QSize(101, 0) << QSize(101, 40);
    QTest::newRow("taller stays") << QSize(100, 90) << QSize(100, 90);
  }
  void neverFlatterThanTwoToFive() {
    QFETCH(QSize, requested);
    QFETCH(QSize, result);
    TQel1dCode barcode;
    QList<QRect> seen;
    // Records every geometryChanged rectangle, so the case can check that no emission carried the
    // requested, flatter size.
    connect(&barcode, &QelField::geometryChanged, this, [&](const QRect &rect) { seen << rect; });
    barcode.setGeometry(QRect(QPoint(7, 9), requested));
    QCOMPARE(barcode.geometry(), QRect(QPoint(7, 9), result));
    // observers never see the flattened size
    for (const QRect &rect : seen) QCOMPARE(rect.size(), result);
    // widening through the property object raises the height as well
    designOf(barcode)->SetWidth(result.width() * 2);
    // Doubling the width through SetWidth recomputes the floor. For 100 × 40, the new width 200
    // needs 80, so the height becomes max(40, 80) = 80. For 100 × 90, the height stays 90.
    QCOMPARE(barcode.height(), qMax(result.height(), TPCostomBarCode::minimumHeight(result.width() * 2)));
  }

  // Starting from csmNone shows that turning the checksum on selects modulo 10. Turning it off
  // clears checksum() but keeps whichever method is set.
  void checkSumMethod() {
    TQel1dCode barcode;
    barcode.setCheckSumMethod(csmNone);
    designOf(barcode)->SetBarCodeCheckSum(false);
    QCOMPARE(barcode.checkSumMethod(), csmNone);  // false keeps the method
    designOf(barcode)->SetBarCodeCheckSum(true);
    QCOMPARE(barcode.checkSumMethod(), csmModulo10);
    designOf(barcode)->SetBarCodeCheckSum(false);
    QVERIFY(!barcode.checksum());
    QCOMPARE(barcode.checkSumMethod(), csmModulo10);
  }

  void hint() {
    TQel1dCode barcode;
    barcode.setBarCodeType(bcCode128B);
    barcode.setText(QStringLiteral("AB-12"));
    // The hint joins a type line and a content line with CR LF.
    QCOMPARE(barcode.hint(), QStringLiteral("条码类型:Code128B\r\n条码内容:AB-12"));
  }

  void followsSerialByIdentity() {
    TEditPanels document;
    auto *serial = new fake::TCustomProductSerial(&document);
    TQel1dCode barcode(&document);
    // The id is given in lower case with trailing blanks, yet the link still resolves to the
    // serial. DateLinkId reads back the serial's own spelling, so matching ignores case and
    // surrounding spaces.
    designOf(barcode)->SetDateLinkId(serial->GetID().toLower() + QStringLiteral("  "));
    QCOMPARE(barcode.link(), serial);
    QCOMPARE(designOf(barcode)->DateLinkId(), serial->GetID());
    serial->setText(QStringLiteral("20240001"));  // the serial pushes its text
    QCOMPARE(barcode.text(), QStringLiteral("20240001"));
    // relinking leaves the old source's listeners
    designOf(barcode)->SetDateLinkId(QString());
    QVERIFY(!barcode.link());
    // Once unlinked, new serial text no longer reaches the barcode, which keeps the last value it
    // received.
    serial->setText(QStringLiteral("20240002"));
    QCOMPARE(barcode.text(), QStringLiteral("20240001"));
    designOf(barcode)->SetDateLinkId(serial->GetID());
    delete serial;  // a deleted source leaves no dangling link
    // Deleting the source clears the stored id as well as the link pointer.
    QCOMPARE(designOf(barcode)->DateLinkId(), QString());
  }

  // A source that is not the serial class can still feed text when it offers subscriptions. link()
  // stays null and DateLinkId reads empty, because only the serial class produces a link.
  void otherSourcesAreListenedToButNotLinked() {
    TEditPanels document;
    TQELEdit edit(&document);
    TQELLabel label(&document);
    TQel1dCode barcode(&document);
    designOf(barcode)->SetDateLinkId(edit.GetID());
    QVERIFY(!barcode.link());
    QCOMPARE(designOf(barcode)->DateLinkId(), QString());
    edit.setText(QStringLiteral("690123456789"));  // an edit offers subscriptions: the barcode still follows
    QCOMPARE(barcode.text(), QStringLiteral("690123456789"));
    designOf(barcode)->SetDateLinkId(label.GetID());  // a label offers none
    QVERIFY(!barcode.link());
    // Switching to the label dropped the edit's subscription, so the edit's new text is ignored.
    edit.setText(QStringLiteral("1"));
    QCOMPARE(barcode.text(), QStringLiteral("690123456789"));
    // An id that matches no field leaves the barcode unlinked, and the call does not fail.
    designOf(barcode)->SetDateLinkId(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));  // nobody
    QVERIFY(!barcode.link());
  }

  // Columns: the bind type set, whether the bind name is the serial's id or a column name, whether
  // a link results, and whether SetBindValue reaches the text. In these rows only type 3 with the
  // serial's id links. Types 0 and 2 take the value. Type -1 discards the name and ignores the
  // value.
  void binding_data() {
    QTest::addColumn<int>("bindType");
    QTest::addColumn<bool>("nameTheSerial");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<bool>("takesValue");
    QTest::newRow("serial by bind name") << 3 << true << true << true;
    QTest::newRow("serial type without a serial") << 3 << false << false << false;
    QTest::newRow("dictionary entry") << 0 << true << false << true;
    QTest::newRow("data column") << 2 << true << false << true;
    QTest::newRow("unbound ignores name and value") << -1 << true << false << false;
  }
  void binding() {
    QFETCH(int, bindType);
    QFETCH(bool, nameTheSerial);
    QFETCH(bool, linked);
    QFETCH(bool, takesValue);
    TEditPanels document;
    fake::TCustomProductSerial serial(&document);
    TQel1dCode barcode(&document);
    IQELDataBind *bind = query<IQELDataBind>(barcode.GetDesign());
    QVERIFY(bind);
    bind->SetBindType(bindType);
    bind->SetBindName(nameTheSerial ? serial.GetID() : QStringLiteral("COLUMN1"));
    // With type -1 the name just set does not stick.
    if (bindType == -1) QCOMPARE(bind->GetBindName(), QString());
    QCOMPARE(barcode.link() != nullptr, linked);
    bind->SetBindValue(QStringLiteral("123456"));
    QCOMPARE(bind->GetBindValue(), QStringLiteral("123456"));
    QCOMPARE(barcode.text(), takesValue ? QStringLiteral("123456") : QString());
    bind->SetBindType(2);  // any type but 3 drops the link
    QVERIFY(!barcode.link());
  }

  // Rotated rows follow the page turn. 900 maps x to y = 794 − x, so left 30 and right 230 become
  // 564..764, and top 40 and bottom 120 become the x range. 2700 maps y to x = 1123 − y, giving
  // 1003..1083, and x becomes y, 30..230.
  void printItem_data() {
    QTest::addColumn<int>("angle");
    QTest::addColumn<ItemRect>("printRect");
    // field at (30, 40) 200 x 80 on a 794 x 1123 panel
    QTest::newRow("0") << 0 << ItemRect{30, 40, 230, 120};
    QTest::newRow("900") << 900 << ItemRect{40, 564, 120, 764};
    QTest::newRow("2700") << 2700 << ItemRect{1003, 30, 1083, 230};
  }
  void printItem() {
    QFETCH(int, angle);
    QFETCH(ItemRect, printRect);
    TEditPanels document;
    document.setPanelSize(QSize(794, 1123));
    TQel1dCode barcode(&document);
    barcode.setGeometry(QRect(30, 40, 200, 80));
    barcode.setFontExtStyle(angle);
    barcode.setTextStyle(2);
    barcode.setFontSize(12);
    barcode.setFontBold(true);
    barcode.setBarCodeType(bcCode128B);
    barcode.setChecksum(true);
    barcode.setBarCodeTextType(1);
    const QString text = QStringLiteral("单号AB12");
    barcode.setText(text);
    const auto produced = barcode.GetPrintData()->GetPrinteData(0);
    QVERIFY(produced);
    QVERIFY(!barcode.GetPrintData()->GetPrinteData(1));
    // through its bytes, as blocks carry it
    const QByteArray bytes = produced->toBytes();
    QCOMPARE(bytes.size(), 213 + 8);  // two double-byte characters and four single bytes
    // Parsing the bytes back must restore every field, so this checks serialisation and parsing
    // together.
    const auto item = PrintItem::fromBytes(bytes.constData(), bytes.size());
    QVERIFY(item);
    QCOMPARE(item->PrintType, qint32(kPrintBarcode));
    QCOMPARE(item->DataSize, 8u);
    QCOMPARE(item->PrintElementSize, 8u);
    // The payload holds the CP936 encoding of the text, and barcodeText() decodes it back to the
    // original Unicode string.
    QCOMPARE(item->payload, cp936::encode(text));
    QCOMPARE(item->barcodeText(), text);
    // BaseRect stays the unturned design rectangle as left, top, right, bottom (30 + 200 = 230, 40
    // + 80 = 120). PrintRect carries the rotation.
    QCOMPARE(item->BaseRect, (ItemRect{30, 40, 230, 120}));
    QCOMPARE(item->PrintRect, printRect);
    QVERIFY(item->HasFontExt);
    QCOMPARE(item->FontExtValue, angle);
    QVERIFY(item->HasTextStyle);
    QCOMPARE(item->TextStyle, 2);
    QCOMPARE(item->FontName, QStringLiteral("Arial"));
    QCOMPARE(item->FontSize, 12);
    QVERIFY(item->FontBlod);
    QCOMPARE(int(item->BarCodeType), int(bcCode128B));
    QVERIFY(item->BarCodeCheckSum);
    QCOMPARE(int(item->BarCodeCheckSumType), 1);
    QCOMPARE(int(item->BarCodeOnlyDrawImage), 1);
  }

  // EAN-13 accepts digits only, so a letter makes encodingError report the encoder's message as
  // soon as the text is set.
  void unencodableTextReportsAndStaysBlank() {
    TQel1dCode barcode;
    barcode.setBarCodeType(bcCodeEAN13);
    barcode.setText(QStringLiteral("69012A"));
    QCOMPARE(barcode.encodingError(), QStringLiteral("条码必须是数字"));
    // The gray fill lets the case prove that a failed paint drew nothing: the sampled pixel must
    // still be gray.
    QImage image(200, 80, QImage::Format_RGB32);
    image.fill(Qt::gray);
    {
      // The painter is scoped so that it ends before the image is read.
      QPainter painter(&image);
      QVERIFY(!barcode.paint(painter, QRectF(0, 0, 200, 80)));
    }
    QCOMPARE(barcode.lastError(), QStringLiteral("条码必须是数字"));
    QCOMPARE(image.pixel(100, 20), QColor(Qt::gray).rgb());
    // Twelve digits encode, which clears both the encoding error and the paint error.
    barcode.setText(QStringLiteral("690123456789"));
    QCOMPARE(barcode.encodingError(), QString());
    {
      QPainter painter(&image);
      QVERIFY(barcode.paint(painter, QRectF(0, 0, 200, 80)));
    }
    QCOMPARE(barcode.lastError(), QString());
    QCOMPARE(barcode.text(), QStringLiteral("690123456789"));  // what the user typed stays
  }

  void documentRoundTrip() {
    QString text;
    QString id;
    {
      TEditPanels document;
      TQel1dCode barcode(&document);
      barcode.setGeometry(QRect(12, 34, 150, 60));
      barcode.setName(QStringLiteral("Qel1dCode3"));
      designOf(barcode)->SetFontExtStyle(2700);
      designOf(barcode)->SetBarCodeText(QStringLiteral("CODE-39"));
      designOf(barcode)->SetBarCodeType(bcCode39);
      designOf(barcode)->SetBarCodeCheckSum(true);
      designOf(barcode)->SetBarCodeTextType(1);
      designOf(barcode)->SetBarCodeSubTextType(1);
      designOf(barcode)->SetBarCodeSubTextMin(2);
      designOf(barcode)->SetBarCodeSubTextMax(6);
      designOf(barcode)->SetDbStoreFlag(4);
      id = barcode.GetID();
      text = writeDocumentOnSkeleton(document, kDocumentSkeleton);
    }
    // The checksum flag is written as the enumeration text True.
    QVERIFY(text.contains(QStringLiteral("<BarCode1DCheckSum VALUE=\"True\" TYPE=\"ENUM\"/>")));
    auto document = readDocument(text);
    QVERIFY(document);
    // The lookup is by id in the design registry, so the id must survive the round trip.
    auto *barcode = qobject_cast<TQel1dCode *>(designRegistry().findById(id));
    QVERIFY(barcode);
    QCOMPARE(barcode->geometry(), QRect(12, 34, 150, 60));
    QCOMPARE(barcode->name(), QStringLiteral("Qel1dCode3"));
    QCOMPARE(barcode->fontExtStyle(), 2700);
    QCOMPARE(barcode->text(), QStringLiteral("CODE-39"));
    QCOMPARE(barcode->barCodeType(), int(bcCode39));
    QVERIFY(barcode->checksum());
    QCOMPARE(barcode->barCodeTextType(), 1);
    QCOMPARE(barcode->barCodeSubTextType, 1);
    QCOMPARE(barcode->barCodeSubTextMin, 2);
    QCOMPARE(barcode->barCodeSubTextMax, 6);
    QCOMPARE(barcode->dbStoreFlag(), 4);
    // Writing the reread document must give the same text character for character, so nothing is
    // lost or reordered in either direction.
    QCOMPARE(writeDocumentOnSkeleton(*document, kDocumentSkeleton), text);
  }
};

QTEST_MAIN(TestBarcodeField)
#include "tst_barcode_field.moc"
