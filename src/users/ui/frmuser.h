#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "storage/users_repository.h"

namespace op {
class Database;
}

namespace op::users {

// "用户管理" for an administrator: the active users with their number, name and print code; new users,
// passwords, deletion, the administrator flag and print codes. Each change is stored at once and the
// list is read again.
class TFrmUser : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmUser(Database &db, QWidget *parent = nullptr);

  QTableWidget *grid() const { return grid_; }
  QLineEdit *passwordBox() const { return password_; }
  QLineEdit *confirmBox() const { return confirm_; }
  QPushButton *newUserButton() const { return newUser_; }
  QPushButton *changePasswordButton() const { return changePassword_; }
  QPushButton *saveButton() const { return save_; }
  QPushButton *deleteButton() const { return delete_; }
  QPushButton *printCodeButton() const { return printCode_; }
  QPushButton *closeButton() const { return close_; }
  QCheckBox *adminBox() const { return admin_; }

 private:
  void buildControls();
  // Lists the active users again and makes the user numbered `userId` current (else the first row).
  void listUsers(int userId = 0);
  void rowChanged();
  const UserRow *currentUser() const;

  void addUser();
  void startPasswordChange();
  void savePassword();
  void deleteUser();
  void adminClicked(bool checked);
  void changePrintCode();
  void setPasswordEditing(bool editing);

  Database &db_;
  QVector<UserRow> users_;
  QTableWidget *grid_ = nullptr;
  QLineEdit *password_ = nullptr;
  QLineEdit *confirm_ = nullptr;
  QPushButton *newUser_ = nullptr;
  QPushButton *changePassword_ = nullptr;
  QPushButton *save_ = nullptr;
  QPushButton *delete_ = nullptr;
  QPushButton *printCode_ = nullptr;
  QPushButton *close_ = nullptr;
  QCheckBox *admin_ = nullptr;
};

}  // namespace op::users
