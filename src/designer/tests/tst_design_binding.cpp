// The designer's binding group on a stored template: kinds, the one-source rule, saving and the texts.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "controls/edit.h"
#include "controls/field_kinds.h"
#include "designer/design_binding_group.h"
#include "designer/design_open.h"
#include "designer/design_panel.h"
#include "designer/design_window.h"
#include "document/control_registry.h"
#include "document/field.h"
#include "document/interfaces.h"
#include "storage/database.h"
#include "storage/databind_repository.h"
#include "testsupport/recording_sink.h"
#include "testsupport/template_fixture.h"
#include "testsupport/test_database.h"

using namespace op;

namespace {

// Answers the file's full path in dataDir; the content is written only when the file opens, and
// the tests pass that path on as a data source.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content) {
  QFile file(dir.filePath(name));
  if (file.open(QIODevice::WriteOnly)) file.write(content);
  return file.fileName();
}

// What a user does with a drop-down list: picks an entry.
void choose(QComboBox *list, const QString &text) {
  // findText() matches the shown text exactly; setCurrentIndex() does not emit activated(), so the
  // signal a user's pick sends is emitted by hand afterwards.
  const int index = list->findText(text);
  // A failed QVERIFY2 returns from this helper only; the test is already marked failed, with the
  // missing entry as its message.
  QVERIFY2(index >= 0, qPrintable(text));
  list->setCurrentIndex(index);
  emit list->activated(index);
}

// The field's property object seen as a binding, or nullptr when the field is not an element or
// its property object is not a binding.
IQELDataBind *bindOf(QelField *field) {
  auto *element = dynamic_cast<IQELElment *>(field);
  return element ? dynamic_cast<IQELDataBind *>(element->GetDesign()) : nullptr;
}

// Each test builds its own: a test database with two CSV sources registered and one stored
// template whose document is the shipped qel.xml skeleton.
struct Fixture {
  Fixture() {
    registerFieldKinds();
    QFile::copy(QStringLiteral(OP_SOURCE_DIR "/resources/qel.xml"), dataDir.filePath(QStringLiteral("qel.xml")));
    // Four header columns, which bindsAColumnAndSavesIt counts in the column list once this source
    // is chosen.
    orders = writeFile(dataDir, "orders.csv", "单号,收货人,地址,BoPrint\n1,张三,北京,1\n");
    stock = writeFile(dataDir, "stock.csv", "品名,数量\n螺丝,10\n");
    DataBindRepository sources(*database.db);
    // The innerId each add() answers is what a binding stores as its name, as the tests compare
    // GetBindName() with ordersId and stockId.
    ordersId = sources.add(QStringLiteral("订单"), orders, QStringLiteral("DD"), 0).innerId;
    stockId = sources.add(QStringLiteral("库存"), stock, QStringLiteral("KC"), 0).innerId;
    StoredTemplateSpec spec;
    spec.helpTexts = {QString(), QString()};
    templateId = storeTemplate(*database.db, spec, dataDir.filePath(QStringLiteral("qel.xml")));
    // The inserts are committed before any window opens on the template.
    database.db->commit();
  }
  // The window is shown because the tests check isVisible() on the group's controls, which is
  // false for every widget of a hidden window.
  std::unique_ptr<TFrmDesign> open() {
    auto window = prepareDesigner(*database.db, dataDir.path(), templateId, QStringLiteral("快递单"));
    if (window) window->show();
    return window;
  }
  // TQELEdit fields in panel order; the tests take the first, and oneSourcePerTemplate needs at
  // least two.
  QList<QelField *> edits(TFrmDesign &window) {
    QList<QelField *> found;
    for (QelField *field : window.panel()->fields())
      if (field->className() == QStringLiteral("TQELEdit")) found << field;
    return found;
  }

  TestDatabase database;
  QTemporaryDir dataDir;
  RecordingSink sink;
  QString orders, stock, ordersId, stockId, templateId;
};

}  // namespace

class TstDesignBinding : public QObject {
  Q_OBJECT

 private slots:
  // QtTest runs init() before every test function and every data row, so each starts with the
  // group's class-wide listing state cleared.
  void init() { DesignBindingGroup::forgetLastListed(); }
  void captionsFollowTheSelection();
  void bindsAColumnAndSavesIt();
  void oneSourcePerTemplate();
  void missingWorkbookEmptiesTheLists();
  void explanation();
  void pastedFieldKeepsItsBinding_data();
  void pastedFieldKeepsItsBinding();
};

