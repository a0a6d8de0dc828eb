/*
 * Drives the dictionary editor and picker against a per-test database, checking both what the
 * widgets show and what the repository has stored afterwards. init() empties the two dictionary
 * tables so each test starts without categories, and cleanup() drops the database. A RecordingSink
 * collects every message as "caption|text" lines; with its answer set to true, the delete tests
 * expect the confirmations to let the deletes go ahead. Name entry is fed through setNameAsker
 * instead of a modal input box.
 */
#include <QTest>

#include "dictionary/ui/dict_dialog.h"
#include "storage/database.h"
#include "storage/dictionary_repository.h"
#include "testsupport/recording_sink.h"
#include "testsupport/test_database.h"

using op::TFrmDict;

namespace {

}  // namespace

class TestDictDialog : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TestDatabase> t;
  // A fresh repository over the same database reads what the dialog actually committed, not the
  // dialog's cached lists.
  op::DictionaryRepository repo() { return op::DictionaryRepository(*t->db); }

  // Replaces the asker with one that always returns the given name, then runs the 添加分类 command
  // directly.
  void addNamed(TFrmDict &window, const QString &name) {
    window.setNameAsker([name](const QString &, const QString &) { return std::optional<QString>(name); });
    window.addDictionary();
  }

 private slots:
  // A copy of the shipped database without its sample dictionaries.
  void init() {
    t = std::make_unique<TestDatabase>();
    t->db->execute(QStringLiteral("delete from PP_DictDetail"));
    t->db->execute(QStringLiteral("delete from PP_DICTDIR"));
    t->db->commit();
  }
  void cleanup() { t.reset(); }

  // An empty message column means no message may be recorded; an empty stored column means nothing
  // may be saved. The 25/26 rows pin the length limit at its boundary.
  void dictionaryNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored");
    QTest::newRow("25 characters") << QString(25, QChar(u'字')) << "" << QString(25, QChar(u'字'));
    QTest::newRow("26 characters") << QString(26, QChar(u'字')) << "错误|新分类名称过长，最长25"
                                   << "";
    QTest::newRow("blanks only") << "   "
                                 << "提示|请输入有效的分类名称"
                                 << "";
    // Blanks and quotes survive unchanged, which shows the name is neither trimmed nor escaped on
    // its way to storage.
    QTest::newRow("blanks around, quotes") << " O'Neil \"客户\" "
                                           << ""
                                           << " O'Neil \"客户\" ";
  }
  void dictionaryNames() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    RecordingSink sink;
    sink.answer = true;
    TFrmDict window(*t->db);
    addNamed(window, name);
    QCOMPARE(sink.lines().join(";"), message);
    QStringList titles;
    for (const op::Dictionary &d : repo().dictionaries()) titles << d.title;
    QCOMPARE(titles, stored.isEmpty() ? QStringList() : QStringList{stored});
    // The grid must be reloaded after the add, so its row count equals what was stored.
    QCOMPARE(window.dictionaryGrid()->rowCount(), int(titles.size()));
  }

  // A second dictionary of the same name is accepted: the name check looks at DIRTYPE 22 only.
  void sameNameAccepted() {
    RecordingSink sink;
    sink.answer = true;
    TFrmDict window(*t->db);
    addNamed(window, "客户");
    // Both adds succeed with no sink lines, so neither a message nor an error is raised.
    addNamed(window, "客户");
    QCOMPARE(repo().dictionaries().size(), size_t(2));
    QVERIFY(sink.lines().isEmpty());
  }

  // New entry with pinyin initials; a change keeps the old PYM; the title box feeds the data box.
  void entryEditing() {
    RecordingSink sink;
    sink.answer = true;
    TFrmDict window(*t->db);
    addNamed(window, "城市");
    QVERIFY(!window.titleBox()->isEnabled());
    QVERIFY(!window.button("保存")->isEnabled());
    window.newEntry();
    QVERIFY(window.titleBox()->isEnabled() && !window.button("新建")->isEnabled());
    window.titleBox()->setText("北京Road 3");
    // A real key press emits textEdited, which copies the title into the data box. The later
    // insert is followed by a hand-emitted textEdited, so the data box ends as "北京Road 3 号".
    QTest::keyClicks(window.titleBox(), " ");  // typing copies the whole title into the data box
    window.titleBox()->insert("号");
    emit window.titleBox()->textEdited(window.titleBox()->text());
    QCOMPARE(window.dataBox()->text(), QString("北京Road 3 号"));
    window.dataBox()->setText("北京市'朝阳区'");
    window.saveEntry();
    QCOMPARE(window.mode(), TFrmDict::Mode::None);
    QVERIFY(!window.titleBox()->isEnabled());
    auto entries = repo().entries(window.currentDictionary()->innerId);
    QCOMPARE(entries.size(), size_t(1));
    // The initials come from the title, not the data: "北京Road 3 号" gives BJ, ROAD, 3 and H, with
    // the blank dropped.
    QCOMPARE(entries[0].pym, QString("BJROAD3H"));
    QCOMPARE(entries[0].dictData, QString("北京市'朝阳区'"));
    QCOMPARE(window.entryGrid()->rowCount(), 1);

    window.changeEntry();
    window.titleBox()->setText("上海");
    window.saveEntry();
    entries = repo().entries(window.currentDictionary()->innerId);
    QCOMPARE(entries[0].title, QString("上海"));
    // The initials stay those of the first title even though it is now 上海.
    QCOMPARE(entries[0].pym, QString("BJROAD3H"));
    QCOMPARE(window.selectedEntry()->title, QString("上海"));

    window.deleteEntry();
    QVERIFY(repo().entries(window.currentDictionary()->innerId).empty());
    QVERIFY(sink.lines().contains("提示|确定删除?"));
  }

  // Deleting a dictionary leaves its entries; selection mode hides the editing parts.
  void deleteDictionaryAndSelectionMode() {
    RecordingSink sink;
    sink.answer = true;
    // The dictionary and entry are written before the window opens, so its constructor selects D1
    // and its first entry E1.
    repo().addDictionary("D1", "客户");
    repo().addEntry({0, "E1", "张三", "张三 13800000000", "ZS", "D1"});
    TFrmDict window(*t->db);
    window.setSelectionMode(true);
    QVERIFY(window.button("新建")->isHidden() && window.titleBox()->isHidden());
    QCOMPARE(window.hintLine()->text(), QString("请选择一条数据,请在字典表设置中修改数据"));
    QCOMPARE(window.selectedEntry()->innerId, QString("E1"));
    window.setSelectionMode(false);
    window.deleteDictionary();
    QVERIFY(sink.lines().contains("提示|确定删除?\r\n删除将导致子项无效!"));
    QVERIFY(repo().dictionaries().empty());
    // Deleting the category leaves its entry rows in place under D1.
    QCOMPARE(repo().entries("D1").size(), size_t(1));
    QVERIFY(!window.selectedEntry());
  }

  // 新建 needs a category to put the entry into: disabled without one, enabled once one is added.
  void newEntryNeedsACategory() {
    RecordingSink sink;
    sink.answer = true;
    TFrmDict window(*t->db);
    QCOMPARE(window.dictionaryGrid()->rowCount(), 0);
    QVERIFY(!window.button("新建")->isEnabled());
    window.setNameAsker([](const QString &, const QString &) { return std::optional<QString>("单位"); });
    // Real mouse clicks exercise the signal connections, not just the command methods.
    QTest::mouseClick(window.button("+添加分类"), Qt::LeftButton);
    QVERIFY(window.button("新建")->isEnabled());
    QTest::mouseClick(window.button("新建"), Qt::LeftButton);
    QVERIFY(window.titleBox()->isEnabled());
    QTest::mouseClick(window.button("取消"), Qt::LeftButton);
    QTest::mouseClick(window.button("-删除分类"), Qt::LeftButton);
    QCOMPARE(window.dictionaryGrid()->rowCount(), 0);
    QVERIFY(!window.button("新建")->isEnabled());
    // The whole round trip, adding, editing, cancelling and deleting, raises no error line.
    QVERIFY(sink.lines().filter("错误").isEmpty());
  }

  // The shipped database comes with categories that have entries, their pinyin initials filled.
  void shippedSampleDictionaries() {
    // Uses its own database with the sample rows kept, unlike init(), which empties the tables.
    TestDatabase shipped;
    TFrmDict window(*shipped.db);
    QStringList titles;
    for (int row = 0; row < window.dictionaryGrid()->rowCount(); ++row)
      titles << window.dictionaryGrid()->item(row, 0)->text().trimmed();
    for (const char *wanted : {"常用客户", "商品", "单位"}) QVERIFY2(titles.contains(wanted), wanted);
    QVERIFY(window.button("新建")->isEnabled());
    op::DictionaryRepository repository(*shipped.db);
    for (const op::Dictionary &dictionary : repository.dictionaries()) {
      const auto entries = repository.entries(dictionary.innerId);
      QVERIFY2(entries.size() >= 3, qPrintable(dictionary.title));
      for (const op::DictionaryEntry &entry : entries) QVERIFY(!entry.pym.trimmed().isEmpty());
    }
    // Changing the current category fires the grid's handler, which must refill the entry grid.
    window.dictionaryGrid()->setCurrentCell(titles.indexOf("商品"), 0);
    QVERIFY(window.entryGrid()->rowCount() >= 3);
  }

  void pickerOnEmptyList() {
    // Built without a parent and never shown; pick() on an empty list is nullopt.
    op::TFrmDictFind picker({});
    QCOMPARE(picker.windowTitle(), QString("选择数据"));
    QVERIFY(!picker.pick());
    op::TFrmDictFind two({{1, "A", "甲", "甲数据", "J", "D"}, {2, "B", "乙", "乙数据", "Y", "D"}});
    two.grid()->setCurrentCell(1, 1);
    QCOMPARE(two.pick()->dictData, QString("乙数据"));
  }
};

QTEST_MAIN(TestDictDialog)
#include "tst_dict_dialog.moc"
