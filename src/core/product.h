#pragma once

#include <QString>

namespace op {

// The program's display name, used in captions and in messages that name the program.
inline QString productName() {
  return QStringLiteral("Overprint 套打");
}

// The database schema version (PP_Ver) this program works with.
inline constexpr int kSchemaVersion = 1;

}  // namespace op
