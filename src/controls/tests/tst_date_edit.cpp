/*
 * Qt Test suite for the date edit control. It checks published property order, the year, month and
 * day texts for each DateStyle, the span of the year list, the reset to today on a style change,
 * the refusal of impossible dates with a message, link chains and cycles, print items with
 * offsets, and a document round trip. initTestCase pins today to 2026-03-15, and several expected
 * values depend on that date; yearList changes it briefly and restores it. cleanup requires an
 * empty design registry after each slot.
 */
#include <QtTest>

#include "controls/date_edit.h"
#include "document/control_registry.h"
#include "document/document_reader.h"
#include "document/document_writer.h"
#include "document/edit_panels.h"
#include "document/printitem.h"
#include "testsupport/document_skeleton.h"
#include "testsupport/recording_sink.h"

using namespace op;

namespace {

// Lists 0, 1 and 2 hold year, month and day; this returns the selected text of each in that order.
QStringList shownTexts(const TPCustomDateEdit &edit) {
  return {edit.list(0).selectedText(), edit.list(1).selectedText(), edit.list(2).selectedText()};
}

// dynamic_cast gives null if the design object is of another type, and callers use the result
// without a check.
TPDateEditDesigned *designOf(TPCustomDateEdit &edit) {
  return dynamic_cast<TPDateEditDesigned *>(edit.designObject());
}

// QList::indexOf gives -1 when the number is not in the list.
int indexOfNumber(const TPCustomDateEdit &edit, int part, int number) {
  return int(edit.list(part).numbers.indexOf(number));
}

}  // namespace

