/*
 * Runs the statements of an expression text against a list of fields. The text is split into
 * statements of the form "target = expression". In each one, the ID of every numeric field is
 * replaced by that field's value, and evaluateArithmetic computes the result. The result is
 * written into the target field, which is looked up without regard to case. Statements with no
 * numeric target, or whose evaluation fails, are skipped and not counted.
 */
#include "controls/expression.h"

#include <QLoggingCategory>

#include "controls/edit_text_rules.h"
#include "controls/expression_arith.h"
#include "document/field.h"

namespace op {

// The expression trace is for developers only: enable it with QT_LOGGING_RULES="overprint.expr.debug=true".
Q_LOGGING_CATEGORY(lcExpr, "overprint.expr", QtWarningMsg)

QList<ExprStatement> splitExpressionStatements(const QString &text) {
  // Each ';' stays with the statement it ends. A trailing piece without a ';' is kept only if it
  // is not blank.
  QStringList raw;
  QString current;
  for (const QChar c : text) {
    current += c;
    if (c == u';') {
      raw << current;
      current.clear();
    }
  }
  if (!current.trimmed().isEmpty()) raw << current;

  QList<ExprStatement> statements;
  for (const QString &statement : raw) {
    if (statement.trimmed().isEmpty()) continue;
    // The split is at the first '=' only. "A = B = 1" gets target "A" and expression "B = 1",
    // which then fails to evaluate.
    const qsizetype eq = statement.indexOf(u'=');
    ExprStatement parsed;
    if (eq >= 0) {
      parsed.target = statement.left(eq).trimmed();
      parsed.expression = statement.mid(eq + 1).trimmed();
    } else {
      parsed.expression = statement.trimmed();
    }
    parsed.expression.remove(u';').remove(u'\r').remove(u'\n');
    statements << parsed;
  }
  return statements;
}

namespace {

bool isIdentifierChar(QChar c) {
  return c.isLetterOrNumber() || c == u'_';
}

// The field's numeric capability, or nullptr for fields that do not take part in expressions.
IQELExprFloatValue *numericValueOf(QelField *field) {
  auto *element = dynamic_cast<QelElementField *>(field);
  if (!element) return nullptr;
  auto *value = dynamic_cast<IQELExprFloatValue *>(element->GetDesign());
  return value && value->IsNumeric() ? value : nullptr;
}

}  // namespace

QString replaceIdentifier(const QString &expression, const QString &identifier, const QString &replacement) {
  // An empty identifier would never advance the search, so the expression is returned unchanged.
  if (identifier.isEmpty()) return expression;
  QString result;
  qsizetype from = 0;
  for (;;) {
    const qsizetype at = expression.indexOf(identifier, from, Qt::CaseSensitive);
    if (at < 0) break;
    const qsizetype end = at + identifier.size();
    // Only whole words are replaced. Replacing "A1" in "A1+A10" changes only the first one. The
    // match is case-sensitive, unlike the lookup of the target.
    const bool startsWord = at == 0 || !isIdentifierChar(expression[at - 1]);
    const bool endsWord = end == expression.size() || !isIdentifierChar(expression[end]);
    result += expression.mid(from, at - from);
    result += startsWord && endsWord ? replacement : identifier;
    from = end;
  }
  result += expression.mid(from);
  return result;
}

QString expressionOperand(double value) {
  const QString text = shortestDecimal(value);
  // Negative values are wrapped in parentheses. With A = -2, "B-A" becomes "B-(-2)" rather than
  // "B--2", which the parser would reject as a comment opener.
  return value < 0 ? QLatin1Char('(') + text + QLatin1Char(')') : text;
}

int runExpressionStatements(const QString &exprText, const QList<QelField *> &fields) {
  int set = 0;
  for (const ExprStatement &statement : splitExpressionStatements(exprText)) {
    QString expression = statement.expression;
    bool referencesFields = false;
    bool anyOperandGiven = false;
    for (QelField *field : fields) {
      IQELExprFloatValue *value = numericValueOf(field);
      if (!value) continue;
      const QString replaced = replaceIdentifier(expression, field->GetID(), expressionOperand(value->GetFloatValue()));
      if (replaced != expression) {
        referencesFields = true;
        // Records whether any field that actually appears in the expression has non-blank text.
        anyOperandGiven = anyOperandGiven || value->HasFloatValue();
      }
      expression = replaced;
      qCDebug(lcExpr).noquote() << "Expr:" + expression;
      qCDebug(lcExpr).noquote() << "ExprId:" + field->GetID();
    }

    QelField *target = nullptr;
    const QString wanted = statement.target.toUpper();
    // Trimmed IDs are compared without regard to case. If several fields match, the last one wins.
    for (QelField *field : fields)
      if (field->GetID().trimmed().toUpper() == wanted) target = field;
    IQELExprFloatValue *targetValue = numericValueOf(target);
    if (!targetValue) continue;
    const ExprResult result = evaluateArithmetic(expression);
    if (!result.ok) {
      qCDebug(lcExpr).noquote() << "Expr error:" << result.error;
      continue;
    }
    // A row nobody filled in stays empty instead of showing a computed 0.
    if (referencesFields && !anyOperandGiven) {
      if (targetValue->HasFloatValue()) target->clearText();
    } else {
      targetValue->SetFloatValue(result.toDouble());
    }
    // Counts every statement that reached a numeric target, including those that only cleared it.
    ++set;
  }
  return set;
}

}  // namespace op
