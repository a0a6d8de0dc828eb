// users: the user table without a window — list, add, passwd, admin, delete, print-code. Passwords are read
// from standard input (or OVERPRINT_PASSWORD), never from the command line.

#include <exception>

#include "cli/command.h"
#include "cli/sign_in_option.h"
#include "storage/database.h"
#include "storage/datafolder.h"
#include "storage/users_repository.h"
#include "users/user_administration.h"

namespace op::cli {
namespace {

using users::UserAdministration;
using users::UserChange;

// The same text serves the registry listing and usageError, so both show one syntax.
const QString kUsage = QStringLiteral(
    "users (list | add NAME | passwd NAME | admin NAME on|off | delete NAME | print-code NAME CODE)  用户");

int usageError() {
  printError(QStringLiteral("用法: overprint-cli ") + kUsage);
  return 2;
}

// Prints what the change says (failures to stderr); 0 when it was stored.
int report(const UserChange &change) {
  // Windows line breaks in the notice become plain newlines; without a notice a failure prints an
  // empty line and a success prints a default word.
  const QString text = change.notice ? QString(change.notice->text).replace(QStringLiteral("\r\n"), "\n") : QString();
  if (!change.done) {
    printError(text);
    return 1;
  }
  printLine(text.isEmpty() ? QStringLiteral("完成") : text);
  return 0;
}

int list(UserAdministration &admin) {
  for (const UserRow &row : admin.activeUsers())
    printLine(QStringLiteral("%1\t%2\t%3\t%4")
                  .arg(row.userId)
                  .arg(row.name, row.printCode,
                       row.isAdmin == kUserIsAdmin ? QStringLiteral("管理员") : QString()));
  return 0;
}

int add(UserAdministration &admin, const QString &name) {
  QString password;
  // Unlike passwd, add does not fail without a given password: the new user gets
  // users::kDefaultPassword.
  if (!readPassword(&password)) password = users::kDefaultPassword;
  return report(admin.addUser(name, password));
}

int changeNamed(Database &db, UserAdministration &admin, const QStringList &args) {
  const QString &action = args[0];
  // Only active users are looked up by name; when several match, the first row is changed.
  const QVector<UserRow> rows = UsersRepository(db).activeNamed(args[1]);
  if (rows.isEmpty()) {
    printError(QStringLiteral("没有这个用户: ") + args[1]);
    return 1;
  }
  const UserRow &row = rows.first();
  if (action == "passwd" && args.size() == 2) {
    QString password;
    if (!readPassword(&password)) {
      printError(QStringLiteral("没有读到密码: 从标准输入或 OVERPRINT_PASSWORD 给出"));
      return 1;
    }
    // The one password read is passed for both password arguments of setPassword.
    return report(admin.setPassword(row, password, password));
  }
  if (action == "admin" && args.size() == 3 && (args[2] == "on" || args[2] == "off"))
    return report(admin.setAdmin(row, args[2] == "on"));
  if (action == "delete" && args.size() == 2) return report(admin.deleteUser(row));
  if (action == "print-code" && args.size() == 3) return report(admin.setPrintCode(row, args[2]));
  // Reached when the argument count does not fit the verb or admin's value is not on or off, e.g.
  // "admin bob yes".
  return usageError();
}

int runUsers(const CommandContext &context) {
  const QStringList &args = context.args;
  if (args.isEmpty()) return usageError();
  const bool named = QStringList{"passwd", "admin", "delete", "print-code"}.contains(args[0]);
  // list takes exactly 1 argument, add exactly 2, the named verbs 2 or 3; the exact count for each
  // named verb is checked again in changeNamed.
  if (!(args[0] == "list" && args.size() == 1) && !(args[0] == "add" && args.size() == 2) &&
      !(named && args.size() >= 2 && args.size() <= 3))
    return usageError();
  try {
    const DataFolder folder = DataFolder::prepare(context.dataDir);
    auto db = OpenDatabase(folder.connection());
    // The column is ensured before UserAdministration is built, so every later read or change of
    // users sees it.
    UsersRepository(*db).addPasswordKeyColumnIfMissing();
    UserAdministration admin(*db);
    if (args[0] == "list") return list(admin);
    if (args[0] == "add") return add(admin, args[1]);
    return changeNamed(*db, admin, args);
  } catch (const DbError &error) {
    printError(QStringLiteral("连接数据库失败: ") + error.message());
  } catch (const std::exception &error) {
    printError(QString::fromUtf8(error.what()));
  }
  return 1;
}

// Registered statically like every command, so main finds "users" in commands().
CommandRegistration reg("users", kUsage, runUsers);

}  // namespace
}  // namespace op::cli