void TstDesignBinding::captionsFollowTheSelection() {
  Fixture f;
  auto window = f.open();
  QVERIFY(window);
  DesignBindingGroup *group = window->bindingGroup();
  // Before any field is selected the title carries the prompt and the kind-2 button is hidden.
  QCOMPARE(group->title(), QStringLiteral("数据绑定,请用鼠标选择一个模版上的组件"));
  QVERIFY(!group->kindButton(2)->isVisible());
  // The sources are listed after the registry entry.
  QCOMPARE(group->sourceList()->itemText(0), QStringLiteral("设置绑定的Excel文件"));
  QCOMPARE(group->sourceList()->itemText(1), QStringLiteral("订单"));
  window->selectField(f.edits(*window).first());
  // Selecting an edit drops the prompt and shows the kind buttons.
  QCOMPARE(group->title(), QStringLiteral("数据绑定"));
  QVERIFY(group->kindButton(2)->isVisible());
  // A text edit cannot follow a serial-number field.
  QVERIFY(!group->kindButton(3)->isEnabled());
}

void TstDesignBinding::bindsAColumnAndSavesIt() {
  Fixture f;
  auto window = f.open();
  QelField *edit = f.edits(*window).first();
  window->selectField(edit);
  DesignBindingGroup *group = window->bindingGroup();
  // Kind 2 binds to a column of a source, as the data rows of pastedFieldKeepsItsBinding name it;
  // it shows the source list and hides the entry box.
  QTest::mouseClick(group->kindButton(2), Qt::LeftButton);
  QVERIFY(group->sourceList()->isVisible());
  QVERIFY(!group->entryBox()->isVisible());
  choose(group->sourceList(), QStringLiteral("订单"));
  // Choosing a source fills the table list and the column list at once, here four columns from the
  // CSV header.
  QCOMPARE(group->tableList()->itemText(0), QStringLiteral("ORDERS"));
  QCOMPARE(group->columnList()->count(), 4);
  // The binding is written as soon as the column is chosen: kind 2, the source's innerId, the
  // table, and the column name as the help text.
  choose(group->columnList(), QStringLiteral("收货人"));
  IQELDataBind *bind = bindOf(edit);
  QCOMPARE(bind->GetBindType(), 2);
  QCOMPARE(bind->GetBindName(), f.ordersId);
  QCOMPARE(bind->GetBindTable(), QStringLiteral("ORDERS"));
  QCOMPARE(bind->GetBindHelpText(), QStringLiteral("收货人"));
  QVERIFY(window->isModified());
  QVERIFY(window->save());

  // Opened again, the group shows the stored binding.
  window.reset();
  auto again = f.open();
  QelField *reopened = f.edits(*again).first();
  again->selectField(reopened);
  DesignBindingGroup *shown = again->bindingGroup();
  // The group is filled from the stored binding when the field is selected.
  QVERIFY(shown->kindButton(2)->isChecked());
  QCOMPARE(shown->sourceList()->currentText(), QStringLiteral("订单"));
  QCOMPARE(shown->tableList()->currentText(), QStringLiteral("ORDERS"));
  QCOMPARE(shown->columnList()->currentText(), QStringLiteral("收货人"));
  QVERIFY(!again->isModified());  // showing a binding changes nothing
}

void TstDesignBinding::oneSourcePerTemplate() {
  Fixture f;
  auto window = f.open();
  const QList<QelField *> edits = f.edits(*window);
  DesignBindingGroup *group = window->bindingGroup();
  window->selectField(edits[0]);
  QTest::mouseClick(group->kindButton(2), Qt::LeftButton);
  choose(group->sourceList(), QStringLiteral("订单"));
  choose(group->columnList(), QStringLiteral("地址"));
  // A shown value is set directly on the first field so the next steps can show that it gets
  // cleared.
  bindOf(edits[0])->SetBindValue(QStringLiteral("北京"));

  window->selectField(edits[1]);
  QTest::mouseClick(group->kindButton(2), Qt::LeftButton);
  // The second field picks the other source; the template holds one source, so this choice also
  // rebinds the first field.
  choose(group->sourceList(), QStringLiteral("库存"));
  QCOMPARE(group->tableList()->itemText(0), QStringLiteral("STOCK"));
  choose(group->columnList(), QStringLiteral("品名"));
  // The first field now reads the second source too and lost its shown value.
  QCOMPARE(bindOf(edits[0])->GetBindName(), f.stockId);
  QVERIFY(bindOf(edits[0])->GetBindValue().isEmpty());
  QCOMPARE(bindOf(edits[1])->GetBindName(), f.stockId);
}

