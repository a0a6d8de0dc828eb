#pragma once

#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

#include "storage/database.h"

namespace op::testsupport {

// Copies the shipped database to `path`, writable by its owner; stops the test run when it is missing.
void copyShippedDatabase(const QString &path);

// A private, open copy of the shipped database, removed with the fixture. Opened through the server under
// test when the run has one (see serverUnderTest()).
struct TestDatabase {
  TestDatabase();
  QTemporaryDir dir;
  QString path;
  std::unique_ptr<Database> db;
};

// A temporary data folder, with a copy of the shipped database in db/QEL_DATA3.FDB unless told otherwise.
// When the run has a server under test, its Config.ini names that copy on the server.
class TestDataFolder {
 public:
  explicit TestDataFolder(bool withDatabase = true);
  QString path() const { return dir.path(); }
  QString databasePath() const;
  // How the program reaches the folder's database, as its Config.ini says.
  DatabaseConnection connection() const;

  // Runs statements on the copy and closes it again, so the code under test can open it.
  void execute(const QStringList &statements, const QList<QVariantMap> &parameters = {});

  QTemporaryDir dir;
};

}  // namespace op::testsupport

using op::testsupport::TestDatabase;
using op::testsupport::TestDataFolder;
