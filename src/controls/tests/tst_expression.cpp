/*
 * Tests the arithmetic evaluator and its helpers: evaluating expression text, splitting text into
 * assignment statements, whole-word identifier replacement, and running statements against edit
 * fields. Most tests are data-driven. Each row pairs an input with the expected success flag,
 * value and scale, or with the expected split or replaced text. The nesting rows set 256 levels as
 * the limit, where each parenthesis and each unary sign counts as a level. The last test builds
 * numeric and plain edits under one owner object and runs statement lists over them. It checks
 * that failed statements leave their targets unchanged.
 */
#include <QtTest>

#include "controls/edit.h"
#include "controls/expression.h"
#include "controls/expression_arith.h"

using namespace op;

namespace {

// A numeric text edit with the given identity and text.
TQELEdit *numericEdit(QObject *owner, const QString &id, const QString &text) {
  // Creates a numeric field. The Currency display format is what separates these edits from the
  // plain edit in fieldsGiveAndTakeValues, which gets no format and neither gives nor takes
  // values. The owner takes the edit as a child, so the owner's findChildren collects it and the
  // owner's destruction deletes it.
  auto *edit = new TQELEdit(owner);
  edit->setId(id);
  edit->setDisplayFormat(TPCostomEdit::DisplayFormat::Currency);
  edit->setText(text);
  return edit;
}

}  // namespace

class TestExpression : public QObject {
  Q_OBJECT

