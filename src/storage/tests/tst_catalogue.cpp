/*
 * Checks the catalogue of categories and templates kept in PP_List and PP_Items: tree order and
 * filtering, exact storage of titles, renames, deletes, the stored-text size limit and what is
 * left after the engine refuses a write. Each test slot gets a fresh TestDatabase from init(), and
 * repo() builds a CatalogueRepository over its Database for each call. Rows are made through the
 * repository or, for cases it cannot make, with raw SQL followed by commit(). Results are read
 * back through the repository or through count().
 */
#include <QTest>

#include <stdexcept>

#include "core/ids.h"
#include "storage/catalogue_repository.h"
#include "storage/database.h"
#include "testsupport/recording_sink.h"
#include "testsupport/test_database.h"

using op::CatalogueEntry;
using op::CatalogueRepository;

namespace {

// Titles in the order the repository returned them, so the comparisons check order as well as
// content.
QStringList titles(const std::vector<CatalogueEntry> &nodes) {
  QStringList out;
  for (const CatalogueEntry &node : nodes) out << node.title;
  return out;
}

// Searches only the given level, not the children, and gives nullptr when no node has exactly this
// title.
const CatalogueEntry *findTitle(const std::vector<CatalogueEntry> &nodes, const QString &title) {
  for (const CatalogueEntry &node : nodes)
    if (node.title == title) return &node;
  return nullptr;
}

}  // namespace

