#pragma once

#include <QString>
#include <QVector>

#include <optional>

#include "core/messagesink.h"
#include "storage/users_repository.h"
#include "users/password_digest.h"

namespace op {
class Database;
}

namespace op::users {

// Longest user name and print code, in characters as typed.
constexpr int kMaxUserText = 20;

// A message for the user: the windows show it as a message box, the headless commands print its text.
struct UserNotice {
  MessageIcon icon = MessageIcon::Information;
  QString title;
  QString text;
};

// What a change did: `done` when it was stored (and committed); `notice` to show either way, if any.
struct UserChange {
  bool done = false;
  std::optional<UserNotice> notice;
};

// The changes an administrator makes to the user table, each checked, stored and committed on its own.
// Refusals change nothing; a database failure is rolled back and reported.
class UserAdministration {
 public:
  explicit UserAdministration(Database &db) : db_(db) {}

  // Active users in USERID order. Throws DbError.
  QVector<UserRow> activeUsers();

  // A new active user named as typed. With the default password the notice tells the user that password.
  UserChange addUser(const QString &name, const QString &password = kDefaultPassword);
  // Password of a listed user (the row's SID) or of the signed-in operator (its user number).
  UserChange setPassword(const UserRow &row, const QString &password, const QString &confirmation);
  UserChange changeOwnPassword(int userId, const QString &password, const QString &confirmation);
  UserChange setAdmin(const UserRow &row, bool admin);
  UserChange deleteUser(const UserRow &row);
  UserChange setPrintCode(const UserRow &row, const QString &printCode);

 private:
  template <typename Change>
  UserChange store(Change &&change, std::optional<UserNotice> done = std::nullopt);
  bool isLastActiveAdmin(const UserRow &row);

  Database &db_;
};

// The fixed messages of the user windows.
UserNotice userError(const QString &text);
UserNotice lastAdminNotice();
UserNotice databaseFailureNotice(const QString &engineMessage);

}  // namespace op::users
