/*
 * Checks the dictionary repository against a test copy of the shipped database: which dictionaries
 * are listed, what the title check sees, and that entries keep their pinyin code, come back in id
 * order and remain after their dictionary is deleted. Each test slot gets a fresh TestDatabase
 * from init, emptied of dictionary rows and committed, and cleanup drops it, so the slots share no
 * rows.
 */
#include <QTest>

#include "core/ids.h"
#include "storage/database.h"
#include "storage/dictionary_repository.h"
#include "testsupport/test_database.h"

using op::DictionaryEntry;
using op::DictionaryRepository;

class TestDictionaries : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TestDatabase> t;
  // Built anew on each call over the database that init made for the current slot.
  DictionaryRepository repo() { return DictionaryRepository(*t->db); }

 private slots:
  // A copy of the shipped database without its sample dictionaries.
  void init() {
    t = std::make_unique<TestDatabase>();
    t->db->execute(QStringLiteral("delete from PP_DictDetail"));
    t->db->execute(QStringLiteral("delete from PP_DICTDIR"));
    // The commit makes the emptied tables the starting state every slot reads.
    t->db->commit();
  }
  void cleanup() { t.reset(); }

  // Only dictionaries without DIRTYPE are listed; the name check looks at DIRTYPE 22 only.
  void listAndNameCheck() {
    repo().addDictionary("D1", "  客户 ");
    repo().addDictionary("D2", "O'Brien \"快递\"");
    // Written with raw SQL to set DIRTYPE 22: this row must be missing from dictionaries() yet
    // found by appDictionaryExists, while the two added above are the reverse.
    t->db->execute(
        "insert into PP_DICTDIR (ID, Title, InnerID, DIRTYPE) values (GEN_ID(GEN_PP_DICTDIR_ID, 1), "
        "'系统', 'D3', 22)");
    t->db->commit();
    QStringList titles;
    for (const op::Dictionary &d : repo().dictionaries()) titles << d.title;
    // Titles come back unchanged, with leading and trailing spaces and both kinds of quote kept.
    QCOMPARE(titles, QStringList({"  客户 ", "O'Brien \"快递\""}));
    QVERIFY(!repo().appDictionaryExists("  客户 "));
    QVERIFY(repo().appDictionaryExists("系统"));
  }

  void entriesKeepPinyinAndOutliveTheirDictionary() {
    repo().addDictionary("D1", "客户");
    repo().addEntry({0, "E1", "北京'店", "北京市 'x'", "BJD", "D1"});
    repo().addEntry({0, "E2", "上海", "上海市", "SH", "D1"});
    // E3 belongs to D9, which has no directory row; it is still found later by its own InnerID.
    repo().addEntry({0, "E3", "其他", "其他", "QT", "D9"});
    // Changes only title and data; the checks below show that pym keeps BJD.
    repo().updateEntry("E1", "广州", "广州市");
    const std::vector<DictionaryEntry> entries = repo().entries("D1");
    QCOMPARE(entries.size(), size_t(2));
    QCOMPARE(entries[0].title, QString("广州"));
    QCOMPARE(entries[0].dictData, QString("广州市"));
    QCOMPARE(entries[0].pym, QString("BJD"));
    QVERIFY(entries[0].id < entries[1].id);
    // Deleting the directory row leaves its entries: both are still read under D1 afterwards.
    repo().deleteDictionary("D1");
    QVERIFY(repo().dictionaries().empty());
    QCOMPARE(repo().entries("D1").size(), size_t(2));
    repo().deleteEntry("E2");
    QCOMPARE(repo().entries("D1").size(), size_t(1));
    QCOMPARE(repo().entry("E3")->dictData, QString("其他"));
    QVERIFY(!repo().entry("E2").has_value());
  }
};

QTEST_GUILESS_MAIN(TestDictionaries)
#include "tst_dictionaries.moc"
