#pragma once

#include <QString>

namespace op {
class Database;
}

namespace op::cli {

// The password of a command: OVERPRINT_PASSWORD when set, else the first line of standard input (without
// its line break). False when neither gives one.
bool readPassword(QString *password);

// --user NAME: signs the user in with readPassword() and makes them the operator of what the command logs.
// Prints the reason and returns false when the sign-in is refused; true at once without a name.
bool signInFromOption(Database &db, const QString &userName);

}  // namespace op::cli
