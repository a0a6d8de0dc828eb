// Export and import against a copy of the shipped database: what an export reads, where an import goes
// (existing category in any case, or a new first-level one), and that a failed import leaves nothing.

#include <QTest>

#include "core/base64.h"
#include "core/ids.h"
#include "exchange/template_exchange.h"
#include "storage/database.h"
#include "testsupport/test_database.h"

using namespace op::exchange;

namespace {

// init hangs the "商店" category from this id, and listsCategoriesAndRoot expects the repository to
// report it as rootId.
const QString kRootId = QStringLiteral("5F3C2A1B8E9D4C7A6B5E4F3D2C1B0A99");  // the shipped top-level category
const QString kShopId = QStringLiteral("AAAA0000AAAA0000AAAA0000AAAA0000");
const QString kTemplateId = QStringLiteral("BBBB0000BBBB0000BBBB0000BBBB0000");

// One PP_Items row as the tests compare it; itemType -1 and appId 0 remain when no row was found,
// so a missing row fails those comparisons.
struct ItemRow {
  QString paraId;
  QString title;
  QString pym;
  QString md5;
  QString rpData;
  int itemType = -1;
  int appId = 0;
};

// Returns a default ItemRow when no template has this InnerID.
ItemRow itemRow(op::Database &db, const QString &innerId) {
  auto q = db.NewStatement(
      QStringLiteral("select ParaID, Title, PYM, Md5, RPData, ItemType, APPID from PP_Items where InnerID = :InnerID"));
  q->bind(QStringLiteral("InnerID"), innerId);
  q->open();
  ItemRow row;
  if (!q->next()) return row;
  row = {q->text("ParaID"), q->text("Title"),     q->text("PYM"),   q->text("Md5"),
         q->text("RPData"), q->toInt("ItemType"), q->toInt("APPID")};
  return row;
}

QString customData(op::Database &db, const QString &innerId) {
  auto q = db.NewStatement(QStringLiteral("select CustomData from PP_CustomData where InnerID = :InnerID"));
  q->bind(QStringLiteral("InnerID"), innerId);
  q->open();
  return q->next() ? q->text("CustomData") : QStringLiteral("<none>");
}

// Builds the file and parses it again, so the tests import a QelFile in the same form a file read
// from disk has.
QelFile sampleFile(const QString &dir = QStringLiteral("商店")) {
  QelContent content;
  content.title = QStringLiteral("快递单");
  content.category = dir;
  content.templateText = op::documentToStorageText(QStringLiteral("<?xml version=\"1.0\"?><DOC>快递</DOC>"));
  content.customText = op::documentToStorageText(QStringLiteral("<root/>"));
  const QelReadResult read = parseQelFile(buildQelFile(content));
  return read.file;
}

}  // namespace

// init gives each test a fresh database holding the "  商店 " category under the root, and cleanup
// drops it.
class TestTemplateExchange : public QObject {
  Q_OBJECT

  std::unique_ptr<TestDatabase> t;

  // Each category is inserted with AppId 22 and committed at once.
  void addCategory(const QString &innerId, const QString &paraId, const QString &title) {
    t->db->execute(QStringLiteral("insert into PP_List (ID, InnerID, ParaID, Title, AppId) "
                                  "values (GEN_ID(GEN_PP_LIST_ID, 1), :I, :P, :T, 22)"),
                   {{"I", innerId}, {"P", paraId}, {"T", title}});
    t->db->commit();
  }
  int count(const QString &table) { return op::CountRows(*t->db, table); }

 private slots:
  void init() {
    t = std::make_unique<TestDatabase>();
    // The padded title checks trimming: the listing and the export both expect plain "商店".
    addCategory(kShopId, kRootId, QStringLiteral("  商店 "));
  }
  void cleanup() { t.reset(); }

