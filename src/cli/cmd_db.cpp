// db-info: opens the data folder's database and prints its schema version and row counts.

#include <exception>

#include "cli/command.h"
#include "storage/config_repository.h"
#include "storage/database.h"
#include "storage/datafolder.h"

namespace {

// A missing schema version prints as 0. DbError is caught before std::exception so that its own
// message() is shown. Every failure exits 1.
int dbInfo(const op::cli::CommandContext &ctx) {
  try {
    const op::DataFolder folder = op::DataFolder::prepare(ctx.dataDir);
    auto db = op::OpenDatabase(folder.connection());
    const int version = op::ConfigRepository(*db).schemaVersion().value_or(0);
    op::cli::printLine(QStringLiteral("database: ") + db->connection().displayName());
    op::cli::printLine(QStringLiteral("PP_Ver: %1").arg(version));
    // The tables are counted in this fixed order. An error on one table stops the listing, and
    // lines already printed stay on the output.
    for (const char *table : {"PP_List", "PP_Items", "PP_CustomData", "PP_PrintHistory", "PP_PrintDataChache",
                              "PP_DICTDIR", "PP_DictDetail", "PP_DataBind", "PP_USER", "PP_EXTDATA"})
      op::cli::printLine(QStringLiteral("%1: %2").arg(table).arg(op::CountRows(*db, table)));
    return 0;
  } catch (const op::DbError &error) {
    op::cli::printError(QStringLiteral("连接数据库失败: ") + error.message());
  } catch (const std::exception &error) {
    op::cli::printError(QString::fromUtf8(error.what()));
  }
  return 1;
}

// The command is registered under "db-info" with its usage and description text.
op::cli::CommandRegistration reg("db-info", "db-info                   数据库版本和各表记录数", dbInfo);

}  // namespace