class TestDateEdit : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    registerDateEditClass();
    setDesignMode(true);
    TPCustomDateEdit::setTodayForTesting(QDate(2026, 3, 15));
  }
  void cleanup() { QCOMPARE(designRegistry().fields().size(), 0); }

  void publishedOrder() {
    TQELDateEdit edit;
    QStringList names;
    for (const PropertyDescriptor &descriptor : edit.designObject()->publishedProperties()) names << descriptor.name;
    QCOMPARE(names, QStringList({"TextStyle",     "FontName",      "FontSize",        "FontBold",    "FontItalic",
                                 "FontUnderLine", "FontStrikeOut", "FontColor",       "ATop",        "ALeft",
                                 "AHeight",       "AWidth",        "FontExtStyle",    "OffSetYear",  "OffSetMonth",
                                 "OffSetDay",     "BoNow",         "ShowNowBtn",      "BoPrintYear", "BoPrintMonth",
                                 "BoPrintDay",    "QELDateStyle",  "QELDateEditLink", "ControlName", "ControlId",
                                 "DateLinkId",    "DbStoreFlag",   "DbSaveAsDate"}));
    QCOMPARE(edit.geometry().size(), QSize(284, 30));
    // The style is set by the text of its enumerator name.
    QVERIFY(setPropertyText(*edit.designObject(), "QELDateStyle", "DSENChar"));
    QCOMPARE(edit.dateStyle(), DateStyle::DSENChar);
  }

  // In cheque capitals, months and days below 11, and days that are round tens, take a leading 零:
  // 3 → 零叁, 10 → 零拾, day 10 → 零壹拾, 20 → 零贰拾. Months 11 and 12 and day 31 do not. Plain numerals
  // write a zero in the year as 0, as in 二0二六.
  void styleTexts_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("texts");
    const int num = int(DateStyle::DSCNNum), cheque = int(DateStyle::DSCNChar), en = int(DateStyle::DSENNum),
              enChar = int(DateStyle::DSENChar), plain = int(DateStyle::DSCNSTDChar);
    QTest::newRow("figures") << num << QDate(2026, 3, 15) << QStringList{"2026", "3", "15"};
    QTest::newRow("cheque capitals") << cheque << QDate(2026, 3, 15) << QStringList{"贰零贰陆", "零叁", "壹拾伍"};
    QTest::newRow("cheque: month 10, day 10")
        << cheque << QDate(2026, 10, 10) << QStringList{"贰零贰陆", "零拾", "零壹拾"};
    QTest::newRow("cheque: round tens") << cheque << QDate(2026, 11, 20) << QStringList{"贰零贰陆", "壹拾壹", "零贰拾"};
    QTest::newRow("cheque: 30, 31") << cheque << QDate(2026, 12, 31) << QStringList{"贰零贰陆", "壹拾贰", "叁拾壹"};
    QTest::newRow("cheque: day 30") << cheque << QDate(2026, 4, 30) << QStringList{"贰零贰陆", "零肆", "零叁拾"};
    QTest::newRow("english figures") << en << QDate(2026, 3, 15) << QStringList{"2026", "3", "15"};
    QTest::newRow("english names") << enChar << QDate(2026, 8, 1) << QStringList{"2026", "August", "1"};
    QTest::newRow("plain numerals") << plain << QDate(2026, 12, 31) << QStringList{"二0二六", "十二", "三十一"};
    QTest::newRow("plain numerals: tens") << plain << QDate(2030, 10, 20) << QStringList{"二0三0", "十", "二十"};
  }
  void styleTexts() {
    QFETCH(int, style);
    QFETCH(QDate, date);
    TQELDateEdit edit;
    designOf(edit)->SetQELDateStyle(DateStyle(style));
    edit.setDate(date);
    QTEST(shownTexts(edit), "texts");
    QCOMPARE(edit.date(), date);
    // The year text is also checked directly, for a year with two zeros.
    QCOMPARE(dateYearText(DateStyle::DSCNSTDChar, 2008), QStringLiteral("二00八"));
  }

  void yearList() {
    TQELDateEdit edit;
    // With today at 2026 the list holds 101 years, 2023 to 2123. With today at 2001 it starts at
    // 2000.
    QCOMPARE(edit.list(0).numbers.size(), 101);
    QCOMPARE(edit.list(0).numbers.first(), 2023);
    QCOMPARE(edit.list(0).numbers.last(), 2123);
    TPCustomDateEdit::setTodayForTesting(QDate(2001, 6, 1));
    TQELDateEdit early;
    QCOMPARE(early.list(0).numbers.first(), 2000);
    TPCustomDateEdit::setTodayForTesting(QDate(2026, 3, 15));
    // A year outside the list leaves the year as it was.
    edit.setDate(QDate(1999, 5, 6));
    QCOMPARE(edit.date(), QDate(2026, 5, 6));
  }

  void styleChangeShowsTodayAgain() {
    TQELDateEdit edit;
    QCOMPARE(edit.date(), QDate(2026, 3, 15));
    edit.setDate(QDate(2027, 1, 2));
    // With BoNow on by default, a style change shows today again and drops the 2027 date set just
    // before.
    designOf(edit)->SetQELDateStyle(DateStyle::DSENChar);
    QCOMPARE(shownTexts(edit), (QStringList{"2026", "March", "15"}));
    QCOMPARE(edit.markText(0), QStringLiteral("Y"));
    // English order: month, day, year from left to right.
    QVERIFY(edit.list(1).rect.left() < edit.list(2).rect.left());
    QVERIFY(edit.list(2).rect.left() < edit.list(0).rect.left());
    // With BoNow off, a style change leaves every list empty. date() then gives 1900-01-01 and the
    // print text is empty.
    designOf(edit)->SetBoNow(false);
    designOf(edit)->SetQELDateStyle(DateStyle::DSCNNum);
    QCOMPARE(shownTexts(edit), (QStringList{"", "", ""}));
    QCOMPARE(edit.date(), QDate(1900, 1, 1));
    QCOMPARE(edit.GetPrintData()->GetPrinteData(0)->text(), QString());
  }

  void impossibleDatesRefused() {
    // The sink records each message text, so the test can count the messages and read their
    // wording.
    RecordingSink sink;
    TQELDateEdit source, follower;
    follower.setLinkId(source.GetID());
    source.setDate(QDate(2026, 4, 30));
    // Day 31 in April is refused, and the message gives April's 30 days.
    QVERIFY(!source.chooseItem(TPCustomDateEdit::Day, indexOfNumber(source, 2, 31)));
    QCOMPARE(sink.texts(), QStringList{QStringLiteral("无效的日期\r\n4月为[30]天")});
    // The list goes back, so what is shown and printed stays a real date; the follower is not pushed.
    QCOMPARE(source.date(), QDate(2026, 4, 30));
    QCOMPARE(source.list(2).selectedText(), QStringLiteral("30"));
    QCOMPARE(follower.date(), QDate(2026, 4, 30));
    source.setDate(QDate(2027, 2, 28));
    QVERIFY(!source.chooseItem(TPCustomDateEdit::Day, indexOfNumber(source, 2, 29)));
    QCOMPARE(sink.texts().last(), QStringLiteral("无效的日期\r\n2月为[28]天"));
    // After moving to March, day 31 is accepted and pushed to the follower. Only the two refusals
    // left a message.
    QVERIFY(source.chooseItem(TPCustomDateEdit::Month, indexOfNumber(source, 1, 3)));
    QVERIFY(source.chooseItem(TPCustomDateEdit::Day, indexOfNumber(source, 2, 31)));
    QCOMPARE(follower.date(), QDate(2027, 3, 31));
    QCOMPARE(source.list(2).hint, QStringLiteral("31日"));
    QCOMPARE(sink.texts().size(), 2);
  }

  void followersAndCycles() {
    TQELDateEdit a, b, c;
    designOf(b)->SetDateLinkId(a.GetID());
    designOf(c)->SetDateLinkId(b.GetID());
    QCOMPARE(designOf(b)->QELDateEditLink(), TPDateEditDesigned::DEOne);
    QCOMPARE(designOf(b)->DateLinkId(), a.GetID());
    // This closes the loop a → c → b → a. The push from a still reaches b and c, and the final
    // checks show it stopping.
    designOf(a)->SetDateLinkId(c.GetID());  // a stored cycle: pushes stop where they started
    a.setDate(QDate(2028, 7, 9));
    QCOMPARE(b.date(), QDate(2028, 7, 9));
    QCOMPARE(c.date(), QDate(2028, 7, 9));
    // An id that matches no field clears the link kind to DENone and empties the stored id.
    designOf(c)->SetDateLinkId(QStringLiteral("NOSUCHFIELD"));
    QCOMPARE(designOf(c)->QELDateEditLink(), TPDateEditDesigned::DENone);
    QCOMPARE(designOf(c)->DateLinkId(), QString());
  }

  void printItems() {
    TEditPanels document;
    TQELDateEdit edit(&document);
    edit.setGeometry(QRect(100, 50, 284, 30));
    edit.setDate(QDate(2026, 3, 15));
    IQELPrintData *print = edit.GetPrintData();
    QCOMPARE(print->GetPrintDataCount(), 3);
    const auto day = print->GetPrinteData(2);
    QCOMPARE(day->text(), QStringLiteral("15"));
    // Date items carry the extended font flag and no text style flags, unlike the currency cells.
    QVERIFY(day->HasFontExt && !day->HasTextStyle && !day->HasTextHorzStyle);
    const QRect list = edit.list(2).rect;
    // The day list starts at int(279 / 100.0 × 66) + 1 = int(184.14) + 1 = 185.
    QCOMPARE(list.left(), int(279 / 100.0 * 66) + 1);
    QCOMPARE(day->BaseRect,
             (ItemRect{100 + list.left(), 50 + list.top(), 100 + list.right() + 1, 50 + list.top() + list.height()}));
    const ItemRect year = print->GetPrinteData(0)->PrintRect;
    // OffSetDay 12 moves only the day item, 12 pixels right of the item fetched before the change.
    // The year item keeps its rect.
    designOf(edit)->SetOffSetDay(12);
    QCOMPARE(print->GetPrinteData(2)->PrintRect.Left, day->PrintRect.Left + 12);
    QCOMPARE(print->GetPrinteData(0)->PrintRect, year);
    // Turning off month printing removes item 1 only. Items 0 and 2 are still returned.
    designOf(edit)->SetBoPrintMonth(false);
    QVERIFY(print->GetPrinteData(0));
    QVERIFY(!print->GetPrinteData(1));
    QVERIFY(print->GetPrinteData(2));
  }

  void documentRoundTrip() {
    QString text, followerId;
    {
      TEditPanels document;
      TQELDateEdit source(&document), follower(&document);
      designOf(follower)->SetDateLinkId(source.GetID());
      designOf(follower)->SetQELDateStyle(DateStyle::DSCNChar);
      designOf(follower)->SetOffSetYear(-4);
      designOf(follower)->SetBoPrintDay(false);
      followerId = follower.GetID();
      text = writeDocumentOnSkeleton(document, kDocumentSkeleton);
    }
    auto document = readDocument(text);
    auto *follower = qobject_cast<TQELDateEdit *>(designRegistry().findById(followerId));
    QVERIFY(follower && follower->link());
    QCOMPARE(follower->dateStyle(), DateStyle::DSCNChar);
    // The year offset of -4 survives the write and read.
    QCOMPARE(follower->offset(0), -4);
    // A date pushed through the restored link shows in cheque capitals: month 1 → 零壹, day 5 → 零伍.
    follower->link()->setDate(QDate(2029, 1, 5));
    QCOMPARE(shownTexts(*follower), (QStringList{"贰零贰玖", "零壹", "零伍"}));
    QCOMPARE(writeDocumentOnSkeleton(*document, kDocumentSkeleton), text);
  }
};

// QTEST_MAIN builds a main that runs every private slot of TestDateEdit.
QTEST_MAIN(TestDateEdit)
#include "tst_date_edit.moc"
