#pragma once

#include <QString>

namespace op {

// The running program of a data folder listens on a local socket named after the folder: a later start asks
// it to come forward, and the backup tools ask it for a backup, because the embedded engine lets only the
// process that holds the database read it.
QString programSocketName(const QString &dataDir);

// One request line to the running program and its answer.
namespace program_request {
inline constexpr const char *Activate = "activate";
inline constexpr const char *Backup = "backup";  // "backup\t<absolute path>"; answered "ok" or "error\t<text>"
}  // namespace program_request

// Backs up the database of `dataDir` to `target`: directly when no program holds it, otherwise by the
// program that holds it. Throws DbError.
void backupDataFolder(const QString &dataDir, const QString &target);

}  // namespace op
