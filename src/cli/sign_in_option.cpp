/*
 * Gets a command's password and signs in the --user name. readPassword takes OVERPRINT_PASSWORD
 * when set, else one line of standard input. signInFromOption uses that password with SignIn and
 * makes the user the current operator only when the sign-in is accepted and no password change is
 * pending.
 */
#include "cli/sign_in_option.h"

#include <cstdio>
#include <string>

#include "cli/command.h"
#include "storage/database.h"
#include "storage/users_repository.h"
#include "users/sign_in.h"

namespace op::cli {

bool readPassword(QString *password) {
  // Set, not non-empty, is tested: a variable set to an empty string gives an empty password and
  // true.
  if (qEnvironmentVariableIsSet("OVERPRINT_PASSWORD")) {
    *password = qEnvironmentVariable("OVERPRINT_PASSWORD");
    return true;
  }
  std::string line;
  int c = 0;
  bool any = false;
  // Reads one byte at a time up to the first newline, leaving the rest of standard input unread; a
  // bare "\n" sets any, so an empty password counts as given, while immediate EOF returns false.
  while ((c = std::fgetc(stdin)) != EOF) {
    any = true;
    if (c == '\n') break;
    line.push_back(char(c));
  }
  // Drops the carriage return of a CRLF line so it is not part of the password.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  *password = QString::fromStdString(line);
  return any;
}

bool signInFromOption(Database &db, const QString &userName) {
  if (userName.isEmpty()) return true;
  QString password;
  if (!readPassword(&password)) {
    printError(QStringLiteral("--user 需要密码: 从标准输入或 OVERPRINT_PASSWORD 给出"));
    return false;
  }
  UsersRepository(db).addPasswordKeyColumnIfMissing();
  const users::SignIn::Result result = users::SignIn(db).attempt(userName, password);
  if (result.outcome != users::SignIn::Outcome::Accepted) {
    printError(result.message);
    return false;
  }
  // An accepted user who must still change the initial password is refused here and told to use
  // users passwd.
  if (result.mustChangePassword) {
    printError(QStringLiteral("首次登录请先修改初始密码: overprint-cli users passwd ") + userName);
    return false;
  }
  setCurrentOperator(result.user);
  return true;
}

}  // namespace op::cli
