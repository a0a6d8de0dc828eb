// Recognition of delivery details as shops give them, with the word lists shipped with the program.
#include <QElapsedTimer>
#include <QtTest>

#include <ctime>

#include "address/address_words.h"
#include "address/order_text.h"
#include "address/tests/order_table.h"

using namespace op;

namespace {

// Processor time of this thread in milliseconds: what loading costs, whatever else the machine runs.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  // The seconds and nanoseconds are summed as milliseconds, so 1 s and 500000 ns give 1000.5 ms.
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

}  // namespace

class TestOrderText : public QObject {
  Q_OBJECT

 private slots:
  void shippedListsLoadQuickly() {
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = threadCpuMs();
    const AddressWords &words = shippedAddressWords();
    const double cpuMs = threadCpuMs() - cpuBefore;
    qInfo(
        "word lists loaded in %.1f ms of processor time (%lld ms elapsed): %lld family names, %lld towns and "
        "districts, %lld cities, %lld place words",
        cpuMs, timer.elapsed(), qlonglong(words.names.size()), qlonglong(words.towns.size()),
        qlonglong(words.cities.size()), qlonglong(words.places.size()));
    // The limit is on this thread's processor time. Elapsed time is only reported, so a busy
    // machine does not fail the check.
    QVERIFY2(cpuMs < 50, qPrintable(QStringLiteral("%1 ms").arg(cpuMs)));
    QVERIFY(words.names.contains(u"欧阳") && words.names.contains(u"南宫") && words.names.contains(u"王"));
    QVERIFY(words.towns.contains(u"朝阳区") && words.towns.contains(u"东华门街道") && words.towns.contains(u"江宁区"));
    // The cities list holds names with and without 市, and province names as well.
    QVERIFY(words.cities.contains(u"杭州市") && words.cities.contains(u"杭州") && words.cities.contains(u"浙江"));
    QVERIFY(words.places.contains(u"路") && words.places.contains(u"小区"));
    // 道 must not be a place word on its own, although 东华门街道 is in the towns list.
    QVERIFY(!words.places.contains(u"道"));
  }

