/*
 * Reads and changes rows of PP_USER with parameterised SQL through Database statements. The user
 * lists go through select, which puts a caller's where clause after a fixed column list, orders by
 * USERID and maps each row with rowFrom. Every update goes through change, which returns the
 * affected row count, so a caller can tell a missing SID or USERID (0) from a hit. Only
 * addPasswordKeyColumnIfMissing wraps its own work in a transaction; inserts and updates wait for
 * the caller's commit.
 */
#include "storage/users_repository.h"

#include "storage/database.h"

namespace op {
namespace {

// The one column list that both select and rowFrom depend on; any column rowFrom reads must be
// named here.
const QString kColumns = QStringLiteral("SID, USERID, USERNAME, USERPRINTID, ISADMIN, USERSTATUS, USERPASSWORD, PASSWORDKEY");

UserRow rowFrom(const Statement &q) {
  UserRow row;
  row.sid = q.toInt(QStringLiteral("SID"));
  row.userId = q.toInt(QStringLiteral("USERID"));
  row.name = q.text(QStringLiteral("USERNAME"));
  row.printCode = q.text(QStringLiteral("USERPRINTID"));
  row.isAdmin = q.toInt(QStringLiteral("ISADMIN"));
  row.status = q.toInt(QStringLiteral("USERSTATUS"));
  // Both password columns are trimmed, so leading or trailing blanks stored in them are not part
  // of the returned values.
  row.legacyDigest = q.text(QStringLiteral("USERPASSWORD")).trimmed();
  row.passwordKey = q.text(QStringLiteral("PASSWORDKEY")).trimmed();
  return row;
}

}  // namespace

// Looks the column up in the system table RDB$RELATION_FIELDS, where Firebird stores unquoted
// names in upper case, hence the upper-case bound values; only when the count is 0 does it add the
// column in a transaction, so a second call returns false.
bool UsersRepository::addPasswordKeyColumnIfMissing() {
  auto q = db_.NewStatement(
      QStringLiteral("select count(*) as C from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :TableName and "
                     "RDB$FIELD_NAME = :ColumnName"));
  q->bind(QStringLiteral("TableName"), QStringLiteral("PP_USER"));
  q->bind(QStringLiteral("ColumnName"), QStringLiteral("PASSWORDKEY"));
  q->open();
  const bool present = q->next() && q->toInt(QStringLiteral("C")) > 0;
  q->close();
  if (present) return false;
  db_.transaction([&] { db_.execute(QStringLiteral("alter table PP_USER add PASSWORDKEY VARCHAR(200)")); });
  return true;
}

QVector<UserRow> UsersRepository::select(const QString &condition, const QVariantMap &parameters) {
  // The condition is pasted into the SQL text, so callers in this file pass fixed clauses and send
  // their values as named parameters.
  auto q = db_.NewStatement(QStringLiteral("select %1 from PP_USER where %2 order by USERID").arg(kColumns, condition));
  q->bindValues(parameters);
  q->open();
  QVector<UserRow> rows;
  while (q->next()) rows << rowFrom(*q);
  return rows;
}

QVector<UserRow> UsersRepository::active() {
  return select(QStringLiteral("USERSTATUS = :Status"), {{"Status", kUserActive}});
}

QVector<UserRow> UsersRepository::activeNamed(const QString &name) {
  return select(QStringLiteral("USERSTATUS = :Status and USERNAME = :Name"), {{"Status", kUserActive}, {"Name", name}});
}

std::optional<UserRow> UsersRepository::byUserId(int userId) {
  const QVector<UserRow> rows = select(QStringLiteral("USERID = :UserId"), {{"UserId", userId}});
  // USERID is not checked for uniqueness here; when several rows share it, the first one returned
  // is kept.
  if (rows.isEmpty()) return std::nullopt;
  return rows.first();
}

void UsersRepository::insert(const QString &name, const QString &legacyDigest, const QString &passwordKey) {
  // INNERID is a new UUID as text, and SID and USERID each come from their own generator, so the
  // two numbers need not be equal; GROUPID is always -99 and ISADMIN is not set.
  db_.execute(QStringLiteral("insert into PP_USER (INNERID, SID, USERNAME, USERPASSWORD, PASSWORDKEY, GROUPID, USERID, "
                             "USERSTATUS) values (UUID_TO_CHAR(GEN_UUID()), gen_id(GEN_PP_USER_ID, 1), :Name, "
                             ":Digest, :PasswordKey, -99, gen_id(GEN_PP_USER_USERID, 1), :Status)"),
              {{"Name", name}, {"Digest", legacyDigest}, {"PasswordKey", passwordKey}, {"Status", kUserActive}});
}

// Runs one statement and returns rowsAffected; the setters pass it back unchanged, so 0 means no
// row had that key.
qint64 UsersRepository::change(const QString &sql, const QVariantMap &parameters) {
  auto q = db_.NewStatement(sql);
  q->bindValues(parameters);
  q->execute();
  return q->rowsAffected();
}

qint64 UsersRepository::setPasswordBySid(int sid, const QString &legacyDigest, const QString &passwordKey) {
  return change(QStringLiteral("update PP_USER set USERPASSWORD = :Digest, PASSWORDKEY = :PasswordKey where SID = :Sid"),
                {{"Digest", legacyDigest}, {"PasswordKey", passwordKey}, {"Sid", sid}});
}

qint64 UsersRepository::setPasswordByUserId(int userId, const QString &legacyDigest, const QString &passwordKey) {
  return change(
      QStringLiteral("update PP_USER set USERPASSWORD = :Digest, PASSWORDKEY = :PasswordKey where USERID = :UserId"),
      {{"Digest", legacyDigest}, {"PasswordKey", passwordKey}, {"UserId", userId}});
}

qint64 UsersRepository::setPasswordKey(int sid, const QString &passwordKey) {
  return change(QStringLiteral("update PP_USER set PASSWORDKEY = :PasswordKey where SID = :Sid"),
                {{"PasswordKey", passwordKey}, {"Sid", sid}});
}

qint64 UsersRepository::setAdmin(int userId, int isAdmin) {
  return change(QStringLiteral("update PP_USER set ISADMIN = :IsAdmin where USERID = :UserId"),
                {{"IsAdmin", isAdmin}, {"UserId", userId}});
}

qint64 UsersRepository::setStatus(int userId, int status) {
  return change(QStringLiteral("update PP_USER set USERSTATUS = :Status where USERID = :UserId"),
                {{"Status", status}, {"UserId", userId}});
}

qint64 UsersRepository::setPrintCode(int sid, const QString &printCode) {
  return change(QStringLiteral("update PP_USER set USERPRINTID = :PrintCode where SID = :Sid"),
                {{"PrintCode", printCode}, {"Sid", sid}});
}

// Counts rows with ISADMIN 11 and USERSTATUS 1, so a deleted administrator (status 2) is not
// counted; returns 0 when the query yields no row.
int UsersRepository::countActiveAdmins() {
  auto q = db_.NewStatement(
      QStringLiteral("select count(*) as C from PP_USER where ISADMIN = :IsAdmin and USERSTATUS = :Status"));
  q->bind(QStringLiteral("IsAdmin"), kUserIsAdmin);
  q->bind(QStringLiteral("Status"), kUserActive);
  q->open();
  const int count = q->next() ? q->toInt(QStringLiteral("C")) : 0;
  q->close();
  return count;
}

}  // namespace op
