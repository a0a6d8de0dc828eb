#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/current_operator.h"

namespace op {
class Database;
}

namespace op::users {

// "用户管理" for everybody who is not an administrator: changes the password of `user` (its user number
// keys the row). Without title-bar buttons; "关闭" closes. As the first sign-in's step the new password may
// be neither empty nor the default password, and a stored change closes the window.
class TFrmUseChgPwd : public QDialog {
  Q_OBJECT
 public:
  TFrmUseChgPwd(Database &db, const CurrentOperator &user, QWidget *parent = nullptr);

  void setFirstSignIn(bool firstSignIn) { firstSignIn_ = firstSignIn; }
  // True once a new password has been stored.
  bool changed() const { return changed_; }

  QLabel *userLabel() const { return userLabel_; }
  QLineEdit *passwordBox() const { return password_; }
  QLineEdit *confirmBox() const { return confirm_; }
  QPushButton *changeButton() const { return change_; }
  QPushButton *closeButton() const { return close_; }

 private:
  void changePassword();

  Database &db_;
  CurrentOperator user_;
  bool firstSignIn_ = false;
  bool changed_ = false;
  QLabel *userLabel_ = nullptr;
  QLineEdit *password_ = nullptr;
  QLineEdit *confirm_ = nullptr;
  QPushButton *change_ = nullptr;
  QPushButton *close_ = nullptr;
};

}  // namespace op::users
