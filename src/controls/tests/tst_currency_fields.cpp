/*
 * Qt Test suite for the currency cell editor, the currency edit control and the currency label. It
 * checks published property order and defaults, key-by-key editing of an 11-cell editor, shown and
 * printed cells, amounts set from outside, Chinese capital text, links between edits and labels,
 * and a write-then-read document round trip. The helpers in the anonymous namespace build an
 * editor with a given amount and cursor, replay key strings, and split expected cell layouts.
 * initTestCase registers both control classes and enables design mode once, before any slot runs.
 * cleanup then requires an empty design registry after every slot, so each test must destroy every
 * control it creates.
 */
#include <QtTest>

#include <cmath>

#include "controls/currency_edit.h"
#include "controls/currency_label.h"
#include "document/control_registry.h"
#include "document/document_reader.h"
#include "document/document_writer.h"
#include "document/edit_panels.h"
#include "document/printitem.h"
#include "testsupport/document_skeleton.h"

using namespace op;

namespace {

// Collects the names in the order publishedProperties yields them, so a QCOMPARE against a list
// checks order as well as membership.
QStringList propertyNames(const Persistent &object) {
  QStringList names;
  for (const PropertyDescriptor &descriptor : object.publishedProperties()) names << descriptor.name;
  return names;
}

// Dereferences the parse result without a check, so callers must pass text that parseCurrency
// accepts.
MoneyAmount amountOf(const QString &text) {
  return MoneyAmount::fromCurrency(*parseCurrency(text));
}

// Plays keys on a cell editor: digits, "." point, "B" backspace, "D" delete, "X" Ctrl+Delete, "-" minus,
// "+" keypad plus, "H" home, "E" end, "L"/"R" arrows, "<"/">" Ctrl+arrows.
void play(CurrencyCellEditor &cells, const QString &keys) {
  // Each character is one key press, in order. Digits map to Qt::Key_0 plus their value because
  // Qt's digit key codes are consecutive; for example, '7' becomes Key_0 + 7 = Key_7.
  for (const QChar key : keys) {
    if (key.isDigit()) {
      cells.keyPress(Qt::Key_0 + key.digitValue(), Qt::NoModifier, false);
      continue;
    }
    switch (key.unicode()) {
      case '.':
        cells.keyPress(Qt::Key_Period, Qt::NoModifier, false);
        break;
      case 'B':
        cells.keyPress(Qt::Key_Backspace, Qt::NoModifier, false);
        break;
      case 'D':
        cells.keyPress(Qt::Key_Delete, Qt::NoModifier, false);
        break;
      case 'X':
        cells.keyPress(Qt::Key_Delete, Qt::ControlModifier, false);
        break;
      case '-':
        cells.keyPress(Qt::Key_Minus, Qt::NoModifier, false);
        break;
      case '+':
        // This is the only key sent with KeypadModifier and a true third argument. That is how row
        // "minus, keypad plus" tells keypad plus apart from an ordinary key.
        cells.keyPress(Qt::Key_Plus, Qt::KeypadModifier, true);
        break;
      case 'H':
        cells.keyPress(Qt::Key_Home, Qt::NoModifier, false);
        break;
      case 'E':
        cells.keyPress(Qt::Key_End, Qt::NoModifier, false);
        break;
      case 'L':
        cells.keyPress(Qt::Key_Left, Qt::NoModifier, false);
        break;
      case 'R':
        cells.keyPress(Qt::Key_Right, Qt::NoModifier, false);
        break;
      case '<':
        cells.keyPress(Qt::Key_Left, Qt::ControlModifier, false);
        break;
      case '>':
        cells.keyPress(Qt::Key_Right, Qt::ControlModifier, false);
        break;
      default:
        // QFAIL returns from play, so any keys after an unknown character are not sent and the
        // calling test fails.
        QFAIL("unknown key in test row");
    }
  }
}

// An editor of 11 cells holding `amount` with the cursor on `cursor` (-1: the units cell).
CurrencyCellEditor editorWith(const QString &amount, int cursor) {
  CurrencyCellEditor cells;
  cells.setDigitalNumber(11);
  cells.setAmount(amountOf(amount));
  // focusIn comes before the click, so the click counts as one made while focused. As the clicks
  // test shows, such a click can still be moved to the left limit.
  cells.focusIn();
  if (cursor >= 0) cells.click(cursor, false);
  return cells;
}

// Splitting on '|' keeps empty pieces, so eleven cells need ten bars; for example,
// "|||||￥|1|2|3|4|5" yields five empty strings, then ￥ and five digits.
QStringList cellsOf(const QString &layout) {
  QStringList cells;
  for (const QString &cell : layout.split(u'|')) cells << cell;
  return cells;
}

}  // namespace

