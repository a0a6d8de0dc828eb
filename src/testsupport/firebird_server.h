#pragma once

#include <QString>
#include <QTemporaryDir>

#include "storage/connection.h"

namespace op::testsupport {

// A private Firebird server on loopback (scripts/firebird-test-server.sh): a child of the test run on a
// free port, with its own configuration, security database, SYSDBA password and lock folder. Stopped
// when the object goes.
class TestFirebirdServer {
 public:
  TestFirebirdServer();
  ~TestFirebirdServer();
  TestFirebirdServer(const TestFirebirdServer &) = delete;
  TestFirebirdServer &operator=(const TestFirebirdServer &) = delete;

  // Empty when the server listens, else why it could not start (the caller skips).
  QString start();
  // Ends the server at once, as a crash or a lost network would: open connections break.
  void kill();
  void stop();
  bool isRunning() const { return running_; }

  int port() const { return port_; }
  // The server's process id, 0 when it is not running.
  qint64 pid() const;
  QString password() const { return password_; }
  // "127.0.0.1/PORT:" followed by a path or an alias.
  QString address(const QString &pathOrAlias) const;
  DatabaseConnection connection(const QString &pathOrAlias) const;
  // Makes `alias` name the database file `path` on this server.
  void addAlias(const QString &alias, const QString &path);

 private:
  bool runScript(const QString &command, QString *output);

  QTemporaryDir dir_;
  int port_ = 0;
  QString password_;
  bool running_ = false;
};

// A loopback port nobody listens on: bound once by the system's choice, then let go.
int unusedLoopbackPort();

// The server the test run was started with (scripts/firebird-test-server.sh run): OVERPRINT_TEST_SERVER
// holds "127.0.0.1/PORT". Empty when the tests use the embedded engine.
QString serverUnderTest();

// How the tests reach a database file: through the server under test when there is one, else the file
// itself through the embedded engine.
DatabaseConnection testConnection(const QString &path);

}  // namespace op::testsupport

using op::testsupport::TestFirebirdServer;
