/*
 * Runs a private PostgreSQL server for the tests through a shell script and talks to it through
 * psql. start passes the folder and the password, reads PG_PORT and PG_SOCKET from the script's
 * output, and sets started_, which stop and the destructor check before running the script's stop.
 */
#include "testsupport/postgres_server.h"

#include <QDir>
#include <QProcess>

namespace op::testsupport {
namespace {

QString script() { return QStringLiteral(OP_SOURCE_DIR "/scripts/pg-test-env.sh"); }

}  // namespace

TestPostgres::~TestPostgres() { stop(); }

void TestPostgres::stop() {
  if (!started_) return;
  QProcess::execute(script(), {"stop", dir_.path()});
  started_ = false;
}

QString TestPostgres::start() {
  if (!dir_.isValid()) return QStringLiteral("no temporary folder for the server");
  QProcess process;
  process.start(script(), {"start", dir_.path(), password()});
  // Up to two minutes; on failure the script's error text becomes the reason.
  if (!process.waitForFinished(120000) || process.exitCode() != 0)
    return "the PostgreSQL test server could not be started: " + QString::fromUtf8(process.readAllStandardError());
  started_ = true;
  for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
    if (line.startsWith("PG_PORT=")) port_ = line.mid(8).toInt();
    if (line.startsWith("PG_SOCKET=")) socket_ = line.mid(10);
  }
  return port_ > 0 ? QString() : QStringLiteral("the PostgreSQL test server gave no port");
}

QString TestPostgres::connection(const QString &password) const {
  // Double quotes in the password are doubled so the quoted value stays one field: a"b becomes
  // a""b.
  return QStringLiteral("Provider=QPSQL;Host=127.0.0.1;Port=%1;Database=orders;User ID=op;Password=\"%2\"")
      .arg(port_)
      .arg(QString(password).replace('"', QStringLiteral("\"\"")));
}

QString TestPostgres::execute(const QString &sql) const {
  QProcess psql;
  // psql reads the SQL from standard input (-f -), connects through the socket folder, and with
  // ON_ERROR_STOP exits nonzero at the first failing statement, whose message is returned; an
  // empty result means every statement ran.
  psql.start(QStringLiteral("psql"), {"-h", socket_, "-p", QString::number(port_), "-U", "op", "-d", "orders", "-q",
                                      "-v", "ON_ERROR_STOP=1", "-f", "-"});
  psql.write(sql.toUtf8());
  psql.closeWriteChannel();
  if (!psql.waitForFinished(120000)) return QStringLiteral("psql did not finish");
  return psql.exitCode() == 0 ? QString() : QString::fromUtf8(psql.readAllStandardError());
}

}  // namespace op::testsupport
