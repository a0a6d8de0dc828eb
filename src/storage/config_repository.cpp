/*
 * Reads and writes integer settings stored in PP_CONFIG rows keyed by CONFIGID, and reads the
 * schema version from PP_Ver. value and schemaVersion open a statement, take the first row and
 * close it. update writes and commits at once, while replaceQuietly runs delete and insert in one
 * transaction and reports failure as false. loadGlobalSettings reads the six known IDs one by one
 * and copies each value it finds into GlobalSettings.
 */
#include "storage/config_repository.h"

#include "core/globalsettings.h"
#include "storage/database.h"

namespace op {

std::optional<int> ConfigRepository::value(int configId) {
  auto statement = db_.NewStatement(QStringLiteral("select * from PP_CONFIG where configid = :configid"));
  statement->bind(QStringLiteral("configid"), configId);
  statement->open();
  std::optional<int> value;
  // Only the first row is read when several share the CONFIGID.
  if (statement->next()) value = statement->toInt(QStringLiteral("CONFIG_IVALUE"));
  statement->close();
  return value;
}

void ConfigRepository::update(int configId, int value) {
  db_.execute(QStringLiteral("update  PP_CONFIG set CONFIG_IVALUE = :ivalue where configid = :configid"),
              {{QStringLiteral("ivalue"), value}, {QStringLiteral("configid"), configId}});
  // Commits the current transaction directly; this method does not go through db_.transaction.
  db_.commit();
}

bool ConfigRepository::replaceQuietly(int configId, int value) {
  try {
    db_.transaction([&] {
      db_.execute(QStringLiteral("delete from PP_CONFIG where CONFIGID = :configid"),
                  {{QStringLiteral("configid"), configId}});
      db_.execute(QStringLiteral("insert into PP_CONFIG (ID, CONFIGID, CONFIG_CVALUE, CONFIG_IVALUE) "
                                 "values (Gen_ID(GEN_PP_CONFIG_ID, 1), :configid, :cvalue, :ivalue)"),
                  {{QStringLiteral("configid"), configId},
                   {QStringLiteral("cvalue"), QString(QLatin1String(""))},
                   {QStringLiteral("ivalue"), value}});
    });
    return true;
  } catch (const DbError &) {
    return false;
  }
}

std::optional<int> ConfigRepository::schemaVersion() {
  auto statement = db_.NewStatement(QStringLiteral("select Max(ver) as ver from PP_Ver"));
  statement->open();
  if (!statement->next()) return std::nullopt;
  const int version = statement->toInt(QStringLiteral("ver"));
  statement->close();
  return version;
}

void loadGlobalSettings(Database &db, GlobalSettings &settings) {
  ConfigRepository config(db);
  // The flag settings take any nonzero value as true; the others take the integer as stored.
  if (auto v = config.value(kConfigUseGlobalOffset)) settings.setUseGlobalOffset(*v != 0);
  if (auto v = config.value(kConfigGlobalOffsetX)) settings.setGlobalOffsetX(*v);
  if (auto v = config.value(kConfigGlobalOffsetY)) settings.setGlobalOffsetY(*v);
  if (auto v = config.value(kConfigAutoTimedPrint)) settings.setAutoTimedPrint(*v != 0);
  if (auto v = config.value(kConfigAutoPrintInterval)) settings.setAutoPrintInterval(*v);
  if (auto v = config.value(kConfigGlobalOffsetUnit)) settings.setGlobalOffsetUnit(*v);
}

}  // namespace op
