#pragma once

#include <QString>

namespace op::data {

// True when an ODBC driver registered for Excel files opens the workbook at `path`, lists its sheets and
// reads the first one. False when Qt's ODBC driver is missing or any step fails.
bool ReadsFirstSheetThroughOdbc(const QString &path);

}  // namespace op::data
