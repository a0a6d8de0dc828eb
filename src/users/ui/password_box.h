#pragma once

#include <QLineEdit>

namespace op::users {

// A password box of the user windows: masked with "*", at most 32 characters, with its hint.
QLineEdit *newPasswordBox(const QString &hint, QWidget *parent);

// Shows a notice of the user administration as a message box.
struct UserNotice;
void showUserNotice(const UserNotice &notice);

}  // namespace op::users