  void exportReadsTemplateItsCategoryAndCustomData() {
    const QString rp = op::documentToStorageText(QStringLiteral("<DOC/>"));
    auto q = t->db->NewStatement();
    // The title is stored padded as ' 快递单  ', and the export is expected to return it trimmed as
    // "快递单"; rp is bound to the Blob parameter as RPData.
    t->db->ExecWithText(*q,
                        QStringLiteral("insert into PP_Items (ID, InnerID, ParaID, Title, RPData, ItemType, APPID) "
                                       "values (GEN_ID(GEN_PP_ITEMS_ID, 1), :I, :P, ' 快递单  ', :Blob, 1, 22)"),
                        rp, true, QStringLiteral("Blob"), {{"I", kTemplateId}, {"P", kShopId}});
    // A sub-category of the template's own category must not be taken for it.
    addCategory(QStringLiteral("CCCC0000CCCC0000CCCC0000CCCC0000"), kShopId, QStringLiteral("子类"));

    std::optional<QelContent> content = prepareExport(*t->db, kTemplateId);
    QVERIFY(content);
    QCOMPARE(content->title, QStringLiteral("快递单"));
    QCOMPARE(content->category, QStringLiteral("商店"));
    QCOMPARE(content->templateText, rp);
    QCOMPARE(content->customText, QString());  // no custom data row

    // An InnerID with no template gives nullopt rather than empty content.
    QVERIFY(!prepareExport(*t->db, QStringLiteral("FFFF0000FFFF0000FFFF0000FFFF0000")));
  }

  void listsCategoriesAndRoot() {
    const auto targets = op::ExchangeRepository(*t->db).listImportTargets();
    QCOMPARE(targets.rootId, kRootId);
    // Two categories are listed: the shipped root "我的模板" first, then "商店" from init.
    QCOMPARE(targets.categories.size(), size_t(2));
    QCOMPARE(targets.categories[0].title, QStringLiteral("我的模板"));
    QCOMPARE(targets.categories[1].title, QStringLiteral("商店"));
  }

  // An existing name places the template in that category with ItemType 0; a new name creates a
  // category and the template gets ItemType 1.
  void importGoesWhereTheCategoryNameSays_data() {
    QTest::addColumn<QString>("category");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<int>("itemType");
    QTest::newRow("same name") << QStringLiteral("商店") << true << 0;
    QTest::newRow("top-level category") << QStringLiteral("我的模板") << true << 0;
    QTest::newRow("new name") << QStringLiteral("票据") << false << 1;
  }
  void importGoesWhereTheCategoryNameSays() {
    QFETCH(QString, category);
    QFETCH(bool, existing);
    QFETCH(int, itemType);
    // "Invoices" adds a second category next to "商店", so the new name "票据" must match neither of
    // them.
    addCategory(QStringLiteral("DDDD0000DDDD0000DDDD0000DDDD0000"), kRootId, QStringLiteral("Invoices"));
    const QelFile file = sampleFile();
    const auto targets = op::ExchangeRepository(*t->db).listImportTargets();
    const int categoriesBefore = count(QStringLiteral("PP_List"));

    // The title is passed as " 快递单 " and stored as "快递单", with PYM "KDD".
    const QString id = importTemplate(*t->db, file, {category, QStringLiteral(" 快递单 ")}, targets);
    QVERIFY(op::isIdentifier(id));
    const ItemRow row = itemRow(*t->db, id);
    QCOMPARE(row.itemType, itemType);
    QCOMPARE(row.appId, 22);
    QCOMPARE(row.title, QStringLiteral("快递单"));
    QCOMPARE(row.pym, QStringLiteral("KDD"));
    QCOMPARE(row.rpData, file.templateText);
    // Md5 is the hex digest of the storage text's Latin-1 bytes, the same text stored in RPData.
    QCOMPARE(row.md5, op::md5Hex(file.templateText.toLatin1()));
    QCOMPARE(customData(*t->db, id), file.customText);
    // PP_List gains exactly one row for a new name and none for an existing one.
    QCOMPARE(count(QStringLiteral("PP_List")), categoriesBefore + (existing ? 0 : 1));
    // A new category hangs from the root and keeps the title exactly as typed.
    if (!existing) {
      auto q = t->db->NewStatement(QStringLiteral("select ParaID, Title from PP_List where InnerID = :I"));
      q->bind("I", row.paraId);
      q->open();
      QVERIFY(q->next());
      QCOMPARE(q->text("ParaID"), kRootId);
      QCOMPARE(q->text("Title"), category);
    }
  }

