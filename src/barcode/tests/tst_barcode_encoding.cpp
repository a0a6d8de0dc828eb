/*
 * Unit tests of barcode encoding through encodeBarcode and TQelBarcode. They cover stored and
 * displayed texts, element patterns and module strings, loss reports, element width rules, check
 * digit functions, refused texts, and drawing at each quarter turn. The helpers encoded and
 * modules always pass csmModulo10. modules renders patterns at widths 1 to 4, so expected module
 * strings read directly as 1 for bar modules and 0 for space modules.
 */
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "barcode/barcode_error.h"
#include "barcode/check_digits.h"
#include "barcode/qelbarcode.h"

using namespace op;

class TestBarcodeEncoding : public QObject {
  Q_OBJECT

 private:
  static EncodedBarcode encoded(int type, const QString &text, bool checksum = false) {
    return encodeBarcode(type, text, checksum, csmModulo10);
  }
  static QString modules(int type, const QString &text, bool checksum = false) {
    // Modul 1 and ratio 2 give widths 1, 2, 3, 4, as the "defaults" width row shows, so each
    // element becomes its module count of '1' or '0'.
    return moduleString(encoded(type, text, checksum).pattern, elementWidths(type, 1, 2.0));
  }

 private slots:
  // The blanks around the digits are trimmed, and the check digit 2 is appended and written back
  // into the barcode's text. 95 modules are 3 guard + 6*7 + 5 centre + 6*7 + 3 guard.
  void ean13WithChecksumCompletesTheText() {
    TQelBarcode barcode;
    barcode.setBarCodeType(bcCodeEAN13);
    barcode.setText(" 690123456789 ");
    barcode.setChecksum(true);
    barcode.encode();
    QCOMPARE(barcode.text(), QStringLiteral("6901234567892"));
    QCOMPARE(barcode.dataWidth(), 95);
    QCOMPARE(modules(bcCodeEAN13, "6901234567892"),
             QStringLiteral("1010001011010011101100110011011011110101000110101010011101010000100010010010001110100"
                            "1101100101"));
  }

  void ean13WithThirteenDigitsIsEncodedUnchanged() {
    const EncodedBarcode wrongCheck = encoded(bcCodeEAN13, "6901234567891", true);
    // With exactly thirteen digits ean13 skips the check step, so a wrong check digit is kept, not
    // recomputed.
    QCOMPARE(wrongCheck.text, QStringLiteral("6901234567891"));
    // The last digit before the end guard is "1" of set C.
    QVERIFY(modules(bcCodeEAN13, "6901234567891", true).endsWith("1100110101"));
  }

  void interleavedOddLength() {
    // Without a check digit the unpaired fifth digit is dropped. With one, the appended 7 makes
    // the length even, so every digit is carried.
    QCOMPARE(encoded(bcCode_2_5_interleaved, "12345").pattern, encoded(bcCode_2_5_interleaved, "1234").pattern);
    const EncodedBarcode withCheck = encoded(bcCode_2_5_interleaved, "12345", true);
    QCOMPARE(withCheck.text, QStringLiteral("123457"));
    QCOMPARE(withCheck.pattern, encoded(bcCode_2_5_interleaved, "123457").pattern);
  }

  void code128Choices() {
    // An odd 128C text gets a leading "0", which also shows in the display text.
    QCOMPARE(encoded(bcCode128C, "12345").pattern, encoded(bcCode128C, "012345").pattern);
    QCOMPARE(encoded(bcCode128C, "12345").displayText, QStringLiteral("012345"));
    // A pair that is not two digits is encoded as "00".
    QCOMPARE(encoded(bcCode128C, "12ab").pattern, encoded(bcCode128C, "1200").pattern);
    // A byte missing from set B becomes a space: the tab here, and each of the two code page 936
    // bytes of 中 below.
    QCOMPARE(encoded(bcCode128B, "A\tB").pattern, encoded(bcCode128B, "A B").pattern);
    QCOMPARE(encoded(bcCode128B, QStringLiteral("A中")).pattern, encoded(bcCode128B, "A  ").pattern);
    // Start B, "A" (33), check 34, stop.
    QCOMPARE(modules(bcCode128B, "A"), QStringLiteral("1101001000010100011000100010110001100011101011"));
    // &FNC1; markers are left out of the display text.
    QCOMPARE(encoded(bcCodeEAN128B, "AB&FNC1;12").displayText, QStringLiteral("AB12"));
  }

