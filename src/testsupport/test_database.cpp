/*
 * Sets up throwaway copies of the shipped database for tests. TestDatabase opens its own copy at
 * once. TestDataFolder lays the copy out as a data folder and reads its connection back through
 * DataFolder. When testConnection reports a server, the folder's Config.ini gets the server
 * settings.
 */
#include "testsupport/test_database.h"

#include <QDir>
#include <QFile>

#include "storage/datafolder.h"
#include "testsupport/firebird_server.h"

namespace op::testsupport {

void copyShippedDatabase(const QString &path) {
  const QString source = QStringLiteral(OP_STAGE_DIR "/default/db/QEL_DATA3.FDB");
  if (!QFile::copy(source, path))
    qFatal("cannot copy the shipped database %s: build the shipped_database target", qPrintable(source));
  // The copy is given owner read and write so it can be written even when the source file cannot.
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

// `dir` is declared before `path`, so the temporary directory already exists when the path is
// built from it.
TestDatabase::TestDatabase() : path(dir.filePath(QStringLiteral("QEL_DATA3.FDB"))) {
  copyShippedDatabase(path);
  db = OpenDatabase(testConnection(path));
}

TestDataFolder::TestDataFolder(bool withDatabase) {
  // The db subfolder is made even without a database, so databasePath() always points into an
  // existing folder.
  QDir(dir.path()).mkpath(QStringLiteral("db"));
  if (withDatabase) copyShippedDatabase(databasePath());
  // This runs with or without a copied database, so Config.ini names the server path in both
  // cases.
  const DatabaseConnection onServer = testConnection(databasePath());
  if (onServer.onServer)
    writeServerSettings(dir.filePath(QStringLiteral("Config.ini")),
                        {onServer.database, onServer.user, onServer.password});
}

DatabaseConnection TestDataFolder::connection() const {
  return DataFolder(dir.path()).connection();
}

QString TestDataFolder::databasePath() const {
  return dir.filePath(QStringLiteral("db/QEL_DATA3.FDB"));
}

void TestDataFolder::execute(const QStringList &statements, const QList<QVariantMap> &parameters) {
  auto db = OpenDatabase(connection());
  // parameters.value(i) gives an empty map when fewer parameter maps than statements are passed.
  for (int i = 0; i < statements.size(); ++i) db->execute(statements[i], parameters.value(i));
  // A single commit covers all statements; the connection closes when `db` goes out of scope, and
  // only then can the code under test open the file.
  db->commit();
}

}  // namespace op::testsupport
