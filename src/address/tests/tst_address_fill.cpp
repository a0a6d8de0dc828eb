// Filling a template's fields by their role numbers, and the hand-over files another program writes.
#include <QTemporaryDir>
#include <QtTest>

#include "address/address_fill.h"
#include "address/address_handover.h"
#include "controls/edit.h"
#include "controls/label.h"
#include "core/codepage936.h"
#include "core/inifile.h"
#include "document/edit_panels.h"

using namespace op;

namespace {

// A document with one text edit per role number, in this order.
struct RoleDocument {
  // Every edit starts with "旧值", so tests can tell which fields were overwritten and which were
  // left alone.
  explicit RoleDocument(const QList<int> &roles) {
    for (int role : roles) {
      auto *edit = new TQELEdit(&document);
      edit->setDbStoreFlag(role);
      edit->setText(QStringLiteral("旧值"));
      edits << edit;
    }
  }
  QList<QelField *> fields() const { return document.findChildren<QelField *>(); }
  QString text(int index) const { return edits[index]->text(); }

  TEditPanels document;
  QList<TQELEdit *> edits;
};

const QString kOrder =
    QStringLiteral("杭州某某贸易有限公司，张三，浙江省杭州市文三路100号，0571-88888888，13800000000");

void writeFile(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

}  // namespace

class TestAddressFill : public QObject {
  Q_OBJECT

 private slots:
  void fillsEveryRole() {
    // Roles 3, 8, -1 and 0 have no piece and keep "旧值". Both role-2 fields get the recipient. Role
    // 14 gets the landline without its area code, joined to the mobile by "/".
    RoleDocument doc({1, 2, 3, 4, 5, 6, 7, 8, 14, -1, 0, 2});
    const AddressFillResult result = FillFromAddressText(kOrder, doc.fields());
    const QStringList expected = {"杭州某某贸易有限公司",
                                  "张三",
                                  "旧值",
                                  "浙江省杭州市文三路100号",
                                  "0571",
                                  "0571-88888888",
                                  "13800000000",
                                  "旧值",
                                  "88888888/13800000000",
                                  "旧值",
                                  "旧值",
                                  "张三"};
    for (int i = 0; i < expected.size(); ++i) QCOMPARE(doc.text(i), expected[i]);
    QVERIFY(result.recipientFound && result.addressFound && result.telephoneFound);
    // An empty report means a recipient, an address and a telephone were each found and had a
    // field to go to.
    QCOMPARE(result.report, QString());
  }

  void report_data() {
    QTest::addColumn<QList<int>>("roles");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("report");
    QTest::newRow("all found") << QList<int>{2, 4, 7} << kOrder << "";
    // The report has one "\r\n"-ended line per missing kind, always in the order recipient,
    // address, telephone. A kind is reported when no field of its role exists, even if the text
    // holds it.
    QTest::newRow("no recipient field") << QList<int>{4, 14} << kOrder << "未找到收件人\r\n";
    // The area-code field (role 5) alone does not count as a telephone.
    QTest::newRow("no telephone field") << QList<int>{2, 4, 5} << kOrder << "未找到电话\r\n";
    QTest::newRow("only a phone") << QList<int>{2, 4, 7} << "13800000000"
                                  << "未找到收件人\r\n未找到地址\r\n";
    QTest::newRow("empty text") << QList<int>{1, 2, 4, 6, 7} << ""
                                << "未找到收件人\r\n未找到地址\r\n未找到电话\r\n";
    QTest::newRow("no fields") << QList<int>{} << kOrder << "未找到收件人\r\n未找到地址\r\n未找到电话\r\n";
    // A landline field with a text that holds only a mobile still reports the telephone as not
    // found.
    QTest::newRow("landline field, mobile only") << QList<int>{2, 4, 6} << "张三 13800000000 北京市东城区东华门大街1号"
                                                 << "未找到电话\r\n";
  }
  void report() {
    QFETCH(QList<int>, roles);
    QFETCH(QString, text);
    RoleDocument doc(roles);
    QTEST(FillFromAddressText(text, doc.fields()).report, "report");
  }

