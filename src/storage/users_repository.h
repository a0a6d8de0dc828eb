#pragma once

#include <QString>
#include <QVector>

#include <optional>

namespace op {

class Database;

// USERSTATUS and ISADMIN values of PP_USER.
constexpr int kUserActive = 1;
constexpr int kUserDeleted = 2;
constexpr int kUserIsAdmin = 11;
constexpr int kUserNotAdmin = 10;

// One PP_USER row as the program reads it.
struct UserRow {
  int sid = 0;
  int userId = 0;
  QString name;
  QString printCode;
  int isAdmin = 0;  // 11 administrator; 10 or empty (0) not
  int status = 0;
  QString legacyDigest;  // USERPASSWORD
  QString passwordKey;   // PASSWORDKEY: the salted digest checked at sign-in; empty for rows older than it
};

// The users table (PP_USER). Reads and changes only; the caller commits (Database::transaction). Rows are
// never removed: a deleted user keeps its row with USERSTATUS 2. Failures throw DbError.
class UsersRepository {
 public:
  explicit UsersRepository(Database &db) : db_(db) {}

  // Databases made before PASSWORDKEY existed get the column; true when it was added (committed).
  bool addPasswordKeyColumnIfMissing();

  // Active users in USERID order; those named exactly `name`.
  QVector<UserRow> active();
  QVector<UserRow> activeNamed(const QString &name);
  std::optional<UserRow> byUserId(int userId);

  // A new active user, GROUPID -99, its keys and number drawn from GEN_PP_USER_ID and GEN_PP_USER_USERID.
  void insert(const QString &name, const QString &legacyDigest, const QString &passwordKey);

  // Each returns the number of rows changed.
  qint64 setPasswordBySid(int sid, const QString &legacyDigest, const QString &passwordKey);
  qint64 setPasswordByUserId(int userId, const QString &legacyDigest, const QString &passwordKey);
  qint64 setPasswordKey(int sid, const QString &passwordKey);
  qint64 setAdmin(int userId, int isAdmin);
  qint64 setStatus(int userId, int status);
  qint64 setPrintCode(int sid, const QString &printCode);

  int countActiveAdmins();

 private:
  QVector<UserRow> select(const QString &condition, const QVariantMap &parameters);
  qint64 change(const QString &sql, const QVariantMap &parameters);

  Database &db_;
};

}  // namespace op