class TestCurrencyFields : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    registerCurrencyEditClass();
    registerCurrencyLabelClass();
    setDesignMode(true);
  }
  // Runs after every slot. A nonzero count means some control from that slot is still registered.
  void cleanup() { QCOMPARE(designRegistry().fields().size(), 0); }

  // The edit publishes ATop/ALeft/AHeight/AWidth where the label publishes Top/Left/Height/Width.
  // Both lists are compared exactly, including order.
  void publishedOrder() {
    TQELCurrencyEdit edit;
    QCOMPARE(propertyNames(*edit.designObject()),
             QStringList({"TextStyle", "FontName", "FontSize", "FontBold", "FontItalic", "FontUnderLine",
                          "FontStrikeOut", "ATop", "ALeft", "AHeight", "AWidth", "FontExtStyle", "ControlName",
                          "ControlId", "FontColor", "IsHM", "BoPrintLabel", "DbStoreFlag"}));
    TQELCurrencyLabel label;
    QCOMPARE(propertyNames(*label.designObject()), QStringList({"TextStyle",
                                                                "FontName",
                                                                "FontSize",
                                                                "FontBold",
                                                                "FontItalic",
                                                                "FontUnderLine",
                                                                "FontStrikeOut",
                                                                "Top",
                                                                "Left",
                                                                "Height",
                                                                "Width",
                                                                "FontExtStyle",
                                                                "ControlName",
                                                                "ControlId",
                                                                "FontColor",
                                                                "BoNum",
                                                                "ShowMoneyFlag",
                                                                "ShowKFlag",
                                                                "ShowDigits",
                                                                "MoneyFlagType",
                                                                "QELCurrencyEditLink",
                                                                "DateLinkId",
                                                                "ForceShowEndText",
                                                                "BoShowSub",
                                                                "SubIndex",
                                                                "DbStoreFlag"}));
    // Checks the defaults as text: IsHM True on the edit, TextStyle 3 and ForceShowEndText True on
    // the label.
    QCOMPARE(propertyText(*edit.designObject(), "IsHM"), QStringLiteral("True"));
    QCOMPARE(propertyText(*label.designObject(), "TextStyle"), QStringLiteral("3"));
    QCOMPARE(propertyText(*label.designObject(), "ForceShowEndText"), QStringLiteral("True"));
    // Setting IsHM to False through its text form takes the editor from the default 11 cells (see
    // printedCells) down to 10. It does not change the default 121×25 size.
    QVERIFY(setPropertyText(*edit.designObject(), "IsHM", "False"));
    QCOMPARE(edit.cells().DigitalNumber(), 10);
    QCOMPARE(edit.geometry().size(), QSize(121, 25));
  }

  // cursor and cursorAfter are cell indexes 0–10, where -1 starts on the units cell. For 11 cells,
  // the units cell is 8 and the decimals are 9 and 10. For "123", the digits sit in cells 6–8 and
  // the left limit is cell 5.
  void typing_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("cursorAfter");
    // Digits typed on the units cell push the integer part left, and the cursor stays on 8.
    QTest::newRow("digits enter at the units cell") << "0" << -1 << "123"
                                                    << "123.00" << 8;
    QTest::newRow("point, then decimals") << "0" << -1 << "123.45"
                                          << "123.45" << 10;
    // A third decimal digit lands on the last decimal cell and replaces it: .45 then 6 gives .46.
    QTest::newRow("digit on the last decimal cell") << "0" << -1 << "123.456"
                                                    << "123.46" << 10;
    // Nine integer digits fill cells 0–8, so a tenth digit is refused and the amount is unchanged.
    QTest::newRow("tenth integer digit does not fit") << "123456789" << -1 << "1"
                                                      << "123456789.00" << 8;
    QTest::newRow("a zero typed at zero") << "0" << -1 << "0"
                                          << "0.00" << 8;
    // Home puts the cursor on cell 5, left of the '1'. Typing 4 there prepends it, giving 4123,
    // with the cursor still on 5.
    QTest::newRow("digit left of the first character") << "123" << -1 << "H4"
                                                       << "4123.00" << 5;
    // On the units cell, backspace removes the digit to its left: the 2 of 123, leaving 13.
    QTest::newRow("backspace on the units cell") << "123" << -1 << "B"
                                                 << "13.00" << 8;
    // On the first character (cell 6), backspace removes that character itself, giving 23 with the
    // cursor on 7.
    QTest::newRow("backspace on the first character") << "123" << 6 << "B"
                                                      << "23.00" << 7;
    // Left of the first character there is nothing to remove; the cursor just moves right to 6.
    QTest::newRow("backspace left of the first character") << "123" << 5 << "B"
                                                           << "123.00" << 6;
    QTest::newRow("backspace of the only digit") << "5" << -1 << "B"
                                                 << "0.00" << 8;
    // Both decimal rows remove the 4 of .45, and the 5 moves up to the first decimal: .50, with
    // the cursor on 9.
    QTest::newRow("backspace on the second decimal") << "123.45" << 10 << "B"
                                                     << "123.50" << 9;
    QTest::newRow("backspace on the first decimal") << "123.45" << 9 << "B"
                                                    << "123.50" << 9;
    // In -12.5 the sign sits in cell 6, left of the cursor on the 1. Backspace removes it.
    QTest::newRow("backspace deletes the minus sign") << "-12.5" << 7 << "B"
                                                      << "12.50" << 7;
    // Delete on the 2 (cell 7) gives 13, and the cursor ends on 8.
    QTest::newRow("delete on a digit") << "123" << 7 << "D"
                                       << "13.00" << 8;
    QTest::newRow("delete left of the first character") << "123" << 5 << "D"
                                                        << "123.00" << 6;
    QTest::newRow("delete on a decimal") << "123.45" << 9 << "D"
                                         << "123.50" << 9;
    // Ctrl+Delete clears the whole amount and puts the cursor back on the units cell.
    QTest::newRow("ctrl+delete") << "123.45" << 10 << "X"
                                 << "0.00" << 8;
    QTest::newRow("minus") << "12.5" << -1 << "-"
                           << "-12.50" << 8;
    // Minus then keypad plus returns the amount to positive.
    QTest::newRow("minus, keypad plus") << "12.5" << -1 << "-+"
                                        << "12.50" << 8;
    QTest::newRow("minus before the digits") << "0" << -1 << "-5"
                                             << "-5.00" << 8;
    // 123456789 fills all nine integer cells, so there is no cell for a sign and minus is refused.
    QTest::newRow("minus that does not fit") << "123456789" << -1 << "-"
                                             << "123456789.00" << 8;
    // The sign and eight digits already fill cells 0–8, so another digit is refused.
    QTest::newRow("digit that leaves no room for the sign") << "-12345678" << -1 << "1"
                                                            << "-12345678.00" << 8;
    // A second point undoes the first and puts the cursor back on the units cell 8.
    QTest::newRow("point toggles") << "0" << -1 << ".."
                                   << "0.00" << 8;
    QTest::newRow("home, end") << "123" << -1 << "H"
                               << "123.00" << 5;
    QTest::newRow("end") << "123" << -1 << "E"
                         << "123.00" << 10;
    QTest::newRow("left stops at the left limit") << "123" << -1 << "LLLLL"
                                                  << "123.00" << 5;
    QTest::newRow("right stops at the last cell") << "123" << -1 << "RRRR"
                                                  << "123.00" << 10;
    // Ctrl+Left jumps in groups of three cells, 8 → 5 → 2. These match the thousands lines checked
    // in lineColours.
    QTest::newRow("ctrl+left to the next group") << "123456789" << -1 << "<"
                                                 << "123456789.00" << 5;
    QTest::newRow("ctrl+left twice") << "123456789" << -1 << "<<"
                                     << "123456789.00" << 2;
    // For 123, the left limit 5 stops the second jump.
    QTest::newRow("ctrl+left not past the left limit") << "123" << -1 << "<<"
                                                       << "123.00" << 5;
    // Starting on the last decimal (10), the two presses end on the units cell 8 for a zero
    // amount.
    QTest::newRow("ctrl+left from the decimals") << "0" << 10 << "<<"
                                                 << "0.00" << 8;
    QTest::newRow("ctrl+right to the units") << "123456789" << 6 << ">"
                                             << "123456789.00" << 8;
    // From cell 0, Ctrl+Right reaches 2, the end of the first three-cell group.
    QTest::newRow("ctrl+right from the far left") << "123456789" << 0 << ">"
                                                  << "123456789.00" << 2;
    QTest::newRow("ctrl+right into the decimals") << "0" << -1 << ">>"
                                                  << "0.00" << 10;
  }
  // Compares the formatted amount and the final cursor with the amount and cursorAfter columns of
  // the current row.
  void typing() {
    QFETCH(QString, start);
    QFETCH(int, cursor);
    QFETCH(QString, keys);
    CurrencyCellEditor cells = editorWith(start, cursor);
    play(cells, keys);
    QTEST(cells.formatted(), "amount");
    QTEST(cells.cursor(), "cursorAfter");
  }

  void readOnlyAndMoveOut() {
    CurrencyCellEditor cells = editorWith("12", -1);
    // With ReadOnly set, keys that would change the amount are Ignored. Navigation keys are still
    // Handled: the point moves the cursor from 8 to 9 and leaves 12.00 unchanged.
    cells.ReadOnly = true;
    QCOMPARE(cells.keyPress(Qt::Key_5, Qt::NoModifier, false), CellKeyResult::Ignored);
    QCOMPARE(cells.keyPress(Qt::Key_Backspace, Qt::NoModifier, false), CellKeyResult::Ignored);
    QCOMPARE(cells.keyPress(Qt::Key_Minus, Qt::NoModifier, false), CellKeyResult::Ignored);
    QCOMPARE(cells.keyPress(Qt::Key_Period, Qt::NoModifier, false), CellKeyResult::Handled);
    QCOMPARE(cells.cursor(), 9);
    QCOMPARE(cells.formatted(), QStringLiteral("12.00"));
    QCOMPARE(cells.keyPress(Qt::Key_End, Qt::NoModifier, false), CellKeyResult::Handled);
    QCOMPARE(cells.keyPress(Qt::Key_Right, Qt::NoModifier, false), CellKeyResult::Handled);
    // Up is Ignored and Right at the end is only Handled until MoveOutAllowed is set. After that,
    // both report MoveOut.
    QCOMPARE(cells.keyPress(Qt::Key_Up, Qt::NoModifier, false), CellKeyResult::Ignored);
    cells.MoveOutAllowed = true;
    QCOMPARE(cells.keyPress(Qt::Key_Right, Qt::NoModifier, false), CellKeyResult::MoveOut);
    QCOMPARE(cells.keyPress(Qt::Key_Down, Qt::NoModifier, false), CellKeyResult::MoveOut);
    cells.click(6, false);  // the left limit of 12.00: the cell left of the 1
    // Left at the left limit reports MoveOut and leaves the cursor where it was.
    QCOMPARE(cells.keyPress(Qt::Key_Left, Qt::NoModifier, false), CellKeyResult::MoveOut);
    QCOMPARE(cells.cursor(), 6);
  }

  void clicks() {
    CurrencyCellEditor cells = editorWith("123", -1);
    // A focus-giving click left of the digits lands on the first character, cell 6.
    cells.click(2, true);  // giving the focus: not left of the first character
    QCOMPARE(cells.cursor(), 6);
    // A click while focused can go one cell further, but no further than the left limit 5.
    cells.click(0, false);  // while focused: not left of the cell left of it
    QCOMPARE(cells.cursor(), 5);
    // Cell index -1 means a grid line. A focus-giving click there puts the cursor on the units
    // cell 8.
    cells.click(-1, true);  // a grid line
    QCOMPARE(cells.cursor(), 8);
    // For width 121, each cell is 10 pixels wide with a 1-pixel line after each cell but the last.
    // Cell k therefore starts at 11k; for example, x = 119 = 110 + 9 falls in cell 10.
    CellLayout layout = cells.layout(121);
    QCOMPARE(layout.cellWidth, 10);
    QCOMPARE(layout.cellAt(0), 0);
    QCOMPARE(layout.cellAt(9), 0);
    QCOMPARE(layout.cellAt(10), -1);  // grid line
    QCOMPARE(layout.cellAt(11), 1);
    QCOMPARE(layout.cellAt(119), 10);
    QCOMPARE(layout.cellAt(120), -1);  // 121 - 11 x 10 - 10 lines: one pixel unused
  }

  // Expected cells for 11 cells. The ￥ goes in the cell just left of the amount, and the point
  // takes no cell: 123.45 puts ￥ in cell 5 and the digits in cells 6–10. A zero amount shows blank
  // cells unless focused. An amount whose nine integer cells leave no room shows no ￥. One with
  // more than nine integer digits shows '*' in every cell.
  void shownCells_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<QString>("cells");
    QTest::newRow("123.45") << "123.45" << false << "|||||￥|1|2|3|4|5";
    QTest::newRow("negative") << "-12.5" << false << "|||||￥|-|1|2|5|0";
    QTest::newRow("zero, not focused") << "0" << false << "||||||||||";
    QTest::newRow("zero, focused") << "0" << true << "|||||||￥|0|0|0";
    QTest::newRow("all cells used") << "123456789" << false << "1|2|3|4|5|6|7|8|9|0|0";
    QTest::newRow("beyond the cells") << "1234567890123" << false << "*|*|*|*|*|*|*|*|*|*|*";
  }
  void shownCells() {
    QFETCH(QString, amount);
    QFETCH(bool, focused);
    QFETCH(QString, cells);
    // editorWith focuses the editor, but cellTexts takes the focus state from its argument, so the
    // focused column alone decides the expected cells.
    const CurrencyCellEditor editor = editorWith(amount, -1);
    QCOMPARE(editor.cellTexts(focused), cellsOf(cells));
  }

  void lineColours() {
    CurrencyCellEditor cells;
    cells.setDigitalNumber(11);
    QCOMPARE(cells.lineColor(9), cells.DecimalSeparatorColor);
    QCOMPARE(cells.lineColor(6), cells.KilobitSeparatorColor);
    QCOMPARE(cells.lineColor(3), cells.KilobitSeparatorColor);
    QCOMPARE(cells.lineColor(10), cells.GridLineColor);
    QCOMPARE(cells.lineColor(8), cells.GridLineColor);
  }

  void amountsFromOutside() {
    TQELCurrencyEdit edit;
    // Goes through the IQELExprFloatValue interface of the design object rather than through the
    // edit's own setters.
    auto *value = query<IQELExprFloatValue>(edit.GetDesign());
    QVERIFY(value && value->IsNumeric());
    // 0.1 + 0.2 is 0.30000000000000004 as a double, and it shows as 0.30 at two decimals.
    value->SetFloatValue(0.1 + 0.2);
    QCOMPARE(edit.cells().formatted(), QStringLiteral("0.30"));
    value->SetFloatValue(-1234.5);
    QCOMPARE(value->GetFloatValue(), -1234.5);
    // Refused, the amount stays: no number, and more digits than 18 cells hold.
    for (const double refused : {std::nan(""), double(INFINITY), 1e16, -1e17}) {
      QVERIFY(!edit.setFloatValue(refused));
      QCOMPARE(edit.cells().formatted(), QStringLiteral("-1234.50"));
    }
    // Fifteen nines are accepted through setFloatValue, while 1e16 was refused above.
    QVERIFY(edit.setFloatValue(999999999999999.0));
    QCOMPARE(edit.cells().formatted(), QStringLiteral("999999999999999.00"));
    // Through setAmount, 9,999,999,999,999,999 is accepted and 10^16 is refused, leaving the
    // previous amount shown.
    QVERIFY(edit.setAmount(MoneyAmount{false, 9'999'999'999'999'999ull, 0}));
    QCOMPARE(edit.cells().formatted(), QStringLiteral("9999999999999999.00"));
    QVERIFY(!edit.setAmount(MoneyAmount{false, 10'000'000'000'000'000ull, 0}));
    QCOMPARE(edit.cells().formatted(), QStringLiteral("9999999999999999.00"));
  }

  void modifiedAndUndo() {
    TQELCurrencyEdit edit;
    // Setting a value from code leaves Modified false. Only the key press below sets it.
    edit.setFloatValue(12);
    QVERIFY(!edit.cells().Modified());
    edit.keyPress(Qt::Key_3, Qt::NoModifier);
    QCOMPARE(edit.cells().formatted(), QStringLiteral("123.00"));
    QVERIFY(edit.cells().Modified());
    QCOMPARE(edit.hint(), QStringLiteral("123.00"));
    // Undo restores the amount set from code and clears Modified again.
    edit.undo();
    QCOMPARE(edit.cells().formatted(), QStringLiteral("12.00"));
    QVERIFY(!edit.cells().Modified());
  }

  // There is one character per printed cell, and a space means the cell has no print item. The
  // layout matches the focused shownCells rows: for zero, ￥ is in cell 7 and 0 is in cells 8–10.
  void printedCells_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("printed");
    QTest::newRow("123.45") << "123.45"
                            << "     ￥12345";
    QTest::newRow("negative") << "-12.5"
                              << "     ￥-1250";
    QTest::newRow("zero") << "0"
                          << "       ￥000";
    QTest::newRow("all cells") << "123456789"
                               << "12345678900";
    QTest::newRow("beyond the cells: stars, never a cut amount") << "1234567890123"
                                                                 << "***********";
  }
  void printedCells() {
    QFETCH(QString, amount);
    QFETCH(QString, printed);
    TQELCurrencyEdit edit;
    // 121 is already a multiple of 11, so each cell is 11 pixels wide. Cell 3, for example, spans
    // x 43–54 and y 20–45.
    edit.setGeometry(QRect(10, 20, 121, 25));
    edit.setAmount(amountOf(amount));
    IQELPrintData *print = edit.GetPrintData();
    QCOMPARE(print->GetPrintDataCount(), 11);
    for (int k = 0; k < 11; ++k) {
      auto item = print->GetPrinteData(k);
      if (printed.at(k) == u' ') {
        QVERIFY2(!item, qPrintable(QString::number(k)));
        continue;
      }
      QVERIFY(item);
      QCOMPARE(item->text(), QString(printed.at(k)));
      // Cell k spans (W' div N) × k to (W' div N) × (k + 1), W' = 121 reduced to a multiple of 11.
      QCOMPARE(item->PrintRect, (ItemRect{10 + 11 * k, 20, 10 + 11 * (k + 1), 45}));
      QCOMPARE(item->BaseRect, item->PrintRect);
      QVERIFY(item->HasTextStyle && item->HasTextHorzStyle && !item->HasFontExt);
      QCOMPARE(item->TextStyle, 2);
      QCOMPARE(item->TextHorzStyleValue, 2);
    }
    // The same print data object is queried after the flag changes, so items are looked up at call
    // time. Clearing boPrintLabel leaves cell 10 without an item.
    edit.boPrintLabel = false;
    QVERIFY(!print->GetPrinteData(10));
  }

  void cellPositionsOfAWideEdit() {
    TQELCurrencyEdit edit;
    // With 11 cells, 125 would be cut to 121. After the switch to 10 cells it is cut to 120, with
    // a 12-pixel step: cell 9 is 9 × 12 = 108 to 120.
    edit.setGeometry(QRect(0, 0, 125, 25));  // W' = 121: four pixels stay unused
    edit.setIsHM(false);                     // 10 cells: W' = 120, step 12
    edit.setFloatValue(5);
    auto item = edit.GetPrintData()->GetPrinteData(9);
    QCOMPARE(item->PrintRect, (ItemRect{108, 0, 120, 25}));
  }

  // Capitals end in 元 with 角 and 分 for the decimals and 整 as the end text, so zero gives just 元整.
  // A run of zeros inside the amount becomes one 零, 10^8 uses 亿, and negatives start with 负.
  void capitals_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("capitals");
    QTest::newRow("123.45") << "123.45"
                            << "壹佰贰拾叁元肆角伍分整";
    QTest::newRow("0") << "0"
                       << "元整";
    QTest::newRow("10.05") << "10.05"
                           << "壹拾元零伍分整";
    QTest::newRow("100010") << "100010"
                            << "壹拾万零壹拾元整";
    QTest::newRow("one 亿") << "100000000"
                            << "壹亿元整";
    QTest::newRow("negative") << "-123"
                              << "负壹佰贰拾叁元整";
  }
  void capitals() {
    QFETCH(QString, amount);
    TQELCurrencyEdit edit;
    TQELCurrencyLabel label;
    // The label is linked before the amount is set, so the expected text can only come from the
    // edit pushing its amount to the label.
    label.setLinkId(edit.GetID());
    edit.setAmount(amountOf(amount));
    QTEST(label.CnMomey(), "capitals");
  }

  // options is a word list matched with QString::contains. num shows figures, kflag adds thousands
  // separators, sign adds the money sign, digits forces two decimals, us uses the dollar sign,
  // noend drops 整, and sub shows one digit chosen by subIndex. For 1234.56, subIndex 0 is the
  // units 4 and 3 is the thousands 1, 4 lies beyond the amount and gives a space, -2 is 角 and -1
  // is 分.
  void labelDisplay_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("options");
    QTest::addColumn<int>("subIndex");
    QTest::addColumn<QString>("text");
    QTest::newRow("figures, separators, sign") << "1234.5"
                                               << "num kflag sign" << 0 << "￥1,234.50";
    QTest::newRow("figures, shortest") << "88888.5"
                                       << "num" << 0 << "88888.5";
    QTest::newRow("figures, two decimals") << "88888"
                                           << "num digits" << 0 << "88888.00";
    QTest::newRow("figures, dollar") << "7"
                                     << "num sign us" << 0 << "＄7";
    QTest::newRow("without 整") << "5"
                                << "noend" << 0 << "伍元";
    QTest::newRow("sub units") << "1234.56"
                               << "sub" << 0 << "肆";
    QTest::newRow("sub thousands") << "1234.56"
                                   << "sub" << 3 << "壹";
    QTest::newRow("sub beyond the amount") << "1234.56"
                                           << "sub" << 4 << " ";
    QTest::newRow("sub 角") << "1234.56"
                            << "sub" << -2 << "伍";
    QTest::newRow("sub 分") << "1234.56"
                            << "sub" << -1 << "陆";
    QTest::newRow("sub 角 of .05") << "1234.05"
                                   << "sub" << -2 << "零";
    QTest::newRow("sub 分 of .05") << "1234.05"
                                   << "sub" << -1 << "伍";
  }
  void labelDisplay() {
    QFETCH(QString, amount);
    QFETCH(QString, options);
    QFETCH(int, subIndex);
    TQELCurrencyLabel label;
    auto *design = dynamic_cast<TPCurrencyLabelDesigned *>(label.designObject());
    // BoNum, ShowMoneyFlag and BoShowSub are always set from the options. The other four setters
    // run only when their word is present, so those properties keep their defaults otherwise.
    design->SetBoNum(options.contains("num"));
    if (options.contains("kflag")) design->SetShowKFlag(true);
    if (options.contains("digits")) design->SetShowDigits(true);
    design->SetShowMoneyFlag(options.contains("sign"));
    if (options.contains("us")) design->SetMoneyFlagType(TPCostomCurrencyLabel::CMFT_US);
    if (options.contains("noend")) design->SetForceShowEndText(false);
    design->SetBoShowSub(options.contains("sub"));
    design->SetSubIndex(subIndex);
    label.setMomey(*parseCurrency(amount));
    QTEST(label.CnMomey(), "text");
    QCOMPARE(label.momey(), *parseCurrency(amount));  // the amount itself stays, whatever is shown
  }

  void wideAmountsKeepEveryDigit() {
    TQELCurrencyEdit edit;
    edit.cellOptions().setDigitalNumber(18);
    TQELCurrencyLabel label;
    label.setLinkId(edit.GetID());
    edit.focusIn();
    // Sixteen presses of Key_1 + i % 9 type 1–9 and then 1–7, giving 1234567891234567.
    for (int i = 0; i < 16; ++i) edit.keyPress(Qt::Key_1 + i % 9, Qt::NoModifier);
    QCOMPARE(edit.cells().formatted(), QStringLiteral("1234567891234567.00"));
    QVERIFY(!edit.amount().toCurrency());  // beyond Currency, still exact in the label
    QCOMPARE(label.CnMomey(), QStringLiteral("壹仟贰佰叁拾肆万伍仟陆佰柒拾捌亿玖仟壹佰贰拾叁万肆仟伍佰陆拾柒元整"));
    // The label's own momey() reports the largest Currency value while its capital text keeps
    // every digit.
    QCOMPARE(label.momey(), std::numeric_limits<Currency>::max());
  }

  void linksFollowAndLetGo() {
    TQELCurrencyEdit edit;
    // labelA is on the heap so it can be deleted in the middle of the test.
    auto *labelA = new TQELCurrencyLabel;
    TQELCurrencyLabel labelB;
    auto *design = dynamic_cast<TPCurrencyLabelDesigned *>(labelA->designObject());
    // Setting the link id through the design object also sets the link kind to CLOne.
    design->SetDateLinkId(edit.GetID());
    QCOMPARE(design->DateLinkId(), edit.GetID());
    QCOMPARE(design->QELCurrencyEditLink(), TPCurrencyLabelDesigned::CLOne);
    QCOMPARE(propertyText(*design, "QELCurrencyEditLink"), QStringLiteral("CLOne"));
    labelB.setLinkId(edit.GetID());
    query<IQELExprFloatValue>(edit.GetDesign())->SetFloatValue(8);
    QCOMPARE(labelA->CnMomey(), QStringLiteral("捌元整"));
    QCOMPARE(labelB.CnMomey(), QStringLiteral("捌元整"));
    delete labelA;  // leaves the edit's list
    QCOMPARE(edit.subscriptions().ids(), QStringList{labelB.GetID()});
    // Pointing the link at a label instead of a money edit clears the link and removes labelB from
    // the edit's subscriptions. Later amounts no longer reach it, so it keeps 捌元整.
    labelB.setLinkId(labelB.GetID());  // a label is no money edit
    QVERIFY(!labelB.link());
    QVERIFY(edit.subscriptions().ids().isEmpty());
    edit.setFloatValue(9);
    QCOMPARE(labelB.CnMomey(), QStringLiteral("捌元整"));
  }

  void labelPrintItem() {
    TQELCurrencyLabel label;
    label.setGeometry(QRect(30, 40, 200, 20));
    label.setMomey(*parseCurrency(u"123.45"));
    // Style 0 is passed to the print item unchanged, and a later style 2 shows up in a freshly
    // fetched item.
    label.setTextStyle(0);  // the item carries the stored style as it is
    auto item = label.GetPrintData()->GetPrinteData(0);
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("壹佰贰拾叁元肆角伍分整"));
    // BaseRect is the geometry as left, top, right, bottom: 30 + 200 = 230 and 40 + 20 = 60.
    QCOMPARE(item->BaseRect, (ItemRect{30, 40, 230, 60}));
    QCOMPARE(item->PrintRect, item->BaseRect);
    QVERIFY(item->HasTextStyle && !item->HasFontExt);
    QCOMPARE(item->TextStyle, 0);
    label.setTextStyle(2);
    QCOMPARE(label.GetPrintData()->GetPrinteData(0)->TextStyle, 2);
  }

  void documentRoundTrip() {
    QString text, labelId;
    {
      TEditPanels document;
      TQELCurrencyEdit edit(&document);
      TQELCurrencyLabel label(&document);
      edit.setIsHM(false);
      label.setLinkId(edit.GetID());
      label.setBoShowSub(true);
      label.setSubIndex(-2);
      labelId = label.GetID();
      text = writeDocumentOnSkeleton(document, kDocumentSkeleton);
    }
    auto document = readDocument(text);
    auto *label = qobject_cast<TQELCurrencyLabel *>(designRegistry().findById(labelId));
    QVERIFY(label && label->link());
    // IsHM False was stored, so the restored link has 10 cells.
    QCOMPARE(label->link()->cells().DigitalNumber(), 10);
    QCOMPARE(label->subIndex(), -2);
    label->link()->setFloatValue(3.4);
    // With subIndex -2 the label shows the 角 digit: 3.4 gives 4, that is 肆.
    QCOMPARE(label->CnMomey(), QStringLiteral("肆"));
    // Writing the read document again must give exactly the text that was read.
    QCOMPARE(writeDocumentOnSkeleton(*document, kDocumentSkeleton), text);
  }
};

// QTEST_MAIN builds a main that runs every private slot of TestCurrencyFields.
QTEST_MAIN(TestCurrencyFields)
#include "tst_currency_fields.moc"