  void piecesNotFoundEmptyTheirFields() {
    RoleDocument doc({2, 4, 7});
    // A piece that is not found overwrites the old value with empty text instead of leaving it.
    FillFromAddressText(QStringLiteral("13800000000"), doc.fields());
    QCOMPARE(doc.text(0), QString());
    QCOMPARE(doc.text(1), QString());
    QCOMPARE(doc.text(2), QStringLiteral("13800000000"));
  }

  void fieldsWithoutRunValueAreLeftAlone() {
    TEditPanels document;
    auto *label = new TQELLabel(&document);
    label->setDbStoreFlag(2);
    label->setCaption(QStringLiteral("收件人"));
    // A label carrying role 2 keeps its caption, so only fields that take run values are filled.
    FillFromAddressText(kOrder, document.findChildren<QelField *>());
    QCOMPARE(label->caption(), QStringLiteral("收件人"));
  }

  void handOverEncodings_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QString text = QStringLiteral("张三 13800000000\r\n浙江省杭州市");
    QByteArray utf16le("\xFF\xFE", 2);
    // Little-endian puts the low byte first: "张" (U+5F20) becomes 0x20 0x5F after the FF FE mark,
    // and big-endian gives 0x5F 0x20.
    for (QChar ch : text) utf16le.append(char(ch.unicode() & 0xFF)).append(char(ch.unicode() >> 8));
    QByteArray utf16be("\xFE\xFF", 2);
    for (QChar ch : text) utf16be.append(char(ch.unicode() >> 8)).append(char(ch.unicode() & 0xFF));
    QTest::newRow("UTF-8") << text.toUtf8();
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QTest::newRow("UTF-16 LE with mark") << utf16le;
    QTest::newRow("UTF-16 BE with mark") << utf16be;
    // GBK carries no mark, so decodeHandOverText has to tell it apart from UTF-8 by its bytes.
    QTest::newRow("GBK") << cp936::encode(text);
  }
  void handOverEncodings() {
    QFETCH(QByteArray, bytes);
    QCOMPARE(decodeHandOverText(bytes), QStringLiteral("张三 13800000000\r\n浙江省杭州市"));
  }

  void handOverResetsTheFlagBeforeReading() {
    QTemporaryDir dir;
    const QString ini = dir.filePath(kAddressHandOverIni);
    QVERIFY(!takeAddressHandOver(dir.path()).requested);  // no addr.ini: idle
    // A mix of "\n" and "\r\n" is written; the taken text comes back with every line ending as
    // "\r\n", including a final one.
    writeFile(dir.filePath(kAddressHandOverText), QStringLiteral("张三\n13800000000\r\n浙江省").toUtf8());
    QVERIFY(IniFile(ini).writeInteger("addr", "flag", 1));
    const AddressHandOver first = takeAddressHandOver(dir.path());
    QVERIFY(first.requested && first.readable);
    QCOMPARE(first.text, QStringLiteral("张三\r\n13800000000\r\n浙江省\r\n"));
    // The flag is back at 0 after one take, so a second take reports no request.
    QCOMPARE(IniFile(ini).readInteger("addr", "flag", -1), 0);
    QVERIFY(!takeAddressHandOver(dir.path()).requested);  // taken once
  }

  void handOverWithoutTextIsLost() {
    QTemporaryDir dir;
    QVERIFY(IniFile(dir.filePath(kAddressHandOverIni)).writeInteger("addr", "flag", 1));
    const AddressHandOver handOver = takeAddressHandOver(dir.path());
    // Even with no text file to read, the flag is reset, so the same request is not picked up
    // again.
    QVERIFY(handOver.requested && !handOver.readable);
    QCOMPARE(IniFile(dir.filePath(kAddressHandOverIni)).readInteger("addr", "flag", -1), 0);
  }
};

QTEST_MAIN(TestAddressFill)
#include "tst_address_fill.moc"
