#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Stored connection strings: "Key=Value;" pairs, and what each stored form is read with.
namespace op::data {

// The pairs of a connection string in order. Keys are trimmed and compared without regard to case; a value
// in double or single quotes may hold ";" and "=", a doubled quote inside it stands for one.
class ConnectionString {
 public:
  static ConnectionString parse(const QString &text);
  QString value(const QString &key) const;  // trimmed and unquoted; "" when absent
  bool contains(const QString &key) const;
  const QList<QPair<QString, QString>> &pairs() const { return pairs_; }

 private:
  QList<QPair<QString, QString>> pairs_;
};

// The connection string with every password value shown as "******", for lists and messages.
QString MaskPasswords(const QString &connection);

// A database connection for a Qt SQL driver.
struct SqlSettings {
  QString driver;  // QPSQL, QMYSQL, QSQLITE, QIBASE, QODBC
  QString host;
  int port = -1;
  QString database;  // for QODBC the ODBC connection string or DSN
  QString user;
  QString password;
  QString options;  // driver connect options
};

// What a stored registration is read with: a data file, a database, or nothing (with the reason).
struct ResolvedSource {
  enum Kind { File, Sql, Unsupported };
  Kind kind = Unsupported;
  QString path;  // File
  SqlSettings sql;
  QString error;  // Unsupported
};

// Maps a stored registration onto our readers. Type 0 with a bare path is a workbook; the workbook strings of
// older installations (Jet/ACE with Excel properties, MSDASQL with an Excel DSN and DBQ) read the file named
// in them; Jet/ACE on an Access file, other MSDASQL strings and SQLOLEDB go through ODBC (mdbtools, the DSN,
// FreeTDS); the Provider=QPSQL/QMYSQL/QSQLITE/QIBASE/QODBC forms name the Qt driver directly.
ResolvedSource ResolveConnection(const QString &bindValue, int bindType);

// The stored form of a new database source: "Provider=QPSQL;Host=…;Port=…;Database=…;User ID=…;Password=…".
QString ComposeConnection(const SqlSettings &settings);

}  // namespace op::data
