/*
 * Evaluates arithmetic text with a recursive-descent Parser. parseSum handles + and -,
 * parseProduct handles * and /, parseUnary handles signs, and parsePrimary handles parentheses and
 * literals. So * and / bind tighter than + and -, and operators on the same level group from the
 * left. Values are exact scaled integers until a double enters an operation; that operation is
 * then done in double. Every failure throws EvalError, which evaluateArithmetic catches and turns
 * into an ExprResult with ok false.
 */
#include "controls/expression_arith.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace op {

double ExprNumber::toDouble() const {
  if (isDouble) return dbl;
  // Example: exact 12345 at scale 2 gives 12345 * 10^-2 = 123.45. exactAsDouble divides by
  // 10^scale instead, so the two may differ in the last bit.
  return scale == 0 ? double(exact) : double(exact) * std::pow(10.0, -scale);
}

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// The database's own wording of its arithmetic failures.
QString outOfRange() {
  return QStringLiteral("numeric value is out of range");
}
QString integerOverflow() {
  return QStringLiteral("Integer overflow");
}
QString integerDivideByZero() {
  return QStringLiteral("Integer divide by zero");
}
QString floatDivideByZero() {
  return QStringLiteral("Floating-point divide by zero");
}
QString floatOverflow() {
  return QStringLiteral("Floating-point overflow");
}

struct EvalError {
  QString message;
  int pos;
};

double exactAsDouble(const ExprNumber &n) {
  if (n.isDouble) return n.dbl;
  return n.scale == 0 ? double(n.exact) : double(n.exact) / std::pow(10.0, n.scale);
}

// `value` with `places` more decimal places; out of range when it no longer fits.
qint64 rescale(qint64 value, int places) {
  // Each place multiplies by 10 with an overflow check. Example: 5 with 3 places becomes 5000.
  for (int i = 0; i < places; ++i)
    if (__builtin_mul_overflow(value, qint64(10), &value)) throw EvalError{outOfRange(), -1};
  return value;
}

ExprNumber checkedDouble(double value) {
  // An infinite or NaN result from a double operation is reported as a float overflow.
  if (!std::isfinite(value)) throw EvalError{floatOverflow(), -1};
  return ExprNumber::fromDouble(value);
}

ExprNumber add(const ExprNumber &a, const ExprNumber &b, bool subtract) {
  if (a.isDouble || b.isDouble) {
    const double x = exactAsDouble(a), y = exactAsDouble(b);
    return checkedDouble(subtract ? x - y : x + y);
  }
  // Example: 1.5 + 0.25 has scales 1 and 2. 15 is rescaled to 150, then 150 + 25 = 175 at scale 2,
  // which is 1.75.
  const int scale = qMax(a.scale, b.scale);
  const qint64 x = rescale(a.exact, scale - a.scale), y = rescale(b.exact, scale - b.scale);
  qint64 r = 0;
  const bool overflow = subtract ? __builtin_sub_overflow(x, y, &r) : __builtin_add_overflow(x, y, &r);
  if (overflow) throw EvalError{integerOverflow(), -1};
  return ExprNumber::fromExact(r, scale);
}

ExprNumber multiply(const ExprNumber &a, const ExprNumber &b) {
  if (a.isDouble || b.isDouble) return checkedDouble(exactAsDouble(a) * exactAsDouble(b));
  qint64 r = 0;
  // The scales add up with no rounding. 1.5 * 0.25 gives 15 * 25 = 375 at scale 2, which is 3.75,
  // so scale grows with each product.
  if (__builtin_mul_overflow(a.exact, b.exact, &r)) throw EvalError{integerOverflow(), -1};
  return ExprNumber::fromExact(r, a.scale + b.scale);
}

