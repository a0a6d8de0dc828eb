#pragma once

#include <QString>
#include <QTemporaryDir>

namespace op::testsupport {

// A private PostgreSQL server (scripts/pg-test-env.sh) with the user "op" and the database "orders",
// stopped again when the object goes. start() says why it cannot start (no package, no user to run it as).
class TestPostgres {
 public:
  TestPostgres() = default;
  ~TestPostgres();
  TestPostgres(const TestPostgres &) = delete;
  TestPostgres &operator=(const TestPostgres &) = delete;

  // Empty when the server is ready, else the reason it is not.
  QString start();
  void stop();
  int port() const { return port_; }
  static QString password() { return QStringLiteral("pw-秘密;x"); }
  // The stored form of a source on this server: Provider=QPSQL;Host=127.0.0.1;Port=…;Database=orders;…
  QString connection(const QString &password = TestPostgres::password()) const;
  // Runs SQL statements through the server's own client; empty on success, else its message.
  QString execute(const QString &sql) const;

 private:
  QTemporaryDir dir_;
  int port_ = 0;
  QString socket_;
  bool started_ = false;
};

}  // namespace op::testsupport

using op::testsupport::TestPostgres;
