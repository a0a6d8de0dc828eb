/*
 * Builds the password-change window for one user and turns each click on "修改密码" into a call to
 * UserAdministration::changeOwnPassword. That call's notice is shown, and its done flag decides
 * what follows. When setFirstSignIn(true) was called beforehand, a matching empty or default
 * password is refused here first, and a stored change accepts the dialog. Otherwise the window
 * stays open after a change until "关闭" rejects it.
 */
#include "users/ui/frmusechgpwd.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "users/password_digest.h"
#include "users/ui/password_box.h"
#include "users/user_administration.h"

namespace op::users {

TFrmUseChgPwd::TFrmUseChgPwd(Database &db, const CurrentOperator &user, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), db_(db), user_(user) {
  setWindowTitle(QStringLiteral("用户管理"));
  setModal(true);
  userLabel_ = new QLabel(QStringLiteral("当前用户:") + user_.UserName, this);
  password_ = newPasswordBox(QStringLiteral("请输入密码"), this);
  confirm_ = newPasswordBox(QStringLiteral("请再次输入密码"), this);
  change_ = new QPushButton(QStringLiteral("修改密码"), this);
  close_ = new QPushButton(QStringLiteral("关闭"), this);

  auto *boxes = new QGridLayout;
  boxes->addWidget(new QLabel(QStringLiteral("新密码"), this), 0, 0);
  boxes->addWidget(password_, 0, 1);
  boxes->addWidget(new QLabel(QStringLiteral("确认密码"), this), 1, 0);
  boxes->addWidget(confirm_, 1, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(change_);
  buttons->addWidget(close_);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(userLabel_);
  layout->addLayout(boxes);
  layout->addLayout(buttons);
  setMinimumWidth(320);

  connect(change_, &QPushButton::clicked, this, &TFrmUseChgPwd::changePassword);
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmUseChgPwd::changePassword() {
  const QString password = password_->text();
  // Only applies when both boxes agree; differing entries go on to changeOwnPassword and get its
  // mismatch message instead.
  if (firstSignIn_ && password == confirm_->text() && (password.isEmpty() || password == kDefaultPassword)) {
    showUserNotice(userError(QStringLiteral("首次登录请设置新密码，新密码不能为空，也不能是初始密码")));
    return;
  }
  const UserChange change = UserAdministration(db_).changeOwnPassword(user_.UserID, password, confirm_->text());
  if (change.notice) showUserNotice(*change.notice);
  if (!change.done) return;
  changed_ = true;
  if (firstSignIn_) accept();
}

}  // namespace op::users
