#pragma once

#include <QString>
#include <QStringList>

#include "storage/connection.h"

namespace op {

// The program's data folder: the database, "Config.ini", "qel.xml", "LastPrintInfo.dat" and the other
// files the program keeps beside itself. Windows names are kept, case included.
//
//   op::DataFolder folder = op::DataFolder::prepare(option);   // resolve, create, seed
//   auto db = op::OpenDatabase(folder.connection());
class DataFolder {
 public:
  explicit DataFolder(QString root) : root_(std::move(root)) {}

  // The folder to use: `explicitDir` when given, else the environment's OVERPRINT_DATA_DIR, else the
  // executable's folder when it is writable and not an installation (portable use, the build tree), else the
  // per-user application data folder (under XDG_DATA_HOME).
  static QString resolve(const QString &explicitDir = {});
  // The same for an executable in `executableFolder`.
  static QString resolveFor(const QString &explicitDir, const QString &executableFolder);

  // An installed program lives in "<prefix>/bin" and finds its shipped files in
  // "<prefix>/share/overprint/default"; a build tree or an unpacked folder keeps them in "<executable
  // folder>/default".
  static bool isInstallation(const QString &executableFolder);
  static QString defaultsFolderFor(const QString &executableFolder);

  // Resolves the folder, creates it and copies every file of `defaults` (normally "<executable
  // folder>/default/") that it lacks. The shipped database goes only into a new folder (no "Config.ini",
  // no "db/"): a folder that had a database and lost it keeps it missing, so that opening it fails instead
  // of quietly starting on an empty copy. Throws std::runtime_error when the folder cannot be made or filled.
  static DataFolder prepare(const QString &explicitDir = {}, const QString &defaults = defaultsFolder());

  // True for a folder the program has never used: neither "Config.ini" nor "db/" exists in it.
  static bool isNew(const QString &root);

  enum class Seed { Everything, AllButDatabase };
  // Copies every file under `defaults` (recursively) that `target` lacks; an existing file is never
  // overwritten; AllButDatabase leaves out the "db/" folder. Returns the relative paths copied. Throws
  // std::runtime_error when a copy fails.
  static QStringList seed(const QString &defaults, const QString &target, Seed what = Seed::Everything);

  // Where the files of a fresh folder are: "<executable folder>/default" in the build tree and portable use,
  // "<prefix>/share/overprint/default" for an installation.
  static QString defaultsFolder();

  QString root() const { return root_; }
  // A path inside the folder; a stored Windows path ("db\QEL_DATA3.FDB") is accepted.
  QString path(const QString &relative) const;
  QString databasePath() const { return path(QStringLiteral("db/QEL_DATA3.FDB")); }
  // The database this folder's Config.ini names: a server when [db] Server is set, else databasePath().
  DatabaseConnection connection() const;
  QString configIniPath() const { return path(QStringLiteral("Config.ini")); }
  QString documentSkeletonPath() const { return path(QStringLiteral("qel.xml")); }
  QString lastPrintInfoPath() const { return path(QStringLiteral("LastPrintInfo.dat")); }

 private:
  QString root_;
};

// A path as stored by the program's Windows origins: back-slashes become "/".
QString normalizeStoredPath(const QString &path);

}  // namespace op
