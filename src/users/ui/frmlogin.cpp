/*
 * Runs the modal sign-in dialog. Each button click makes one SignIn attempt, and that object lives
 * as long as the dialog, so failures count across clicks until it closes. An accepted user who
 * typed the default password must change it before becoming the current operator. signInAtStart
 * opens the dialog with the wall clock; openUserAdministration chooses its window by the current
 * operator's admin flag.
 */
#include "users/ui/frmlogin.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/messagesink.h"
#include "users/ui/frmuser.h"
#include "users/ui/frmusechgpwd.h"
#include "users/ui/password_box.h"

namespace op::users {

TFrmLogin::TFrmLogin(Database &db, SignIn::Clock clock, QWidget *parent)
    : QDialog(parent), db_(db), signInCheck_(db, std::move(clock)) {
  setWindowTitle(QStringLiteral("登录"));
  setModal(true);
  name_ = new QLineEdit(this);
  name_->setMaxLength(50);
  name_->setToolTip(QStringLiteral("请输入用户名"));
  password_ = newPasswordBox(QStringLiteral("请输入密码"), this);
  signIn_ = new QPushButton(QStringLiteral("登录"), this);
  // As the default button, it is pressed by Enter in either box.
  signIn_->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("取消"), this);

  auto *boxes = new QGridLayout;
  boxes->addWidget(new QLabel(QStringLiteral("用户名"), this), 0, 0);
  boxes->addWidget(name_, 0, 1);
  boxes->addWidget(new QLabel(QStringLiteral("密码"), this), 1, 0);
  boxes->addWidget(password_, 1, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(signIn_);
  buttons->addWidget(cancel_);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(boxes);
  layout->addLayout(buttons);
  setMinimumWidth(300);

  connect(signIn_, &QPushButton::clicked, this, &TFrmLogin::trySignIn);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmLogin::trySignIn() {
  const SignIn::Result result = signInCheck_.attempt(name_->text(), password_->text());
  // The password box is cleared after every attempt, accepted or not.
  password_->clear();
  if (result.outcome != SignIn::Outcome::Accepted) {
    // Refused, Waiting and Failed each show the message SignIn supplied.
    showError(result.message);
    password_->setFocus();
    return;
  }
  if (result.mustChangePassword) {
    TFrmUseChgPwd change(db_, result.user, this);
    change.setFirstSignIn(true);
    change.exec();
    // If the password is not changed, no operator is set and the dialog stays open for another
    // attempt.
    if (!change.changed()) return;
  }
  setCurrentOperator(result.user);
  accept();
}

bool signInAtStart(Database &db, QWidget *parent) {
  // An empty clock makes SignIn fall back to the wall clock.
  TFrmLogin dialog(db, {}, parent);
  return dialog.exec() == QDialog::Accepted;
}

void openUserAdministration(Database &db, QWidget *parent) {
  // A non-administrator only gets the window for changing their own password.
  if (currentOperator().IsAdmin) {
    TFrmUser window(db, parent);
    window.exec();
  } else {
    TFrmUseChgPwd window(db, currentOperator(), parent);
    window.exec();
  }
}

}  // namespace op::users
