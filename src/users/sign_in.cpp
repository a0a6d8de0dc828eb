/*
 * Signs a user in by name and password against active user rows and throttles repeated failures.
 * Each SignIn object keeps its own failure count and wait deadline, so a new object starts without
 * any wait.
 */
#include "users/sign_in.h"

#include <QDateTime>

#include "storage/database.h"
#include "storage/users_repository.h"
#include "users/password_digest.h"
#include "users/user_administration.h"

namespace op::users {
namespace {

bool passwordMatches(const UserRow &row, const QString &password) {
  // When a row has a key, the key alone decides; the legacy digest is ignored.
  if (!row.passwordKey.isEmpty()) return passwordKeyMatches(row.passwordKey, password);
  // The stored hex is accepted in either letter case.
  return row.legacyDigest.compare(legacyPasswordDigest(password), Qt::CaseInsensitive) == 0;
}

CurrentOperator operatorOf(const UserRow &row) {
  return CurrentOperator{row.userId, row.name, row.printCode, row.isAdmin == kUserIsAdmin};
}

// Gives a row checked by its old digest the key of the password just checked. A failure leaves the row as it
// was: the sign-in stands and the next one tries again.
void addPasswordKey(Database &db, const UserRow &row, const QString &password) {
  try {
    db.transaction([&] { UsersRepository(db).setPasswordKey(row.sid, makePasswordKey(password)); });
  } catch (const DbError &) {
  }
}

}  // namespace

SignIn::SignIn(Database &db, Clock clock) : db_(db), clock_(std::move(clock)) {
  // With no clock given, the wall clock in milliseconds is used.
  if (!clock_) clock_ = [] { return QDateTime::currentMSecsSinceEpoch(); };
}

int SignIn::secondsToWait() const {
  const qint64 left = waitUntil_ - clock_();
  // Partial seconds round up: 29,500 ms left gives 1, never 0, and 1 ms left also gives 1.
  return left > 0 ? int((left + 999) / 1000) : 0;
}

SignIn::Result SignIn::refuse() {
  if (++failures_ >= kFailuresBeforeWait) {
    // The counter restarts when a wait begins, so five further failures are needed before the next
    // wait.
    failures_ = 0;
    waitUntil_ = clock_() + kWaitSeconds * 1000;
  }
  Result result;
  result.message = QStringLiteral("用户名或密码错误");
  return result;
}

SignIn::Result SignIn::attempt(const QString &name, const QString &password) {
  // A waiting attempt neither reads the database nor counts as a failure.
  if (const int seconds = secondsToWait()) {
    Result waiting;
    waiting.outcome = Outcome::Waiting;
    waiting.message = QStringLiteral("连续%1次登录失败，请%2秒后再试").arg(kFailuresBeforeWait).arg(seconds);
    return waiting;
  }
  QVector<UserRow> rows;
  try {
    rows = UsersRepository(db_).activeNamed(name);
  } catch (const DbError &error) {
    Result failed;
    failed.outcome = Outcome::Failed;
    failed.message = databaseFailureNotice(error.message()).text;
    return failed;
  }
  // When several active rows share the name, the first row whose password matches signs in.
  for (const UserRow &row : rows) {
    if (!passwordMatches(row, password)) continue;
    if (row.passwordKey.isEmpty()) addPasswordKey(db_, row, password);
    // Success clears the count, so only consecutive failures lead to a wait; a failure under any
    // name, even an unknown one, adds to it.
    failures_ = 0;
    // A change is required when the typed password equals the default password, whichever form the
    // row stored.
    return Result{Outcome::Accepted, operatorOf(row), password == kDefaultPassword, {}};
  }
  return refuse();
}

}  // namespace op::users