// Exact quotient at the sum of the scales: the dividend gains twice the divisor's places, then the
// integer division truncates toward zero.
ExprNumber divide(const ExprNumber &a, const ExprNumber &b) {
  if (a.isDouble || b.isDouble) {
    const double y = exactAsDouble(b);
    if (y == 0) throw EvalError{floatDivideByZero(), -1};
    return checkedDouble(exactAsDouble(a) / y);
  }
  if (b.exact == 0) throw EvalError{integerDivideByZero(), -1};
  // Example: 1.0 / 0.3 is 10 at scale 1 divided by 3 at scale 1. The dividend becomes 1000, and
  // 1000 / 3 = 333 at scale 2, which is 3.33. 7 / 2 gives 3.
  const qint64 dividend = rescale(a.exact, 2 * b.scale);
  // The smallest 64-bit integer divided by -1 does not fit in qint64, so it is reported before the
  // division is done.
  if (dividend == kMin && b.exact == -1) throw EvalError{integerOverflow(), -1};
  return ExprNumber::fromExact(dividend / b.exact, a.scale + b.scale);
}

class Parser {
 public:
  explicit Parser(const QString &text) : s_(text) {}

  ExprNumber parseAll() {
    skipBlanks();
    ExprNumber value = parseSum();
    skipBlanks();
    // Anything left after a complete sum, such as ")" or a letter, is an error at that position.
    if (pos_ < s_.size()) throw EvalError{QStringLiteral("Token unknown"), int(pos_)};
    return value;
  }

 private:
  static bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
  static bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
  static bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

  void skipBlanks() {
    while (pos_ < s_.size() && isBlank(s_[pos_])) ++pos_;
  }
  QChar peek(qsizetype ahead = 0) const { return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : QChar(); }

  // The next operator character, refusing the comment openers "--" and "/*".
  QChar peekOperator() {
    // "2--3" is refused as a comment, while "2- -3" is accepted.
    skipBlanks();
    const QChar c = peek();
    if ((c == u'-' && peek(1) == u'-') || (c == u'/' && peek(1) == u'*'))
      throw EvalError{QStringLiteral("comments are not accepted"), int(pos_)};
    return c;
  }

  ExprNumber parseSum() {
    ExprNumber value = parseProduct();
    for (;;) {
      const QChar op = peekOperator();
      // The loop groups from the left: 10-3-2 is (10-3)-2 = 5.
      if (op != u'+' && op != u'-') return value;
      ++pos_;
      value = add(value, parseProduct(), op == u'-');
    }
  }

  ExprNumber parseProduct() {
    ExprNumber value = parseUnary();
    for (;;) {
      const QChar op = peekOperator();
      if (op != u'*' && op != u'/') return value;
      ++pos_;
      const ExprNumber right = parseUnary();
      value = op == u'*' ? multiply(value, right) : divide(value, right);
    }
  }

  // Counts one level of nesting (a sign or an opening parenthesis) for as long as it lives.
  class NestingLevel {
   public:
    explicit NestingLevel(Parser &parser) : parser_(parser) {
      // depth_ counts the signs and parentheses that are open now. The destructor also runs when
      // an error unwinds the stack, so the count stays balanced.
      if (++parser_.depth_ > kMaxExpressionNesting)
        throw EvalError{QStringLiteral("表达式嵌套超过 %1 层").arg(kMaxExpressionNesting), int(parser_.pos_)};
    }
    ~NestingLevel() { --parser_.depth_; }

   private:
    Parser &parser_;
  };

  ExprNumber parseUnary() {
    const QChar c = peekOperator();
    if (c == u'+') {
      const NestingLevel level(*this);
      ++pos_;
      return parseUnary();
    }
    if (c == u'-') {
      const NestingLevel level(*this);
      ++pos_;
      skipBlanks();
      // A minus written before a literal may reach the smallest 64-bit integer.
      if (isDigit(peek()) || (peek() == u'.' && isDigit(peek(1)))) return parseNumber(true);
      const ExprNumber value = parseUnary();
      if (value.isDouble) return ExprNumber::fromDouble(-value.dbl);
      // Negating the smallest integer overflows, for example "-(-9223372036854775808)".
      if (value.exact == kMin) throw EvalError{integerOverflow(), -1};
      return ExprNumber::fromExact(-value.exact, value.scale);
    }
    return parsePrimary();
  }

