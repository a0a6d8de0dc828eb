#pragma once

#include <QString>

// The operator every print and stored serial value is attributed to: four values for the whole run. Until
// someone signs in it is the built-in operator (number -99, name "admin", no print code, not an
// administrator). Only a sign-in changes it.
namespace op {

struct CurrentOperator {
  int UserID = -99;
  QString UserName = QStringLiteral("admin");
  QString PrintCode;
  bool IsAdmin = false;
};

namespace detail {
inline CurrentOperator &currentOperatorStorage() {
  static CurrentOperator current;
  return current;
}
}  // namespace detail

inline const CurrentOperator &currentOperator() {
  return detail::currentOperatorStorage();
}

// Called by a sign-in with the values of the user's row.
inline void setCurrentOperator(const CurrentOperator &signedIn) {
  detail::currentOperatorStorage() = signedIn;
}

}  // namespace op
