/*
 * Reads and writes the program's settings in two places: the PP_CONFIG rows, through
 * ConfigRepository, and the [login] key of Config.ini. At start-up the global settings are loaded
 * and the stored schema version is compared with the expected one. The settings dialog is filled
 * by readConfigForm and saved by saveConfigForm, which also pushes the saved values into the
 * process-wide GlobalSettings.
 */
#include "app/configstore.h"

#include <QDebug>

#include "app/appinfo.h"
#include "core/globalsettings.h"
#include "core/inifile.h"
#include "core/messagesink.h"
#include "storage/database.h"

namespace op::app {

int integerOrZero(const QString &text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  // For example, " 12 " gives 12, while "" or "12a" gives 0.
  return ok ? value : 0;
}

bool signInAtStart(const QString &configIniPath) {
  return IniFile(configIniPath).readInteger(QStringLiteral("login"), QStringLiteral("AtStart"), 0) != 0;
}

bool setSignInAtStart(const QString &configIniPath, bool on) {
  return IniFile(configIniPath).writeInteger(QStringLiteral("login"), QStringLiteral("AtStart"), on ? 1 : 0);
}

std::optional<int> readConfigValue(Database &db, int configId) {
  return ConfigRepository(db).value(configId);
}

SchemaCheck checkSchemaVersion(Database &db) {
  const std::optional<int> stored = ConfigRepository(db).schemaVersion();
  // A database with no stored version is treated as matching.
  if (!stored) return SchemaCheck::Match;
  const int version = *stored;
  if (version == kExpectedSchemaVersion) return SchemaCheck::Match;
  // For example, a stored 5 against an expected 4 means the program is older than the database.
  return version > kExpectedSchemaVersion ? SchemaCheck::ProgramTooOld : SchemaCheck::DatabaseTooOld;
}

QString schemaMismatchMessage(SchemaCheck check) {
  if (check == SchemaCheck::ProgramTooOld)
    return QStringLiteral("数据库的版本和程序不匹配!\r\n程序的版本要低于数据库的版本，请升级程序！\r\n");
  return QStringLiteral("数据库的版本和程序不匹配!\r\n程序的版本要高于数据库的版本，请升级数据库！\r\n");
}

bool loadSettingsAndCheckSchema(Database &db, GlobalSettings &settings) {
  try {
    loadGlobalSettings(db, settings);
    const SchemaCheck check = checkSchemaVersion(db);
    if (check == SchemaCheck::Match) return true;
    showError(schemaMismatchMessage(check));
    return false;
  } catch (const DbError &error) {
    // The program still starts with the settings it has; the reason goes to the log.
    qWarning().noquote() << QStringLiteral("无法读取全局设置:") << error.message();
    // A database error while loading counts as success, so start-up goes on.
    return true;
  }
}

ConfigFormValues readConfigForm(Database &db) {
  ConfigFormValues values;
  try {
    if (auto v = readConfigValue(db, kConfigUseGlobalOffset)) values.useGlobalOffset = *v != 0;
    if (auto v = readConfigValue(db, kConfigGlobalOffsetX)) values.offsetX = QString::number(*v);
    if (auto v = readConfigValue(db, kConfigGlobalOffsetY)) values.offsetY = QString::number(*v);
    if (auto v = readConfigValue(db, kConfigAutoTimedPrint)) values.autoTimedPrint = *v != 0;
    // A stored 150 shows as "200"; a stored 500 shows as "500".
    if (auto v = readConfigValue(db, kConfigAutoPrintInterval))
      values.interval = QString::number(std::max(*v, kMinPrintInterval));
    if (auto v = readConfigValue(db, kConfigGlobalOffsetUnit)) values.millimetres = *v == 1;
  } catch (const DbError &) {
  }
  // A failure ends the filling, so the values read before it stay and the rest keep their
  // defaults.
  return values;
}

bool saveConfigForm(Database &db, const ConfigFormValues &values, GlobalSettings &settings, QString *error) {
  // Text that cannot be parsed is stored as 0.
  const int offsetX = integerOrZero(values.offsetX);
  const int offsetY = integerOrZero(values.offsetY);
  const int interval = integerOrZero(values.interval);
  bool stored = true;
  try {
    ConfigRepository(db).update(kConfigUseGlobalOffset, values.useGlobalOffset ? 1 : 0);
    ConfigRepository(db).update(kConfigGlobalOffsetX, offsetX);
    ConfigRepository(db).update(kConfigGlobalOffsetY, offsetY);
  } catch (const DbError &failure) {
    stored = false;
    if (error) *error = failure.message();
    try {
      // A failed rollback is swallowed, so the original error stays the one that is reported.
      db.rollback();
    } catch (const DbError &) {
    }
  }
  if (stored) {
    settings.setUseGlobalOffset(values.useGlobalOffset);
    settings.setGlobalOffsetX(offsetX);
    settings.setGlobalOffsetY(offsetY);
    // All six values go into the global settings once the first three rows are stored, whatever
    // the later replacements do.
    settings.setAutoPrintInterval(interval);
    settings.setAutoTimedPrint(values.autoTimedPrint);
    settings.setGlobalOffsetUnit(values.millimetres ? 1 : 0);
  }
  ConfigRepository config(db);
  // The single & makes every replacement run, even when an earlier one has failed.
  const bool replaced = config.replaceQuietly(kConfigAutoTimedPrint, values.autoTimedPrint ? 1 : 0) &
                        config.replaceQuietly(kConfigAutoPrintInterval, interval) &
                        config.replaceQuietly(kConfigGlobalOffsetUnit, values.millimetres ? 1 : 0);
  // An error from the first three rows keeps its own message.
  if (!replaced && stored && error) *error = QStringLiteral("自动打印和偏移单位未能保存");
  return stored && replaced;
}

}  // namespace op::app
