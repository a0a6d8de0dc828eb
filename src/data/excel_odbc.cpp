/*
 * Probes whether the Excel ODBC driver can read a workbook by opening a connection under a fresh
 * unique name, listing the sheets and selecting every row of the first one.
 */
#include "data/excel_odbc.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QUuid>

namespace op::data {

bool ReadsFirstSheetThroughOdbc(const QString &path) {
  if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"))) return false;
  const QString name = QStringLiteral("excelprobe-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  bool ok = false;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
    db.setDatabaseName(QStringLiteral("Driver={Excel Files};DBQ=%1;DefaultDir=%2;ReadOnly=1;")
                           .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(QFileInfo(path).path())));
    if (db.open()) {
      const QStringList tables = db.tables();
      if (!tables.isEmpty()) {
        QSqlQuery query(db);
        ok = query.exec(QStringLiteral("select * from %1")
                            .arg(db.driver()->escapeIdentifier(tables.first(), QSqlDriver::TableName)));
      }
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(name);
  return ok;
}

}  // namespace op::data