  void shopOrders_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("areaCode");
    QTest::addColumn<QString>("landline");
    QTest::addColumn<QString>("mobile");
    const QList<testing::OrderRow> rows = testing::readOrderTable(QStringLiteral(OP_TEST_DATA_DIR "/orders.tsv"));
    // At least 40 rows are required, so an empty or truncated table cannot let the test pass with
    // no cases.
    QVERIFY(rows.size() >= 40);
    for (const testing::OrderRow &row : rows)
      QTest::addRow("line %d", row.line) << row.text << row.company << row.recipient << row.address << row.areaCode
                                         << row.landline << row.mobile;
  }
  void shopOrders() {
    QFETCH(QString, text);
    const AddressPieces pieces = RecognizeOrderText(text);
    QTEST(pieces.recipient, "recipient");
    QTEST(pieces.mobile, "mobile");
    QTEST(pieces.address, "address");
    QTEST(pieces.landline, "landline");
    QTEST(pieces.areaCode, "areaCode");
    QTEST(pieces.company, "company");
  }

  void orderPieces_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tokens");
    // Unlike SplitAddressText, the order splitter cuts a name from a mobile glued to it, in either
    // order.
    QTest::newRow("name glued to mobile") << "刘月红13111111111" << QStringList{"刘月红", "13111111111"};
    QTest::newRow("mobile glued to name") << "13111111111刘月红" << QStringList{"13111111111", "刘月红"};
    // A comma after a mobile becomes a token of its own instead of staying attached to the number.
    QTest::newRow("comma after mobile stands alone") << "13111111111，张三" << QStringList{"13111111111", "，", "张三"};
    // The label 电话 is dropped, the landline stays whole, and the extension 转8 becomes its own
    // token.
    QTest::newRow("landline stays whole") << "电话0571-88888888转8" << QStringList{"0571-88888888", "转8"};
    // Short digit runs inside an address are not cut out.
    QTest::newRow("short numbers stay") << "文三路100-2号" << QStringList{"文三路100-2号"};
    // Labels ending in a colon, full-width or ASCII, are removed along with the colon.
    QTest::newRow("labels dropped") << "收件人：张三，手机号码:13800000000" << QStringList{"张三，", "13800000000"};
    QTest::newRow("label standing apart") << "电话 ： 13800000000" << QStringList{"13800000000"};
    // The country code 86 is removed whether written with a plus or a hyphen.
    QTest::newRow("plus 86") << "+86 13800000000" << QStringList{"13800000000"};
    QTest::newRow("86 hyphen") << "86-13800000000" << QStringList{"13800000000"};
    // Full-width plus, digits and hyphen are turned into ASCII before the country code is removed.
    QTest::newRow("full-width plus 86") << "＋８６－１３８００００００００" << QStringList{"13800000000"};
    // A mobile written in 3-4-4 groups is joined into one token.
    QTest::newRow("3-4-4 mobile") << "138 0000 0000" << QStringList{"13800000000"};
    QTest::newRow("bracketed area code") << "（0571）88888888" << QStringList{"0571-88888888"};
    // Tab and vertical bar act as separators and come out as a trailing space.
    QTest::newRow("tab and bar separate") << "张三\t李四|王五" << QStringList{"张三 ", "李四 ", "王五"};
    // A label is dropped only when it stands as a label, so 电话亭路 is kept.
    QTest::newRow("word beginning with a label") << "电话亭路5号" << QStringList{"电话亭路5号"};
  }
  void orderPieces() {
    QFETCH(QString, text);
    QFETCH(QStringList, tokens);
    QCOMPARE(SplitOrderText(text), tokens);
  }

  // Nothing found is simply empty; nothing crashes or hangs.
  void badInput_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<QString>("mobile");
    // Only whether an address was found is checked, since the exact text for such input is not
    // pinned down.
    QTest::addColumn<bool>("addressFound");
    QTest::newRow("empty") << QString() << ""
                           << "" << false;
    QTest::newRow("blanks") << QStringLiteral(" \r\n\t ") << ""
                            << "" << false;
    QTest::newRow("only a mobile") << QStringLiteral("13800000000") << ""
                                   << "13800000000" << false;
    QTest::newRow("only a landline") << QStringLiteral("0571-88888888") << ""
                                     << "" << false;
    // With no separators the whole text is one token: it yields an address but no recipient.
    QTest::newRow("no separators") << QStringLiteral("张三浙江省杭州市西湖区文三路100号") << ""
                                   << "" << true;
    QTest::newRow("emoji around") << QStringLiteral("😀张三😀 13800000000 🏠浙江省杭州市文三路1号") << ""
                                  << "13800000000" << true;
    // Lone surrogate halves around the name still leave 张三 found as the recipient.
    QTest::newRow("lone surrogates") << QString(QChar(0xD83D)) + QStringLiteral(" 张三 ") + QChar(0xDE00) << "张三"
                                     << "" << false;
    // Mixed half- and full-width digits are normalised into one mobile, unlike FindMobile on
    // full-width digits in the address-rule tests.
    QTest::newRow("mixed digit widths") << QStringLiteral("张三 1３8０0００0０0０") << "张三"
                                        << "13800000000" << false;
    QTest::newRow("only separators") << QStringLiteral("，，。；;,.") << ""
                                     << "" << false;
    // Five thousand digits match no telephone and must not hang the splitter.
    QTest::newRow("endless digits") << QString(5000, u'8') << ""
                                    << "" << false;
  }
  void badInput() {
    QFETCH(QString, text);
    const AddressPieces pieces = RecognizeOrderText(text);
    QTEST(pieces.recipient, "recipient");
    QTEST(pieces.mobile, "mobile");
    QTEST(!pieces.address.isEmpty(), "addressFound");
  }

  void oneMegabyteOfText() {
    QString text;
    // The line is repeated until the text reaches at least 1 MiB (1048576 UTF-16 units).
    const QString line = QStringLiteral("张伟，13812345678，浙江省 杭州市 西湖区 文三路100号 ，310012\r\n");
    while (text.size() < 1024 * 1024) text += line;
    QElapsedTimer timer;
    timer.start();
    const AddressPieces pieces = RecognizeOrderText(text);
    QVERIFY2(timer.elapsed() < 10'000, "a megabyte of text takes seconds, not minutes");
    QCOMPARE(pieces.recipient, QStringLiteral("张伟"));
    QCOMPARE(pieces.mobile, QStringLiteral("13812345678"));
    // Only the start of the address is checked, so it may hold more after the first line's pieces.
    QVERIFY(pieces.address.startsWith(QStringLiteral("浙江省杭州市西湖区文三路100号")));
  }

  void rolesGiveTheirPieces() {
    const AddressPieces pieces = RecognizeOrderText(
        QStringLiteral("杭州某某贸易有限公司，张三，浙江省杭州市文三路100号，0571-88888888，13800000000"));
    // Role numbers map to pieces: 1 company, 2 recipient, 4 address, 5 area code, 6 landline, 7
    // mobile, 14 phones.
    QCOMPARE(*pieceForRole(pieces, 1), QStringLiteral("杭州某某贸易有限公司"));
    QCOMPARE(*pieceForRole(pieces, 2), QStringLiteral("张三"));
    QCOMPARE(*pieceForRole(pieces, 4), QStringLiteral("浙江省杭州市文三路100号"));
    QCOMPARE(*pieceForRole(pieces, 5), QStringLiteral("0571"));
    QCOMPARE(*pieceForRole(pieces, 6), QStringLiteral("0571-88888888"));
    QCOMPARE(*pieceForRole(pieces, 7), QStringLiteral("13800000000"));
    QCOMPARE(*pieceForRole(pieces, 14), QStringLiteral("88888888/13800000000"));
    // Any other role, negative and zero included, gives a null pointer.
    for (int role : {-1, 0, 3, 8, 9, 10, 11, 12, 13, 15}) QCOMPARE(pieceForRole(pieces, role), nullptr);
  }
};

QTEST_GUILESS_MAIN(TestOrderText)
#include "tst_order_text.moc"