// A registered source whose file is gone: choosing it empties the table and column lists and
// raises no message.
void TstDesignBinding::missingWorkbookEmptiesTheLists() {
  Fixture f;
  auto window = f.open();
  window->selectField(f.edits(*window).first());
  DesignBindingGroup *group = window->bindingGroup();
  QTest::mouseClick(group->kindButton(2), Qt::LeftButton);
  choose(group->sourceList(), QStringLiteral("订单"));
  QVERIFY(group->columnList()->count() > 0);
  // Only the file goes; the source stays registered in the database.
  QFile::remove(f.stock);
  choose(group->sourceList(), QStringLiteral("库存"));
  QCOMPARE(group->columnList()->count(), 0);
  QCOMPARE(group->tableList()->count(), 0);
  // On failure the message lists every text the sink recorded.
  QVERIFY2(f.sink.messages.isEmpty(), qPrintable(f.sink.texts().join('\n')));
}

void TstDesignBinding::explanation() {
  Fixture f;
  auto window = f.open();
  window->selectField(f.edits(*window).first());
  QTest::mouseClick(window->bindingGroup()->explainButton(), Qt::LeftButton);
  // The sink records the caption, a bar, then the text; the whole explanation is shown as one
  // message.
  QCOMPARE(f.sink.lines(), QStringList{QStringLiteral("提示|") + DesignBindingGroup::kExplanation});
  QVERIFY(DesignBindingGroup::kExplanation.startsWith(QStringLiteral("  请勿为一个模版设置多个Excel文件")));
}

void TstDesignBinding::pastedFieldKeepsItsBinding_data() {
  QTest::addColumn<int>("kind");
  // Kind 1 binds to a dictionary category, kind 2 to a column of a source.
  QTest::newRow("dictionary category") << 1;
  QTest::newRow("column of a source") << 2;
}

// A bound field copied and pasted with the keys: the copy reads the same data, also once saved and reopened.
void TstDesignBinding::pastedFieldKeepsItsBinding() {
  QFETCH(int, kind);
  Fixture f;
  QString copyId;
  IQELDataBind *original = nullptr;
  int type = 0;
  QString name, table, helpText;
  {
    auto window = f.open();
    window->activateWindow();
    // The copy and paste shortcuts below reach the window only while it is active.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QelField *edit = f.edits(*window).first();
    window->selectField(edit);
    DesignBindingGroup *group = window->bindingGroup();
    QRadioButton *button = group->kindButton(kind);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));  // on its circle
    if (kind == 1) {
      QVERIFY(group->categoryList()->count() > 0);
      // The last listed category is taken, whichever it is; the list has to hold at least one.
      choose(group->categoryList(), group->categoryList()->itemText(group->categoryList()->count() - 1));
    } else {
      choose(group->sourceList(), QStringLiteral("订单"));
      choose(group->columnList(), QStringLiteral("地址"));
    }
    original = bindOf(edit);
    // The binding's values are kept to compare with the copy now and with the reopened copy after
    // the window is gone.
    type = original->GetBindType();
    name = original->GetBindName();
    table = original->GetBindTable();
    helpText = original->GetBindHelpText();
    QCOMPARE(type, kind);
    QVERIFY(!name.isEmpty());

    // The field list before pasting proves that the current field afterwards is a new one.
    const QList<QelField *> before = window->panel()->fields();
    QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
    QelField *copy = window->currentField();
    QVERIFY(copy && !before.contains(copy));
    copyId = copy->GetID();
    // The copy gets an identity of its own.
    QVERIFY(copyId != edit->GetID());
    QCOMPARE(bindOf(copy)->GetBindType(), type);
    QCOMPARE(bindOf(copy)->GetBindName(), name);
    // The copy has a binding entry of its own in the settings text, keyed by its identity in upper
    // case.
    QVERIFY(window->settingsText().contains(QStringLiteral("QELDATABIND_") + copyId.toUpper()));
    QVERIFY(window->save());
  }
  // The first window was destroyed at the end of the block, so this one reads only what was saved.
  auto again = f.open();
  // The registry finds the copy by the identity it had before saving, so the identity survives the
  // round trip.
  QelField *reopened = designRegistry().findById(copyId);
  QVERIFY(reopened);
  IQELDataBind *bind = bindOf(reopened);
  QCOMPARE(bind->GetBindType(), type);
  QCOMPARE(bind->GetBindName(), name);
  QCOMPARE(bind->GetBindTable(), table);
  QCOMPARE(bind->GetBindHelpText(), helpText);
  again->selectField(reopened);
  QVERIFY(again->bindingGroup()->kindButton(kind)->isChecked());
  QVERIFY2(f.sink.messages.isEmpty(), qPrintable(f.sink.texts().join('\n')));
}

QTEST_MAIN(TstDesignBinding)
#include "tst_design_binding.moc"
