/*
 * Backs up and restores the database through the embedded engine's service manager. backupDatabase
 * and restoreDatabase check their paths first. serviceBackup or serviceRestore then builds a
 * service parameter block, and runService sends it to a newly attached service manager, with
 * waitForService polling until the service ends. A restore is built in a ".restoring" file beside
 * the live one: materialise fills it, either by a service restore or by plain copy of a database
 * file, and checkedVersion opens it and checks its version. Only then is the live file moved to
 * ".bak" and replaced. Every failure path removes the temporary file it made.
 */
#include "storage/db_backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "storage/config_repository.h"
#include "storage/database.h"
#include "storage/fbapi.h"

namespace op {

namespace {

// A running service answers one line of its output per query; an empty line means it has finished. An
// error of the service reaches us as the query's failure.
void waitForService(Firebird::IService *service) {
  fb::Status status;
  const unsigned char items[] = {isc_info_svc_line};
  unsigned char buffer[1024];
  for (;;) {
    // Each answer holds item bytes; a line item is followed by a two-byte little-endian length and
    // that many bytes of text.
    service->query(&status, 0, nullptr, sizeof items, items, sizeof buffer, buffer);
    const unsigned char *p = buffer;
    bool finished = true;
    while (p < buffer + sizeof buffer && *p != isc_info_end) {
      const unsigned char item = *p++;
      if (item == isc_info_svc_line) {
        // For example the bytes 0x05 0x01 give 5 + 256 = 261, and p then skips the two length
        // bytes and the 261 text bytes.
        const unsigned length = unsigned(p[0]) | (unsigned(p[1]) << 8);
        p += 2 + length;
        if (length > 0) finished = false;
      } else if (item == isc_info_truncated || item == isc_info_data_not_ready) {
        finished = false;
      } else {
        // An unknown item ends parsing of this answer; the service counts as finished unless a
        // non-empty line or a truncated or not-ready marker came before it.
        break;
      }
    }
    if (finished) return;
  }
}

// Runs one action of the embedded engine's service manager to its end.
void runService(fb::ParameterBlock &action, const QString &what) {
  fb::guarded(
      [&] {
        fb::Status status;
        fb::ParameterBlock attach(Firebird::IXpbBuilder::SPB_ATTACH);
        // The embedded engine is attached as SYSDBA with no password, in the same way as local
        // database attachments.
        attach.string(isc_spb_user_name, QStringLiteral("SYSDBA"));
        attach.string(isc_spb_config, QStringLiteral("Providers=Engine12"));
        Firebird::IProvider *provider = fb::master()->getDispatcher();
        Firebird::IService *service = nullptr;
        try {
          service = provider->attachServiceManager(&status, "service_mgr", attach.length(), attach.buffer());
          service->start(&status, action.length(), action.buffer());
          waitForService(service);
        } catch (...) {
          if (service) service->release();
          provider->release();
          throw;
        }
        service->detach(&status);
        provider->release();
      },
      what);
}

QByteArray nativePath(const QString &path) {
  return QFile::encodeName(QFileInfo(path).absoluteFilePath());
}

QString nativeText(const QString &path) {
  return QString::fromLocal8Bit(nativePath(path));
}

// Canonical paths are compared only when both files exist, since canonicalFilePath is empty for a
// missing file; otherwise absolute paths are compared, so two different missing files never match
// on empty strings.
bool samePath(const QString &a, const QString &b) {
  const QFileInfo x(a), y(b);
  return x.exists() && y.exists() ? x.canonicalFilePath() == y.canonicalFilePath()
                                  : x.absoluteFilePath() == y.absoluteFilePath();
}

void serviceBackup(const QString &database, const QString &target) {
  fb::ParameterBlock action(Firebird::IXpbBuilder::SPB_START);
  action.tag(isc_action_svc_backup);
  action.string(isc_spb_dbname, nativeText(database));
  action.string(isc_spb_bkp_file, nativeText(target));
  runService(action, QStringLiteral("备份失败:"));
}

void serviceRestore(const QString &backup, const QString &database) {
  fb::ParameterBlock action(Firebird::IXpbBuilder::SPB_START);
  action.tag(isc_action_svc_restore);
  action.string(isc_spb_bkp_file, nativeText(backup));
  action.string(isc_spb_dbname, nativeText(database));
  action.integer(isc_spb_options, isc_spb_res_create);
  runService(action, QStringLiteral("无法从备份文件还原:"));
}

// The contents of `source` as a new database file `target`: restored from a backup, or, for a copy of a
// database file, copied. Throws DbError when it is neither.
void materialise(const QString &source, const QString &target) {
  try {
    serviceRestore(source, target);
    return;
  } catch (const DbError &restoreError) {
    // A failed restore may mean the source is a plain database file, so it is copied instead; if
    // that copy fails too, the restore error is rethrown.
    QFile::remove(target);
    if (!QFile::copy(source, target)) throw;
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    try {
      // Opening the copy is the test that it is a database; if the open fails, the message shown
      // to the user carries the restore's text and code.
      Database probe(target);
    } catch (const DbError &) {
      QFile::remove(target);
      throw DbError(QStringLiteral("所选文件既不是备份文件也不是数据库文件:\r\n") + restoreError.message(),
                    restoreError.code());
    }
  }
}

int checkedVersion(const QString &path, int expectedVersion) {
  Database restored(path);
  // A database with no stored schema version counts as version 0.
  const int version = ConfigRepository(restored).schemaVersion().value_or(0);
  if (version != expectedVersion)
    throw DbError(
        QStringLiteral("备份中的数据库版本是 %1，程序需要版本 %2，没有还原").arg(version).arg(expectedVersion));
  return version;
}

// The live file must be free: a program that holds it would go on writing into the replaced file.
void checkNotInUse(const QString &database) {
  if (!QFile::exists(database)) return;
  try {
    Database probe(database);
  } catch (const DbError &error) {
    // Any other open error is ignored here.
    if (isDatabaseInUse(error)) throw DbError(QStringLiteral("程序正在使用数据库，请先关闭程序再还原"), error.code());
    // A damaged live database may still be replaced by a good backup.
  }
}

}  // namespace

bool isDatabaseInUse(const DbError &error) {
  return error.code() == isc_lock_timeout || error.code() == isc_lock_conflict ||
         error.message().contains(QStringLiteral("already opened"), Qt::CaseInsensitive) ||
         error.message().contains(QStringLiteral("数据库正被另一个程序使用"));
}

void backupDatabase(const QString &database, const QString &target) {
  if (target.trimmed().isEmpty()) throw DbError(QStringLiteral("没有选择备份文件"));
  if (samePath(database, target)) throw DbError(QStringLiteral("备份文件不能是数据库文件本身"));
  if (!QFileInfo::exists(database)) throw DbError(QStringLiteral("数据库文件不存在: ") + database);
  const QString partial = target + QStringLiteral(".part");
  QFile::remove(partial);
  try {
    // The backup is written under ".part", so an existing target stays intact until the new backup
    // is complete.
    serviceBackup(database, partial);
  } catch (...) {
    QFile::remove(partial);
    throw;
  }
  QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner);
  // The old target is removed first because QFile::rename does not overwrite; if that removal
  // fails, the old target is kept and the new backup is dropped.
  if (QFile::exists(target) && !QFile::remove(target)) {
    QFile::remove(partial);
    throw DbError(QStringLiteral("无法替换文件: ") + target);
  }
  if (!QFile::rename(partial, target)) {
    QFile::remove(partial);
    throw DbError(QStringLiteral("无法写入文件: ") + target);
  }
}

