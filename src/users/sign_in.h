#pragma once

#include <QString>

#include <functional>

#include "core/current_operator.h"

namespace op {
class Database;
}

namespace op::users {

// Checks a user name and password against the active PP_USER rows. A row with a PASSWORDKEY is checked by
// that key only; a row without one (written before the key existed, or by another program) by its
// USERPASSWORD digest, and on success the row gets its key. Five failures in a row make every attempt wait
// 30 seconds. The caller makes the accepted user the current operator.
class SignIn {
 public:
  static constexpr int kFailuresBeforeWait = 5;
  static constexpr int kWaitSeconds = 30;

  using Clock = std::function<qint64()>;  // milliseconds, only differences count

  enum class Outcome { Accepted, Refused, Waiting, Failed };
  struct Result {
    Outcome outcome = Outcome::Refused;
    CurrentOperator user;             // the accepted user's values
    bool mustChangePassword = false;  // signed in with the default password of new users
    QString message;                  // why it was not accepted
  };

  explicit SignIn(Database &db, Clock clock = {});

  Result attempt(const QString &name, const QString &password);
  // Seconds until the next attempt is checked again; 0 when it is checked now.
  int secondsToWait() const;

 private:
  Result refuse();

  Database &db_;
  Clock clock_;
  int failures_ = 0;
  qint64 waitUntil_ = 0;
};

}  // namespace op::users
