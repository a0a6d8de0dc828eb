#pragma once

#include <QString>

#include <exception>

namespace op {

// The message of the exception being handled, for a log line or a message box. The program's own errors
// carry their text as UTF-8 in what(). Call only inside a catch block.
inline QString currentErrorText() {
  try {
    throw;
  } catch (const std::exception &error) {
    return QString::fromUtf8(error.what());
  } catch (...) {
    return QStringLiteral("未知错误");
  }
}

}  // namespace op
