#pragma once

#include <QString>

namespace op {

// Where the program's database is: a local file opened by the embedded engine, or a database on a
// Firebird server shared by several workstations, named by a server address "host[/port]:alias-or-path".
//
//   op::DatabaseConnection c = op::DataFolder(root).connection();   // Config.ini [db] decides
//   auto db = op::OpenDatabase(c);
struct DatabaseConnection {
  // The program's own credentials, used on a server unless Config.ini names others.
  static inline const QString kDefaultUser = QStringLiteral("SYSDBA");
  static inline const QString kDefaultPassword = QStringLiteral("kqTWnmxe");

  QString database;  // the local file, or the server address
  bool onServer = false;
  QString user = kDefaultUser;
  QString password = kDefaultPassword;

  static DatabaseConnection localFile(const QString &path);
  // A blank user is SYSDBA; a blank user with a blank password uses the program's own credentials.
  static DatabaseConnection server(const QString &address, const QString &user, const QString &password);
  // A path as older callers give it: "host:/path" or "host/port:/path" goes to a server with the
  // program's own credentials, anything else is a local file.
  static DatabaseConnection fromPath(const QString &path);

  // What messages show: the path or the address with the user, never the password.
  QString displayName() const;
};

// The parts of a server address. Empty host when the address is not one.
struct ServerAddress {
  QString host;
  int port = 0;  // 0: the server's standard port; -1: not a port number from 1 to 65535
  QString database;
};
ServerAddress parseServerAddress(const QString &address);
// Why `address` cannot name a database on a server ("host[/port]:alias-or-path"); empty when it can.
QString serverAddressError(const QString &address);

// The server settings of Config.ini [db]: Server (the address; empty or missing for the local file),
// User and Password (missing keys read as blank).
struct ServerSettings {
  QString address;
  QString user;
  QString password;
  bool enabled() const { return !address.trimmed().isEmpty(); }
};
ServerSettings readServerSettings(const QString &configIniPath);
// Writes the three keys; the file is then readable by its owner only, as it holds a password. False
// when the file cannot be written.
bool writeServerSettings(const QString &configIniPath, const ServerSettings &settings);

// The database Config.ini names: the server when [db] Server is set, else `localPath`.
DatabaseConnection connectionFromConfig(const QString &configIniPath, const QString &localPath);

}  // namespace op