  void textAfterEncoding_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("checksum");
    QTest::addColumn<QString>("storedText");
    QTest::addColumn<QString>("display");
    // Digit-only symbologies have the blanks around the text trimmed; other symbologies keep them.
    QTest::newRow("digits-only trimmed") << int(bcCode_2_5_interleaved) << " 1234 " << false << "1234"
                                         << "1234";
    QTest::newRow("others not trimmed") << int(bcCode39) << " AB " << false << " AB "
                                        << " AB ";
    // EAN-8 stores the typed text and puts the check digit only in the display copy. Of 91234567,
    // only the last seven digits are checked and shown.
    QTest::newRow("EAN-8 check on the copy") << int(bcCodeEAN8) << "1234567" << true << "1234567"
                                             << "12345670";
    QTest::newRow("EAN-8 keeps the last 7") << int(bcCodeEAN8) << "91234567" << true << "91234567"
                                            << "12345670";
    QTest::newRow("EAN-8 padded") << int(bcCodeEAN8) << "123" << false << "123"
                                  << "00000123";
    QTest::newRow("EAN-13 padded, no check") << int(bcCodeEAN13) << "12" << false << "12"
                                             << "0000000000012";
    QTest::newRow("EAN-13 longer text") << int(bcCodeEAN13) << "69012345678921" << false << "69012345678921"
                                        << "6901234567892";
    // UPC-A recomputes a twelfth digit from the first eleven. Eleven digits get it appended, and
    // ten digits are first padded to eleven.
    QTest::newRow("UPC-A check over first 11") << int(bcCodeUPC_A) << "036000291450" << true << "036000291450"
                                               << "036000291452";
    QTest::newRow("UPC-A eleven digits get their check digit")
        << int(bcCodeUPC_A) << "03600029145" << true << "03600029145"
        << "036000291452";
    QTest::newRow("UPC-A ten digits padded to eleven") << int(bcCodeUPC_A) << "3600029145" << true << "3600029145"
                                                       << "036000291452";
    // UPC-E stores its rewritten text: 123455 is padded to 0123455, and with checksum set the
    // computed 7 replaces the seventh digit.
    QTest::newRow("UPC-E check replaces 7th") << int(bcCodeUPC_E0) << "123455" << true << "0123457"
                                              << "0123457";
    QTest::newRow("UPC-E without check") << int(bcCodeUPC_E0) << "123455" << false << "0123455"
                                         << "0123455";
    // The plain text "12" gains check 3. The encoded "&FNC1;123" then has three digits and gets a
    // leading zero, and the FNC1 is dropped from the display: "0123".
    QTest::newRow("EAN128C check on the copy") << int(bcCodeEAN128C) << "&FNC1;12" << true << "&FNC1;12"
                                               << "0123";
    // The check flag is set, but csmNone makes applyCheckSum return the text unchanged. The
    // display keeps the fifth digit although the bars drop it.
    QTest::newRow("csmNone adds nothing") << int(bcCode_2_5_interleaved) << "12345" << true << "12345"
                                          << "12345";
  }
  void textAfterEncoding() {
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(bool, checksum);
    QFETCH(QString, storedText);
    QFETCH(QString, display);
    // A row picks csmNone only through a tag starting with "csmNone".
    const bool none = QByteArray(QTest::currentDataTag()).startsWith("csmNone");
    const EncodedBarcode result = encodeBarcode(type, text, checksum, none ? csmNone : csmModulo10);
    QCOMPARE(result.text, storedText);
    QCOMPARE(result.displayText, display);
  }

  void upcAElevenDigitsKeepEveryDigit() {
    // Eleven digits plus the computed check give the same bars as the full twelve, and nothing is
    // padded or overwritten, so carriedWhole holds.
    QCOMPARE(modules(bcCodeUPC_A, "03600029145", true), modules(bcCodeUPC_A, "036000291452"));
    QVERIFY(encoded(bcCodeUPC_A, "03600029145", true).carriedWhole());
  }

  // Every substitution the symbologies make is reported, with the characters' places in the given text.
  void lossReports_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("checksum");
    QTest::addColumn<QString>("report");
    // An empty report means the text was carried whole. Places in reports are 1-based, and runs of
    // neighbouring places are merged, as in "Xabc" giving places 2-4.
    const QString whole;
    QTest::newRow("Code 39 whole") << int(bcCode39) << "AB-12" << false << whole;
    QTest::newRow("Code 39 lower case") << int(bcCode39) << "abc" << false << "第1-3个字符“abc”被跳过";
    QTest::newRow("Code 39 Chinese") << int(bcCode39) << QStringLiteral("A中文") << false
                                     << QStringLiteral("第2-3个字符“中文”被跳过");
    // An empty text gets its own message rather than an empty report.
    QTest::newRow("Code 39 empty") << int(bcCode39) << "" << false << "条码内容为空";
    QTest::newRow("Code 39 two places") << int(bcCode39) << "aB!" << false << "第1个字符“a”被跳过; 第3个字符“!”被跳过";
    QTest::newRow("Code 39 extended whole") << int(bcCode39Extended) << "ab!" << false << whole;
    QTest::newRow("Code 39 extended Chinese")
        << int(bcCode39Extended) << QStringLiteral("a中") << false << QStringLiteral("第2个字符“中”被跳过");
    QTest::newRow("Code 128A lower case") << int(bcCode128A) << "Xabc" << false << "第2-4个字符“abc”被编码为“   ”";
    QTest::newRow("Code 128B whole") << int(bcCode128B) << "abc 12" << false << whole;
    QTest::newRow("Code 128B tab") << int(bcCode128B) << "A\tB" << false << "第2个字符“\t”被编码为“ ”";
    QTest::newRow("Code 128B Chinese") << int(bcCode128B) << QStringLiteral("中") << false
                                       << QStringLiteral("第1个字符“中”被编码为“  ”");
    QTest::newRow("Code 128C whole") << int(bcCode128C) << "123456" << false << whole;
    QTest::newRow("Code 128C letters") << int(bcCode128C) << "AB" << false << "第1-2个字符“AB”被编码为“00”";
    QTest::newRow("Code 128C odd length") << int(bcCode128C) << "12345" << false << "前面补了1个“0”";
    QTest::newRow("Code 128C odd with letter")
        << int(bcCode128C) << "1A2" << false << "前面补了1个“0”; 第2-3个字符“A2”被编码为“00”";
    // "12&FNC1;3" counts three digits, so a 0 is prepended. Then "01" pairs up, while "2" stands
    // alone before the FNC1 at encoded index 2 and "3" stands alone at index 9. Minus the padding
    // and made 1-based, these are places 2 and 9.
    QTest::newRow("Code 128C digits alone beside FNC1") << int(bcCode128C) << "12&FNC1;3" << false
                                                        << "前面补了1个“0”; 第2个字符“2”被编码为“00”; "
                                                           "第9个字符“3”被编码为“00”";
    QTest::newRow("EAN128B FNC1 is no loss") << int(bcCodeEAN128B) << "AB&FNC1;12" << false << whole;
    QTest::newRow("EAN-13 whole, 13 digits") << int(bcCodeEAN13) << "6901234567892" << false << whole;
    QTest::newRow("EAN-13 twelve with check") << int(bcCodeEAN13) << "690123456789" << true << whole;
    QTest::newRow("EAN-13 empty") << int(bcCodeEAN13) << "" << false << "条码内容为空";
    QTest::newRow("EAN-13 short") << int(bcCodeEAN13) << "12" << false << "前面补了11个“0”";
    QTest::newRow("EAN-13 short with check") << int(bcCodeEAN13) << "12" << true << "前面补了10个“0”";
    QTest::newRow("EAN-13 long") << int(bcCodeEAN13) << "690123456789211" << false << "第14-15个字符“11”被忽略";
    // With the check flag EAN-13 carries characters 2 to 13 and computes its own check, so both
    // the first and the fourteenth of fourteen characters are ignored.
    QTest::newRow("EAN-13 long with check") << int(bcCodeEAN13)
                                            << "6901234567892"
                                               "1"
                                            << true << "第1个字符“6”被忽略; 第14个字符“1”被忽略";
    // Places count in the untrimmed text: the two leading blanks move the ignored digits from
    // 14-15 to 16-17.
    QTest::newRow("EAN-13 blanks around")
        << int(bcCodeEAN13) << "  690123456789211 " << false << "第16-17个字符“11”被忽略";
    QTest::newRow("EAN-8 whole") << int(bcCodeEAN8) << "1234567" << true << whole;
    QTest::newRow("EAN-8 long with check") << int(bcCodeEAN8) << "91234567" << true << "第1个字符“9”被忽略";
    QTest::newRow("EAN-8 short") << int(bcCodeEAN8) << "123" << false << "前面补了5个“0”";
    QTest::newRow("UPC-A eleven with check") << int(bcCodeUPC_A) << "03600029145" << true << whole;
    QTest::newRow("UPC-A twelve, right check") << int(bcCodeUPC_A) << "036000291452" << true << whole;
    QTest::newRow("UPC-A twelve, wrong check")
        << int(bcCodeUPC_A) << "036000291450" << true << "第12个字符“0”被编码为“2”";
    QTest::newRow("UPC-A eleven without check") << int(bcCodeUPC_A) << "03600029145" << false << "前面补了1个“0”";
    QTest::newRow("UPC-E wrong check digit") << int(bcCodeUPC_E0) << "0123450" << false << "第7个字符“0”被编码为“7”";
    // The padding zero shifts the check place. The computed 7 lands on index 6 of the padded text,
    // which is the sixth typed character.
    QTest::newRow("UPC-E six digits") << int(bcCodeUPC_E0) << "123455" << true
                                      << "前面补了1个“0”; 第6个字符“5”被编码为“7”";
    QTest::newRow("UPC-E right check, long") << int(bcCodeUPC_E0) << "01234578" << false << "第8个字符“8”被忽略";
    // An odd interleaved text loses its last digit; with the check flag, the appended digit makes
    // the length even and nothing is lost.
    QTest::newRow("Interleaved odd") << int(bcCode_2_5_interleaved) << "12345" << false << "第5个字符“5”被忽略";
    QTest::newRow("Interleaved odd with check") << int(bcCode_2_5_interleaved) << "12345" << true << whole;
    QTest::newRow("Supplement 2 short") << int(bcCodeUPC_Supp2) << "5" << false << "前面补了1个“0”";
    QTest::newRow("Supplement 5 long") << int(bcCodeUPC_Supp5) << "123456" << false << "第6个字符“6”被忽略";
    QTest::newRow("MSI whole") << int(bcCodeMSI) << "1234" << false << whole;
    QTest::newRow("Code 93 whole") << int(bcCode93) << "AB-12" << false << whole;
    // A character outside code page 936 is reported as encoded as "?" and counted as one place,
    // although it takes two UTF-16 units.
    QTest::newRow("Code 128B outside the code page") << int(bcCode128B) << QStringLiteral("A\U0001F600") << false
                                                     << QStringLiteral("第2个字符“\U0001F600”被编码为“?”");
  }
  void lossReports() {
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(bool, checksum);
    QFETCH(QString, report);
    const EncodedBarcode result = encoded(type, text, checksum);
    QCOMPARE(result.lossReport(), report);
    // carriedWhole must agree with an empty report in every row.
    QCOMPARE(result.carriedWhole(), report.isEmpty());
  }

  void code39SkipsAndMaps() {
    // Lower case is outside Code 39 and skipped, while the extended variant maps a to +A and ! to
    // /A and drops 中.
    QCOMPARE(encoded(bcCode39, "ab-C").pattern, encoded(bcCode39, "-C").pattern);
    QCOMPARE(encoded(bcCode39Extended, "a!").pattern, encoded(bcCode39, "+A/A").pattern);
    QCOMPARE(encoded(bcCode39Extended, QStringLiteral("a中")).pattern, encoded(bcCode39, "+A").pattern);
  }

  void elementWidthsFollowTheRatioClamp_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("modul");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QList<int>>("widths");
    // Code 39 clamps the ratio into 2 to 3, Code 128 leaves it, and 2 of 5 matrix raises it to at
    // least 2.25. w[1] is modul times ratio rounded half to even (2.5 to 2, 7.5 to 8). The rows
    // also fit w[3] = 2*w[1] and w[2] = w[1] + w[1]/2 in integers.
    QTest::newRow("defaults") << int(bcCodeEAN13) << 1 << 2.0 << QList<int>{1, 2, 3, 4};
    QTest::newRow("Code39 ratio 5 clamped to 3") << int(bcCode39) << 1 << 5.0 << QList<int>{1, 3, 4, 6};
    QTest::newRow("Code39 ratio 1 clamped to 2") << int(bcCode39) << 1 << 1.0 << QList<int>{1, 2, 3, 4};
    QTest::newRow("Code128 unclamped") << int(bcCode128B) << 1 << 5.0 << QList<int>{1, 5, 7, 10};
    QTest::newRow("matrix at least 2.25") << int(bcCode_2_5_matrix) << 4 << 2.0 << QList<int>{4, 9, 13, 18};
    QTest::newRow("half rounds to even") << int(bcCode39) << 1 << 2.5 << QList<int>{1, 2, 3, 4};
    QTest::newRow("modul 3, 7.5 to 8") << int(bcCode39) << 3 << 2.5 << QList<int>{3, 8, 12, 16};
  }
  void elementWidthsFollowTheRatioClamp() {
    QFETCH(int, type);
    QFETCH(int, modul);
    QFETCH(double, ratio);
    QFETCH(QList<int>, widths);
    const ElementWidths w = elementWidths(type, modul, ratio);
    QCOMPARE((QList<int>{w.w[0], w.w[1], w.w[2], w.w[3]}), widths);
  }

  void checkDigits_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("expected");
    QTest::newRow("mod10 EAN-13") << "mod10" << QByteArray("690123456789") << 2;
    QTest::newRow("mod10 EAN-8") << "mod10" << QByteArray("1234567") << 0;
    QTest::newRow("mod10 UPC-A") << "mod10" << QByteArray("03600029145") << 2;
    // A digit sum that is a multiple of ten gives 0, not 10.
    QTest::newRow("mod10 sum multiple of 10") << "mod10" << QByteArray("0000") << 0;
    QTest::newRow("MSI") << "msi" << QByteArray("1234567") << 4;
    QTest::newRow("MSI one digit") << "msi" << QByteArray("5") << 9;
    QTest::newRow("add-on 5") << "supp5" << QByteArray("24699") << 8;
  }
  void checkDigits() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, input);
    QFETCH(int, expected);
    const int actual = kind == "mod10" ? checkdigits::modulo10(input)
                       : kind == "msi" ? checkdigits::msiModulo10(input)
                                       : checkdigits::supplement5(input);
    QCOMPARE(actual, expected);
  }

  void weightedCheckCharacters() {
    // "TEST93": C is "+" (41), K is "6".
    const QList<int> test93{29, 14, 28, 29, 9, 3};
    // C is taken over the six values with limit 20, and K over the values followed by C with limit
    // 15.
    QCOMPARE(checkdigits::modulo47(test93, 20), 41);
    QCOMPARE(checkdigits::modulo47(test93 + QList<int>{41}, 15), 6);
    // "PJJ123C" in code set B.
    QCOMPARE(checkdigits::modulo103(104, {48, 42, 42, 17, 18, 19, 35}), 55);
    QCOMPARE(checkdigits::modulo43({12, 24, 13, 14, 36, 3, 9}), 25);
  }

  void refusedTexts_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("checksum");
    QTest::addColumn<QString>("message");
    const QString digits = QStringLiteral("条码必须是数字");
    QTest::newRow("EAN13 letter") << int(bcCodeEAN13) << "69012A" << false << digits;
    QTest::newRow("interleaved inner blank") << int(bcCode_2_5_interleaved) << "12 34" << false << digits;
    QTest::newRow("PostNet sign") << int(bcCodePostNet) << "-1" << false << digits;
    QTest::newRow("UPC-E Chinese") << int(bcCodeUPC_E0) << QStringLiteral("12三") << false << digits;
    QTest::newRow("EAN128C letter") << int(bcCodeEAN128C) << "12&FNC1;3a" << false << digits;
    // With a check digit EAN128B requires digits, so letters are refused even in set B.
    QTest::newRow("EAN128B check over letters") << int(bcCodeEAN128B) << "AB" << true << digits;
    QTest::newRow("Code93 lower case") << int(bcCode93) << "abc" << false
                                       << QStringLiteral("TQelBarcode:Code93 bad Data <abc>");
    QTest::newRow("Code93 ext non-ASCII") << int(bcCode93Extended) << QStringLiteral("a中") << false
                                          << QStringLiteral("TQelBarcode:Code93 bad Data <a中>");
    QTest::newRow("Codabar letter") << int(bcCodeCodabar) << "12X4" << false
                                    << QStringLiteral("TQelBarcode:Codabar bad Data <12X4>");
    // Types outside 0 to 22 get the wrong-type message, from either side.
    QTest::newRow("type above 22") << 23 << "1" << false << QStringLiteral("TQelBarcode: wrong BarcodeType");
    QTest::newRow("negative type") << -1 << "1" << false << QStringLiteral("TQelBarcode: wrong BarcodeType");
  }
  void refusedTexts() {
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(bool, checksum);
    QFETCH(QString, message);
    TQelBarcode barcode;
    barcode.setBarCodeType(type);
    barcode.setText(text);
    barcode.setChecksum(checksum);
    QImage image(200, 80, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QImage untouched = image;
    QString error;
    {
      QPainter painter(&image);
      // tryDrawBarcode returns false and fills `error`. The image comparison below shows nothing
      // was painted before the refusal.
      QVERIFY(!barcode.tryDrawBarcode(painter, QRectF(0, 0, 200, 80), true, true, &error));
    }
    QCOMPARE(error, message);
    QCOMPARE(image, untouched);
  }

  void encodingTwiceGivesTheSameBarcode_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    const QStringList texts{"12345",   "1234567",  "1234567",      "CODE 39",     "Code39 ext!",  "ABC12",
                            "Abc12",   "1234",     "CODE93",       "Code 93 ext", "1234",         "12345",
                            "A12-34B", "12345670", "690123456789", "03600029145", "123456",       "123456",
                            "12",      "24699",    "10&FNC1;12",   "0123",        "&FNC1;0112345"};
    // texts is indexed by type, so it needs an entry for every type below kBarcodeTypeCount.
    for (int type = 0; type < kBarcodeTypeCount; ++type)
      QTest::newRow(symbologyInfo(type)->displayName) << type << texts[type];
  }
  void encodingTwiceGivesTheSameBarcode() {
    QFETCH(int, type);
    QFETCH(QString, text);
    TQelBarcode barcode;
    barcode.setBarCodeType(type);
    barcode.setText(text);
    // With checksum on, the first encode may rewrite the stored text (UPC-E keeps its check
    // digit). The second encode must keep both that text and the bars.
    barcode.setChecksum(true);
    const EncodedBarcode first = barcode.encode();
    const QString textAfterFirst = barcode.text();
    const EncodedBarcode second = barcode.encode();
    QCOMPARE(second.pattern, first.pattern);
    QCOMPARE(barcode.text(), textAfterFirst);
    QVERIFY(!first.pattern.isEmpty());
    // Every element code in the pattern must be one elementKind recognises.
    for (char element : first.pattern) QVERIFY(elementKind(element) != ElementKind::Invalid);
  }

  void fixedPatterns_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("pattern");
    // For industrial "1", the start is 55055050, digit 1 (10001) gives the bar-and-space pairs 60
    // 50 50 50 60, and the stop is 55050550.
    QTest::newRow("industrial") << int(bcCode_2_5_industrial) << "1" << QByteArray("55055050605050506055050550");
    // For matrix "1", the start is 705050, then bars and spaces 6 0 5 0 6, the narrow separator 0,
    // and the stop 70505.
    QTest::newRow("matrix") << int(bcCode_2_5_matrix) << "1" << QByteArray("70505060506070505");
    QTest::newRow("MSI 1 and check 8") << int(bcCodeMSI) << "1" << QByteArray("605151516060515151515");
    QTest::newRow("PostNet 1") << int(bcCodePostNet) << "1" << QByteArray("51A1A1A151515");
    // A single 0 is padded to 00. Value 0 selects parity AA, and set A digit 0 (3211, space first)
    // gives 2605 on each side of the 05 separator.
    QTest::newRow("UPC Supp2 00") << int(bcCodeUPC_Supp2) << "0" << QByteArray("5062605052605");
  }
  void fixedPatterns() {
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QByteArray, pattern);
    QCOMPARE(encoded(type, text).pattern, pattern);
  }

  void quarterTurnsRunTheBarsAcrossTheRectangle_data() {
    QTest::addColumn<int>("angle");
    QTest::addColumn<QSize>("size");
    // Sideways angles get a tall rectangle so the bars still run along its long side.
    QTest::newRow("0") << 0 << QSize(200, 40);
    QTest::newRow("90") << 90 << QSize(40, 200);
    QTest::newRow("180") << 180 << QSize(200, 40);
    QTest::newRow("270") << 270 << QSize(40, 200);
  }
  void quarterTurnsRunTheBarsAcrossTheRectangle() {
    QFETCH(int, angle);
    QFETCH(QSize, size);
    TQelBarcode barcode;
    barcode.setBarCodeType(bcCode128B);
    barcode.setText("AB12");
    barcode.setAngle(angle);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    {
      QPainter painter(&image);
      barcode.drawBarcode(painter, QRectF(QPointF(0, 0), size), false, false);
    }
    const bool sideways = angle % 180 != 0;
    const int along = sideways ? size.height() : size.width();
    auto pixel = [&](int a, int c) { return sideways ? image.pixel(c, a) : image.pixel(a, c); };
    int changes = 0;
    // Colour changes along the barcode at one cross position; more than 20 shows bars were drawn
    // along the whole direction.
    for (int a = 1; a < along; ++a) changes += pixel(a, size.width() / 10) != pixel(a - 1, size.width() / 10);
    QVERIFY2(changes > 20, qPrintable(QString::number(changes)));
    // Across the bars nothing changes, and the drawing fills the rectangle (no red left).
    for (int a = 0; a < along; a += 7)
      for (int c = 1; c < (sideways ? size.width() : size.height()); ++c) QCOMPARE(pixel(a, c), pixel(a, 0));
    QVERIFY(pixel(0, 0) != qRgb(255, 0, 0) && pixel(along - 1, 0) != qRgb(255, 0, 0));
  }

  void nothingDrawnOutsideTheDevice() {
    TQelBarcode barcode;
    barcode.setText("690123456789");
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    // A zero-width rectangle, a negative height and a rectangle left of the image must all draw
    // nothing, so pixel (0, 0) stays red.
    for (const QRectF &rect : {QRectF(0, 0, 0, 30), QRectF(0, 0, 30, -5), QRectF(-40, 0, 30, 30)})
      barcode.drawBarcode(painter, rect, true, true);
    painter.end();
    QCOMPARE(image.pixel(0, 0), qRgb(255, 0, 0));
  }

  void symbologyLookUp() {
    // Lookups accept a lower-case name, a type number with blanks around it, a display name and
    // the enum name. "23" (past the last type) and unknown names give null.
    QCOMPARE(findSymbology("ean13")->type, bcCodeEAN13);
    QCOMPARE(findSymbology(" 22 ")->type, bcCodeEAN128C);
    QCOMPARE(findSymbology("Code39 Extended")->type, bcCode39Extended);
    QCOMPARE(findSymbology("bcCodeCodabar")->type, bcCodeCodabar);
    QVERIFY(!findSymbology("23"));
    QVERIFY(!findSymbology("QR"));
  }
};

QTEST_MAIN(TestBarcodeEncoding)
#include "tst_barcode_encoding.moc"
