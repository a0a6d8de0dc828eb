/*
 * Keeps one local server per data folder. A later start connects and writes the activation line.
 * On the listening side each socket's bytes are buffered until a newline and then handled line by
 * line. A backup request runs on a worker thread and is answered on the same socket with "ok" or
 * "error", a tab and the message.
 */
#include "app/singleinstance.h"

#include <QLocalSocket>
#include <QPointer>
#include <QThread>

#include "storage/datafolder.h"
#include "storage/db_backup.h"
#include "storage/running_program.h"

namespace op::app {
namespace {

// Requests are newline-terminated lines; this one carries no argument.
const QByteArray kActivate = QByteArray(program_request::Activate) + '\n';

}  // namespace

SingleInstance::SingleInstance(const QString &dataDir, QObject *parent)
    : QObject(parent), dataDir_(dataDir), name_(serverName(dataDir)) {
  // Only the same user may connect to the socket.
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket *socket = server_.nextPendingConnection()) {
      // The buffer entry goes before the socket is deleted, so pending_ never keeps a key to a
      // freed socket.
      connect(socket, &QLocalSocket::disconnected, this, [this, socket] { pending_.remove(socket); });
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequests(socket); });
    }
  });
}

QString SingleInstance::serverName(const QString &dataDir) {
  return programSocketName(dataDir);
}

bool SingleInstance::activateRunning() {
  QLocalSocket socket;
  socket.connectToServer(name_);
  // No answer within 500 ms counts as no instance running for this folder.
  if (!socket.waitForConnected(500)) return false;
  socket.write(kActivate);
  socket.waitForBytesWritten(500);
  socket.disconnectFromServer();
  return true;
}

bool SingleInstance::listen() {
  if (server_.listen(name_)) return true;
  // A socket left behind by a program that crashed: nobody answered on it, so take it over.
  QLocalServer::removeServer(name_);
  return server_.listen(name_);
}

void SingleInstance::readRequests(QLocalSocket *socket) {
  QByteArray &pending = pending_[socket];
  pending += socket->readAll();
  // Each complete line is handled and removed; for example, a read holding two lines and half of a
  // third handles two and keeps the half for the next readyRead.
  for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
    const QString line = QString::fromUtf8(pending.left(end));
    pending.remove(0, end + 1);
    if (line.startsWith(QLatin1String(program_request::Activate)))
      emit activationRequested();
    else if (line.startsWith(QLatin1String(program_request::Backup) + u'\t'))
      backUp(socket, line.section(u'\t', 1));
  }
  // Only sockets holding an unfinished line keep an entry.
  if (pending.isEmpty()) pending_.remove(socket);
}

// The engine's backup service runs on a thread of its own, so the window stays responsive; the answer goes
// back on the socket that asked.
void SingleInstance::backUp(QLocalSocket *socket, const QString &target) {
  const QString database = DataFolder(dataDir_).databasePath();
  // Written by the worker and read by the finished handler, which deletes it once the thread is
  // done.
  auto *error = new QString;
  QThread *worker = QThread::create([database, target, error] {
    try {
      backupDatabase(database, target);
    } catch (const std::exception &failure) {
      *error = QString::fromUtf8(failure.what());
    }
  });
  // The asking socket can disconnect and be deleted during a long backup; the answer is then
  // dropped.
  QPointer<QLocalSocket> asker(socket);
  connect(worker, &QThread::finished, this, [worker, asker, error] {
    if (asker) {
      // Newlines in the message become spaces, so each answer stays a single line.
      asker->write(error->isEmpty() ? QByteArray("ok\n") : "error\t" + error->toUtf8().replace('\n', ' ') + '\n');
      asker->flush();
    }
    delete error;
    worker->deleteLater();
  });
  worker->start();
}

}  // namespace op::app
