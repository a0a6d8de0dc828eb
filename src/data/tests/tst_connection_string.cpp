/*
 * Tests connection-string parsing and the mapping of stored connection forms onto a file or SQL
 * reader. It also tests the round trip of SqlSettings through ComposeConnection and
 * ResolveConnection, and the masking of passwords. In the data-driven resolves test, pathOrDriver
 * is read by kind: the file path, the Qt driver name, or a fragment that the error text must
 * contain. database is checked only for SQL sources.
 */
#include <QTest>

#include "data/connection_string.h"

using namespace op::data;

class TestConnectionString : public QObject {
  Q_OBJECT

 private slots:
  void parsesQuotedValues() {
    // Keys are looked up without regard to case, and a double-quoted value keeps its semicolons. A
    // key that is not there gives a null string.
    const ConnectionString c = ConnectionString::parse(
        "Provider=Microsoft.Jet.OLEDB.4.0; Data Source=C:\\订单\\a;b.xls; Extended Properties=\"Excel 8.0;HDR=YES;"
        "IMEX=1\";Persist Security Info=False");
    QCOMPARE(c.value("provider"), QString("Microsoft.Jet.OLEDB.4.0"));
    QCOMPARE(c.value("Extended Properties"), QString("Excel 8.0;HDR=YES;IMEX=1"));
    QCOMPARE(c.value("PERSIST SECURITY INFO"), QString("False"));
    QCOMPARE(c.value("missing"), QString());
    // A doubled quote inside a quoted value stands for one quote.
    QCOMPARE(ConnectionString::parse("Password=\"a\"\"b;c\";User ID=x").value("Password"), QString("a\"b;c"));
  }

  // Every stored form of older installations and every new form maps onto one of our readers.
  void resolves_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("bindType");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("pathOrDriver");
    QTest::addColumn<QString>("database");

