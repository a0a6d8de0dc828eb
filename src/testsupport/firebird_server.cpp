/*
 * Runs a private Firebird server for the tests by calling a bash script with start or stop and a
 * temporary folder, and builds the connections that reach it. start reads the port from the
 * script's output and later reads the SYSDBA password and process id from files the script leaves
 * in that folder; running_ then guards stop, pid and a repeated start. The free functions find a
 * free loopback port and decide whether tests reach their files through a server named in the
 * environment or through the embedded engine.
 */
#include "testsupport/firebird_server.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

namespace op::testsupport {

namespace {

const QString kScript = QStringLiteral(OP_SOURCE_DIR "/scripts/firebird-test-server.sh");

QString readFile(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

}  // namespace

TestFirebirdServer::TestFirebirdServer() = default;

TestFirebirdServer::~TestFirebirdServer() {
  stop();
}

// Waits up to 60 s and kills the script when it overruns; on success output gets standard output,
// on failure standard error or, when that is empty, standard output, so a caller has some reason
// to show.
bool TestFirebirdServer::runScript(const QString &command, QString *output) {
  QProcess script;
  script.start(QStringLiteral("bash"), {kScript, command, dir_.path()});
  if (!script.waitForFinished(60000)) {
    script.kill();
    script.waitForFinished();
    if (output) *output = QStringLiteral("the server script did not finish");
    return false;
  }
  const QString out = QString::fromUtf8(script.readAllStandardOutput()).trimmed();
  const QString err = QString::fromUtf8(script.readAllStandardError()).trimmed();
  const bool ok = script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
  if (output) *output = ok ? out : (err.isEmpty() ? out : err);
  return ok;
}

QString TestFirebirdServer::start() {
  // A second start while running does nothing and reports success.
  if (running_) return {};
  if (!dir_.isValid()) return QStringLiteral("no temporary folder for the server");
  QString output;
  if (!runScript(QStringLiteral("start"), &output))
    return output.isEmpty() ? QStringLiteral("server did not start") : output;
  // toInt gives 0 for output that is not a number, which leaves running_ false and returns that
  // output as the reason.
  port_ = output.toInt();
  password_ = readFile(dir_.filePath(QStringLiteral("password")));
  running_ = port_ > 0;
  return running_ ? QString() : QStringLiteral("the server script gave no port: ") + output;
}

qint64 TestFirebirdServer::pid() const {
  return running_ ? readFile(dir_.filePath(QStringLiteral("pid"))).toLongLong() : 0;
}

void TestFirebirdServer::kill() {
  // SIGKILL first, so clients see the server vanish without a shutdown; the script's stop then
  // waits for it to go.
  if (const qint64 serverPid = pid(); serverPid > 0) ::kill(pid_t(serverPid), SIGKILL);
  runScript(QStringLiteral("stop"), nullptr);  // waits until it has gone
  running_ = false;
}

void TestFirebirdServer::stop() {
  if (!running_) return;
  runScript(QStringLiteral("stop"), nullptr);
  running_ = false;
}

QString TestFirebirdServer::address(const QString &pathOrAlias) const {
  return QStringLiteral("127.0.0.1/%1:%2").arg(port_).arg(pathOrAlias);
}

DatabaseConnection TestFirebirdServer::connection(const QString &pathOrAlias) const {
  return DatabaseConnection::server(address(pathOrAlias), QStringLiteral("SYSDBA"), password_);
}

void TestFirebirdServer::addAlias(const QString &alias, const QString &path) {
  QFile conf(dir_.filePath(QStringLiteral("databases.conf")));
  // When the file cannot be opened the alias is not added and nothing is reported.
  if (!conf.open(QIODevice::Append)) return;
  conf.write(QStringLiteral("%1 = %2\n").arg(alias, path).toUtf8());
  // The server rereads the file when its modification time changes, compared in whole seconds: an alias
  // added within the second the server started would otherwise stay unseen.
  conf.flush();
  conf.setFileTime(QDateTime::currentDateTime().addSecs(2), QFileDevice::FileModificationTime);
}

int unusedLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  // Binding to port 0 lets the system choose a free port, which getsockname reads back before the
  // socket is closed; any failure returns 0.
  if (bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  close(fd);
  return port;
}

QString serverUnderTest() {
  return qEnvironmentVariable("OVERPRINT_TEST_SERVER");
}

DatabaseConnection testConnection(const QString &path) {
  const QString server = serverUnderTest();
  if (server.isEmpty()) return DatabaseConnection::localFile(path);
  return DatabaseConnection::server(server + QStringLiteral(":") + path,
                                    qEnvironmentVariable("OVERPRINT_TEST_SERVER_USER"),
                                    qEnvironmentVariable("OVERPRINT_TEST_SERVER_PASSWORD"));
}

}  // namespace op::testsupport
