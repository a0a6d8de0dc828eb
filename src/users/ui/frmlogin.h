#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "users/sign_in.h"

namespace op::users {

// "登录": the user's name and password. An accepted sign-in makes the user the current operator; one with
// the default password first asks for a new password (the sign-in stands only once it is changed).
class TFrmLogin : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmLogin(Database &db, SignIn::Clock clock = {}, QWidget *parent = nullptr);

  QLineEdit *nameBox() const { return name_; }
  QLineEdit *passwordBox() const { return password_; }
  QPushButton *signInButton() const { return signIn_; }
  QPushButton *cancelButton() const { return cancel_; }

 private:
  void trySignIn();

  Database &db_;
  SignIn signInCheck_;
  QLineEdit *name_ = nullptr;
  QLineEdit *password_ = nullptr;
  QPushButton *signIn_ = nullptr;
  QPushButton *cancel_ = nullptr;
};

// The sign-in at start: true once a user has signed in, false when the dialog was cancelled.
bool signInAtStart(Database &db, QWidget *parent = nullptr);

// The tool bar's "用户管理": the user management window for an administrator, else the change of password.
void openUserAdministration(Database &db, QWidget *parent = nullptr);

}  // namespace op::users