    // A bare path with no key=value pairs resolves to a file, whatever the bind type.
    QTest::newRow("bare workbook path") << "/data/订单.xlsx" << 0 << int(ResolvedSource::File) << "/data/订单.xlsx" << "";
    QTest::newRow("jet excel 5") << "Provider=Microsoft.Jet.OLEDB.4.0; Data Source=/d/a.xls; Extended "
                                    "Properties=\"Excel 5.0;HDR=YES;IMEX=1\";Persist Security Info=False"
                                 << 0 << int(ResolvedSource::File) << "/d/a.xls" << "";
    QTest::newRow("jet excel 8 as type 1") << "Provider=Microsoft.Jet.OLEDB.4.0; Data Source=/d/b.xls; Extended "
                                              "Properties=\"Excel 8.0;HDR=YES;IMEX=1\";Persist Security Info=False"
                                           << 1 << int(ResolvedSource::File) << "/d/b.xls" << "";
    // Here the workbook path sits inside the quoted Extended Properties as DBQ, yet it still
    // resolves to a file.
    QTest::newRow("odbc excel") << "Provider=MSDASQL.1;Persist Security Info=False;Extended Properties=\"DSN=Excel "
                                   "Files;DBQ=/d/c.xls;DefaultDir=/d;DriverId=790;MaxBufferSize=2048;PageTimeout=5;\""
                                << 0 << int(ResolvedSource::File) << "/d/c.xls" << "";
    // Older provider forms map onto QODBC, with an ODBC connection string given as the database
    // name.
    QTest::newRow("access") << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/a.mdb;Persist Security Info=False"
                            << 1 << int(ResolvedSource::Sql) << "QODBC" << "Driver={MDBTools};DBQ=/d/a.mdb;";
    QTest::newRow("odbc dsn") << "Provider=MSDASQL.1;Persist Security Info=False;Extended Properties=\"DSN=orders;\""
                              << 1 << int(ResolvedSource::Sql) << "QODBC" << "DSN=orders";
    // The port after the host's comma becomes a separate Port entry in the ODBC string.
    QTest::newRow("sql server") << "Provider=SQLOLEDB.1;Persist Security Info=True;User ID=sa;Password=x;Initial "
                                   "Catalog=shop;Data Source=db1,1444"
                                << 1 << int(ResolvedSource::Sql) << "QODBC"
                                << "Driver={FreeTDS};Server=db1;Port=1444;Database=shop;TDS_Version=7.3;";
    QTest::newRow("postgres") << "Provider=QPSQL;Host=localhost;Port=5433;Database=订单;User ID=op;Password=p;w"
                              << 1 << int(ResolvedSource::Sql) << "QPSQL" << "订单";
    QTest::newRow("sqlite") << "Provider=QSQLITE;Data Source=/d/a.db" << 1 << int(ResolvedSource::Sql) << "QSQLITE"
                            << "/d/a.db";
    // Only DSN and UID reach the database string; User ID and Password are left out of it.
    QTest::newRow("qodbc") << "Provider=QODBC;DSN=orders;UID=u;User ID=v;Password=w" << 1 << int(ResolvedSource::Sql)
                           << "QODBC" << "DSN=orders;UID=u";
    QTest::newRow("oracle") << "Provider=MSDAORA.1;Persist Security Info=False" << 1
                            << int(ResolvedSource::Unsupported) << "不支持" << "";
    QTest::newRow("unknown provider") << "Provider=Foo;X=1" << 1 << int(ResolvedSource::Unsupported) << "不支持" << "";
    // Blank input is unsupported, and its error must contain the fragment given here.
    QTest::newRow("empty") << "  " << 1 << int(ResolvedSource::Unsupported) << "为空" << "";
  }
  void resolves() {
    QFETCH(QString, stored);
    QFETCH(int, bindType);
    QFETCH(int, kind);
    QFETCH(QString, pathOrDriver);
    QFETCH(QString, database);
    const ResolvedSource r = ResolveConnection(stored, bindType);
    QCOMPARE(int(r.kind), kind);
    if (kind == ResolvedSource::File) QCOMPARE(r.path, pathOrDriver);
    if (kind == ResolvedSource::Sql) {
      QCOMPARE(r.sql.driver, pathOrDriver);
      QCOMPARE(r.sql.database, database);
    }
    // For unsupported forms, only the error text is checked.
    if (kind == ResolvedSource::Unsupported) QVERIFY2(r.error.contains(pathOrDriver), qPrintable(r.error));
  }

  void sqlSettingsSurviveComposeAndResolve() {
    SqlSettings s;
    s.driver = "QPSQL";
    s.host = "db.example";
    s.port = 5433;
    // Semicolons and quotes in these values must be quoted by ComposeConnection so that they
    // survive the parse back.
    s.database = "订单;库";
    s.user = "o'p";
    s.password = "p\"w;x";
    const QString stored = ComposeConnection(s);
    QVERIFY(stored.startsWith("Provider=QPSQL;Host=db.example;Port=5433;"));
    const ResolvedSource r = ResolveConnection(stored, 1);
    QCOMPARE(r.sql.host, s.host);
    QCOMPARE(r.sql.port, 5433);
    QCOMPARE(r.sql.database, s.database);
    QCOMPARE(r.sql.user, s.user);
    QCOMPARE(r.sql.password, s.password);
  }

  void masksPasswords_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "Provider=QPSQL;Host=h;Password=secret;User ID=u"
                           << "Provider=QPSQL;Host=h;Password=******;User ID=u";
    QTest::newRow("pwd inside properties") << "Provider=MSDASQL;Extended Properties=\"DSN=x;PWD=abc;\""
                                           << "Provider=MSDASQL;Extended Properties=\"DSN=x;PWD=******;\"";
    // A quoted password is replaced as a whole, quotes included.
    QTest::newRow("quoted") << "Password=\"a;b\";User ID=u" << "Password=******;User ID=u";
    // An empty password is left empty, not masked.
    QTest::newRow("empty password stays empty") << "Password=;User ID=u" << "Password=;User ID=u";
    QTest::newRow("none") << "/d/a.xls" << "/d/a.xls";
  }
  void masksPasswords() {
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(MaskPasswords(stored), shown);
  }
};

QTEST_GUILESS_MAIN(TestConnectionString)
#include "tst_connection_string.moc"
