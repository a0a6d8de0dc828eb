#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QPlainTextEdit;

namespace op {

class QelField;

// The formula dialog "公式解析": the numeric fields with their identities on the left, the formula text and
// "启用公式" on the right. Whatever the dialog shows when it closes is taken back.
class TFrmExpr : public QDialog {
  Q_OBJECT

 public:
  TFrmExpr(const QList<QelField *> &fields, const QString &expressions, bool enabled, QWidget *parent = nullptr);

  QString fieldList() const;
  QString expressionText() const;
  bool expressionsEnabled() const;

 private:
  QPlainTextEdit *fields_;
  QPlainTextEdit *expressions_;
  QCheckBox *enabled_;
};

}  // namespace op