class TestCatalogue : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TestDatabase> t;
  op::Database &db() { return *t->db; }
  CatalogueRepository repo() { return CatalogueRepository(db()); }

  // First column of the first row as an int, or -1 when the query gives no row; for select
  // count(*) that is the row count.
  int count(const QString &sql, const QVariantMap &params = {}) {
    auto q = db().NewStatement(sql);
    q->bindValues(params);
    q->open();
    return q->next() ? q->value(0).toInt() : -1;
  }

  // Makes a template under paraId with a fresh ID, the PYM value "PYM", the given data and the
  // custom data "CUSTOM", and returns the ID so the test can address it later.
  QString addTemplate(const QString &paraId, const QString &title, const QString &data = "AAAA") {
    const QString id = op::getId();
    repo().createTemplate(id, paraId, title, "PYM", data, "CUSTOM");
    return id;
  }

  // Makes inserts into PP_CustomData for the identity "FAILS" fail inside the engine.
  void installFailingTrigger() {
    // The exception is committed on its own before the trigger that raises it is created.
    db().execute("create exception E_TEST_REFUSED 'refused by test'");
    db().commit();
    db().execute(
        "create trigger T_TEST_REFUSE for PP_CustomData before insert as begin "
        "if (new.InnerID = 'FAILS') then exception E_TEST_REFUSED; end");
    db().commit();
  }

 private slots:
  void init() { t = std::make_unique<TestDatabase>(); }
  void cleanup() { t.reset(); }

  // Top level reversed; under a node its templates in ascending ID order, then its sub-categories reversed.
  void treeOrder() {
    // Fixed 32-character IDs give a known ID order, so the expected orders below follow from them.
    repo().createCategory("A0000000000000000000000000000000", "RPNULL", "A");
    repo().createCategory("B0000000000000000000000000000000", "RPNULL", "B");
    const QString a = "A0000000000000000000000000000000";
    repo().createCategory("C1000000000000000000000000000000", a, "S1");
    repo().createCategory("C2000000000000000000000000000000", a, "S2");
    addTemplate(a, "T1");
    addTemplate(a, "T2");
    addTemplate("C1000000000000000000000000000000", "T3");
    // Rows of another application, a template at the top level and a category that is its own parent.
    db().execute(
        "insert into PP_List (ID, InnerID, ParaID, Title, AppId) values (GEN_ID(GEN_PP_LIST_ID, 1), "
        "'OTHER', 'RPNULL', 'other app', 21)");
    db().execute(
        "insert into PP_Items (ID, InnerID, ParaID, Title, APPID) values (GEN_ID(GEN_PP_ITEMS_ID, 1), "
        "'OTHERT', :a, 'other template', 21)",
        {{"a", a}});
    db().execute(
        "insert into PP_List (ID, InnerID, ParaID, Title, AppId) values (GEN_ID(GEN_PP_LIST_ID, 1), "
        "'LOOP', 'LOOP', 'loop', 22)");
    // The raw inserts bypass the repository, so they are committed before loadTree() reads.
    db().commit();
    addTemplate("RPNULL", "top template");

    const std::vector<CatalogueEntry> tree = repo().loadTree();
    // B comes before A because categories are reversed, and the seeded root row, with the lowest
    // ID, comes last. The AppId 21 row, the self-parented LOOP row and the top-level template do
    // not appear.
    QCOMPARE(titles(tree), QStringList({"B", "A", "我的模板"}));
    const CatalogueEntry *nodeA = findTitle(tree, "A");
    // T1 and T2 come first in ascending ID order, then S2 before S1; so children[3] is S1, which
    // holds T3.
    QCOMPARE(titles(nodeA->children), QStringList({"T1", "T2", "S2", "S1"}));
    QCOMPARE(nodeA->children[0].kind, CatalogueEntry::Template);
    QCOMPARE(nodeA->children[0].itemType, 1);
    QCOMPARE(nodeA->children[0].md5, op::md5Hex("AAAA"));
    QCOMPARE(titles(nodeA->children[3].children), QStringList({"T3"}));
    // loadChildren gives the same single level that loadTree puts under the node.
    QCOMPARE(titles(repo().loadChildren(a)), QStringList({"T1", "T2", "S2", "S1"}));
    QCOMPARE(titles(repo().loadChildren("RPNULL")), QStringList({"B", "A", "我的模板"}));

    bool sawT3 = false;
    for (const op::CatalogueListing &row : repo().listTemplates()) {
      if (row.title == "T3") {
        // The path lists category titles from the top level down to the template's own category.
        QCOMPARE(row.path, QStringList({"A", "S1"}));
        sawT3 = true;
      }
      QVERIFY(row.title != "top template" && row.title != "other template");
    }
    QVERIFY(sawT3);
  }

  void titlesStoredExactly_data() {
    QTest::addColumn<QString>("title");
    QTest::newRow("quotes") << "O'Neil \"送货单\" '' ";
    QTest::newRow("sql") << "x'); delete from PP_List; --";
    QTest::newRow("symbols") << "发货单/出库 ~?>>&<%_";
  }
  void titlesStoredExactly() {
    QFETCH(QString, title);
    const QString a = "A0000000000000000000000000000000";
    // Titles are trimmed here because the repository keeps titles trimmed, as the rename below
    // shows.
    repo().createCategory(a, "RPNULL", title.trimmed());
    const QString id = addTemplate(a, title.trimmed());
    const CatalogueEntry *node = findTitle(repo().loadTree(), title.trimmed());
    QVERIFY(node);
    QCOMPARE(node->children.at(0).title, title.trimmed());
    // The untrimmed title plus "2" is passed in; the stored title equals it trimmed.
    repo().renameTemplate(id, title + "2");
    QCOMPARE(repo().loadChildren(a).at(0).title, (title + "2").trimmed());
    // The seeded root row plus this category make 2, so the SQL-like title deleted nothing.
    QCOMPARE(count("select count(*) from PP_List where AppId = 22"), 2);
  }

  void renameKeepsPinyin() {
    const QString id = addTemplate("X", "送货单");
    // Only Title changes; PYM keeps the value it was given at creation.
    repo().renameTemplate(id, "快递单");
    auto q = db().NewStatement("select PYM, Title from PP_Items where InnerID = :id");
    q->bind("id", id);
    q->open();
    QVERIFY(q->next());
    QCOMPARE(q->text("PYM"), QString("PYM"));
    QCOMPARE(q->text("Title"), QString("快递单"));
  }

  void deleteTemplateAndCategoryGuard() {
    const QString cat = "A0000000000000000000000000000000";
    repo().createCategory(cat, "RPNULL", "A");
    const QString id = addTemplate(cat, "T");
    QVERIFY(repo().categoryHasTemplates(cat));
    QVERIFY(repo().readCustomData(id).has_value());
    // Deleting a template removes its data and its custom data; the category then reports no
    // templates and can be deleted.
    repo().deleteTemplate(id);
    QVERIFY(!repo().readTemplateData(id).has_value());
    QVERIFY(!repo().readCustomData(id).has_value());
    QVERIFY(!repo().categoryHasTemplates(cat));
    repo().deleteCategory(cat);
    QVERIFY(!findTitle(repo().loadTree(), "A"));
  }

  void saveLimit_data() {
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<bool>("stored");
    // Exactly kMaxStoredTextLength saves; one character more is refused.
    QTest::newRow("at the limit") << op::kMaxStoredTextLength << true;
    QTest::newRow("one more") << op::kMaxStoredTextLength + 1 << false;
  }
  void saveLimit() {
    QFETCH(qsizetype, length);
    QFETCH(bool, stored);
    const QString id = addTemplate("X", "T", "OLD");
    const QString text(length, QLatin1Char('A'));
    // The sink records the message lines reported while it exists; a line is expected only when
    // the save is refused.
    RecordingSink sink;
    QCOMPARE(op::SaveTemplateData(db(), text, id), stored);
    const QString now = *repo().readTemplateData(id);
    if (stored) {
      QCOMPARE(now.size(), length);
      QCOMPARE(sink.lines(), QStringList());
      // The stored md5 follows the new data, hashed over its Latin-1 bytes.
      QCOMPARE(repo().loadChildren("X").at(0).md5, op::md5Hex(text.toLatin1()));
    } else {
      QCOMPARE(now, QString("OLD"));
      QCOMPARE(sink.lines(),
               QStringList({"错误|数据太大，超过数据库的限制，无法保存\r\n建议缩小图片尺寸以减少数据\r\n大小:8192K"}));
      // The create path refuses the same length by throwing std::length_error instead of returning
      // false.
      QVERIFY_THROWS_EXCEPTION(std::length_error, repo().createTemplate(op::getId(), "X", "T", "", text, ""));
    }
  }

  // A failed replacement of custom data keeps the previous row and is reported; a failed creation leaves
  // no template row behind.
  void failuresRollBack() {
    // The previous row is committed before the trigger exists, so only the replacement meets it.
    db().execute(
        "insert into PP_CustomData (ID, InnerID, CustomData) values (GEN_ID(GEN_PP_CUSTOMDATA_ID, 1), "
        "'FAILS', 'PREVIOUS')");
    db().commit();
    installFailingTrigger();
    RecordingSink sink;
    // The trigger refuses the insert into PP_CustomData; SaveCustomData returns false and reports
    // one line instead of throwing.
    QVERIFY(!op::SaveCustomData(db(), "NEW", "FAILS"));
    QCOMPARE(sink.lines().size(), 1);
    QVERIFY(sink.lines()[0].startsWith("错误|保存失败!\r\n"));
    // The old value still reads back, so the failed replacement left the previous row in place.
    QCOMPARE(*repo().readCustomData("FAILS"), QString("PREVIOUS"));

    // Creation with custom data for "FAILS" hits the trigger and throws, and its PP_Items row is
    // gone too.
    QVERIFY_THROWS_EXCEPTION(op::DbError, repo().createTemplate("FAILS", "X", "T", "", "DATA", "NEW"));
    QCOMPARE(count("select count(*) from PP_Items where InnerID = 'FAILS'"), 0);
    // The connection stays usable after both failures for an identity the trigger lets through.
    QVERIFY(op::SaveCustomData(db(), "OTHER", "OK"));
    QCOMPARE(*repo().readCustomData("OK"), QString("OTHER"));
  }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
