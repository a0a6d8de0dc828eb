/*
 * Describes how the program reaches its database: a local file path, or a server address of the
 * form host[/port]:alias-or-path with a user and password. parseServerAddress splits an address
 * with one regular expression, and serverAddressError turns its result into a message shown to the
 * user. Server settings live in the db section of an ini file. connectionFromConfig reads them and
 * builds a server connection when they are enabled, else a local one.
 */
#include "storage/connection.h"

#include <QFile>
#include <QRegularExpression>

#include "core/inifile.h"

namespace op {

namespace {

const QString kSection = QStringLiteral("db");
const QString kServerKey = QStringLiteral("Server");
const QString kUserKey = QStringLiteral("User");
const QString kPasswordKey = QStringLiteral("Password");

// host, optional "/port", ":", then the alias or the path on the server. A one-letter host would be a
// drive letter ("C:\db.fdb"), so a host has at least two characters.
const QRegularExpression &addressPattern() {
  static const QRegularExpression pattern(
      QStringLiteral("^([A-Za-z0-9._-]{2,}|\\[[0-9A-Fa-f:.]+\\])(?:/([^:]*))?:(.*)$"));
  return pattern;
}

}  // namespace

DatabaseConnection DatabaseConnection::localFile(const QString &path) {
  DatabaseConnection connection;
  connection.database = path;
  return connection;
}

DatabaseConnection DatabaseConnection::server(const QString &address, const QString &user, const QString &password) {
  DatabaseConnection connection;
  connection.database = address.trimmed();
  connection.onServer = true;
  // Neither user nor password: the program's own credentials.
  const bool own = user.trimmed().isEmpty() && password.isEmpty();
  // A blank user falls back to kDefaultUser; the password becomes kDefaultPassword only when the
  // password is empty as well, so a user given with an empty password keeps the empty password.
  connection.user = user.trimmed().isEmpty() ? kDefaultUser : user.trimmed();
  connection.password = own ? kDefaultPassword : password;
  return connection;
}

DatabaseConnection DatabaseConnection::fromPath(const QString &path) {
  // A path that does not parse as a server address is opened as a local file.
  if (parseServerAddress(path).host.isEmpty()) return localFile(path);
  return server(path, kDefaultUser, kDefaultPassword);
}

QString DatabaseConnection::displayName() const {
  if (!onServer) return database;
  return QStringLiteral("%1 (用户 %2)").arg(database, user);
}

ServerAddress parseServerAddress(const QString &address) {
  const QRegularExpressionMatch match = addressPattern().match(address.trimmed());
  if (!match.hasMatch()) return {};
  ServerAddress parts;
  parts.host = match.captured(1);
  // capturedStart is negative when no "/port" part was written, and the port is then not set here.
  if (match.capturedStart(2) >= 0) {
    bool numeric = false;
    const int port = match.captured(2).toInt(&numeric);
    // A port part that is not a number in range, such as "srv/abc:x" or "srv/:x", gives -1.
    parts.port = numeric && port >= 1 && port <= 65535 ? port : -1;
  }
  parts.database = match.captured(3).trimmed();
  return parts;
}

QString serverAddressError(const QString &address) {
  const QString example = QStringLiteral(" (格式: 主机[/端口]:别名或路径, 如 192.168.1.10/3050:overprint)");
  // Checks run in order (empty, no match, bad port, no alias or path) and return the first
  // message; an empty result means the address passed.
  if (address.trimmed().isEmpty()) return QStringLiteral("没有填写数据库服务器地址") + example;
  const ServerAddress parts = parseServerAddress(address);
  if (parts.host.isEmpty()) return QStringLiteral("数据库服务器地址无效: ") + address + example;
  if (parts.port < 0) return QStringLiteral("数据库服务器的端口应为 1 到 65535 之间的数字: ") + address;
  if (parts.database.isEmpty()) return QStringLiteral("数据库服务器地址缺少数据库的别名或路径: ") + address + example;
  return {};
}

ServerSettings readServerSettings(const QString &configIniPath) {
  const IniFile ini(configIniPath);
  ServerSettings settings;
  settings.address = ini.readString(kSection, kServerKey).trimmed();
  settings.user = ini.readString(kSection, kUserKey).trimmed();
  // The password is kept as stored, untrimmed, matching how server() treats it.
  settings.password = ini.readString(kSection, kPasswordKey);
  return settings;
}

bool writeServerSettings(const QString &configIniPath, const ServerSettings &settings) {
  IniFile ini(configIniPath);
  // The writes stop at the first one that fails, so later keys keep their old values.
  const bool written = ini.writeString(kSection, kServerKey, settings.address.trimmed()) &&
                       ini.writeString(kSection, kUserKey, settings.user.trimmed()) &&
                       ini.writeString(kSection, kPasswordKey, settings.password);
  // Runs whether or not the writes succeeded and limits the file to its owner, since it holds the
  // password.
  QFile::setPermissions(configIniPath, QFile::ReadOwner | QFile::WriteOwner);
  return written;
}

DatabaseConnection connectionFromConfig(const QString &configIniPath, const QString &localPath) {
  const ServerSettings settings = readServerSettings(configIniPath);
  // When ServerSettings::enabled() is false, localPath is used and the user and password are
  // ignored.
  if (!settings.enabled()) return DatabaseConnection::localFile(localPath);
  return DatabaseConnection::server(settings.address, settings.user, settings.password);
}

}  // namespace op
