/*
 * Checks how a serial-number setting behaves, from the raw record block up to the text shown on
 * screen and on printed copies. A hand-built block pins the byte layout, so reading, writing and
 * clamping of damaged lengths are checked without using the serializer under test. An in-memory
 * SerialStore holds counters, stored dates and dictionary data. With it, composeSerial is run
 * through date comparison, counter reset and advance, range refusal and printing. Separate cases
 * cover how the setting survives inside a document, how a linked barcode follows the serial, and
 * the operator serial's padding.
 */
#include <QtTest>

#include <map>

#include "controls/barcode_field.h"
#include "controls/field_kinds.h"
#include "controls/product_serial.h"
#include "controls/serial_compose.h"
#include "controls/serial_setting.h"
#include "document/class_registry.h"
#include "document/control_registry.h"
#include "document/document_reader.h"
#include "document/document_writer.h"
#include "document/edit_panels.h"
#include "testsupport/document_skeleton.h"

using namespace op;

namespace {

// Little-endian writers for the hand-built fixture (independent of the code under test).
void le32(QByteArray &bytes, int offset, qint32 value) {
  // Writes the value one byte at a time, lowest first; for example, -2 becomes ff ff ff ff fe read
  // from the high end, and ends up stored as fe ff ff ff.
  for (int i = 0; i < 4; ++i) bytes[offset + i] = char((quint32(value) >> (8 * i)) & 0xff);
}
void shortString(QByteArray &bytes, int offset, const QByteArray &gbk) {
  // The length byte comes first and the bytes follow at offset + 1. No limit is applied, so the
  // damaged-record case can overwrite the length with values beyond the field's capacity.
  bytes[offset] = char(gbk.size());
  for (int i = 0; i < gbk.size(); ++i) bytes[offset + 1 + i] = gbk[i];
}

// Two parts, written byte by byte at the documented offsets: a long date that compares with the last date
// (slot 7, resets counter 3, by advancing) and a counter with a range.
QByteArray handBuiltBlock() {
  // A 16-byte head followed by two records of 683 bytes each, which is the record size that
  // fromRecord/toRecord are compared against below.
  QByteArray block(16 + 2 * 683, '\0');
  le32(block, 0, 1);
  // The head's second word equals the head length (16), the third equals the total record bytes (2
  // * 683), and the fourth at offset 12 is the part count.
  le32(block, 4, 16);
  le32(block, 8, 2 * 683);
  le32(block, 12, 2);
  const int a = 16, b = 16 + 683;
  block[a + 0] = 3;
  shortString(block, a + 90, QByteArray("\xc8\xd5\xc6\xda"));  // 日期 in code page 936
  // Single bytes set to 1 here and below are boolean flags; part(0) and part(1) must report them
  // as the asserted flag combinations.
  block[a + 153] = 1;
  // Offset 154 in the first record must read back as resetCounter, and offset 167 below as
  // dateSlot.
  le32(block, a + 154, 3);
  block[a + 165] = 1;
  le32(block, a + 167, 7);
  block[a + 172] = 1;
  // A negative value checks that days is read as a signed 32-bit integer.
  le32(block, a + 173, -2);
  block[b + 0] = 8;
  // The counter number (3) sits right after the kind byte. The directory string follows at offset
  // 5 and the run value at offset 78.
  le32(block, b + 1, 3);
  shortString(block, b + 5, "DIR-0123");
  le32(block, b + 78, 42);
  shortString(block, b + 90, "No");
  // displayLength, minimum and maximum are three consecutive 32-bit words at offsets 141, 145 and
  // 149.
  le32(block, b + 141, 4);
  le32(block, b + 145, 1);
  le32(block, b + 149, 9999);
  block[b + 158] = 1;
  le32(block, b + 159, 5);
  block[b + 163] = 1;
  block[b + 164] = 1;
  block[b + 166] = 1;
  block[b + 171] = 1;
  return block;
}

// Counters, dates, integers and dictionaries in memory.
class MemoryStore : public SerialStore {
 public:
  // Keys that were never set read as 0 through operator[]. A fresh store therefore starts every
  // counter at 0.
  std::map<int, qint64> counters;
  std::map<QPair<QString, int>, QDate> dates;
  std::map<QPair<int, int>, QString> dictionary;  // (dictionary number, entry ID) -> data
  int dateWrites = 0;

