// Where the database is: server addresses, the [db] keys of Config.ini, the local file when no server is
// named, and a server that is not there.

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include "storage/connection.h"
#include "storage/database.h"
#include "storage/datafolder.h"
#include "testsupport/firebird_server.h"
#include "testsupport/test_database.h"

class TestConnection : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives the address as typed, then the expected host, port, database and a fragment of
  // serverAddressError's message. Port 0 is the value for an address without a port. -1 is
  // expected from parseServerAddress when a port part is present but empty, zero, too large or a
  // name.
  void serverAddresses_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("error");  // a fragment of the message; empty for a usable address
    QTest::newRow("host and alias") << "192.168.1.10:overprint"
                                    << "192.168.1.10" << 0 << "overprint"
                                    << "";
    // The port sits between "/" and the first ":", so the server-side path keeps everything after
    // that colon.
    QTest::newRow("host, port and path") << "db-server/3051:/srv/overprint/QEL_DATA3.FDB"
                                         << "db-server" << 3051 << "/srv/overprint/QEL_DATA3.FDB"
                                         << "";
    // Only the colon after the port splits the address, so the drive letter's colon stays in the
    // path.
    QTest::newRow("Windows path on the server") << "office-pc/3050:D:\\data\\QEL_DATA3.FDB"
                                                << "office-pc" << 3050 << "D:\\data\\QEL_DATA3.FDB"
                                                << "";
    // A bracketed IPv6 host keeps its brackets, and the colons inside them do not end the host.
    QTest::newRow("IPv6 loopback") << "[::1]/3050:overprint"
                                   << "[::1]" << 3050 << "overprint"
                                   << "";
    QTest::newRow("blanks around") << "  server:alias  "
                                   << "server" << 0 << "alias"
                                   << "";
    QTest::newRow("empty") << ""
                           << "" << 0 << ""
                           << "没有填写";
    // Without a host part the text is a local path: host stays empty and an error message is
    // expected.
    QTest::newRow("local path") << "/home/u/db/QEL_DATA3.FDB"
                                << "" << 0 << ""
                                << "地址无效";
    // A Windows drive letter is not read as a one-letter host.
    QTest::newRow("drive letter") << "C:\\db\\QEL_DATA3.FDB"
                                  << "" << 0 << ""
                                  << "地址无效";
    QTest::newRow("port missing") << "server/:alias"
                                  << "server" << -1 << "alias"
                                  << "端口";
    QTest::newRow("port zero") << "server/0:alias"
                               << "server" << -1 << "alias"
                               << "端口";
    QTest::newRow("port too large") << "server/70000:alias"
                                    << "server" << -1 << "alias"
                                    << "端口";
    QTest::newRow("port by name") << "server/gds_db:alias"
                                  << "server" << -1 << "alias"
                                  << "端口";
    // Host and port are usable but nothing follows the colon, so the message reports that the
    // database is missing.
    QTest::newRow("no database") << "server/3050:"
                                 << "server" << 3050 << ""
                                 << "缺少数据库";
  }
  void serverAddresses() {
    QFETCH(QString, address);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, database);
    QFETCH(QString, error);
    const op::ServerAddress parts = op::parseServerAddress(address);
    QCOMPARE(parts.host, host);
    // Port and database are compared only when a host was found; for rows without one, their
    // values are not checked.
    if (!host.isEmpty()) {
      QCOMPARE(parts.port, port);
      QCOMPARE(parts.database, database);
    }
    const QString message = op::serverAddressError(address);
    if (error.isEmpty())
      QVERIFY2(message.isEmpty(), qPrintable(message));
    else
      QVERIFY2(message.contains(error), qPrintable(message));
  }

  // Config.ini [db] names the server; without it the folder's own file is used through the embedded engine.
  void configIniChoosesTheDatabase() {
    TestDataFolder folder;
    const op::DataFolder data(folder.path());
    // With no server in Config.ini the connection is the folder's own database file, and
    // OpenDatabase attaches to that same path.
    QCOMPARE(data.connection().onServer, false);
    QCOMPARE(data.connection().database, data.databasePath());
    QVERIFY(op::OpenDatabase(data.connection())->connection().database == data.databasePath());

    // Writes address, user and password; the password's trailing blank is gone when read back.
    QVERIFY(op::writeServerSettings(data.configIniPath(), {"db-server/3051:overprint", "clerk", "p=w;d "}));
    // Config.ini now holds a password, so the file must not be readable by group or others.
    QCOMPARE(QFile::permissions(data.configIniPath()) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    const op::DatabaseConnection onServer = data.connection();
    QVERIFY(onServer.onServer);
    QCOMPARE(onServer.database, QString("db-server/3051:overprint"));
    QCOMPARE(onServer.user, QString("clerk"));
    QCOMPARE(onServer.password, QString("p=w;d"));  // Config.ini values are trimmed
    // The display name is for showing the connection and must leave the password out.
    QVERIFY(!onServer.displayName().contains("p=w"));

    // An empty server address returns to the local file even though user and password are set.
    QVERIFY(op::writeServerSettings(data.configIniPath(), {"", "clerk", "secret"}));
    QCOMPARE(data.connection().onServer, false);
  }

  // A server named without user or password gets the program's own credentials.
  void defaultCredentials() {
    TestDataFolder folder;
    const op::DataFolder data(folder.path());
    QFile ini(data.configIniPath());
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // A hand-written file with CRLF line ends and an unrelated key, naming a server but no user or
    // password.
    ini.write("[db]\r\nexceltype=3\r\nserver=db-server:overprint\r\n");
    ini.close();
    const op::DatabaseConnection connection = data.connection();
    QVERIFY(connection.onServer);
    QCOMPARE(connection.user, op::DatabaseConnection::kDefaultUser);
    QCOMPARE(connection.password, op::DatabaseConnection::kDefaultPassword);
    // fromPath decides by the shape of the text: host/port:path means a server, a plain path the
    // local file.
    QCOMPARE(op::DatabaseConnection::fromPath("db-server/3050:/srv/x.fdb").onServer, true);
    QCOMPARE(op::DatabaseConnection::fromPath("/srv/x.fdb").onServer, false);
  }

  // Nobody listens on the port: the message says the server could not be reached, with the network's
  // reason, at once.
  void serverNotThere() {
    // A loopback port with no listener, so attaching is refused at once instead of waiting for a
    // timeout.
    const int port = op::testsupport::unusedLoopbackPort();
    QVERIFY(port > 0);
    const QString address = QString("127.0.0.1/%1:overprint").arg(port);
    QElapsedTimer clock;
    clock.start();
    try {
      op::OpenDatabase(op::DatabaseConnection::server(address, "SYSDBA", "x"));
      QFAIL("attached to a server that is not there");
    } catch (const op::DbError &error) {
      // The message begins with a fixed prefix and the address as given, then carries the server's
      // reply, which names the host.
      QVERIFY2(error.message().startsWith("无法连接数据库服务器 " + address), qPrintable(error.message()));
      QVERIFY2(error.message().contains("服务器的回答: "), qPrintable(error.message()));
      QVERIFY2(error.message().contains("127.0.0.1"), qPrintable(error.message()));
    }
    // The refusal must come back in under five seconds.
    QVERIFY(clock.elapsed() < 5000);
  }

  void badAddressIsRefusedBeforeTheNetwork() {
    try {
      // Port 99999 fails the address check, so the error is the port message rather than a network
      // failure.
      op::OpenDatabase(op::DatabaseConnection::server("db-server/99999:overprint", "SYSDBA", "x"));
      QFAIL("opened");
    } catch (const op::DbError &error) {
      QVERIFY2(error.message().contains("端口"), qPrintable(error.message()));
    }
  }
};

QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
