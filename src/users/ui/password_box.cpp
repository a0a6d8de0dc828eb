/*
 * Creates the masked password boxes of the user windows and passes user notices on to the
 * application's message sink.
 */
#include "users/ui/password_box.h"

#include <QProxyStyle>

#include "users/user_administration.h"

namespace op::users {
namespace {

constexpr int kMaxPasswordLength = 32;

class StarMaskStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                QStyleHintReturn *returnData) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

}  // namespace

QLineEdit *newPasswordBox(const QString &hint, QWidget *parent) {
  auto *box = new QLineEdit(parent);
  auto *style = new StarMaskStyle;
  // QWidget::setStyle does not take ownership, so the style is parented to the box and deleted
  // with it; each box gets its own style.
  style->setParent(box);
  box->setStyle(style);
  box->setEchoMode(QLineEdit::Password);
  box->setMaxLength(kMaxPasswordLength);
  box->setToolTip(hint);
  box->setPlaceholderText(hint);
  return box;
}

void showUserNotice(const UserNotice &notice) {
  messageSink().show(notice.icon, notice.title, notice.text);
}

}  // namespace op::users
