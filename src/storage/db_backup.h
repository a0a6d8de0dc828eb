#pragma once

#include <QString>

namespace op {

// Backup and restore through the engine's own backup service. A backup is a consistent snapshot of one
// moment, also while the program works on the database, as long as it runs in the process that holds the
// database (the embedded engine refuses a second process: see DatabaseInUse below). Failures throw DbError
// with a message for the user.

// Writes a backup of `database` to `target` (a temporary file beside it, renamed when complete).
void backupDatabase(const QString &database, const QString &target);

// What a restore did: the database file replaced and where the file it replaced was kept.
struct RestoreOutcome {
  QString keptPath;  // `database` + ".bak", empty when there was no database before
  int schemaVersion = 0;
};

// Replaces `database` by the contents of `source`: a backup made by backupDatabase, or a copy of a database
// file. The contents are first restored into a new file beside `database`, which must open and carry the
// schema version `expectedVersion` in PP_Ver; only then is the live file replaced (kept as ".bak"). The live
// file is never touched when any check fails, nor while another program holds it.
RestoreOutcome restoreDatabase(const QString &source, const QString &database, int expectedVersion);

// True when the error says that another process holds the database.
bool isDatabaseInUse(const class DbError &error);

}  // namespace op
