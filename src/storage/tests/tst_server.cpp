// The database on a Firebird server of the test's own (loopback, private port): what a workstation sees
// when the server refuses it, when two workstations share the database, and when the server goes away.

#include <QTemporaryDir>
#include <QTest>

#include "storage/database.h"
#include "testsupport/firebird_server.h"
#include "testsupport/test_database.h"

namespace {

int countRows(op::Database &db, const QString &sql, const QVariantMap &parameters = {}) {
  auto statement = db.NewStatement(sql);
  statement->bindValues(parameters);
  statement->open();
  return statement->next() ? statement->value(0).toInt() : -1;
}

QString attachFailure(const op::DatabaseConnection &connection) {
  try {
    op::OpenDatabase(connection);
  } catch (const op::DbError &error) {
    return error.message();
  }
  return {};
}

}  // namespace

class TestServer : public QObject {
  Q_OBJECT

 private:
  TestFirebirdServer server;
  QTemporaryDir files;
  QString databaseFile;

 private slots:
  void initTestCase() {
    if (const QString reason = server.start(); !reason.isEmpty()) QSKIP(qPrintable(reason));
    databaseFile = files.filePath("QEL_DATA3.FDB");
    op::testsupport::copyShippedDatabase(databaseFile);
    server.addAlias("overprint", databaseFile);
  }

  // The alias of the server's databases.conf and the full path reach the same database.
  void aliasAndPath() {
    for (const QString &name : {QString("overprint"), databaseFile}) {
      auto db = op::OpenDatabase(server.connection(name));
      QVERIFY(db->connection().onServer);
      QCOMPARE(countRows(*db, "select Max(ver) from PP_Ver"), 1);
    }
  }

  // Each refusal says what was wrong in plain words and passes the server's own reason on.
  void refusals_data() {
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong password") << "overprint"
                                    << "SYSDBA"
                                    << "wrong"
                                    << "数据库服务器拒绝登录: 用户名 SYSDBA 或密码不对";
    QTest::newRow("unknown user") << "overprint"
                                  << "clerk"
                                  << ""
                                  << "数据库服务器拒绝登录: 用户名 clerk 或密码不对";
    QTest::newRow("no such file") << "/nonexistent/QEL_DATA3.FDB"
                                  << "SYSDBA"
                                  << ""
                                  << "数据库服务器上打不开数据库";
    QTest::newRow("unknown alias") << "no-such-alias"
                                   << "SYSDBA"
                                   << ""
                                   << "数据库服务器上打不开数据库";
  }
  void refusals() {
    QFETCH(QString, database);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, message);
    const QString failure = attachFailure(op::DatabaseConnection::server(
        server.address(database), user, password.isEmpty() ? server.password() : password));
    QVERIFY2(failure.startsWith(message), qPrintable(failure));
    QVERIFY2(failure.contains("\r\n服务器的回答: "), qPrintable(failure));
    QVERIFY2(failure.section("服务器的回答: ", 1).trimmed().size() > 10, qPrintable(failure));
  }

  // Two workstations: what one commits the other reads; sequence values never repeat between them.
  void twoWorkstations() {
    auto first = op::OpenDatabase(server.connection("overprint"));
    auto second = op::OpenDatabase(server.connection("overprint"));
    const int before = countRows(*second, "select count(*) from PP_DICTDIR");
    first->execute("insert into PP_DICTDIR (ID, Title, InnerID) values (GEN_ID(GEN_PP_DICTDIR_ID, 1), :t, :i)",
                   {{"t", "共用字典"}, {"i", "SHARED-1"}});
    QCOMPARE(countRows(*second, "select count(*) from PP_DICTDIR"), before);  // not yet committed
    first->commit();
    second->commit();
    QCOMPARE(countRows(*second, "select count(*) from PP_DICTDIR where Title = :t", {{"t", "共用字典"}}), 1);
    QSet<qint64> values;
    for (int i = 0; i < 20; ++i) {
      values.insert((i % 2 ? first : second)->nextValue("GEN_PP_DICTDIR_ID"));
    }
    QCOMPARE(values.size(), 20);
  }

  // The server goes away in the middle of a transaction: the next statement says the connection has been
  // lost, the connection can still be closed, and nothing of the transaction was kept.
  void serverGoneMidTransaction() {
    auto db = op::OpenDatabase(server.connection("overprint"));
    db->execute("insert into PP_DICTDIR (ID, Title, InnerID) values (GEN_ID(GEN_PP_DICTDIR_ID, 1), :t, :i)",
                {{"t", "未提交"}, {"i", "LOST-1"}});
    server.kill();
    try {
      countRows(*db, "select count(*) from PP_DICTDIR");
      QFAIL("a statement ran on a server that has gone");
    } catch (const op::DbError &error) {
      QVERIFY2(error.message().startsWith("与数据库服务器的连接已断开\r\n"), qPrintable(error.message()));
    }
    QVERIFY_THROWS_EXCEPTION(op::DbError, db->commit());
    db.reset();

    if (const QString reason = server.start(); !reason.isEmpty()) QFAIL(qPrintable(reason));
    auto again = op::OpenDatabase(server.connection("overprint"));
    QCOMPARE(countRows(*again, "select count(*) from PP_DICTDIR where InnerID = :i", {{"i", "LOST-1"}}), 0);
  }
};

QTEST_GUILESS_MAIN(TestServer)
#include "tst_server.moc"
