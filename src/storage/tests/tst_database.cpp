/*
 * Exercises Database and Statement on a fresh test database for each slot: the shipped seed rows,
 * exact round trips of texts, blobs, numbers and timestamps through bound parameters, batched
 * history inserts, transaction rules, sequences, open failures and the lock on a local file.
 * Statements come either from NewStatement or from db().shared(n), which hands back a Statement
 * that each setSql resets. Writes share one transaction that the first statement starts and
 * commit() or rollback() ends, and a successful ExecWithText leaves none open. Runs go through a
 * server when serverUnderTest() names one, otherwise through the embedded engine on a file.
 */
#include <QDateTime>
#include <QProcess>
#include <QTest>

#include "core/base64.h"
#include "core/ids.h"
#include "storage/database.h"
#include "storage/history_repository.h"
#include "testsupport/firebird_server.h"
#include "testsupport/test_database.h"

using op::DbError;

class TestDatabase_ : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TestDatabase> t;
  op::Database &db() { return *t->db; }

  // First column of the first row as an int, or -1 with no row; used both for count(*) and for
  // reading one value.
  int count(const QString &sql, const QVariantMap &params = {}) {
    auto q = db().NewStatement(sql);
    q->bindValues(params);
    q->open();
    return q->next() ? q->value(0).toInt() : -1;
  }

 private slots:
  void init() { t = std::make_unique<TestDatabase>(); }
  void cleanup() { t.reset(); }

  // Through the server when the run has one, else the file through the embedded engine.
  void connectionOfTheRun() { QCOMPARE(db().connection().onServer, !op::testsupport::serverUnderTest().isEmpty()); }

  void shippedSeed() {
    // Column names match in any case: the alias ver is read as "VER", CONFIG_IVALUE as
    // "config_ivalue".
    op::Statement &q = db().shared(0);
    q.setSql("select Max(ver) as ver from PP_Ver;");
    q.open();
    QVERIFY(q.next());
    QCOMPARE(q.toInt("VER"), 1);
    // The seed holds version 1, config rows 1 to 6 with row 5 set to 200, and one root PP_List row
    // for AppId 22.
    QCOMPARE(count("select count(*) from PP_CONFIG where CONFIGID between 1 and 6"), 6);
    q.setSql("select CONFIG_IVALUE from PP_CONFIG where configid = :id");
    q.bind("id", 5);
    q.open();
    QVERIFY(q.next());
    QCOMPARE(q.toInt("config_ivalue"), 200);
    QCOMPARE(count("select count(*) from PP_List where ParaID = 'RPNULL' and AppId = 22"), 1);
  }

  // Stored texts are written through a blob parameter and read back byte for byte.
  void blobTextRoundTrip_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("slash-producing bytes") << QByteArray("\xff\xff\xfe\xfb\xef\xff", 6);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("several lines") << QByteArray(1000, '\x3f');
    // 3 MiB is far beyond InlineBlobBytes, so this text goes in as a blob of its own.
    QByteArray big(3 * 1024 * 1024, '\0');
    for (int i = 0; i < big.size(); ++i) big[i] = char((i * 7919) >> 3);
    QTest::newRow("3 MiB") << big;
  }

  void blobTextRoundTrip() {
    QFETCH(QByteArray, bytes);
    // The storage form must contain no '/'; every row checks that before writing.
    const QString stored = op::toStorageText(bytes);
    QCOMPARE(stored.contains('/'), false);
    // ExecWithText binds the text to the Blob parameter and the other values by name; afterwards
    // no transaction is left open.
    db().ExecWithText(db().shared(1),
                      "insert into PP_CustomData (ID, Innerid, CUSTOMDATA) values (Gen_Id(GEN_PP_CUSTOMDATA_ID, 1), "
                      ":InnerID, :Blob)",
                      stored, true, "Blob", {{"InnerID", "A1"}});
    QVERIFY(!db().inTransaction());
    op::Statement &q = db().shared(2);
    q.setSql("select CustomData from PP_CustomData where Trim(InnerId) = :id");
    // A leading colon in the parameter name is accepted.
    q.bind(":id", "A1");
    q.open();
    QVERIFY(q.next());
    QCOMPARE(q.text("CUSTOMDATA"), stored);
    // fromStorageText turns the stored text back into the exact original bytes.
    QCOMPARE(op::fromStorageText(q.text("customdata")), bytes);
  }

  // A text for a text blob is stored as given, whether it is short enough to travel inside the statement's
  // message or long enough to be written as a blob of its own.
  void textBlobStoredAsGiven_data() {
    QTest::addColumn<QString>("text");
    // An empty text must store an empty blob, not NULL, as the isNull check below requires.
    QTest::newRow("empty") << QString();
    // 32765 one-byte characters fill InlineBlobBytes exactly and travel inside the message; 32766
    // is one byte over and is written as a blob.
    QTest::newRow("32765 bytes") << QString(32765, 'a');
    QTest::newRow("32766 bytes") << QString(32766, 'b');
    // U+6587 takes 3 bytes in UTF-8: 10921 × 3 = 32763 stays inside the message, while 10922 × 3 =
    // 32766 goes over.
    QTest::newRow("Chinese, 32763 bytes") << QString(10921, QChar(0x6587));
    QTest::newRow("Chinese, 32766 bytes") << QString(10922, QChar(0x6587));
    QTest::newRow("mixed, line breaks") << QStringLiteral("收货人\r\nO'Brien \"快递\"\t%_?");
  }

  void textBlobStoredAsGiven() {
    QFETCH(QString, text);
    auto insert = db().NewStatement(
        "insert into PP_PrintHistory (ID, innerid, Title, PrintData, isGZip) values (Gen_Id(GEN_PP_PRINTHISTORY_ID, "
        "1), :InnerID, 'T', :Blob, 1)");
    insert->bind("InnerID", "BLOBTEXT");
    insert->bindBlobText("Blob", text);
    insert->execute();
    // rowsAffected, asked for after execute, reports the single inserted row.
    QCOMPARE(insert->rowsAffected(), 1);
    db().commit();
    auto read = db().NewStatement("select PrintData from PP_PrintHistory where innerid = :InnerID");
    read->bind("InnerID", "BLOBTEXT");
    read->open();
    QVERIFY(read->next());
    QVERIFY(!read->isNull("PrintData"));
    // The blob holds the text's UTF-8 bytes, and text() decodes them back to the same string.
    QCOMPARE(read->bytes("PrintData"), text.toUtf8());
    QCOMPARE(read->text("PrintData"), text);
  }

  // History rows written together keep their order, their texts byte for byte and one number each from the
  // sequence, whether they share an insert, fill several or are too long to travel inside one.
  void historyRowsWrittenTogether_data() {
    QTest::addColumn<QList<int>>("sizes");
    QTest::newRow("one row") << QList<int>{40};
    // 2 × kRowsPerInsert + 3 rows need three inserts: two full ones and one with 3 rows.
    QTest::newRow("more than one insert takes") << QList<int>(2 * op::HistoryRepository::kRowsPerInsert + 3, 700);
    // 20000 + 12765 = 32765, the InlineBlobBytes figure, so these sizes sit at and around what one
    // message carries.
    QTest::newRow("texts filling an insert each") << QList<int>{20000, 20000, 12765, 20000, 1};
    // 100000 characters are more than any one insert can carry inside its message.
    QTest::newRow("a text beyond any insert") << QList<int>{10, 100000, 10};
  }

  void historyRowsWrittenTogether() {
    QFETCH(QList<int>, sizes);
    QVector<op::HistoryEntry> entries;
    // Each entry gets its own ID text, title, a print text of the given length in a letter cycling
    // a to z, and operator number i with a name, so every field can be matched row by row.
    for (int i = 0; i < sizes.size(); ++i)
      entries.push_back({QStringLiteral("ROW%1").arg(i), QStringLiteral("单%1").arg(i),
                         QString(sizes[i], QChar(u'a' + i % 26)), 1, i, QStringLiteral("操作员%1").arg(i)});
    // The sequence value before the write; the new rows must take before + 1 onward, one each, in
    // entry order.
    const qint64 before = db().currentValue("GEN_PP_PRINTHISTORY_ID");
    op::HistoryRepository history(db());
    int written = -1;
    // written starts at -1 so a value left untouched fails the comparison.
    history.insertHistory(entries, &written);
    QCOMPARE(written, entries.size());
    db().commit();
    QCOMPARE(db().currentValue("GEN_PP_PRINTHISTORY_ID"), before + entries.size());
    auto read = db().NewStatement("select * from PP_PrintHistory where ID > :Before order by ID");
    read->bind("Before", before);
    read->open();
    for (int i = 0; i < entries.size(); ++i) {
      QVERIFY(read->next());
      QCOMPARE(read->toInt64("ID"), before + 1 + i);
      QCOMPARE(read->text("innerid"), entries[i].innerid);
      QCOMPARE(read->text("Title"), entries[i].title);
      QCOMPARE(read->bytes("PrintData"), entries[i].printData.toUtf8());
      QCOMPARE(read->toInt("OPID"), i);
      QCOMPARE(read->text("OPNAME"), entries[i].opName);
      QVERIFY(read->toDateTime("CreateDate").isValid());
    }
    QVERIFY(!read->next());
    // Each row has a time of its own, later than the one before: the history lists them newest first.
    QStringList newestFirst;
    // list() gives newest first; prepending reverses it, so it equals insertion order only when
    // each row's time is later than the one before.
    for (const op::HistoryRow &row : history.list()) newestFirst.prepend(row.innerid);
    QStringList inOrder;
    for (const op::HistoryEntry &entry : entries) inOrder << entry.innerid;
    QCOMPARE(newestFirst, inOrder);
  }

  // An insert that fails takes none of its rows; the rows of the inserts before it are in, and counted.
  void historyRowsStopAtTheFailingInsert() {
    // kRowsPerInsert + 5 rows: the first insert takes kRowsPerInsert of them, the second the other
    // 5, including the row at index kRowsPerInsert + 2 whose title is too long.
    const int rowsPerInsert = op::HistoryRepository::kRowsPerInsert;
    QVector<op::HistoryEntry> entries(rowsPerInsert + 5,
                                      {QString(), QStringLiteral("T"), QStringLiteral("x"), 1, 0, {}});
    for (int i = 0; i < entries.size(); ++i) entries[i].innerid = QStringLiteral("ROW%1").arg(i);
    entries[rowsPerInsert + 2].title = QString(300, u'x');  // longer than the column
    op::HistoryRepository history(db());
    int written = -1;
    QVERIFY_THROWS_EXCEPTION(DbError, history.insertHistory(entries, &written));
    // Only the first insert's rows count as written and are in the table; the failing insert adds
    // none, not even its rows before the bad one.
    QCOMPARE(written, rowsPerInsert);
    // Nothing is committed: the count sees the rows of the still-open transaction.
    QCOMPARE(count("select count(*) from PP_PrintHistory"), rowsPerInsert);
    QCOMPARE(count("select count(*) from PP_PrintHistory where innerid = :Last", {{"Last", entries.last().innerid}}),
             0);
  }

  void templateDocumentRoundTrips() {
    const QString document = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<ROOT Title=\"发货单/出库 ~?>>\"/>";
    // The md5 is taken over the Latin-1 bytes of the storage text and must equal the md5 of the
    // blob's raw bytes read back.
    const QString stored = op::documentToStorageText(document);
    const QString md5 = op::md5Hex(stored.toLatin1());
    db().ExecWithText(
        db().shared(1),
        "insert into PP_Items(Id, InnerID, ParaID, PYM, Title, Md5, ModiftyDate, RPData, ItemType, APPID) "
        "values (GEN_ID(GEN_PP_ITEMS_ID, 1), :id, :para, 'FHD', :title, :md5, CURRENT_TIMESTAMP, :RPData, "
        "1, 22)",
        stored, true, ":RPData", {{"id", "C3"}, {"para", "RPNULL"}, {"title", "发货单"}, {"md5", md5}});
    auto q = db().NewStatement("select * from PP_Items where InnerID = :id");
    q->bind("id", "C3");
    q->open();
    QVERIFY(q->next());
    QCOMPARE(q->text("Md5"), md5);
    QCOMPARE(op::md5Hex(q->bytes("RPDATA")), md5);
    QCOMPARE(op::documentFromStorageText(q->text("RPData")), document);
    QVERIFY(q->toDateTime("ModiftyDate").isValid());
  }

  void hasField() {
    op::Statement &q = db().shared(3);
    // HasField on a statement that was never opened reports false rather than throwing.
    QVERIFY(!op::HasField(q, "Title"));  // never opened
    q.setSql("select Title, ParaID as \"parent\" from PP_List");
    q.open();
    QVERIFY(op::HasField(q, "title"));
    QVERIFY(op::HasField(q, "TITLE"));
    QVERIFY(op::HasField(q, "Parent"));
    // ParaID is aliased as "parent", so only the alias is a field name; the quoted alias still
    // matches in any case.
    QVERIFY(!op::HasField(q, "ParaID"));
    while (q.next()) {
    }
    QVERIFY(op::HasField(q, "Title"));  // at the end, still open
    q.close();
    // After close() the helper finds no fields.
    QVERIFY(!op::HasField(q, "Title"));
  }

  void updateMatchingNoRowSucceeds() {
    op::Statement &q = db().shared(0);
    q.setSql("update PP_CONFIG set CONFIG_IVALUE = :v where configid = :id");
    q.bind("v", 5);
    q.bind("id", 99);
    q.execute();
    // An update that matches nothing is no error; rowsAffected is 0.
    QCOMPARE(q.rowsAffected(), 0);
    db().commit();
  }

  // Every value goes in as a parameter: quotes, SQL and Chinese are stored exactly as given.
  void valuesAreBoundExactly_data() {
    QTest::addColumn<QString>("title");
    QTest::newRow("quotes") << "O'Brien \"快递\" ''";
    QTest::newRow("sql") << "x'); delete from PP_List; --";
    // Parameter markers inside a bound value stay plain text and are not read as parameters.
    QTest::newRow("parameter-like") << ":Title ? :InnerID";
    QTest::newRow("50 Chinese") << QString(50, QChar(0x4E2D));
    QTest::newRow("100 mixed") << QString(50, QChar(0x6587)) + QString(50, 'a');
    QTest::newRow("empty") << "";
  }

  void valuesAreBoundExactly() {
    QFETCH(QString, title);
    auto q = db().NewStatement(
        "insert into PP_List(Id, InnerID, ParaID, Title, Appid) values (GEN_ID(GEN_PP_List_ID, 1), :InnerID, "
        "'RPNULL', :Title, 22)");
    q->bind("InnerID", "B2");
    // Bound as "title" while the SQL says :Title, so parameter names match in any case.
    q->bind("title", title);
    q->execute();
    QCOMPARE(q->rowsAffected(), 1);
    db().commit();
    q->setSql("select Title from PP_List where InnerID = :InnerID");
    q->bind("InnerID", "B2");
    q->open();
    QVERIFY(q->next());
    QCOMPARE(q->text("Title"), title);
    QVERIFY(!q->isNull("Title"));
    QVERIFY(!q->next());
    // The seed's root row plus this one make 2, so the SQL-like title deleted nothing.
    QCOMPARE(count("select count(*) from PP_List"), 2);
  }

  // A text parameter keeps its full length: one too long for a VARCHAR is refused, never cut to its length
  // modulo 65536 (which made "T" + 65536 characters compare equal to "T").
  void longTextParametersAreNotWrapped_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");  // rows matched, -1 for refused
    QTest::newRow("abc") << QStringLiteral("abc") << 1;
    // 3 + 32762 = 32765 characters fit the parameter but differ from "abc", so no row matches; 3 +
    // 32763 = 32766 is one over and is refused.
    QTest::newRow("abc + 32762 X") << QStringLiteral("abc") + QString(32762, u'X') << 0;
    QTest::newRow("abc + 32763 X") << QStringLiteral("abc") + QString(32763, u'X') << -1;
    // 65539 and 131075 characters both leave 3 modulo 65536, so a wrapped length would match
    // "abc"; they must be refused instead.
    QTest::newRow("abc + 65536 X") << QStringLiteral("abc") + QString(65536, u'X') << -1;
    QTest::newRow("abc + 131072 X") << QStringLiteral("abc") + QString(131072, u'X') << -1;
    // 21846 Chinese characters are 21846 × 3 = 65538 UTF-8 bytes; with "abc" that makes 65541, far
    // over the limit.
    QTest::newRow("abc + 21846 Chinese") << QStringLiteral("abc") + QString(21846, QChar(0x4E2D)) << -1;
  }
  void longTextParametersAreNotWrapped() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    // The other side is as wide as a parameter can be, so the engine takes the text as given.
    const QString sql = QStringLiteral(
        "select count(*) from rdb$database where :Text = cast('abc' as varchar(32765) character set none)");
    // A non-negative expectation compares the row count; -1 expects a DbError whose message holds
    // the fragment.
    if (expected >= 0) {
      QCOMPARE(count(sql, {{"Text", text}}), expected);
      return;
    }
    try {
      count(sql, {{"Text", text}});
      QFAIL("a text too long for a parameter was accepted");
    } catch (const DbError &error) {
      QVERIFY2(error.message().contains(QStringLiteral("过长")), qPrintable(error.message()));
    }
  }

  void unboundParameterIsAnError() {
    auto q = db().NewStatement("select * from PP_List where InnerID = :InnerID");
    // Opening with :InnerID never bound throws instead of running the query.
    QVERIFY_THROWS_EXCEPTION(DbError, q->open());
  }

  void typesRoundTrip() {
    // The timestamp has milliseconds, so it must round-trip to the millisecond.
    const QDateTime when(QDate(2011, 10, 9), QTime(13, 45, 30, 250));
    auto q = db().NewStatement(
        "insert into PP_EXTDATA (ID, INNERID, APPID, OPCODE, EXTID, PrintID, ITYPE, iValueIdx, IVALUETYPE, DVALUE, "
        "IVALUE, SVALUE, STATUS) values (GEN_ID(GEN_PP_EXTDATA_ID, 1), uuid_to_char(gen_uuid()), 22, :op, 0, 0, 0, "
        ":idx, 1, :d, :i, :s, 0)");
    // The null QVariant binds NULL to IVALUE.
    q->bindValues({{"op", -99}, {"idx", 7}, {"d", when}, {"i", QVariant()}, {"s", "0123456789ABCDEF0123456789ABCDEF"}});
    q->execute();
    q->setSql("select * from PP_EXTDATA where iValueIdx = :idx and Trim(SVALUE) = :s");
    q->bindValues({{"idx", 7}, {"s", "0123456789ABCDEF0123456789ABCDEF"}});
    q->open();
    QVERIFY(q->next());
    QCOMPARE(q->toDateTime("dvalue"), when);
    QVERIFY(q->isNull("IVALUE"));
    // NULL reads as 0 through toInt.
    QCOMPARE(q->toInt("IVALUE"), 0);
    QCOMPARE(q->toInt("opcode"), -99);
    // uuid_to_char gives a 36-character text.
    QCOMPARE(q->text("INNERID").size(), 36);

    q->setSql(
        "select cast(:a as bigint) as a, cast(:b as double precision) as b, cast(:c as numeric(9,2)) as c, "
        "'x' as d from rdb$database");
    // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so the comparison fails if
    // the value passes through double.
    q->bindValues({{"a", Q_INT64_C(9007199254740993)}, {"b", 0.1}, {"c", 12.34}});
    q->open();
    QVERIFY(q->next());
    QCOMPARE(q->toInt64("A"), Q_INT64_C(9007199254740993));
    QCOMPARE(q->toDouble("b"), 0.1);
    // numeric(9,2) is read back as the double 12.34.
    QCOMPARE(q->toDouble("c"), 12.34);
    QCOMPARE(q->text("d"), QString("x"));
  }

  void userPrintIdIsText() {
    db().execute(
        "insert into PP_USER (INNERID, SID, USERNAME, USERPASSWORD, GROUPID, USERID, USERSTATUS, USERPRINTID) values "
        "(UUID_TO_CHAR(GEN_UUID()), gen_id(GEN_PP_USER_ID, 1), :n, :p, -99, gen_id(GEN_PP_USER_USERID, 1), 1, :c)",
        {{"n", "张三"}, {"p", "64ddd995811099ae812e463bc21c5ad5"}, {"c", "A-007"}});
    auto q = db().NewStatement("select USERPRINTID, USERID from PP_USER where USERNAME = :n");
    q->bind("n", "张三");
    q->open();
    QVERIFY(q->next());
    // USERPRINTID reads back as the text it was given.
    QCOMPARE(q->text("USERPRINTID"), QString("A-007"));
    QCOMPARE(q->toInt("USERID"), 1);  // the seeded administrator is the built-in operator, -99
  }

  // One transaction: a rollback discards the uncommitted work of every statement, a commit keeps it all.
  void commitAndRollback() {
    auto a = db().NewStatement("delete from PP_CONFIG where CONFIGID = :id");
    auto b = db().NewStatement("update PP_CONFIG set CONFIG_IVALUE = 1 where CONFIGID = 1");
    a->bind("id", 6);
    a->execute();
    b->execute();
    QVERIFY(db().inTransaction());
    // The uncommitted delete is already visible: 6 seeded rows minus one.
    QCOMPARE(count("select count(*) from PP_CONFIG"), 5);  // own changes are visible before commit
    db().rollback();
    QVERIFY(!db().inTransaction());
    // After rollback all 6 rows are back; config 5 holds 200, so the other 5 have CONFIG_IVALUE 0,
    // which also shows b's update to row 1 is gone.
    QCOMPARE(count("select count(*) from PP_CONFIG where CONFIG_IVALUE = 0"), 5);

    a->execute();  // the statement starts the transaction again
    b->execute();
    db().commit();
    db().rollback();  // nothing pending: no effect
    QCOMPARE(count("select count(*) from PP_CONFIG"), 5);
    // count() here returns the selected value, not a count: config row 1 holds 1 after the commit.
    QCOMPARE(count("select CONFIG_IVALUE from PP_CONFIG where CONFIGID = 1"), 1);
  }

  void commitEndsOpenResults() {
    op::Statement &q = db().shared(4);
    q.setSql("select * from PP_CONFIG");
    q.open();
    QVERIFY(q.next());
    // commit() ends the transaction and with it the open result.
    db().commit();
    QVERIFY(!q.isOpen());
    QVERIFY(!q.next());
    q.open();  // the same statement opens again on a new transaction
    QVERIFY(q.next());
  }

  void failedBlobWriteKeepsTransaction() {
    db().execute("delete from PP_CONFIG where CONFIGID = 6");
    op::Statement &q = db().shared(5);
    QVERIFY_THROWS_EXCEPTION(
        DbError, db().ExecWithText(q, "insert into PP_NoSuchTable (x) values (:Blob)", "abc", true, "Blob"));
    QVERIFY_THROWS_EXCEPTION(
        DbError, db().ExecWithText(q, "update PP_List set Title = :Title", "abc", true, "Blob", {{"Title", "x"}}));
    QVERIFY(!q.isOpen());
    QVERIFY(db().inTransaction());  // the earlier delete is still pending, not committed
    db().rollback();
    // Rollback brings back the deleted row, 6 again, so the failed writes neither committed nor
    // discarded the pending work.
    QCOMPARE(count("select count(*) from PP_CONFIG"), 6);
  }

  void sequences() {
    // A sequence that was never used reads 0.
    QCOMPARE(db().currentValue("GEN_PP_APP_ID_1"), 0);
    QCOMPARE(db().nextValue(op::appCounterSequence(1)), 1);
    // Sequence names match in any case.
    QCOMPARE(db().nextValue("gen_pp_app_id_1"), 2);
    db().restartSequence(op::appCounterSequence(11), 41);
    // After a restart at 41 the next value is 42.
    QCOMPARE(db().nextValue("GEN_PP_APP_ID_11"), 42);
    db().restartSequence("GEN_PP_APP_ID_11", 0);
    db().rollback();  // sequences are outside the transaction
    QCOMPARE(db().currentValue("GEN_PP_APP_ID_11"), 0);
    // With a step of 5 the value goes from 0 to 5.
    QCOMPARE(db().nextValue("GEN_PP_APP_ID_2", 5), 5);
  }

  // Names are checked before they reach the SQL text: an injected tail, a quote, an empty name and
  // a leading digit are all refused.
  void sequenceNamesAreValidated_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("injection") << "GEN_PP_APP_ID_1, 1) from rdb$database; --";
    QTest::newRow("quote") << "GEN'X";
    QTest::newRow("empty") << "";
    QTest::newRow("leading digit") << "1GEN";
  }

  void sequenceNamesAreValidated() {
    QFETCH(QString, name);
    QVERIFY_THROWS_EXCEPTION(DbError, db().nextValue(name));
    QVERIFY_THROWS_EXCEPTION(DbError, db().restartSequence(name, 1));
  }

  void counterNumbers() {
    // Counters 10 and 11 are used in this file; 0 and 12 are refused.
    QCOMPARE(op::appCounterSequence(10), QString("GEN_PP_APP_ID_10"));
    QVERIFY_THROWS_EXCEPTION(DbError, op::appCounterSequence(0));
    QVERIFY_THROWS_EXCEPTION(DbError, op::appCounterSequence(12));
  }

  // Opening never creates a file and reports the reason.
  void openFailures_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("damaged") << "damaged";
    QTest::newRow("empty path") << "empty";
    QTest::newRow("folder") << "folder";
    QTest::newRow("empty file") << "zero";
  }

  void openFailures() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    // The usual file name in an empty temporary folder.
    QString path = dir.filePath("QEL_DATA3.FDB");
    QByteArray content;
    if (kind == "damaged") {
      content.resize(64 * 1024);
      // 64 KiB of arbitrary bytes that do not form a database.
      for (int i = 0; i < content.size(); ++i) content[i] = char((i * 2654435761u) >> 13);
    }
    if (kind == "damaged" || kind == "zero") {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(content);
    }
    if (kind == "empty") path.clear();
    if (kind == "folder") path = dir.path();
    try {
      op::OpenDatabase(path);
      QFAIL("opened");
    } catch (const DbError &error) {
      QVERIFY2(!error.message().isEmpty(), qPrintable(kind));
    }
    // The failed open must not have created the missing file.
    if (kind == "missing") QVERIFY(!QFile::exists(path));
    if (kind == "damaged" || kind == "zero") {
      QFile file(path);
      QVERIFY(file.open(QIODevice::ReadOnly));
      QCOMPARE(file.readAll(), content);  // neither repaired nor truncated
    }
  }

  void secondProcessIsRefused() {
    if (!op::testsupport::serverUnderTest().isEmpty())
      QSKIP("a server lets several programs attach to one database: the concurrent print runs test that");
    QProcess probe;
    // OP_OPEN_PROBE names a program that tries to open the given path; while this process holds
    // the file it must exit 1 with the expected message.
    probe.start(OP_OPEN_PROBE, {t->path});
    QVERIFY(probe.waitForFinished(60000));
    QCOMPARE(probe.exitCode(), 1);
    const QString message = QString::fromUtf8(probe.readAllStandardError());
    QVERIFY2(message.startsWith("数据库正被另一个程序使用"), qPrintable(message));
    // Releasing this process's Database frees the file; the probe then opens it and exits 0.
    t->db.reset();
    probe.start(OP_OPEN_PROBE, {t->path});
    QVERIFY(probe.waitForFinished(60000));
    QCOMPARE(probe.exitCode(), 0);
  }

  void statementOutlivingDatabase() {
    auto q = db().NewStatement("select * from PP_List");
    q->open();
    // Destroying the database detaches the statement: its result is closed and a later open()
    // throws DbError.
    t->db.reset();
    QVERIFY(!q->isOpen());
    QVERIFY_THROWS_EXCEPTION(DbError, q->open());
  }
};

QTEST_GUILESS_MAIN(TestDatabase_)
#include "tst_database.moc"