  // "INVOICES" must find the existing "Invoices", so the template lands there with ItemType 0 and
  // no category is created.
  void caseInsensitiveMatchOfLatinNames() {
    addCategory(QStringLiteral("DDDD0000DDDD0000DDDD0000DDDD0000"), kRootId, QStringLiteral("Invoices"));
    const auto targets = op::ExchangeRepository(*t->db).listImportTargets();
    const QString id = importTemplate(*t->db, sampleFile(), {QStringLiteral("INVOICES"), QStringLiteral("a")}, targets);
    QCOMPARE(itemRow(*t->db, id).paraId, QStringLiteral("DDDD0000DDDD0000DDDD0000DDDD0000"));
    QCOMPARE(itemRow(*t->db, id).itemType, 0);
  }

  // Without any top-level category a new one hangs from "RPNULL", so the tree shows it.
  void newCategoryWithoutRootGoesToTopLevel() {
    // Once every category is gone there is no top-level row, and the listing reports "RPNULL" as
    // the root.
    t->db->execute(QStringLiteral("delete from PP_List"));
    t->db->commit();
    const auto targets = op::ExchangeRepository(*t->db).listImportTargets();
    QCOMPARE(targets.rootId, QStringLiteral("RPNULL"));
    const QString id = importTemplate(*t->db, sampleFile(), {QStringLiteral("新类"), QStringLiteral("a")}, targets);
    auto q = t->db->NewStatement(QStringLiteral("select ParaID from PP_List where InnerID = :I"));
    q->bind("I", itemRow(*t->db, id).paraId);
    q->open();
    QVERIFY(q->next());
    QCOMPARE(q->text("ParaID"), QStringLiteral("RPNULL"));
  }

  // The custom data cannot be stored: neither the new category nor the template stays.
  void failedImportLeavesNothing() {
    // The exception and the trigger make every insert into PP_CustomData fail; both are committed
    // before the import, so they are in force when it runs.
    t->db->execute(QStringLiteral("create exception no_custom_data 'refused'"));
    t->db->commit();
    t->db->execute(
        QStringLiteral("create trigger refuse_custom for PP_CustomData before insert as "
                       "begin exception no_custom_data; end"));
    t->db->commit();
    const int lists = count(QStringLiteral("PP_List")), items = count(QStringLiteral("PP_Items"));
    const auto targets = op::ExchangeRepository(*t->db).listImportTargets();
    QVERIFY_THROWS_EXCEPTION(
        op::DbError, importTemplate(*t->db, sampleFile(), {QStringLiteral("新类"), QStringLiteral("a")}, targets));
    // Unchanged counts show that the new category and the template row written before the failing
    // insert were both rolled back.
    QCOMPARE(count(QStringLiteral("PP_List")), lists);
    QCOMPARE(count(QStringLiteral("PP_Items")), items);
  }

  // A padded file category is proposed trimmed; an empty one falls back to the first listed
  // category, the root "我的模板".
  void proposedChoice_data() {
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("expected");
    QTest::newRow("file's category") << QStringLiteral(" 票据 ") << QStringLiteral("票据");
    QTest::newRow("none: first listed") << QString() << QStringLiteral("我的模板");
  }
  void proposedChoice() {
    QFETCH(QString, dir);
    QFETCH(QString, expected);
    TQelFileInfo info;
    info.Dir = dir;
    // The padded title must come back trimmed as "标题" in both rows.
    info.Title = QStringLiteral(" 标题 ");
    const auto choice = op::exchange::proposedChoice(info, op::ExchangeRepository(*t->db).listImportTargets());
    QCOMPARE(choice.category, expected);
    QCOMPARE(choice.title, QStringLiteral("标题"));
  }
};

QTEST_GUILESS_MAIN(TestTemplateExchange)
#include "tst_template_exchange.moc"
