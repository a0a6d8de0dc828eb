/*
 * Backs up a data folder's database, falling back to the program that holds it. backupDataFolder
 * first tries backupDatabase directly. Only when the error says the database is in use does
 * askProgramForBackup send one request line over the folder's local socket and wait for one answer
 * line.
 */
#include "storage/running_program.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

#include "core/ids.h"
#include "storage/datafolder.h"
#include "storage/db_backup.h"
#include "storage/dberror.h"

namespace op {

namespace {

// A backup of a large database takes a while; the program answers when it is done.
constexpr int kBackupTimeoutMs = 10 * 60 * 1000;

enum class Asked { NoProgram, Done };

Asked askProgramForBackup(const QString &dataDir, const QString &target) {
  QLocalSocket socket;
  socket.connectToServer(programSocketName(dataDir));
  // Failing to connect or write within two seconds counts as no running program, and the caller
  // then throws with the original in-use error.
  if (!socket.waitForConnected(2000)) return Asked::NoProgram;
  const QString request = QString::fromLatin1(program_request::Backup) + u'\t' + QFileInfo(target).absoluteFilePath();
  socket.write(request.toUtf8() + '\n');
  if (!socket.waitForBytesWritten(2000)) return Asked::NoProgram;
  QByteArray answer;
  while (!answer.contains('\n')) {
    if (!socket.waitForReadyRead(kBackupTimeoutMs))
      throw DbError(QStringLiteral("正在运行的程序没有完成备份: ") + socket.errorString());
    answer += socket.readAll();
  }
  const QString line = QString::fromUtf8(answer.left(answer.indexOf('\n')));
  if (line == QLatin1String("ok")) return Asked::Done;
  throw DbError(line.section(u'\t', 1).isEmpty() ? QStringLiteral("备份失败") : line.section(u'\t', 1));
}

}  // namespace

QString programSocketName(const QString &dataDir) {
  const QFileInfo info(dataDir);
  // An existing folder uses its canonical path, so different spellings of one folder give one
  // socket name.
  const QString path = info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
  return QStringLiteral("overprint-") + md5Hex(path.toUtf8()).left(16);
}

void backupDataFolder(const QString &dataDir, const QString &target) {
  const QString database = DataFolder(dataDir).databasePath();
  try {
    backupDatabase(database, target);
  } catch (const DbError &error) {
    if (!isDatabaseInUse(error)) throw;
    if (askProgramForBackup(dataDir, target) == Asked::NoProgram)
      throw DbError(QStringLiteral("数据库正被另一个程序使用，备份失败:\r\n") + error.message(), error.code());
  }
}

}  // namespace op
