/*
 * Exercises DataBindRepository against a fresh test database: each test starts from an emptied
 * PP_DataBind table, adds two rows inside transactions, then checks listing, lookups, updates and
 * removal through the repository's own reads.
 */
#include <QTest>

#include "storage/database.h"
#include "storage/databind_repository.h"
#include "testsupport/test_database.h"

using op::DataBindRepository;
using op::DataBindRow;

class TestDataBindRepository : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TestDatabase> t;
  // Builds a new repository over the current test database on each call, so it is only usable
  // between init and cleanup, while t holds a database.
  DataBindRepository repo() { return DataBindRepository(*t->db); }

 private slots:
  void init() {
    t = std::make_unique<TestDatabase>();
    // Emptying and committing leaves the two rows added by the test as the only ones, which is
    // what lets list() be checked for exactly 2 rows in ID order.
    t->db->execute(QStringLiteral("delete from PP_DataBind"));
    t->db->commit();
  }
  void cleanup() { t.reset(); }

  // Titles and values with quotes and Chinese text go in bound and come back unchanged, in ID order.
  void addListUpdateRemove() {
    const DataBindRow a = t->db->transaction([&] { return repo().add("订单 'A'", "/d/订单.xlsx", "DD", 0); });
    const DataBindRow b = t->db->transaction(
        [&] { return repo().add("库", "Provider=QPSQL;Host=h;Password=\"x'y\"", "K", 1); });
    QVERIFY(a.id < b.id);
    // The generated innerId is 36 characters, the length of a hyphenated textual UUID.
    QCOMPARE(a.innerId.size(), 36);
    QVector<DataBindRow> rows = repo().list();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].title, QString("订单 'A'"));
    QCOMPARE(rows[1].bindValue, QString("Provider=QPSQL;Host=h;Password=\"x'y\""));
    QCOMPARE(rows[1].bindType, 1);
    QCOMPARE(repo().byTitle(" 库 ").size(), 1);
    QCOMPARE(repo().byInnerId(a.innerId.toLower())->id, a.id);

    QCOMPARE(t->db->transaction([&] { return repo().update(a.innerId, "新", "/e/b.xls", "X"); }), qint64(1));
    QCOMPARE(t->db->transaction([&] { return repo().updateValue(b.innerId, "Provider=QSQLITE;Data Source=/a"); }),
             qint64(1));
    QCOMPARE(repo().byId(a.id)->title, QString("新"));
    QCOMPARE(repo().byId(a.id)->pym, QString("X"));
    QCOMPARE(repo().byId(b.id)->bindValue, QString("Provider=QSQLITE;Data Source=/a"));

    QCOMPARE(t->db->transaction([&] { return repo().remove(a.innerId); }), qint64(1));
    // A string shaped like an SQL injection matches no innerId, so nothing is removed and the
    // count stays at 0.
    QCOMPARE(repo().remove("' or 1=1 --"), qint64(0));
    QCOMPARE(repo().list().size(), 1);
    QVERIFY(!repo().byId(a.id));
  }
};

QTEST_GUILESS_MAIN(TestDataBindRepository)
#include "tst_databind_repository.moc"