  ExprNumber parsePrimary() {
    skipBlanks();
    const QChar c = peek();
    if (c == u'(') {
      const NestingLevel level(*this);
      ++pos_;
      ExprNumber value = parseSum();
      if (peekOperator() != u')') throw EvalError{QStringLiteral("Token unknown"), int(pos_)};
      ++pos_;
      return value;
    }
    // A leading '.' needs a digit after it: ".5" is a number, and "." is an error.
    if (isDigit(c) || (c == u'.' && isDigit(peek(1)))) return parseNumber(false);
    throw EvalError{QStringLiteral("Token unknown"), int(pos_)};
  }

  ExprNumber parseNumber(bool negated) {
    const qsizetype start = pos_;
    QString digits;
    int scale = 0;
    bool point = false;
    // The point is not stored in digits, and scale counts the digits after it: "12.50" gives
    // digits "1250" at scale 2. A second '.' ends the loop and is then rejected below.
    while (pos_ < s_.size() && (isDigit(s_[pos_]) || (s_[pos_] == u'.' && !point))) {
      if (s_[pos_] == u'.')
        point = true;
      else {
        digits += s_[pos_];
        if (point) ++scale;
      }
      ++pos_;
    }
    bool exponent = false;
    if (peek() == u'e' || peek() == u'E') {
      exponent = true;
      ++pos_;
      if (peek() == u'+' || peek() == u'-') ++pos_;
      // An exponent needs at least one digit, so "1e" and "1e+" are errors.
      if (!isDigit(peek())) throw EvalError{QStringLiteral("Token unknown"), int(start)};
      while (isDigit(peek())) ++pos_;
    }
    // A number that runs straight into a letter, '_', '$' or another '.' is rejected, as in "2x"
    // or "1.2.3".
    if (pos_ < s_.size() && (isWordChar(s_[pos_]) || s_[pos_] == u'.'))
      throw EvalError{QStringLiteral("Token unknown"), int(start)};
    const QString literal = s_.mid(start, pos_ - start);
    return exponent ? doubleLiteral(literal, digits, negated, int(start))
                    : exactLiteral(digits, scale, negated, int(start));
  }

  static ExprNumber exactLiteral(const QString &digits, int scale, bool negated, int at) {
    // Magnitude up to 2^63, which only a negated literal may take.
    quint64 magnitude = 0;
    // A magnitude beyond the range of 64-bit unsigned is reported as an unknown token. One that
    // fits there but exceeds the limit below is reported as out of range.
    for (const QChar d : digits) {
      if (__builtin_mul_overflow(magnitude, quint64(10), &magnitude) ||
          __builtin_add_overflow(magnitude, quint64(d.unicode() - u'0'), &magnitude))
        throw EvalError{QStringLiteral("Token unknown"), at};
    }
    const quint64 limit = quint64(kMax) + (negated ? 1 : 0);
    if (magnitude > limit) throw EvalError{outOfRange(), at};
    // Subtracting in unsigned arithmetic wraps, so a magnitude of 2^63 becomes the smallest
    // qint64.
    const qint64 value = negated ? qint64(0 - magnitude) : qint64(magnitude);
    return ExprNumber::fromExact(value, scale);
  }

  static ExprNumber doubleLiteral(const QString &literal, const QString &digits, bool negated, int at) {
    bool ok = false;
    const double value = literal.toDouble(&ok);
    const bool nonZeroDigits = std::any_of(digits.begin(), digits.end(), [](QChar d) { return d != u'0'; });
    // Underflow is refused: "1e-400" reads as 0 although its digits are not all zero. "0e5" is
    // accepted.
    if (!ok || !std::isfinite(value) || std::fpclassify(value) == FP_SUBNORMAL || (value == 0 && nonZeroDigits))
      throw EvalError{outOfRange(), at};
    return ExprNumber::fromDouble(negated ? -value : value);
  }

  // s_ refers to the caller's text, so a Parser must not outlive that text. evaluateArithmetic
  // keeps it as a temporary within one expression.
  const QString &s_;
  qsizetype pos_ = 0;
  int depth_ = 0;
};

}  // namespace

ExprResult evaluateArithmetic(const QString &text) {
  ExprResult result;
  try {
    result.value = Parser(text).parseAll();
    result.ok = true;
  } catch (const EvalError &error) {
    result.error = error.message;
    result.errorPos = error.pos;
  }
  return result;
}

}  // namespace op
