// backup / restore: the database of the data folder to a backup file and back. A backup works while the
// program runs (the program makes it); a restore checks the backup before it replaces the database and
// refuses while the program runs.

#include <QFileInfo>

#include <exception>

#include "cli/command.h"
#include "core/product.h"
#include "storage/datafolder.h"
#include "storage/db_backup.h"
#include "storage/running_program.h"

namespace op::cli {
namespace {

int runBackup(const CommandContext &context) {
  const QStringList &args = context.args;
  if (args.size() != 2 || args[0] != "--out") {
    printError("用法: backup --out FILE");
    return 2;
  }
  try {
    const DataFolder folder = DataFolder::prepare(context.dataDir);
    backupDataFolder(folder.root(), args[1]);
    printLine("备份完成: " + QFileInfo(args[1]).absoluteFilePath());
    return 0;
  } catch (const std::exception &e) {
    printError(QString::fromUtf8(e.what()));
  }
  return 1;
}

int runRestore(const CommandContext &context) {
  if (context.args.size() != 1 || context.args[0].startsWith("--")) {
    printError("用法: restore FILE");
    return 2;
  }
  try {
    const DataFolder folder = DataFolder::prepare(context.dataDir);
    const RestoreOutcome outcome = restoreDatabase(context.args[0], folder.databasePath(), kSchemaVersion);
    printLine("还原完成: " + folder.databasePath());
    if (!outcome.keptPath.isEmpty()) printLine("原数据库保留为: " + outcome.keptPath);
    return 0;
  } catch (const std::exception &e) {
    printError(QString::fromUtf8(e.what()));
  }
  return 1;
}

const CommandRegistration backupRegistration("backup", "backup --out FILE         备份数据库 (程序运行时也可以)",
                                             runBackup);
const CommandRegistration restoreRegistration("restore", "restore FILE              检查备份文件后还原数据库",
                                              runRestore);

}  // namespace
}  // namespace op::cli
