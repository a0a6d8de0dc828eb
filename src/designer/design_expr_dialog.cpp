/*
 * Formula dialog: a read-only list on the left shows each visible field whose property object
 * offers the numeric expression capability, one per line as its help text, three spaces, then its
 * identity. On the right, the formula text is editable and a checkbox turns formulas on. The
 * accessors read the widgets' current contents, so callers read them after the dialog closes.
 */
#include "designer/design_expr_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>

#include "document/field.h"
#include "document/interfaces.h"

namespace op {

TFrmExpr::TFrmExpr(const QList<QelField *> &fields, const QString &expressions, bool enabled, QWidget *parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("公式>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>设置"));
  fields_ = new QPlainTextEdit(this);
  fields_->setReadOnly(true);
  QStringList lines;
  for (QelField *field : fields) {
    auto *element = dynamic_cast<IQELElment *>(field);
    IQELDesign *design = element ? element->GetDesign() : nullptr;
    // Fields without an element interface, without a property object, hidden, or without the
    // numeric expression capability are left out.
    if (!design || !field->isVisible() || !query<IQELExprFloatValue>(design)) continue;
    lines << design->GetHelpText() + QStringLiteral("   ") + field->GetID();
  }
  fields_->setPlainText(lines.join(QLatin1Char('\n')));
  expressions_ = new QPlainTextEdit(expressions, this);
  enabled_ = new QCheckBox(QStringLiteral("启用公式"), this);
  enabled_->setChecked(enabled);
  auto *right = new QVBoxLayout;
  right->addWidget(enabled_);
  right->addWidget(expressions_, 1);
  auto *layout = new QHBoxLayout(this);
  layout->addWidget(fields_, 1);
  layout->addLayout(right, 1);
  // Initial size in pixels; the two columns share the width equally (stretch 1 each).
  resize(760, 420);
}

QString TFrmExpr::fieldList() const {
  return fields_->toPlainText();
}

QString TFrmExpr::expressionText() const {
  return expressions_->toPlainText();
}

bool TFrmExpr::expressionsEnabled() const {
  return enabled_->isChecked();
}

}  // namespace op
