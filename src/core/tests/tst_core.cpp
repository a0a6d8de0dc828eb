/*
 * Qt Test cases for the core helpers. They cover Base64 line breaking and alphabet, storage text
 * of documents, code page 936 encoding and truncation, zlib round trips and limits, identifiers,
 * profile-file reads and byte-preserving writes, and date doubles. Data-driven cases pair a _data
 * function of named rows with a test that fetches its columns. The profile tests write files into
 * a QTemporaryDir, compare the exact bytes afterwards, and check the lines recorded by a
 * RecordingSink.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "core/base64.h"
#include "core/codepage936.h"
#include "core/compression.h"
#include "core/datetime.h"
#include "core/ids.h"
#include "core/inifile.h"
#include "testsupport/recording_sink.h"

using namespace op;

namespace {

QByteArray readAll(const QString &path) {
  QFile file(path);
  // A missing file reads as empty, so a check on a ".bad" file that was never made fails by
  // comparison rather than by an error.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

}  // namespace

class TestCore : public QObject {
  Q_OBJECT
 private slots:
  void base64LineBreaks_data();
  void base64LineBreaks();
  void base64SlashAndForeignCharacters();
  void base64RoundTripAllLengths();
  void base64LineEndingEveryLength();
  void storageTextOfDocument();
  void cp936TruncatesAtCharacterBoundary();
  void cp936ReplacesUnencodable();
  void compressionRoundTripAndDamage();
  void identifiers();
  void iniCaseInsensitiveAndCrLf();
  void iniIntegersAndMissingFile();
  void iniKeepsBytesOfUnchangedLines_data();
  void iniKeepsBytesOfUnchangedLines();
  void iniSetsAsideFilesThatAreNotText_data();
  void iniSetsAsideFilesThatAreNotText();
  void dateDoubles();
};

void TestCore::base64LineBreaks_data() {
  QTest::addColumn<int>("length");
  QTest::addColumn<QByteArray>("tail");
  QTest::addColumn<int>("total");
  // 57 bytes are exactly 19 groups, or 76 characters, so the break comes right at the end: 76 + 2
  // = 78.
  QTest::newRow("57 bytes: one full line and CR LF") << 57 << QByteArray("\r\n") << 78;
  QTest::newRow("58 bytes: a second line ending ==") << 58 << QByteArray("==") << 82;
  // 55 bytes give 18 full groups and one padded group, 76 characters in all, followed by CR LF.
  QTest::newRow("55 bytes: one full line ending ==, CR LF") << 55 << QByteArray("==\r\n") << 78;
  QTest::newRow("56 bytes: one full line ending =, CR LF") << 56 << QByteArray("=\r\n") << 78;
  // 113 bytes give 37 full groups plus one group padded with '=': 152 characters on two full
  // lines, plus 4 break characters, makes 156.
  QTest::newRow("113 bytes: two full lines, CR LF") << 113 << QByteArray("=\r\n") << 156;
  QTest::newRow("empty") << 0 << QByteArray() << 0;
}

void TestCore::base64LineBreaks() {
  QFETCH(int, length);
  QFETCH(QByteArray, tail);
  QFETCH(int, total);
  const QByteArray text = base64::encode(QByteArray(length, 'x'));
  QCOMPARE(text.size(), total);
  QVERIFY(text.endsWith(tail));
  // The first break comes directly after the 76th character.
  if (length >= 57) QCOMPARE(text.indexOf("\r\n"), 76);
}

void TestCore::base64SlashAndForeignCharacters() {
  const QByteArray bytes("\xff\xff\xff\xfb\xef\xbe", 6);  // encodes to "////++++"
  QCOMPARE(base64::encode(bytes, base64::Slash::Keep), QByteArray("////++++"));
  // The default alphabet replaces each '/' with '_'.
  QCOMPARE(base64::encode(bytes), QByteArray("____++++"));
  QCOMPARE(base64::decode("____++++"), bytes);
  QCOMPARE(base64::decode("//__++++"), bytes);
  // Spaces, CR LF, tab, '*' and '#' are skipped, and '/' and '_' may be mixed.
  QCOMPARE(base64::decode(" _/_\r\n_+ +*+#+\t"), bytes);
  // Padded final groups: two characters give one byte, three give two.
  QCOMPARE(base64::decode("QQ=="), QByteArray("A"));
  QCOMPARE(base64::decode("QUI="), QByteArray("AB"));
}

void TestCore::base64RoundTripAllLengths() {
  QByteArray bytes;
  // Lengths 0 to 299 cover every remainder modulo 3 and several line counts.
  for (int n = 0; n < 300; ++n) {
    QCOMPARE(base64::decode(base64::encode(bytes)), bytes);
    bytes.append(char(n * 37 + 11));
  }
}

// MIME line breaking over the whole output: CR LF after every 76th character, including the last one.
static QByteArray mimeLines(const QByteArray &plain) {
  QByteArray out;
  for (qsizetype at = 0; at < plain.size(); at += 76)
    out += plain.mid(at, 76) + (at + 76 <= plain.size() ? "\r\n" : "");
  return out;
}

void TestCore::base64LineEndingEveryLength() {
  QByteArray bytes;
  for (int n = 0; n <= 300; ++n) {
    // QByteArray::toBase64, without line breaks, serves as the reference encoding.
    const QByteArray expected = mimeLines(bytes.toBase64());
    QVERIFY2(base64::encode(bytes, base64::Slash::Keep) == expected, qPrintable(QString("length %1").arg(n)));
    // replace works in place, so the expected text is copied before the underscore check.
    QByteArray underscored = expected;
    QCOMPARE(base64::encode(bytes), underscored.replace('/', '_'));
    bytes.append(char(n * 151 + 7));
  }
}

void TestCore::storageTextOfDocument() {
  // The Chinese characters force the code page 936 path and not the ASCII shortcut.
  const QString doc = QStringLiteral("<?xml version=\"1.0\" encoding=\"gb2312\" ?>\r\n<Root 标题=\"发货单\"/>");
  const QString stored = documentToStorageText(doc);
  // Stored text must be plain ASCII with no '/'.
  for (const QChar c : stored) QVERIFY(c.unicode() < 128 && c != '/');
  QCOMPARE(documentFromStorageText(stored), doc);
  QCOMPARE(fromStorageText(stored), cp936::encode(doc));
}

void TestCore::cp936TruncatesAtCharacterBoundary() {
  const QString title = QString(50, QChar(0x6536));  // 50 Chinese characters are 100 bytes
  QCOMPARE(cp936::byteLength(title), 100);
  // 64 is even, so exactly 32 two-byte characters fit.
  QCOMPARE(cp936::encodeTruncated(title, 64).size(), 64);
  // One ASCII byte plus 31 characters makes 63; a 32nd character would need bytes 64 and 65.
  QCOMPARE(cp936::encodeTruncated("a" + title, 64).size(), 63);
  QCOMPARE(cp936::decode(cp936::encodeTruncated("a" + title, 64)), "a" + QString(31, QChar(0x6536)));
}

void TestCore::cp936ReplacesUnencodable() {
  const QString text = QString::fromUtf8("收货人😀A");
  // The emoji has no code in the converter and comes back as '?'.
  QCOMPARE(cp936::decode(cp936::encode(text)), QString::fromUtf8("收货人?A"));
  // Each call stands alone: a dangling lead byte or a replaced character leaves nothing for the next one.
  const QByteArray shou = cp936::encode(QString::fromUtf8("收"));
  // The result is discarded; this call only leaves a lead byte without its trail byte for the
  // following check.
  cp936::decode(QByteArray("\xCA\xD5") + shou.left(1));
  QCOMPARE(cp936::decode(shou), QString::fromUtf8("收"));
  // Leaves a dangling lead byte after an ASCII byte; the next decode must still read "收A".
  cp936::decode(QByteArray("A\xB0"));
  QCOMPARE(cp936::decode(shou + "A"), QString::fromUtf8("收A"));
  // The replacement '?' for the emoji is one byte, and the next character follows at once.
  QCOMPARE(cp936::encode(QString::fromUtf8("😀收")), QByteArray("?") + shou);
  QCOMPARE(cp936::encode(QString::fromUtf8("货")), cp936::encode(QString::fromUtf8("货")));
}

void TestCore::compressionRoundTripAndDamage() {
  const QString text = QString::fromUtf8("打印记录 print record ") + QString(5000, 'z');
  const QByteArray packed = compressText(text);
  // 5000 repeated characters pack far below the text's length.
  QVERIFY(packed.size() < text.size());
  // A zlib header starts with 0x78.
  QCOMPARE(quint8(packed[0]), quint8(0x78));
  QCOMPARE(decompressText(packed), text);
  // Half a stream ends before its end marker, and plain text fails the header check; both must
  // throw.
  QVERIFY_THROWS_EXCEPTION(std::runtime_error, decompressText(packed.left(packed.size() / 2)));
  QVERIFY_THROWS_EXCEPTION(std::runtime_error, decompressText(QByteArray("not zlib at all")));
  // Output is bounded: a stream of 100,000 zero bytes (a few hundred bytes packed) against limits around it.
  const QByteArray zeros = zlibCompress(QByteArray(100000, '\0'));
  // A limit equal to the output passes, and one byte less throws.
  QCOMPARE(zlibDecompress(zeros, 100000).size(), 100000);
  QVERIFY_THROWS_EXCEPTION(std::runtime_error, zlibDecompress(zeros, 99999));
}

void TestCore::identifiers() {
  const QString a = getId();
  const QString b = getId();
  QVERIFY(isIdentifier(a));
  // getId writes upper-case hex, while md5Hex below writes lower case.
  QCOMPARE(a, a.toUpper());
  QVERIFY(a != b);
  // Known MD5 digest of "abc".
  QCOMPARE(md5Hex("abc"), QString("900150983cd24fb0d6963f7d28e17f72"));
}

void TestCore::iniCaseInsensitiveAndCrLf() {
  QTemporaryDir dir;
  const QString path = dir.filePath("Config.ini");
  {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Mixed-case header and spaces around '=' in the starting file.
    f.write("; comment\r\n[DB]\r\nExcelType = 2\r\n\r\n[other]\r\nx=1\r\n");
  }
  IniFile ini(path);
  // Lower-case names find "[DB]" and "ExcelType".
  QCOMPARE(ini.readInteger("db", "exceltype", -1), 2);
  QVERIFY(ini.writeInteger("Db", "EXCELTYPE", 3));
  QVERIFY(ini.writeInteger("letter", "smartaddr", 1));
  // The new key is inserted before the blank line that ends [DB], as the expected bytes show.
  QVERIFY(ini.writeString("db", "newkey", QString::fromUtf8("值")));
  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  QCOMPARE(bytes, QByteArray("; comment\r\n[DB]\r\nEXCELTYPE=3\r\nnewkey=") + cp936::encode(QString::fromUtf8("值")) +
                      QByteArray("\r\n\r\n[other]\r\nx=1\r\n[letter]\r\nsmartaddr=1\r\n"));
  IniFile again(path);
  QCOMPARE(again.readInteger("DB", "ExcelType", -1), 3);
  QCOMPARE(again.readString("db", "NEWKEY"), QString::fromUtf8("值"));
}

void TestCore::iniIntegersAndMissingFile() {
  QTemporaryDir dir;
  IniFile missing(dir.filePath("none.ini"));
  QCOMPARE(missing.readInteger("db", "exceltype", -1), -1);
  {
    QFile f(dir.filePath("bad.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // "[db" has no ']', so no section db exists and exceltype reads as the default. The last line
    // has no '=' and no NUL byte, so the file is still text.
    f.write("[db\r\nexceltype=abc\r\n[x]\r\na=12abc\r\nb=-7\r\n\x01\x02garbage");
  }
  IniFile bad(dir.filePath("bad.ini"));
  QCOMPARE(bad.readInteger("db", "exceltype", -1), -1);
  // The leading digits of "12abc" count, and the rest is ignored.
  QCOMPARE(bad.readInteger("x", "a", 0), 12);
  QCOMPARE(bad.readInteger("x", "b", 0), -7);
}

// Writing one key leaves every other line byte for byte as it was, whatever its encoding or line break.
void TestCore::iniKeepsBytesOfUnchangedLines_data() {
  QTest::addColumn<QByteArray>("before");
  QTest::addColumn<QByteArray>("after");  // after writing db/exceltype = 3
  // Bytes that code page 936 cannot decode must still be written back unchanged.
  const QByteArray undecodable("name=\x81\x20\xff\x80\xfe");
  QTest::newRow("bytes that are not GBK") << QByteArray("[db]\r\nexceltype=1\r\n[x]\r\n" + undecodable + "\r\n")
                                          << QByteArray("[db]\r\nexceltype=3\r\n[x]\r\n" + undecodable + "\r\n");
  QTest::newRow("GBK comment before the key") << QByteArray("; \xc9\xe8\xd6\xc3\xff\r\n[db]\r\nexceltype=-1\r\n")
                                              << QByteArray("; \xc9\xe8\xd6\xc3\xff\r\n[db]\r\nexceltype=3\r\n");
  QTest::newRow("LF line breaks kept") << QByteArray("[x]\nname=\xff\n[db]\nexceltype=2\n")
                                       << QByteArray("[x]\nname=\xff\n[db]\nexceltype=3\n");
  // The former last line gains CR LF once [db] is appended after it.
  QTest::newRow("no line break at the end")
      << QByteArray("[x]\nname=\xff") << QByteArray("[x]\nname=\xff\r\n[db]\r\nexceltype=3\r\n");
  QTest::newRow("UTF-8 with byte order mark")
      << QByteArray("\xef\xbb\xbf[x]\r\nname=\xe5\x80\xbc\r\n[db]\r\nkey=\xe5\x80\xbc\r\n")
      << QByteArray("\xef\xbb\xbf[x]\r\nname=\xe5\x80\xbc\r\n[db]\r\nkey=\xe5\x80\xbc\r\nexceltype=3\r\n");
  // Control bytes without a NUL do not make a file binary.
  QTest::newRow("control characters are still text")
      << QByteArray("[db]\r\n\x01\x02junk\r\nexceltype=1\r\n") << QByteArray("[db]\r\n\x01\x02junk\r\nexceltype=3\r\n");
}

void TestCore::iniKeepsBytesOfUnchangedLines() {
  QFETCH(QByteArray, before);
  QFETCH(QByteArray, after);
  QTemporaryDir dir;
  const QString path = dir.filePath("Config.ini");
  writeAll(path, before);
  RecordingSink sink;
  IniFile ini(path);
  QVERIFY(ini.writeInteger("db", "exceltype", 3));
  QCOMPARE(readAll(path), after);
  // Text files trigger no notice and are never set aside.
  QVERIFY(sink.lines().isEmpty());
  QVERIFY(!QFile::exists(path + ".bad"));
  // A fresh IniFile reads the saved file back.
  QCOMPARE(IniFile(path).readInteger("DB", "ExcelType", -1), 3);
}

// A file that is not text is read as empty, set aside as "<name>.bad" when the program writes, and replaced
// by a fresh file; the user is told once.
void TestCore::iniSetsAsideFilesThatAreNotText_data() {
  QTest::addColumn<QByteArray>("before");
  QTest::addColumn<QString>("encoding");
  QTest::newRow("UTF-16 LE") << QByteArray() << QStringLiteral("UTF-16LE");
  QTest::newRow("UTF-16 BE") << QByteArray() << QStringLiteral("UTF-16BE");
  // Without a byte order mark, the zero high bytes of the ASCII characters are NULs, and that
  // marks the file as not text.
  QTest::newRow("UTF-16 LE without byte order mark") << QByteArray() << QStringLiteral("UTF-16LE-raw");
  // The length is given explicitly because the data holds NUL bytes, at which a plain C string
  // would stop.
  QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR[db]\r\nexceltype=2\r\n", 35) << QString();
}

void TestCore::iniSetsAsideFilesThatAreNotText() {
  QFETCH(QByteArray, before);
  QFETCH(QString, encoding);
  const QString text = QStringLiteral("[db]\r\nexceltype=2\r\n[letter]\r\nsmartaddr=1\r\n");
  if (encoding == QLatin1String("UTF-16LE")) {
    before = QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
  } else if (encoding == QLatin1String("UTF-16LE-raw")) {
    before = QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
  } else if (encoding == QLatin1String("UTF-16BE")) {
    before = QByteArray("\xfe\xff");
    // Big-endian bytes are built by hand: high byte first, then low byte.
    for (const QChar c : text) before += char(c.unicode() >> 8), before += char(c.unicode() & 0xff);
  }
  QTemporaryDir dir;
  const QString path = dir.filePath("Config.ini");
  writeAll(path, before);
  RecordingSink sink;
  IniFile ini(path);
  // The file holds exceltype=2, but a file that is not text reads as empty.
  QCOMPARE(ini.readInteger("db", "exceltype", -1), -1);
  QVERIFY(ini.writeInteger("db", "exceltype", 3));
  // The second write no longer sets anything aside, so the ".bad" file still holds the original
  // bytes.
  QVERIFY(ini.writeInteger("letter", "smartaddr", 0));
  QCOMPARE(readAll(path + ".bad"), before);
  QCOMPARE(readAll(path), QByteArray("[db]\r\nexceltype=3\r\n[letter]\r\nsmartaddr=0\r\n"));
  // Two writes, one notice.
  QCOMPARE(sink.lines().size(), 1);
  QVERIFY2(sink.lines().first().startsWith(QStringLiteral("提示|")), qPrintable(sink.lines().first()));
  QVERIFY2(sink.lines().first().contains(QStringLiteral("Config.ini.bad")), qPrintable(sink.lines().first()));
}

void TestCore::dateDoubles() {
  // Day 0 is 1899-12-30 at midnight, and the fraction is the time of day: .5 is noon and .25 is
  // 06:00.
  QCOMPARE(toDateDouble(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
  QCOMPARE(toDateDouble(QDateTime(QDate(2026, 12, 11), QTime(12, 0))), 46367.5);
  QCOMPARE(fromDateDouble(46367.25), QDateTime(QDate(2026, 12, 11), QTime(6, 0)));
  // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2.
  QCOMPARE(roundHalfEven(2.5), 2);
  QCOMPARE(roundHalfEven(3.5), 4);
  QCOMPARE(roundHalfEven(-2.5), -2);
}

// Runs the tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestCore)
#include "tst_core.moc"
