/*
 * Decides whether a command may write a given output file. It checks the suffix against the
 * allowed list and refuses a folder. It then compares the resolved target with the database file,
 * the folder holding that file and each file the run reads. resolvedPath follows links so that two
 * spellings of one file compare equal, and isInside tests containment by path prefix.
 */
#include "cli/output_path.h"

#include <QDir>
#include <QFileInfo>

#include "storage/datafolder.h"

namespace op::cli {
namespace {

// The absolute path with links resolved, also for a file that does not exist yet (its folder resolved).
QString resolvedPath(const QString &path) {
  const QFileInfo info(path);
  if (info.exists()) return info.canonicalFilePath();
  const QString folder = info.absoluteDir().canonicalPath();
  // For a new file in a folder that does not exist either, canonicalPath is empty, so the plain
  // absolute path is returned unresolved.
  return folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName());
}

bool isInside(const QString &path, const QString &folder) {
  // The added slash keeps a sibling such as /data/db2 from counting as inside /data/db; an empty
  // folder (canonical lookup failed) contains nothing.
  return !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
}

}  // namespace

bool checkOutputPath(const QString &out, const QStringList &suffixes, const QString &dataDir, const QStringList &inputs,
                     QString *error) {
  const auto refuse = [&](const QString &why) {
    if (error) *error = QStringLiteral("不能写入 %1: %2").arg(out, why);
    return false;
  };
  // The suffix is lower-cased, so report.PDF matches "pdf"; a name without a suffix gives an empty
  // string and is refused unless the list holds one.
  const QString suffix = QFileInfo(out).suffix().toLower();
  if (!suffixes.contains(suffix))
    return refuse(QStringLiteral("只能写入 .%1 文件").arg(suffixes.join(QStringLiteral(" 或 ."))));
  if (QFileInfo(out).isDir()) return refuse(QStringLiteral("这是一个文件夹"));
  const QString target = resolvedPath(out);
  const DataFolder folder(DataFolder::resolve(dataDir));
  // dbFolder is the canonical folder of the database file; it is empty when that folder does not
  // exist, leaving only the exact database path to compare.
  const QString dbFolder = QFileInfo(QFileInfo(folder.databasePath()).absolutePath()).canonicalFilePath();
  if (target == resolvedPath(folder.databasePath()) || isInside(target, dbFolder))
    return refuse(QStringLiteral("这是数据库文件夹中的文件"));
  // Empty input entries are skipped rather than resolved.
  for (const QString &input : inputs)
    if (!input.isEmpty() && target == resolvedPath(input)) return refuse(QStringLiteral("这是本次运行读取的文件"));
  return true;
}

}  // namespace op::cli