 private slots:
  // The values the database's dialect 3 gives for the same texts (checked against it in the fill-in tests).
  void arithmetic_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    // A scale of -1 means the result must be a double. For any other scale, the result must be
    // exact and have exactly that number of decimal places.
    QTest::addColumn<int>("scale");  // -1: a double result
    QTest::newRow("integer division truncates") << "7/2" << true << 3.0 << 0;
    QTest::newRow("negative division toward zero") << "-7/2" << true << -3.0 << 0;
    // The quotient's scale is the sum of the operands' scales: 2 + 0 = 2. The digits past the
    // scale are cut off, not rounded, so 0.666… becomes 0.66.
    QTest::newRow("scale of a quotient") << "2.00/3" << true << 0.66 << 2;
    QTest::newRow("divisor's places") << "2/3.00" << true << 0.66 << 2;
    QTest::newRow("one place") << "1/7.0" << true << 0.1 << 1;
    // Scales add here too, 1 + 1 = 2, and the same holds for 1/0.0000001 below (0 + 7 = 7).
    QTest::newRow("quotient of decimals") << "7.5/2.5" << true << 3.0 << 2;
    QTest::newRow("small divisor") << "1/0.0000001" << true << 10000000.0 << 7;
    // Integer division happens first: 10/4 gives 2, and 2*4 gives 8, not 10.
    QTest::newRow("truncated then multiplied") << "10/4*4" << true << 8.0 << 0;
    // The product's scale is the sum of the operand scales, 1 + 0 = 1.
    QTest::newRow("product scale") << "2.5*2" << true << 5.0 << 1;
    // Exact decimals give exactly 0.3, with no binary rounding error. The sum keeps the larger
    // operand scale, 1.
    QTest::newRow("exact sum") << "0.1+0.2" << true << 0.3 << 1;
    QTest::newRow("exact difference") << "0.1*3-0.3" << true << 0.0 << 1;
    QTest::newRow("precedence") << "2 * (3 + 4) - 5 / 2" << true << 12.0 << 0;
    QTest::newRow("blanks and tabs") << "1\t+\t2" << true << 3.0 << 0;
    QTest::newRow("unary signs") << "- -3 + +2" << true << 5.0 << 0;
    QTest::newRow("signed factor") << "2*-3" << true << -6.0 << 0;
    QTest::newRow("parenthesised negative") << "5-(-3)" << true << 8.0 << 0;
    QTest::newRow("trailing point") << "1." << true << 1.0 << 0;
    QTest::newRow("leading point") << ".5" << true << 0.5 << 1;
    QTest::newRow("past 32 bits") << "2147483647+1" << true << 2147483648.0 << 0;
    // The minus sign is read together with the literal, so the smallest 64-bit value is accepted,
    // while its positive form is rejected as out of range.
    QTest::newRow("smallest 64-bit literal") << "-9223372036854775808" << true << -9223372036854775808.0 << 0;
    // Any exponent makes the whole result a double, so the scale column holds -1.
    QTest::newRow("exponent is double") << "1e0/3" << true << 1.0 / 3 << -1;
    QTest::newRow("double with exact") << "2.5+1e0" << true << 3.5 << -1;
    QTest::newRow("exponent forms") << "1.e2+1E+02" << true << 200.0 << -1;
    QTest::newRow("integer division by zero") << "1/0" << false << 0.0 << 0;
    QTest::newRow("exact division by zero") << "1.0/0.0" << false << 0.0 << 0;
    QTest::newRow("double division by zero") << "1e0/0" << false << 0.0 << 0;
    QTest::newRow("exact overflow") << "9223372036854775807+1" << false << 0.0 << 0;
    QTest::newRow("product overflow") << "3000000000*4000000000" << false << 0.0 << 0;
    // The operand scales add up to 14 + 5 = 19 places, and this row expects the division to fail
    // even though both values are small.
    QTest::newRow("dividend out of range") << "3.14159265358979/2.71828" << false << 0.0 << 0;
    QTest::newRow("literal out of range") << "9223372036854775808" << false << 0.0 << 0;
    QTest::newRow("double overflow") << "1e308*10" << false << 0.0 << 0;
    // A value too small to represent is an error, not a silent zero.
    QTest::newRow("double underflow") << "1e-400" << false << 0.0 << 0;
    // A double minus and a slash-star pair are treated as comment starts and rejected, not read as
    // two operators.
    QTest::newRow("comment") << "5--3" << false << 0.0 << 0;
    QTest::newRow("block comment") << "2/*3*/4" << false << 0.0 << 0;
    // Only numbers, operators and parentheses are accepted. Names, function calls, commas and
    // trailing words all fail.
    QTest::newRow("a name") << "Edit1*2" << false << 0.0 << 0;
    QTest::newRow("a function") << "round(2.5)" << false << 0.0 << 0;
    QTest::newRow("two columns") << "1,5" << false << 0.0 << 0;
    QTest::newRow("empty") << "" << false << 0.0 << 0;
    QTest::newRow("unclosed") << "(1" << false << 0.0 << 0;
    QTest::newRow("two points") << "1.2.3" << false << 0.0 << 0;
    QTest::newRow("exponent without digits") << "1.5e" << false << 0.0 << 0;
    QTest::newRow("adjacent numbers") << "1 2" << false << 0.0 << 0;
    QTest::newRow("sql") << "1 from rdb$database; drop table PP_Items" << false << 0.0 << 0;
  }
  void arithmetic() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    QFETCH(int, scale);
    const ExprResult result = evaluateArithmetic(text);
    QCOMPARE(result.ok, ok);
    if (!ok) {
      // Every failure must carry a non-empty message.
      QVERIFY(!result.error.isEmpty());
      return;
    }
    // QCOMPARE on doubles uses a fuzzy comparison, so the double row 1e0/3 can match 1.0 / 3.
    QCOMPARE(result.toDouble(), value);
    QCOMPARE(result.value.isDouble, scale < 0);
    if (scale >= 0) QCOMPARE(result.value.scale, scale);
  }

  // Nesting is bounded: deep input gives an error naming the limit instead of exhausting the stack.
  void nestingDepth_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    // Builds n opening parentheses, the digit 7, and n closing parentheses.
    const auto parens = [](int n) { return QString(n, u'(') + "7" + QString(n, u')'); };
    QTest::newRow("256 parentheses") << parens(256) << true;
    QTest::newRow("257 parentheses") << parens(257) << false;
    QTest::newRow("25000 parentheses") << parens(25000) << false;
    QTest::newRow("100000 unclosed") << QString(100000, u'(') << false;
    // Each unary sign counts as a level: 255 signs plus one parenthesis makes 256, which is
    // allowed, while 256 signs plus one makes 257, which fails.
    QTest::newRow("255 signs and a parenthesis") << QStringLiteral("- ").repeated(255) + "(7)" << true;
    QTest::newRow("256 signs and a parenthesis") << QStringLiteral("- ").repeated(256) + "(7)" << false;
    QTest::newRow("30000 signs") << QStringLiteral("- ").repeated(30000) + "(7)" << false;
    QTest::newRow("30000 plus signs") << QString(30000, u'+') + "(7)" << false;
    // Each "-(" adds two levels, so 200 repeats reach 400.
    QTest::newRow("mixed 200 and 200") << QStringLiteral("-(").repeated(200) + "7" + QString(200, u')') << false;
  }
  void nestingDepth() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    const ExprResult result = evaluateArithmetic(text);
    QCOMPARE(result.ok, ok);
    if (ok) {
      // An odd number of minus signs gives -7, so only the magnitude is compared.
      QCOMPARE(qAbs(result.toDouble()), 7.0);
    } else {
      // The depth error must name the limit and point at a position in the text.
      QVERIFY2(result.error.contains(QStringLiteral("256")), qPrintable(result.error));
      QVERIFY(result.errorPos >= 0);
    }
  }

  void errorPosition() {
    // The position is the 0-based index of the offending character: "x" sits at index 4 in "1 +
    // x".
    QCOMPARE(evaluateArithmetic("1 + x").errorPos, 4);
    // Failures in the arithmetic itself, such as division by zero, report -1 as the position.
    QCOMPARE(evaluateArithmetic("1/0").errorPos, -1);  // arithmetic failures have no position
  }

  void statements_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("targets");
    QTest::addColumn<QStringList>("expressions");
    // Both target and expression are trimmed, and the CRLF between statements is dropped.
    QTest::newRow("two") << "Edit3 = Edit1 * Edit2;\r\nEdit4=Edit3+1;" << QStringList{"Edit3", "Edit4"}
                         << QStringList{"Edit1 * Edit2", "Edit3+1"};
    QTest::newRow("last without semicolon") << "a=1; b = 2 " << QStringList{"a", "b"} << QStringList{"1", "2"};
    // Text after the last semicolon that is only whitespace produces no statement.
    QTest::newRow("blank remainder dropped") << "a=1;  \r\n " << QStringList{"a"} << QStringList{"1"};
    // A statement without "=" gets an empty target.
    QTest::newRow("no equals sign") << "Edit1+1;" << QStringList{""} << QStringList{"Edit1+1"};
    QTest::newRow("first equals sign splits") << "a=b=1;" << QStringList{"a"} << QStringList{"b=1"};
    // A line break inside an expression is removed, not replaced by a space.
    QTest::newRow("line breaks inside") << "a=1\r\n+2;" << QStringList{"a"} << QStringList{"1+2"};
  }
  void statements() {
    QFETCH(QString, text);
    QFETCH(QStringList, targets);
    QFETCH(QStringList, expressions);
    QStringList gotTargets, gotExpressions;
    for (const ExprStatement &s : splitExpressionStatements(text)) {
      gotTargets << s.target;
      gotExpressions << s.expression;
    }
    QCOMPARE(gotTargets, targets);
    QCOMPARE(gotExpressions, expressions);
  }

  void identifiers_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
    // Replacement matches whole identifiers only, so Edit10 is left untouched.
    QTest::newRow("Edit1 leaves Edit10") << "Edit1+Edit10"
                                         << "2+Edit10";
    QTest::newRow("at both ends") << "Edit1*Edit1"
                                  << "2*2";
    // Letters, including non-ASCII ones, and underscores next to the name make it part of a longer
    // identifier, so no match.
    QTest::newRow("underscore joins") << "Edit1_a+a_Edit1"
                                      << "Edit1_a+a_Edit1";
    QTest::newRow("letter before") << "xEdit1+中Edit1"
                                   << "xEdit1+中Edit1";
    QTest::newRow("case-sensitive") << "edit1+EDIT1"
                                    << "edit1+EDIT1";
    QTest::newRow("in parentheses") << "(Edit1)"
                                    << "(2)";
  }
  void identifiers() {
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    QCOMPARE(replaceIdentifier(expression, "Edit1", "2"), expected);
  }

  void fieldsGiveAndTakeValues() {
    QObject owner;
    numericEdit(&owner, "Edit1", "2");
    numericEdit(&owner, "Edit2", "3.5");
    auto *edit3 = numericEdit(&owner, "Edit3", "");
    auto *edit10 = numericEdit(&owner, "Edit10", "10");
    auto *plain = new TQELEdit(&owner);  // free text: neither gives nor takes a value
    plain->setId("Plain");
    plain->setText("5");
    const QList<QelField *> fields{owner.findChildren<QelField *>()};

    // The return value counts the statements that assigned a value. Here 2 * 3.5 gives 7, which is
    // written as "7".
    QCOMPARE(runExpressionStatements("Edit3 = Edit1 * Edit2;", fields), 1);
    QCOMPARE(edit3->text(), QString("7"));
    runExpressionStatements("edit3 = Edit10 - Edit1;", fields);  // target found in any case
    QCOMPARE(edit3->text(), QString("8"));
    // Integer division: 7/2 writes 3.
    runExpressionStatements("Edit3 = 7 / 2;", fields);
    QCOMPARE(edit3->text(), QString("3"));

    // Failures leave the target as it was and the next statement still runs.
    QCOMPARE(runExpressionStatements("Edit3 = Edit1 / 0; Edit3 = Plain + 1; Missing = 1; Plain = 1; Edit1 + 1;"
                                     "Edit10 = Edit1 + 1;",
                                     fields),
             1);
    // Only the last statement assigns, giving the count of 1. The others fail on division by zero,
    // a plain source, a missing target, a plain target, and a missing target name.
    QCOMPARE(edit3->text(), QString("3"));
    QCOMPARE(plain->text(), QString("5"));
    QCOMPARE(edit10->text(), QString("3"));

    // A negative operand stays a number: 2 - (-4).
    edit10->setText("-4");
    // Plain text substitution would give "2--4", which the evaluator rejects as a comment. The
    // expected 6 shows the negative operand is kept as a number.
    runExpressionStatements("Edit3 = Edit1-Edit10;", fields);
    QCOMPARE(edit3->text(), QString("6"));
  }
};

// Only the non-GUI part of Qt is needed, so the GUI-less test main is used.
QTEST_GUILESS_MAIN(TestExpression)
#include "tst_expression.moc"