  qint64 counterValue(int counter) override { return counters[counter]; }
  // Returns the value before the increment, so the drawn number is the one that was shown and the
  // stored counter moves one past it.
  qint64 drawCounter(int counter) override { return counters[counter]++; }
  void restartCounter(int counter, qint64 value) override { counters[counter] = value; }
  // A slot that was never stored counts as changed. This is the case checked by "no stored date
  // counts as a change".
  bool dateChanged(const QString &id, int slot, const QDate &date) override {
    auto it = dates.find({id, slot});
    return it == dates.end() || it->second != date;
  }
  void storeDate(const QString &id, int slot, const QDate &date) override {
    dates[{id, slot}] = date;
    // Counts writes, so composition can check that composing again on the same day stores no date.
    ++dateWrites;
  }
  // Never returns a stored integer, and the store ignores any integer written to it.
  std::optional<int> storedInteger(const QString &, int, std::optional<int>) override { return std::nullopt; }
  void storeInteger(const QString &, int, int, std::optional<int>) override {}
  QList<QPair<QString, QString>> dictionaries() override { return {}; }
  QList<SerialDictEntry> dictionaryEntries(const QString &) override { return {}; }
  QString dictionaryData(const QString &dirId, int entryId) override {
    // The directory ID is parsed as an integer; a non-numeric ID becomes 0 and so only matches
    // dictionary number 0.
    auto it = dictionary.find({dirId.toInt(), entryId});
    return it == dictionary.end() ? QString() : it->second;
  }
};

SerialPart datePart(SerialPartKind kind) {
  SerialPart part;
  part.kind = kind;
  return part;
}
// Every counter built here advances on print and carries the same name. The range message texts
// asserted later depend on that name.
SerialPart counterPart(int length, bool range = false, int minimum = 0, int maximum = 0) {
  SerialPart part;
  part.kind = SerialPartKind::Counter;
  part.displayLength = length;
  part.advanceOnPrint = true;
  part.hasRange = range;
  part.minimum = minimum;
  part.maximum = maximum;
  part.name = QStringLiteral("单号");
  return part;
}
SerialPart comparingDate(SerialDateAction action) {
  SerialPart part = datePart(SerialPartKind::LongDate);
  part.compareDate = true;
  part.dateAction = action;
  return part;
}

QByteArray blockOf(const QList<SerialPart> &parts) {
  SerialSetting setting;
  // The count is set first so that each setPart index is in range; setPart beyond the count has no
  // effect (see countChangesKeepParts).
  setting.setCount(int(parts.size()));
  for (int i = 0; i < parts.size(); ++i) setting.setPart(i, parts[i]);
  return setting.bytes();
}

// A fixed day near the year's end, so adding 21 days crosses into the next year.
const QDate kToday(2026, 12, 11);

}  // namespace

class TestSerialSetting : public QObject {
  Q_OBJECT

 private slots:
  // Field kinds must be registered before documents or controls are created, and design mode is
  // switched on for every case.
  void initTestCase() {
    registerFieldKinds();
    setDesignMode(true);
  }

  void recordLayoutMatchesHandBuiltBytes() {
    SerialSetting setting;
    // setBytes returns true only when the block's length is accepted. The wrong-length cases below
    // are refused and leave no parts.
    QVERIFY(setting.setBytes(handBuiltBlock()));
    QCOMPARE(setting.count(), 2);
    const SerialPart date = setting.part(0);
    QCOMPARE(date.kind, SerialPartKind::LongDate);
    QCOMPARE(date.name, QStringLiteral("日期"));
    QCOMPARE(date.dateAction, SerialDateAction::Advance);
    QCOMPARE(date.resetCounter, 3);
    QVERIFY(date.compareDate && date.addDays && !date.pickedDate);
    QCOMPARE(date.dateSlot, 7);
    QCOMPARE(date.days, -2);
    const SerialPart counter = setting.part(1);
    QCOMPARE(counter.kind, SerialPartKind::Counter);
    QCOMPARE(counter.counter, 3);
    QCOMPARE(counter.dictDirId, QStringLiteral("DIR-0123"));
    QCOMPARE(counter.runValue, 42);
    QCOMPARE(counter.name, QStringLiteral("No"));
    QCOMPARE(counter.displayLength, 4);
    QCOMPARE(counter.minimum, 1);
    QCOMPARE(counter.maximum, 9999);
    QVERIFY(counter.loadLastValue && counter.advanceOnPrint && counter.hasRange && counter.pickedDate);
    QVERIFY(counter.perOperator && !counter.compareDate && !counter.addDays);
    QCOMPARE(counter.valueSlot, 5);

    // Writing the parts back gives the same bytes, head included.
    SerialSetting rebuilt;
    rebuilt.setCount(2);
    rebuilt.setPart(0, date);
    rebuilt.setPart(1, counter);
    // Rebuilding from the parsed parts must reproduce every byte, including the head words and the
    // unused padding between fields.
    QCOMPARE(rebuilt.bytes(), handBuiltBlock());
    QCOMPARE(SerialPart::fromRecord(handBuiltBlock().constData() + 16).toRecord(), handBuiltBlock().mid(16, 683));
  }

