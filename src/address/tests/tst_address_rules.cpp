// The address rules on their own, with small word lists so each case shows which list decides it.
#include <QtTest>

#include "address/address_rules.h"
#include "address/address_words.h"

using namespace op;

namespace {

// Name_List {张}, Place_List {省}, the other lists empty.
AddressWords tinyWords() {
  AddressWords words;
  // Single-character entries keep each case traceable: 张 is the only name word and 省 the only
  // place word, so 张三 can qualify as a recipient and 浙江省杭州市文三路100号 as an address.
  words.names = WordList({QStringLiteral("张")});
  words.places = WordList({QStringLiteral("省")});
  return words;
}

// Five pieces split by single ASCII spaces: company, recipient, address, a landline with area code
// and a mobile. Both the tiny-list and the empty-list cases read the same tokens, so only the word
// lists differ between them.
const QString kFivePieces = QStringLiteral("杭州某某贸易公司 张三 浙江省杭州市文三路100号 0571-88888888 13800000000");

}  // namespace

class TestAddressRules : public QObject {
  Q_OBJECT

 private slots:
  // Each token keeps the separator that ended it, and a token that is only blank is dropped. In
  // "two spaces" the second space would stand alone and vanish, so 张三 keeps just one.
  void splitKeepsSeparators_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tokens");
    QTest::newRow("two spaces") << QStringLiteral("张三  李四") << QStringList{"张三 ", "李四"};
    // A comma is not blank, so each leading comma survives as a token of its own, unlike the lone
    // space in the row above.
    QTest::newRow("leading commas") << QStringLiteral("，，张三") << QStringList{"，", "，", "张三"};
    QTest::newRow("every separator") << QStringLiteral("a，b,c;d；e。f.g\rh\ni")
                                     << QStringList{"a，", "b,", "c;", "d；", "e。", "f.", "g\r", "h\n", "i"};
    // Tab is not among the separators listed in "every separator", so it stays inside the word
    // that the following space ends.
    QTest::newRow("blank tail dropped") << QStringLiteral("张三\t ") << QStringList{"张三\t "};
    QTest::newRow("only blanks") << QStringLiteral("  \r\n ") << QStringList{};
    QTest::newRow("empty") << QString() << QStringList{};
    // U+3000 is not a separator, so the whole text stays one token.
    QTest::newRow("full-width space is no separator") << QStringLiteral("张三　李四") << QStringList{"张三　李四"};
  }
  void splitKeepsSeparators() {
    QFETCH(QString, text);
    QFETCH(QStringList, tokens);
    QCOMPARE(SplitAddressText(text), tokens);
  }

  void fivePiecesWithTinyLists() {
    const AddressTokens tokens = SplitAddressText(kFivePieces);
    const AddressWords words = tinyWords();
    // The company keeps its trailing space as part of the piece, while the recipient and the
    // address below come back without their separators.
    QCOMPARE(FindCompany(tokens), QStringLiteral("杭州某某贸易公司 "));
    QCOMPARE(FindRecipient(tokens, words), QStringLiteral("张三"));
    QCOMPARE(FindAddress(tokens, words), QStringLiteral("浙江省杭州市文三路100号"));
    QCOMPARE(FindLandline(tokens), QStringLiteral("0571-88888888"));
    QCOMPARE(FindMobile(tokens), QStringLiteral("13800000000"));
    // The area code is the part of the landline before the hyphen.
    QCOMPARE(FindAreaCode(tokens), QStringLiteral("0571"));
    // The phones piece is the landline without its area code, then "/", then the mobile.
    QCOMPARE(FindPhones(tokens), QStringLiteral("88888888/13800000000"));
  }

  void emptyListsFindNoRecipientOrAddress() {
    const AddressTokens tokens = SplitAddressText(kFivePieces);
    // A default AddressWords has every list empty, so no token can pass the list checks. The
    // telephone rules use no lists, so the phones piece is unchanged.
    const AddressWords none;
    QCOMPARE(FindRecipient(tokens, none), QString());
    QCOMPARE(FindAddress(tokens, none), QString());
    QCOMPARE(FindPhones(tokens), QStringLiteral("88888888/13800000000"));
  }

  void telephones_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("landline");
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<QString>("areaCode");
    QTest::addColumn<QString>("phones");
    // A number that ends in a full-width comma is not taken as any telephone, so all four results
    // are empty.
    QTest::newRow("comma keeps a number out") << "0571-88888888，13800000000，"
                                              << ""
                                              << ""
                                              << ""
                                              << "";
    // Without a hyphen there is no area code, and the whole eight digits are the landline.
    QTest::newRow("landline without hyphen") << "88888888 13800000000"
                                             << "88888888"
                                             << "13800000000"
                                             << ""
                                             << "88888888/13800000000";
    // With no mobile the phones piece still ends in the slash.
    QTest::newRow("landline only") << "0571-88888888"
                                   << "0571-88888888"
                                   << ""
                                   << "0571"
                                   << "88888888/";
    QTest::newRow("mobile only") << "13800000000"
                                 << ""
                                 << "13800000000"
                                 << ""
                                 << "13800000000";
    // A landline written with a slash is kept whole, and the phones piece puts the mobile straight
    // after it with no second slash.
    QTest::newRow("slash joins without separator") << "88888888/87777777 13800000000"
                                                   << "88888888/87777777"
                                                   << "13800000000"
                                                   << ""
                                                   << "88888888/8777777713800000000";
    // Of several mobiles, the last one found is returned.
    QTest::newRow("last of several mobiles") << "13800000000 13900000000"
                                             << ""
                                             << "13900000000"
                                             << ""
                                             << "13900000000";
    // Both landlines have seven digits, and the first one wins the tie.
    QTest::newRow("first of equal landlines") << "0571-8888888 0572-7777777"
                                              << "0571-8888888"
                                              << ""
                                              << "0571"
                                              << "8888888/";
    // The longer landline wins even though the shorter one comes first.
    QTest::newRow("longer landline wins") << "8888888 0571-88888888"
                                          << "0571-88888888"
                                          << ""
                                          << "0571"
                                          << "88888888/";
    // Eleven digits starting with 1 count as a mobile only, never as a landline.
    QTest::newRow("eleven digits starting with 1 are no landline") << "12345678901"
                                                                   << ""
                                                                   << "12345678901"
                                                                   << ""
                                                                   << "12345678901";
    // Six digits, the length of a postal code, match neither telephone rule.
    QTest::newRow("six digits are no landline") << "310000"
                                                << ""
                                                << ""
                                                << ""
                                                << "";
    // Full-width digits are not counted as digits by these rules, so nothing is found.
    QTest::newRow("full-width digits are no digits") << "１３８００００００００"
                                                     << ""
                                                     << ""
                                                     << ""
                                                     << "";
  }
  void telephones() {
    QFETCH(QString, text);
    const AddressTokens tokens = SplitAddressText(text);
    QTEST(FindLandline(tokens), "landline");
    QTEST(FindMobile(tokens), "mobile");
    QTEST(FindAreaCode(tokens), "areaCode");
    QTEST(FindPhones(tokens), "phones");
  }

  // By default an eleven-digit number counts as a mobile whatever its first digit. With
  // kOrderTextRules it must start with 1, and the same number still counts as a landline.
  void mobileStartingWithOneOnlyWhenAsked() {
    const AddressTokens tokens = SplitAddressText(QStringLiteral("02588889999"));
    QCOMPARE(FindMobile(tokens), QStringLiteral("02588889999"));
    QCOMPARE(FindMobile(tokens, kOrderTextRules), QString());
    QCOMPARE(FindLandline(tokens), QStringLiteral("02588889999"));
  }

  void addressEnds_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("address");
    // A landline ending in a comma does not end the address: the landline and the next token are
    // appended, and the commas are removed.
    QTest::newRow("landline with comma is appended") << "浙江省杭州市 文三路 0571-88888888，张三"
                                                     << "浙江省杭州市文三路0571-88888888张三";
    // A mobile ending in a comma ends the address before itself.
    QTest::newRow("mobile with comma ends it") << "浙江省杭州市 文三路 13800000000，张三"
                                               << "浙江省杭州市文三路";
    // A six-digit postal code ends the address and is not part of it.
    QTest::newRow("postal code ends it") << "浙江省杭州市 文三路100号 310000 张三"
                                         << "浙江省杭州市文三路100号";
    // The full-width commas between the parts are dropped from the joined address.
    QTest::newRow("full-width commas removed") << "浙江省，杭州市，文三路"
                                               << "浙江省杭州市文三路";
    // The company token contains 省 but is not taken as the address start. The address starts at
    // the next 省 token and stops before the repeated company token.
    QTest::newRow("company does not start it") << "浙江省某某公司 浙江省杭州市 文三路 浙江省某某公司 张三"
                                               << "浙江省杭州市文三路";
  }
  void addressEnds() {
    QFETCH(QString, text);
    QTEST(FindAddress(SplitAddressText(text), tinyWords()), "address");
  }

  void companyKeepsItsSeparator_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("company");
    QTest::newRow("full-width comma") << "某某公司，张三"
                                      << "某某公司，";
    QTest::newRow("semicolon") << "某某商行;张三"
                               << "某某商行;";
    // The 公司 token is returned although the 工作室 token comes first.
    QTest::newRow("suffixes in their order") << "某某工作室 某某公司"
                                             << "某某公司";
    QTest::newRow("none") << "张三 13800000000"
                          << "";
  }
  void companyKeepsItsSeparator() {
    QFETCH(QString, text);
    QTEST(FindCompany(SplitAddressText(text)), "company");
  }

  void recipientChecks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("recipient");
    // A compound family name with a two-character given name gives four characters, which is still
    // accepted.
    QTest::newRow("compound name of four") << "欧阳娜娜 13800000000"
                                           << "欧阳娜娜";
    // The comma counts toward the length here, making five, so no recipient is found. Compare the
    // next row, where the comma is removed from a shorter name.
    QTest::newRow("four and a comma are five") << "欧阳娜娜，13800000000"
                                               << "";
    QTest::newRow("comma removed") << "张三，13800000000"
                                   << "张三";
    // 朝阳镇 begins with the name word 朝, but the towns list entry 朝阳 matches it without 镇, so the
    // recipient is the later 张三.
    QTest::newRow("town without 镇") << "朝阳镇 张三"
                                     << "张三";
    // Likewise the cities entry 张家口 rules out 张家口市 as a name, so the recipient is 张三.
    QTest::newRow("city without 市") << "张家口市 张三"
                                     << "张三";
    // Five characters are too many for a recipient, and 李四 has no listed family name, so nothing
    // is found.
    QTest::newRow("too long") << "张三丰大侠 李四"
                              << "";
    // 张三 follows the 浙江省 place token and no rule ends the address before it, so it is not returned
    // as the recipient.
    QTest::newRow("inside the address") << "浙江省 张三 13800000000"
                                        << "";
  }
  void recipientChecks() {
    QFETCH(QString, text);
    AddressWords words;
    words.names = WordList({QStringLiteral("张"), QStringLiteral("欧阳"), QStringLiteral("朝")});
    words.places = WordList({QStringLiteral("省")});
    words.towns = WordList({QStringLiteral("朝阳")});
    words.cities = WordList({QStringLiteral("张家口")});
    QTEST(FindRecipient(SplitAddressText(text), words), "recipient");
  }

  void wordListsIgnoreLetterCase() {
    const WordList list({QStringLiteral("Road"), QStringLiteral("号")});
    // contains matches whole entries only, ignoring letter case, so "roa" fails.
    QVERIFY(list.contains(u"ROAD"));
    QVERIFY(list.contains(u"road"));
    QVERIFY(!list.contains(u"roa"));
    // occursIn looks for any entry as a substring of the text, also ignoring case.
    QVERIFY(list.occursIn(u"Main ROAD 5"));
    QVERIFY(list.occursIn(u"100号"));
    QVERIFY(!list.occursIn(u"100"));
    // An empty entry never counts as occurring.
    QVERIFY(!WordList({QString()}).occursIn(u"abc"));
  }

  void allCharsIn() {
    // Empty text passes, since it has no character outside the set.
    QVERIFY(AllCharsIn(u"", u"0123"));
    QVERIFY(AllCharsIn(u"3210", u"0123"));
    QVERIFY(!AllCharsIn(u"0124", u"0123"));
  }

  void trimmingKeepsFullWidthSpace() {
    // trimControls removes tab, space, CR and LF from both ends but keeps the full-width space.
    QCOMPARE(trimControls(u"\t 张三　\r\n").toString(), QStringLiteral("张三　"));
    // isBlankText counts the control character 0x01 as blank, but not the full-width space.
    QVERIFY(isBlankText(u" \t\r\n\x01"));
    QVERIFY(!isBlankText(u"　"));
  }
};

QTEST_GUILESS_MAIN(TestAddressRules)
#include "tst_address_rules.moc"
