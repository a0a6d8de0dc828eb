/*
 * Finds, creates and fills the program's data folder. prepare picks the folder through resolve and
 * resolveFor, in this order: the explicit argument, the OVERPRINT_DATA_DIR variable, a writable
 * executable folder that is not an installation, and finally the per-user data location. It then
 * creates the folder and calls seed to copy the shipped defaults the folder lacks, using isNew to
 * decide whether the database is included. A fresh folder also gets an empty Config.ini from
 * markAsUsed, so later runs count it as used. path and normalizeStoredPath turn stored relative
 * paths, back-slashed ones included, into paths under the root.
 */
#include "storage/datafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

#include <stdexcept>

namespace op {

namespace {

// Without a QCoreApplication instance applicationDirPath cannot be asked, so the running
// executable's folder is read through the Linux /proc link instead.
QString executableFolder() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

// Opening a missing file for writing creates it empty; an existing Config.ini is left as it is.
void markAsUsed(const QString &root) {
  QFile config(QDir(root).filePath(QStringLiteral("Config.ini")));
  if (config.exists()) return;
  if (!config.open(QIODevice::WriteOnly))
    throw std::runtime_error(("无法写入数据目录: " + config.fileName()).toStdString());
}

QString installedShareFolder(const QString &executableFolder) {
  return QDir::cleanPath(executableFolder + QStringLiteral("/../share/overprint"));
}

}  // namespace

QString normalizeStoredPath(const QString &path) {
  QString normalized = path;
  normalized.replace(u'\\', u'/');
  return normalized;
}

// Both conditions are needed: a folder with its own "default" counts as a build tree or unpacked
// copy even when a share folder exists beside it.
bool DataFolder::isInstallation(const QString &executableFolder) {
  return !QFileInfo::exists(executableFolder + QStringLiteral("/default")) &&
         QFileInfo::exists(installedShareFolder(executableFolder) + QStringLiteral("/default"));
}

QString DataFolder::defaultsFolderFor(const QString &executableFolder) {
  if (isInstallation(executableFolder)) return installedShareFolder(executableFolder) + QStringLiteral("/default");
  return executableFolder + QStringLiteral("/default");
}

DatabaseConnection DataFolder::connection() const {
  return connectionFromConfig(configIniPath(), databasePath());
}

QString DataFolder::defaultsFolder() {
  return defaultsFolderFor(executableFolder());
}

QString DataFolder::resolve(const QString &explicitDir) {
  return resolveFor(explicitDir, executableFolder());
}

// An installation's folder is never the data folder, even where it is writable (a program run as root).
QString DataFolder::resolveFor(const QString &explicitDir, const QString &executable) {
  // Relative paths are resolved against the current directory and cleaned; run from "/home/u",
  // "data/../x" becomes "/home/u/x".
  if (!explicitDir.trimmed().isEmpty()) return QDir::cleanPath(QDir(explicitDir).absolutePath());
  const QString fromEnvironment = qEnvironmentVariable("OVERPRINT_DATA_DIR");
  if (!fromEnvironment.trimmed().isEmpty()) return QDir::cleanPath(QDir(fromEnvironment).absolutePath());
  if (!isInstallation(executable) && QFileInfo(executable).isWritable()) return executable;
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

bool DataFolder::isNew(const QString &root) {
  const QDir folder(root);
  return !QFileInfo::exists(folder.filePath(QStringLiteral("Config.ini"))) &&
         !QFileInfo::exists(folder.filePath(QStringLiteral("db")));
}

QStringList DataFolder::seed(const QString &defaults, const QString &target, Seed what) {
  QStringList copied;
  const QDir source(defaults);
  if (!source.exists()) return copied;
  QDirIterator it(defaults, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString relative = source.relativeFilePath(file);
    // relativeFilePath uses "/" separators, so every file under "db/" is skipped in AllButDatabase
    // mode.
    if (what == Seed::AllButDatabase && relative.startsWith(QLatin1String("db/"))) continue;
    const QString destination = target + u'/' + relative;
    if (QFileInfo::exists(destination)) continue;
    QDir().mkpath(QFileInfo(destination).absolutePath());
    // Copy under a temporary name first so that an interrupted copy never leaves a half file behind.
    const QString partial = destination + QStringLiteral(".part");
    // A ".part" left by an earlier interrupted run is removed first, because QFile::copy does not
    // overwrite an existing file.
    QFile::remove(partial);
    if (!QFile::copy(file, partial) || !QFile::rename(partial, destination)) {
      QFile::remove(partial);
      throw std::runtime_error(("无法复制文件到数据目录: " + destination).toStdString());
    }
    // QFile::copy carries over the source's permissions, which for shipped files may lack owner
    // write; this gives the owner read-write and everyone else read.
    QFile::setPermissions(destination, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    copied << relative;
  }
  return copied;
}

DataFolder DataFolder::prepare(const QString &explicitDir, const QString &defaults) {
  const QString root = resolve(explicitDir);
  if (!QDir().mkpath(root)) throw std::runtime_error(("无法创建数据目录: " + root).toStdString());
  // When defaults and root are the same folder, nothing is seeded and no Config.ini is created.
  if (QDir::cleanPath(defaults) == QDir::cleanPath(root)) return DataFolder(root);
  // Evaluated before seeding, because seeding copies Config.ini and "db/" and would make every
  // folder look used afterwards.
  const bool fresh = isNew(root);
  seed(defaults, root, fresh ? Seed::Everything : Seed::AllButDatabase);
  // An empty Config.ini marks the folder as used even before the window writes its first setting.
  if (fresh) markAsUsed(root);
  return DataFolder(root);
}

QString DataFolder::path(const QString &relative) const {
  QString clean = normalizeStoredPath(relative);
  while (clean.startsWith(u'/')) clean.remove(0, 1);
  return root_ + u'/' + clean;
}

}  // namespace op
