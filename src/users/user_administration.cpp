/*
 * Checks and applies administrator changes to the user table, and turns every outcome into a
 * UserChange that callers can display. Each public change first runs checks that refuse without
 * writing anything: text length, matching passwords and the last-admin guard. It then hands a
 * lambda to store, which runs it in a Database transaction. store turns a row count of zero into
 * the missing-user error and a DbError into a database-failure notice, so no change method lets a
 * DbError escape. A fresh repository is built on the shared Database for each query.
 */
#include "users/user_administration.h"

#include "storage/database.h"
#include "users/password_digest.h"

namespace op::users {
namespace {

// Reported by store whenever a change's row count is 0, meaning its SID or user number matched no
// row.
const QString kNoSuchUser = QStringLiteral("用户不存在或已删除，没有修改");

// Whitespace-only text counts as empty. Length is measured on the untrimmed text, spaces included,
// so 20 characters pass and 21 get longMessage. nullopt means the text passes.
std::optional<UserNotice> checkedText(const QString &text, const QString &emptyMessage, const QString &longMessage) {
  if (text.trimmed().isEmpty()) return userError(emptyMessage);
  if (text.size() > kMaxUserText) return userError(longMessage);
  return std::nullopt;
}

// Only equality is checked, so an empty password with an empty confirmation passes.
std::optional<UserNotice> checkedPasswords(const QString &password, const QString &confirmation) {
  if (password != confirmation) return userError(QStringLiteral("两次输入的密码不相同"));
  return std::nullopt;
}

UserChange refused(const UserNotice &notice) {
  return UserChange{false, notice};
}

}  // namespace

UserNotice userError(const QString &text) {
  return {MessageIcon::Error, QStringLiteral("错误"), text};
}

UserNotice lastAdminNotice() {
  return {MessageIcon::Error, QStringLiteral("提示"),
          QStringLiteral("当前用户是唯一的一个管理员账户，系统应该有一个管理员账户")};
}

UserNotice databaseFailureNotice(const QString &engineMessage) {
  return userError(QStringLiteral("数据库操作失败:\r\n") + engineMessage);
}

// Not wrapped in store, so a DbError from the query reaches the caller.
QVector<UserRow> UserAdministration::activeUsers() {
  return UsersRepository(db_).active();
}

// Runs `change` in a transaction. A change that returns a row count of 0 matched no row and is refused.
template <typename Change>
UserChange UserAdministration::store(Change &&change, std::optional<UserNotice> done) {
  try {
    // The lambda's return value is taken as the number of rows changed.
    const qint64 rows = db_.transaction([&] { return change(); });
    if (rows == 0) return refused(userError(kNoSuchUser));
    // done is the caller's success notice; when it is nullopt the change succeeds with no notice.
    return UserChange{true, done};
  } catch (const DbError &error) {
    return refused(databaseFailureNotice(error.message()));
  }
}

UserChange UserAdministration::addUser(const QString &name, const QString &password) {
  if (auto notice = checkedText(name, QStringLiteral("新建用户名"), QStringLiteral("新建用户名，最长20")))
    return refused(*notice);
  // Sign-in and the headless commands find users by name, so two active users never share one.
  try {
    // Only active users are searched, so the name of a deleted user can be taken again. This check
    // runs outside the inserting transaction.
    if (!UsersRepository(db_).activeNamed(name).isEmpty()) return refused(userError(QStringLiteral("用户名已存在")));
  } catch (const DbError &error) {
    return refused(databaseFailureNotice(error.message()));
  }
  std::optional<UserNotice> done;
  // The success notice is built only for the default password, telling the administrator which
  // password the new user has.
  if (password == kDefaultPassword)
    done = UserNotice{MessageIcon::Information, QStringLiteral("提示"),
                      QStringLiteral("新建用户密码为[%1]\r\n不含 []").arg(kDefaultPassword)};
  return store(
      [&]() -> qint64 {
        // The legacy digest and the makePasswordKey key are both written for the same password.
        UsersRepository(db_).insert(name, legacyPasswordDigest(password), makePasswordKey(password));
        // insert reports no count, so 1 is returned to keep store from treating the new user as
        // missing.
        return 1;
      },
      done);
}

UserChange UserAdministration::setPassword(const UserRow &row, const QString &password, const QString &confirmation) {
  if (auto notice = checkedPasswords(password, confirmation)) return refused(*notice);
  return store([&] {
    // Addressed by the row's SID, whereas changeOwnPassword addresses the user number.
    return UsersRepository(db_).setPasswordBySid(row.sid, legacyPasswordDigest(password), makePasswordKey(password));
  });
}

UserChange UserAdministration::changeOwnPassword(int userId, const QString &password, const QString &confirmation) {
  if (auto notice = checkedPasswords(password, confirmation)) return refused(*notice);
  return store(
      [&] {
        return UsersRepository(db_).setPasswordByUserId(userId, legacyPasswordDigest(password),
                                                        makePasswordKey(password));
      },
      UserNotice{MessageIcon::Information, QStringLiteral("修改密码"), QStringLiteral("执行完毕!")});
}

bool UserAdministration::isLastActiveAdmin(const UserRow &row) {
  // True only for an active admin while at most one active admin exists. countActiveAdmins may
  // throw DbError, which both callers catch.
  return row.isAdmin == kUserIsAdmin && row.status == kUserActive && UsersRepository(db_).countActiveAdmins() <= 1;
}

UserChange UserAdministration::setAdmin(const UserRow &row, bool admin) {
  try {
    // Granting admin is never blocked; only taking it from the last active admin is refused.
    if (!admin && isLastActiveAdmin(row)) return refused(lastAdminNotice());
  } catch (const DbError &error) {
    return refused(databaseFailureNotice(error.message()));
  }
  return store([&] { return UsersRepository(db_).setAdmin(row.userId, admin ? kUserIsAdmin : kUserNotAdmin); });
}

UserChange UserAdministration::deleteUser(const UserRow &row) {
  try {
    if (isLastActiveAdmin(row)) return refused(lastAdminNotice());
  } catch (const DbError &error) {
    return refused(databaseFailureNotice(error.message()));
  }
  // Deleting only sets the status to kUserDeleted, which drops the user from activeUsers and the
  // duplicate-name check.
  return store([&] { return UsersRepository(db_).setStatus(row.userId, kUserDeleted); });
}

UserChange UserAdministration::setPrintCode(const UserRow &row, const QString &printCode) {
  // Same blank and 20-character limits as a user name.
  if (auto notice = checkedText(printCode, QStringLiteral("用户打印编码"), QStringLiteral("用户打印编码，最长20")))
    return refused(*notice);
  return store([&] { return UsersRepository(db_).setPrintCode(row.sid, printCode); });
}

}  // namespace op::users