  void damagedRecordsAreClamped() {
    QByteArray block = handBuiltBlock();
    // 0xff claims 255 name bytes. Reading has to clamp to the field's capacity rather than run
    // into the following fields.
    block[16 + 90] = char(0xff);      // name length beyond its 50 bytes
    block[16 + 683 + 5] = char(200);  // directory length beyond its 72 bytes
    SerialSetting setting;
    QVERIFY(setting.setBytes(block));
    QVERIFY(setting.part(0).name.toLocal8Bit().size() <= 2 * SerialPart::kNameCapacity);
    // The eight real characters survive the clamp, and the result never exceeds the capacity.
    QCOMPARE(setting.part(1).dictDirId.left(8), QStringLiteral("DIR-0123"));
    QVERIFY(setting.part(1).dictDirId.size() <= SerialPart::kDirIdCapacity);
    // Indexes outside 0..count-1 return a default-constructed part and do not fail.
    QCOMPARE(setting.part(2), SerialPart());
    QCOMPARE(setting.part(-1), SerialPart());
  }

  void wrongLengthGivesNoParts_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("head only") << handBuiltBlock().left(16);
    QTest::newRow("one byte too many") << handBuiltBlock() + QByteArray(1, 'x');
    QTest::newRow("one byte short") << handBuiltBlock().chopped(1);
    QTest::newRow("shorter than the head") << QByteArray(5, '\1');
  }
  void wrongLengthGivesNoParts() {
    QFETCH(QByteArray, bytes);
    TProductSerial serial;
    auto *design = dynamic_cast<TProductSerialDesigned *>(serial.GetDesign());
    QVERIFY(design);
    // A valid setting is loaded first, so the next call has to clear two existing parts rather
    // than just leave an empty setting empty.
    design->SetProductSerialSetting(QString::fromLatin1(handBuiltBlock().toBase64()));
    QCOMPARE(design->GetSerialCount(), 2);
    design->SetProductSerialSetting(QString::fromLatin1(bytes.toBase64()));
    QCOMPARE(design->GetSerialCount(), 0);
    // A refused block also clears the stored text property, not just the parts.
    QCOMPARE(design->ProductSerialSetting(), QString());
    MemoryStore store;
    setSerialStore(&store);
    // With no parts, compose still succeeds and produces empty text.
    QVERIFY(serial.compose());
    setSerialStore(nullptr);
    QCOMPARE(serial.text(), QString());
  }

  void countChangesKeepParts() {
    TProductSerial serial;
    auto *design = dynamic_cast<IQELSerialDesign *>(serial.GetDesign());
    // Parts 0 to 2 are filled while the count is 3. Index 3 is out of range and is ignored.
    design->SetSerialCount(3);
    design->SetSerialItem(0, datePart(SerialPartKind::ShortDate));
    design->SetSerialItem(1, counterPart(5));
    design->SetSerialItem(2, datePart(SerialPartKind::Date));
    design->SetSerialItem(3, counterPart(9));  // beyond the count: nothing changes
    design->SetSerialCount(2);
    QCOMPARE(design->GetSerialCount(), 2);
    QCOMPARE(design->GetSerialItem(0), datePart(SerialPartKind::ShortDate));
    QCOMPARE(design->GetSerialItem(1), counterPart(5));
    // Growing the count keeps the surviving parts and adds default parts in the new slots.
    design->SetSerialCount(4);
    QCOMPARE(design->GetSerialItem(1), counterPart(5));
    QCOMPARE(design->GetSerialItem(3), SerialPart());
    // The count is stored little-endian in the head's fourth word, at offset 12.
    QCOMPARE(serial.setting().bytes().mid(12, 4), QByteArray("\x04\0\0\0", 4));
  }

  void documentKeepsTheSetting() {
    QString text;
    {
      TEditPanels document;
      auto *serial = new TProductSerial(&document);
      serial->serialName = QStringLiteral("送货单号");
      serial->setting().setBytes(handBuiltBlock());
      auto *op = new TOpSerial(&document);
      op->maxOpidLen = 4;
      text = writeDocumentOnSkeleton(document, kDocumentSkeleton);
    }
    auto reread = readDocument(text);
    QVERIFY(reread);
    auto *serialBack = reread->findChild<TProductSerial *>();
    auto *opBack = reread->findChild<TOpSerial *>();
    QVERIFY(serialBack && opBack);
    QCOMPARE(serialBack->setting().bytes(), handBuiltBlock());
    QCOMPARE(serialBack->serialName, QStringLiteral("送货单号"));
    // The product serial read back from the document is read-only.
    QVERIFY(serialBack->readOnly);
    QCOMPARE(opBack->maxOpidLen, 4);
  }

  void composition_data() {
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<qint64>("counterBefore");
    QTest::addColumn<QDate>("storedDate");  // invalid: none stored
    QTest::addColumn<bool>("forPrint");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("counterAfter");

    const QDate yesterday = kToday.addDays(-1);
    // Counter 11 with display length 5 is padded with zeros to "00011". Composing without printing
    // leaves the counter at 11.
    QTest::newRow("counter padded to 5") << blockOf({counterPart(5)}) << qint64(11) << QDate() << false << "00011"
                                         << qint64(11);
    // Values with more digits than the length are shown whole, not cut.
    QTest::newRow("counter longer than its length")
        << blockOf({counterPart(5)}) << qint64(123456) << QDate() << false << "123456" << qint64(123456);
    // A length of 0 turns padding off.
    QTest::newRow("length 0") << blockOf({counterPart(0)}) << qint64(7) << QDate() << false << "7" << qint64(7);
    SerialPart integer;
    integer.kind = SerialPartKind::EnteredInteger;
    integer.maximum = 999;
    integer.runValue = 7;
    // The entered integer is padded to the digit count of its maximum: 999 has 3 digits, so 7
    // becomes "007".
    QTest::newRow("integer padded to the maximum's digits")
        << blockOf({integer}) << qint64(0) << QDate() << false << "007" << qint64(0);
    // For 2026-12-11 the short date gives "1211", the date "261211" and the long date "20261211".
    // Joined, they make "121126121120261211".
    QTest::newRow("three date forms") << blockOf({datePart(SerialPartKind::ShortDate), datePart(SerialPartKind::Date),
                                                  datePart(SerialPartKind::LongDate)})
                                      << qint64(0) << QDate() << false
                                      << "1211261211"
                                         "20261211"
                                      << qint64(0);
    SerialPart later = datePart(SerialPartKind::LongDate);
    later.addDays = true;
    later.days = 21;
    // 2026-12-11 plus 21 days is 2027-01-01, which the long date shows as "20270101".
    QTest::newRow("days added across a year")
        << blockOf({later}) << qint64(0) << QDate() << false << "20270101" << qint64(0);
    // The stored date is yesterday, so the date counts as changed. The range counter restarts at
    // its minimum of 1 and shows "0001", even with the Nothing action.
    QTest::newRow("yesterday resets a range counter to its minimum")
        << blockOf({comparingDate(SerialDateAction::Nothing), counterPart(4, true, 1, 9999)}) << qint64(57) << yesterday
        << false << "202612110001" << qint64(1);
    // Restart without a range sets the counter to 0, which shows as "0000".
    QTest::newRow("no stored date counts as a change")
        << blockOf({comparingDate(SerialDateAction::Restart), counterPart(4)}) << qint64(57) << QDate() << false
        << "202612110000" << qint64(0);
    // Advance adds one to the counter: 57 becomes 58, shown as "0058".
    QTest::newRow("yesterday advances by one") << blockOf({comparingDate(SerialDateAction::Advance), counterPart(4)})
                                               << qint64(57) << yesterday << false << "202612110058" << qint64(58);
    QTest::newRow("today keeps the counter") << blockOf({comparingDate(SerialDateAction::Restart), counterPart(4)})
                                             << qint64(57) << kToday << false << "202612110057" << qint64(57);
    // Printing shows the current value 57, then draws it, leaving 58 in the store.
    QTest::newRow("print draws the shown number")
        << blockOf({comparingDate(SerialDateAction::Nothing), counterPart(4, true, 1, 9999)}) << qint64(57) << kToday
        << true << "202612110057" << qint64(58);
    // On the first print after a date change, 420 resets to 1, that 1 is shown and drawn, and the
    // store ends at 2.
    QTest::newRow("first print of the day")
        << blockOf({comparingDate(SerialDateAction::Nothing), counterPart(4, true, 1, 9999)}) << qint64(420)
        << yesterday << true << "202612110001" << qint64(2);
    SerialPart fixed = counterPart(3);
    fixed.advanceOnPrint = false;
    // Without advanceOnPrint, printing draws nothing and the counter stays at 5.
    QTest::newRow("print without advance") << blockOf({fixed}) << qint64(5) << QDate() << true << "005" << qint64(5);
    SerialPart strange = counterPart(3);
    strange.counter = 12;
    // Counter number 12 gives empty text for the whole serial and leaves counter 0 untouched.
    QTest::newRow("counter number beyond the ten")
        << blockOf({strange}) << qint64(5) << QDate() << true << "" << qint64(5);
  }
  void composition() {
    QFETCH(QByteArray, block);
    QFETCH(qint64, counterBefore);
    QFETCH(QDate, storedDate);
    QFETCH(bool, forPrint);
    QFETCH(QString, text);
    QFETCH(qint64, counterAfter);
    SerialSetting setting;
    QVERIFY(setting.setBytes(block));
    MemoryStore store;
    // The counter parts built here use counter 0, and the comparing date uses slot 0, under field
    // ID "F1".
    store.counters[0] = counterBefore;
    if (storedDate.isValid()) store.dates[{QStringLiteral("F1"), 0}] = storedDate;
    QList<DrawnNumber> drawn;
    // The context holds the field ID, today, no picked date and the print flag. Numbers drawn
    // while printing are added to drawn.
    QCOMPARE(composeSerial(setting, store, {QStringLiteral("F1"), kToday, QDate(), forPrint}, &drawn), text);
    QCOMPARE(store.counters[0], counterAfter);
    // Composing again the same day changes nothing more on the screen.
    const int writes = store.dateWrites;
    // The second compose is for the screen and passes no drawn list. After the first call has
    // handled the date change, it must write no date and move no counter.
    const QString again = composeSerial(setting, store, {QStringLiteral("F1"), kToday, QDate(), false});
    QCOMPARE(store.dateWrites, writes);
    QCOMPARE(store.counters[0], counterAfter);
    if (!forPrint) QCOMPARE(again, text);
    // Exactly one number is drawn when printing produced text and the last part, the counter in
    // these rows, advances on print.
    QCOMPARE(drawn.size(), forPrint && !text.isEmpty() && setting.part(setting.count() - 1).advanceOnPrint ? 1 : 0);
  }

  void pickedDateAndDictionary() {
    SerialPart picked = datePart(SerialPartKind::Date);
    picked.pickedDate = true;
    SerialPart dictionary;
    dictionary.kind = SerialPartKind::Dictionary;
    dictionary.dictDirId = QStringLiteral("3");
    dictionary.runValue = 17;
    SerialSetting setting;
    // The picked date replaces today only for the part marked pickedDate; the short date still
    // uses today.
    setting.setBytes(blockOf({picked, dictionary, datePart(SerialPartKind::ShortDate)}));
    MemoryStore store;
    store.dictionary[{3, 17}] = QStringLiteral("SH");
    // The picked date 2025-02-03 gives "250203", dictionary entry 17 of directory 3 gives "SH",
    // and today's short date gives "1211".
    QCOMPARE(composeSerial(setting, store, {QStringLiteral("F"), kToday, QDate(2025, 2, 3)}), "250203SH1211");
    store.dictionary.clear();
    // A missing dictionary entry contributes nothing, and the other parts stay in place.
    QCOMPARE(composeSerial(setting, store, {QStringLiteral("F"), kToday, QDate(2025, 2, 3)}), "2502031211");
  }

  void counterAtMaximumRefusesTheCopy() {
    SerialSetting setting;
    setting.setBytes(blockOf({counterPart(4, true, 1, 9999)}));
    MemoryStore store;
    store.counters[0] = 9999;
    QList<DrawnNumber> drawn;
    // At exactly the maximum, 9999 can still be printed. Drawing it pushes the stored counter past
    // the range.
    QCOMPARE(composeSerial(setting, store, {QStringLiteral("F"), kToday, QDate(), true}, &drawn), "9999");
    // Once the counter is past its maximum, the range message reports that the value is above the
    // allowed range.
    QVERIFY(serialRangeMessage(setting, store).contains(QStringLiteral("的值大于允许的范围")));
    try {
      // The next print throws SerialRangeError instead of producing text.
      composeSerial(setting, store, {QStringLiteral("F"), kToday, QDate(), true}, &drawn);
      QFAIL("a counter beyond its maximum must refuse the copy");
    } catch (const SerialRangeError &error) {
      QCOMPARE(error.message, QStringLiteral("计数器:单号的值大于允许的范围\r\n******请重置计数器******"));
    }
    // The refused print adds no entry to drawn, so only the earlier 9999 is listed.
    QCOMPARE(drawn.size(), 1);  // a number outside the range is never used
    QCOMPARE(drawn[0].text, QStringLiteral("9999"));
    store.counters[0] = 0;
    // Below the minimum, the message starts with a line break and reports a value under the range.
    QCOMPARE(serialRangeMessage(setting, store),
             QStringLiteral("\r\n计数器:单号的值小于允许的范围\r\n******请重置计数器******"));
    store.counters[0] = 1;
    // A value inside the range gives an empty message.
    QCOMPARE(serialRangeMessage(setting, store), QString());
  }

  // A barcode linked to the serial shows every text the serial composes.
  void barcodeFollowsTheSerial() {
    TEditPanels document;
    auto *serial = new TProductSerial(&document);
    serial->setting().setBytes(blockOf({datePart(SerialPartKind::ShortDate), counterPart(4)}));
    auto *barcode = new TQel1dCode(&document);
    // The barcode is linked by the serial's ID, and link() resolves that ID back to the serial
    // object.
    barcode->setLinkId(serial->GetID());
    QCOMPARE(barcode->link(), serial);
    MemoryStore store;
    store.counters[0] = 41;
    setSerialStore(&store);
    QVERIFY(serial->compose());
    // compose() is called without a context date, so the expected text is built from the real
    // current date plus counter 41 padded to four digits.
    const QString screen = QDate::currentDate().toString(QStringLiteral("MMdd")) + QStringLiteral("0041");
    QCOMPARE(barcode->text(), screen);
    QList<DrawnNumber> drawn;
    // The printed copy draws the shown 41, and the barcode text does not change.
    serial->composeForPrint(drawn);
    setSerialStore(nullptr);
    QCOMPARE(barcode->text(), screen);  // the copy printed the shown number
    // Composing without a store still succeeds and keeps the last text.
    QVERIFY(serial->compose());         // without a store the text stays
    // Each drawn entry records the counter number, the value taken and the text printed.
    QCOMPARE(drawn, (QList<DrawnNumber>{{0, 41, QStringLiteral("0041")}}));
    QCOMPARE(store.counters[0], 42);
  }

  void operatorSerial_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("text");
    // The operator code is left-padded with zeros to maxOpidLen and the suffix is appended: "7"
    // with length 3 gives "007A01".
    QTest::newRow("padded") << "7" << 3 << "007A01";
    QTest::newRow("longer code kept") << "12345" << 3 << "12345A01";
    QTest::newRow("no padding below 1") << "7" << 0 << "7A01";
    // An empty code is padded to all zeros: length 2 gives "00".
    QTest::newRow("no code") << "" << 2 << "00A01";
  }
  void operatorSerial() {
    QFETCH(QString, code);
    QFETCH(int, length);
    QFETCH(QString, text);
    TOpSerial serial;
    serial.maxOpidLen = length;
    QCOMPARE(serial.textFor(code, QStringLiteral("A01")), text);
  }
};

QTEST_MAIN(TestSerialSetting)
#include "tst_serial_setting.moc"
