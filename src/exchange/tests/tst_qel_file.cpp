// The exchange file format: the header byte for byte against a file built by hand, and the checks an
// import makes on files as they come from disk (short, oversized, foreign, damaged texts).

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

#include "core/base64.h"
#include "core/codepage936.h"
#include "core/datetime.h"
#include "exchange/qel_file.h"

using namespace op::exchange;

namespace {

// Little-endian fields written by hand, independently of the code under test.
void putU32(QByteArray &bytes, int offset, quint32 value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
}

void putShort(QByteArray &bytes, int offset, const QByteArray &text) {
  bytes[offset] = char(text.size());
  std::memcpy(bytes.data() + offset + 1, text.constData(), size_t(text.size()));
}

QByteArray utf16(const QString &text) {
  return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// A stored document: code page 936 XML in storage text form.
QString storedDocument(const QString &xml) {
  return op::documentToStorageText(xml);
}

// A file image with the given lengths; the texts are the storage text of small documents unless given.
QByteArray qelImage(quint32 appId = 22, std::optional<quint32> dataLen = {}, std::optional<quint32> customLen = {},
                    quint32 headLen = 761, const QByteArray &signature = "348f-12fxcnhjk-0") {
  const QByteArray templateText = utf16(storedDocument(QStringLiteral("<?xml version=\"1.0\"?><DOC/>")));
  const QByteArray customText = utf16(storedDocument(QStringLiteral("<root/>")));
  QByteArray image(761, '\0');
  putU32(image, 8, headLen);
  putU32(image, 12, dataLen.value_or(quint32(templateText.size())));
  putU32(image, 16, customLen.value_or(quint32(customText.size())));
  putU32(image, 20, appId);
  putShort(image, 488, signature);
  return image + templateText + customText;
}

QString writeTemp(const QTemporaryDir &dir, const QByteArray &bytes) {
  const QString path = dir.filePath(QStringLiteral("t.QEL"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
  file.write(bytes);
  return path;
}

}  // namespace

class TestQelFile : public QObject {
  Q_OBJECT

 private slots:
  void headerMatchesHandBuiltFile() {
    const QDateTime created(QDate(2024, 3, 5), QTime(14, 30, 0));
    QelContent content;
    content.title = QStringLiteral("  快递单 ");
    content.category = QStringLiteral("物流");
    content.author = QStringLiteral("张三");
    content.contact = QStringLiteral("010-1234");
    content.templateText = QStringLiteral("PD94");
    content.customText = QStringLiteral("PHI+");
    content.created = created;

    QByteArray expected(761, '\0');
    putU32(expected, 0, 1);
    putU32(expected, 4, 0);
    putU32(expected, 8, 761);
    putU32(expected, 12, 8);
    putU32(expected, 16, 8);
    putU32(expected, 20, 22);
    putShort(expected, 24, QByteArray::fromHex("2020bfecb5ddb5a520"));  // "  快递单 " in code page 936
    putShort(expected, 153, QByteArray::fromHex("ceefc1f7"));           // 物流
    putShort(expected, 282, QByteArray::fromHex("d5c5c8fd"));           // 张三
    putShort(expected, 315, "010-1234");
    const double days = 45356.0 + 14.5 / 24.0;  // 5 March 2024 14:30
    std::memcpy(expected.data() + 444, &days, 8);
    putShort(expected, 488, "348f-12fxcnhjk-0");
    expected += QByteArray::fromHex("50004400390034005000480049002b00");  // "PD94" "PHI+" as UTF-16LE

    const QByteArray image = buildQelFile(content);
    QCOMPARE(image.size(), 761 + 16);
    QCOMPARE(image.toHex(), expected.toHex());
    QCOMPARE(readHeader(image).createDateTime(), created);
  }

  // Short strings are cut to their field in code page 936 bytes, never inside a character.
  void shortStringsCutToTheirField_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expectedBytes");
    QTest::newRow("author 17 Chinese") << qel::ExtInfo1 << QString(17, QChar(0x5F20)) << 32;
    QTest::newRow("author 33 ASCII") << qel::ExtInfo1 << QString(33, u'a') << 32;
    QTest::newRow("author a + 16 Chinese") << qel::ExtInfo1 << (u'a' + QString(16, QChar(0x5F20))) << 31;
    QTest::newRow("title 64 Chinese") << qel::Title << QString(64, QChar(0x5F20)) << 128;
    QTest::newRow("title 65 Chinese") << qel::Title << QString(65, QChar(0x5F20)) << 128;
    QTest::newRow("contact 129 ASCII") << qel::ExtInfo2 << QString(129, u'9') << 128;
  }
  void shortStringsCutToTheirField() {
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(int, expectedBytes);
    TQelFileInfo info;
    if (field == qel::ExtInfo1) info.ExtInfo1 = text;
    if (field == qel::Title) info.Title = text;
    if (field == qel::ExtInfo2) info.ExtInfo2 = text;
    const QByteArray header = writeHeader(info);
    QCOMPARE(header.size(), 761);
    QCOMPARE(int(quint8(header[field])), expectedBytes);
    const QString back = op::cp936::decode(header.mid(field + 1, expectedBytes));
    QVERIFY(text.startsWith(back));
    // Nothing spills into the next field.
    QCOMPARE(readHeader(header).FileHeadStr, QByteArray("348f-12fxcnhjk-0"));
  }

  void roundTrip() {
    QelContent content;
    content.title = QStringLiteral("发票");
    content.templateText = storedDocument(QStringLiteral("<?xml version=\"1.0\" encoding=\"GBK\"?><A>中文</A>"));
    content.customText = storedDocument(QStringLiteral("<root><REALWIDTH VALUE=\"210\"/></root>"));
    const QelReadResult read = parseQelFile(buildQelFile(content));
    QVERIFY(read.ok());
    QCOMPARE(read.file.templateText, content.templateText);
    QCOMPARE(read.file.customText, content.customText);
    QCOMPARE(read.file.info.Title, content.title);
  }

  // Every file goes through the reader of bytes in memory and the reader of files on disk alike.
  void refusedFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("error");
    const QByteArray good = qelImage();
    QTest::newRow("good") << good << int(QelError::None);
    QTest::newRow("0 bytes") << QByteArray() << int(QelError::Incomplete);
    QTest::newRow("760 bytes") << good.left(760) << int(QelError::Incomplete);
    QTest::newRow("header only") << good.left(761) << int(QelError::Incomplete);
    QTest::newRow("texts cut short") << good.left(good.size() - 1) << int(QelError::Incomplete);
    QTest::newRow("signature length 15") << qelImage(22, {}, {}, 761, "348f-12fxcnhjk-") << int(QelError::Incomplete);
    QTest::newRow("signature length byte 17") << [&] {
      QByteArray b = good;
      b[488] = 17;
      return b;
    }() << int(QelError::Incomplete);
    QTest::newRow("APPId 21") << qelImage(21) << int(QelError::ForeignApp);
    QTest::newRow("lengths wrap 32 bits") << qelImage(22, 0xFFFFFFF0u, 0x20u) << int(QelError::TooLarge);
    QTest::newRow("HeadLen wraps 32 bits") << qelImage(22, {}, {}, 0xFFFFFFFFu) << int(QelError::TooLarge);
    QTest::newRow("lengths beyond file") << qelImage(22, 4000, 0) << int(QelError::Incomplete);
    // HeadLen 8 keeps the declared size inside the file, but the texts (from byte 761) run past its end.
    QTest::newRow("HeadLen short, texts beyond")
        << qelImage(22, {}, quint32(utf16(storedDocument(QStringLiteral("<root/>"))).size() + 700), 8)
        << int(QelError::Incomplete);
    QTest::newRow("odd text length") << [&] {
      QByteArray b = qelImage(22, {}, 0);
      putU32(b, 12, quint32(b.size() - 761 - 1));
      return b;
    }() << int(QelError::InvalidText);
    QTest::newRow("empty template text") << qelImage(22, 0, 0).left(761) << int(QelError::InvalidText);
    QTest::newRow("text outside the alphabet") << [&] {
      QByteArray b = good;
      b[761] = '*';
      return b;
    }() << int(QelError::InvalidText);
    QTest::newRow("text not a document") << [&] {
      QByteArray b = good.left(761);
      const QByteArray text = utf16(op::toStorageText("plain words"));
      putU32(b, 12, quint32(text.size()));
      putU32(b, 16, 0);
      return b + text;
    }() << int(QelError::InvalidText);
    QTest::newRow("custom text not storage text") << [&] {
      QByteArray b = good;
      b[b.size() - 2] = char(0xFF);
      return b;
    }() << int(QelError::InvalidText);
  }
  void refusedFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, error);
    const QelReadResult fromMemory = parseQelFile(bytes);
    QCOMPARE(int(fromMemory.error), error);
    QTemporaryDir dir;
    const QelReadResult fromDisk = readQelFile(writeTemp(dir, bytes));
    QCOMPARE(int(fromDisk.error), error);
    if (error != int(QelError::None)) QVERIFY(!qelErrorMessage(fromDisk).isEmpty());
  }

  // The three lengths may add up to 8 MB exactly; one byte more is refused before anything else is read.
  void sizeLimit_data() {
    QTest::addColumn<quint32>("headLen");
    QTest::addColumn<int>("error");
    QTest::newRow("exactly 8388608") << quint32(762) << int(QelError::None);
    QTest::newRow("8388609") << quint32(763) << int(QelError::TooLarge);
  }
  void sizeLimit() {
    QFETCH(quint32, headLen);
    QFETCH(int, error);
    // Texts fill the file to 8388607 bytes; HeadLen 762 brings the sum to the limit (UTF-16 texts are even).
    const quint32 texts = quint32(kQelSizeLimit) - 762;
    const QString document = storedDocument(QStringLiteral("<A/>"));
    QString templateText = document;
    templateText += QString(texts / 2 - document.size() - 2, u'A') + QStringLiteral("\r\n");
    QByteArray image = qelImage(22, texts, 0, headLen).left(761) + utf16(templateText);
    image += '\0';  // HeadLen counts one byte more than the header holds: the file is 8388608 bytes
    QCOMPARE(image.size(), 8388608);
    QTemporaryDir dir;
    const QelReadResult read = readQelFile(writeTemp(dir, image));
    QCOMPARE(int(read.error), error);
    if (error == int(QelError::TooLarge))
      QCOMPARE(qelErrorMessage(read), QStringLiteral("文件过大,无法打开\r\n能够读取最大的模板: 8M =8388608字节"));
  }

  void messages() {
    QelReadResult result;
    result.error = QelError::Incomplete;
    QCOMPARE(qelErrorMessage(result), QStringLiteral("读取模板不完整!"));
    result.error = QelError::ForeignApp;
    QCOMPARE(qelErrorMessage(result), QStringLiteral("不是Overprint 套打使用的模板"));
    QTemporaryDir dir;
    const QelReadResult missing = readQelFile(dir.filePath(QStringLiteral("none.QEL")));
    QCOMPARE(int(missing.error), int(QelError::CannotOpen));
  }

  // A file that cannot be written leaves nothing behind; a good write replaces the old file whole.
  void atomicWrite() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.QEL"));
    QString error;
    QVERIFY(writeFileAtomically(path, "first", &error));
    QVERIFY(writeFileAtomically(path, "second", &error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("second"));
    QVERIFY(!writeFileAtomically(dir.filePath(QStringLiteral("missing/b.QEL")), "x", &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.QEL")});
  }
};

QTEST_GUILESS_MAIN(TestQelFile)
#include "tst_qel_file.moc"
