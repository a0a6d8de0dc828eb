/*
 * Checks evaluateArithmetic against the database on a fixed list of arithmetic texts. Each row is
 * run once through the database as a select and once through the evaluator. The two must agree on
 * whether a value exists and, when one does, on the value itself. A database error and an empty
 * result both count as a failure, which the evaluator must also report.
 */
#include <QtTest>

#include "controls/expression_arith.h"
#include "testsupport/test_database.h"

using namespace op;

// The expression evaluator gives the values the database gives for the same arithmetic, and fails where
// the database fails.
class TestFillInExpressions : public QObject {
  Q_OBJECT

  TestDatabase t_;

  // The database's own answer. The rows below are fixed arithmetic texts of this test; the program itself
  // never hands expression text to the database.
  std::optional<double> databaseValue(const QString &expression) {
    // Any DbError, whether it comes from preparing, opening or fetching, ends in std::nullopt, the
    // same outcome as a select that returns no row.
    try {
      auto statement = t_.db->NewStatement("select " + expression + " as \"result\" from rdb$database");
      statement->open();
      if (!statement->next()) return std::nullopt;
      return statement->toDouble("result");
    } catch (const DbError &) {
      // Rolls back before reporting the failure so the failed statement does not stay in the
      // transaction that the next row's query uses on the same t_.db.
      t_.db->rollback();
      return std::nullopt;
    }
  }

 private slots:
  // The rows cover integer and decimal division, rounding, long fractions, unary signs, 64-bit
  // limits, exponent notation and malformed text. Each row is named by its own expression, so a
  // failure report shows the text directly.
  void sameAsDatabase_data() {
    QTest::addColumn<QString>("expression");
    for (const char *e : {"7/2",
                          "-7/2",
                          "7/-2",
                          "2.00/3",
                          "2/3.00",
                          "1/7.0",
                          "22/7.000",
                          "7.5/2.5",
                          "1/0.0000001",
                          "0.000000001/7",
                          "10/4*4",
                          "1/3*3",
                          "1/3.0*3",
                          "2.5*2",
                          "9.99*3",
                          "100*1.1",
                          "0.1+0.2",
                          "1-0.25",
                          "0.1*3-0.3",
                          "0.1*0.1*0.1",
                          "0.123456789*0.123456789",
                          "0.1234567890*0.1234567890",
                          "1.23456789012345678/3",
                          "123456789.123456789*2",
                          "2 * (3 + 4) - 5 / 2",
                          "(1+2)*3",
                          "-(3)",
                          "+3",
                          "- -3",
                          "2*-3",
                          "5-(-3)",
                          "1.",
                          ".5",
                          "3/2*2.0",
                          "1/3+0.0",
                          "2147483647+1",
                          "-9223372036854775807-1",
                          "4611686018427387904*-2",
                          "1e0/3",
                          "2.5+1e0",
                          "1.5e3*2",
                          "1e-2",
                          "3.0e0/0.5",
                          "1.e2",
                          "12.5 * 3.5 / 7",
                          "1/0",
                          "1.0/0.0",
                          "1e0/0",
                          "9223372036854775807+1",
                          "3000000000*4000000000",
                          "3.14159265358979/2.71828",
                          "92233720368547758.07/0.01",
                          "9223372036854775808",
                          "(-9223372036854775807-1)/-1",
                          "1e308*10",
                          "1e-320",
                          "5--3",
                          "1 2",
                          "()",
                          "(1",
                          "1)",
                          "1.2.3",
                          "1.5e"})
      QTest::newRow(e) << QString::fromLatin1(e);
  }
  void sameAsDatabase() {
    QFETCH(QString, expression);
    const std::optional<double> expected = databaseValue(expression);
    const ExprResult ours = evaluateArithmetic(expression);
    // ok must be true exactly when the database produced a value, so texts the database rejects,
    // such as "1 2" or "(1", must fail here too.
    QCOMPARE(ours.ok, expected.has_value());
    // QCOMPARE on doubles uses Qt's fuzzy comparison, so results that differ only in their last
    // bits still match; the value is checked only when both sides have one.
    if (expected) QCOMPARE(ours.toDouble(), *expected);
  }
};

// QTEST_GUILESS_MAIN starts a QCoreApplication, which is enough because no widget is created.
QTEST_GUILESS_MAIN(TestFillInExpressions)
#include "tst_fillin_expressions.moc"