RestoreOutcome restoreDatabase(const QString &source, const QString &database, int expectedVersion) {
  if (source.trimmed().isEmpty()) throw DbError(QStringLiteral("没有选择要还原的文件"));
  if (!QFileInfo(source).isFile()) throw DbError(QStringLiteral("文件不存在: ") + source);
  if (samePath(source, database)) throw DbError(QStringLiteral("要还原的文件就是当前数据库文件"));
  // Checked here to fail early, and again before the replacement because another program may open
  // the database while the restore runs.
  checkNotInUse(database);
  QDir().mkpath(QFileInfo(database).absolutePath());

  // Restored beside the live file, so that the final rename stays on one file system.
  const QString fresh = database + QStringLiteral(".restoring");
  QFile::remove(fresh);
  RestoreOutcome outcome;
  try {
    materialise(source, fresh);
    outcome.schemaVersion = checkedVersion(fresh, expectedVersion);
  } catch (...) {
    QFile::remove(fresh);
    throw;
  }
  checkNotInUse(database);
  if (QFile::exists(database)) {
    outcome.keptPath = database + QStringLiteral(".bak");
    // An earlier ".bak" is discarded, so only the database just replaced is kept.
    QFile::remove(outcome.keptPath);
    if (!QFile::rename(database, outcome.keptPath)) {
      QFile::remove(fresh);
      throw DbError(QStringLiteral("无法保留原数据库: ") + outcome.keptPath);
    }
  }
  if (!QFile::rename(fresh, database)) {
    // If the new file cannot be put in place, the kept original is moved back to the database
    // path.
    if (!outcome.keptPath.isEmpty()) QFile::rename(outcome.keptPath, database);
    QFile::remove(fresh);
    throw DbError(QStringLiteral("无法替换数据库文件: ") + database);
  }
  return outcome;
}

}  // namespace op
