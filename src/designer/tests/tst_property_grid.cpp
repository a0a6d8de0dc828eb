/*
 * Exercises PropertyGrid and its PropertyModel on fields made through ClassRegistry: which rows
 * each field kind gets, their captions, check boxes and name colours, and how text typed or
 * choices picked in the tree view's editors reach the field. Helpers drive the grid as a user
 * does: making a row current opens its editor, keys are sent into it, and values are read back
 * from the field's persistent design object, so each test checks the field and the model's display
 * text. Refusal messages land in a RecordingSink that init() clears before every test row, and a
 * QSignalSpy on PropertyGrid::changed shows that a refused edit emits nothing. The link tests need
 * several live fields of one kind, with names set so their captions end in known numbers.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTreeView>
#include <QtTest>

#include <memory>

#include "controls/currency_edit.h"
#include "controls/currency_label.h"
#include "controls/date_edit.h"
#include "controls/edit.h"
#include "controls/field_kinds.h"
#include "designer/property_grid.h"
#include "designer/property_model.h"
#include "document/class_registry.h"
#include "document/control_registry.h"
#include "document/properties.h"
#include "testsupport/recording_sink.h"

using namespace op;

namespace {

// Reads the stored value rather than the model's text; query<IQELElment> is dereferenced
// unchecked, so the field must offer that interface.
QString valueOf(QelField &field, const QString &property) {
  return propertyText(*query<IQELElment>(&field)->GetDesign()->GetPersistent(), property);
}

QString captionAt(const PropertyModel &model, const QString &property) {
  // The value index comes from the property name, and its NameColumn sibling holds the caption; an
  // unknown property gives an invalid index and so an empty string.
  return model.indexOf(property).siblingAtColumn(PropertyModel::NameColumn).data().toString();
}

// Types `text` (Chinese included) into `editor` key by key.
void typeText(QWidget *editor, const QString &text) {
  // Key_unknown with the character as text lets characters that have no key code, such as Chinese,
  // still reach the editor as typed input.
  for (QChar c : text) QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

template <class Editor>
Editor *visibleEditor(PropertyGrid &inspector) {
  // Editors are children of the view's viewport; the first visible one of the wanted type wins,
  // and nullptr means none of that type is open.
  for (Editor *editor : inspector.view()->viewport()->findChildren<Editor *>())
    if (editor->isVisible()) return editor;  // closed editors linger hidden until deleted
  return nullptr;
}

// Moves to the row of `property`, which opens its editor; on the row already current, F2 opens it.
template <class Editor>
Editor *openEditor(PropertyGrid &inspector, const QString &property) {
  const QModelIndex index = inspector.model()->indexOf(property);
  // A property with no row opens nothing, so callers get nullptr and their QVERIFY fails.
  if (!index.isValid()) return nullptr;
  inspector.view()->setCurrentIndex(index);
  // Only if making the row current opened no editor, as on a row that was already current, is F2
  // sent.
  if (!visibleEditor<Editor>(inspector)) QTest::keyClick(inspector.view(), Qt::Key_F2);
  return visibleEditor<Editor>(inspector);
}

// Picks `text` from the drop-down list of `property` the way a user does: open the list, move, press Enter.
bool chooseFromList(PropertyGrid &inspector, const QString &property, const QString &text) {
  auto *combo = openEditor<QComboBox>(inspector, property);
  if (!combo) return false;
  // findText gives -1 for text not in the list; returning false makes the caller's QVERIFY fail
  // instead of picking another row.
  const int target = combo->findText(text);
  if (target < 0) return false;
  // The popup is shown first so Return goes to a visible list and commits the row the way a user's
  // choice does.
  combo->showPopup();
  QAbstractItemView *list = combo->view();
  list->setCurrentIndex(list->model()->index(target, 0));
  QTest::keyClick(list, Qt::Key_Return);
  return true;
}

// A money edit whose property object also offers a link to a money label (QELCurrencyLink).
class LinkingMoneyEdit : public TQELCurrencyEdit {
 public:
  using TQELCurrencyEdit::TQELCurrencyEdit;
  // Id of the linked money label; empty means no link.
  QString labelId;

 protected:
  // Making the design object a Designed is what puts the two extra properties into the grid for
  // this edit.
  std::unique_ptr<TQelBaseDesigned> createDesign() override { return std::make_unique<Designed>(*this); }

 private:
  class Designed : public TPCurrencyEditDesigned {
   public:
    explicit Designed(LinkingMoneyEdit &edit) : TPCurrencyEditDesigned(edit), edit_(edit) {}
    const PropertyTable &publishedProperties() const override {
      // Built once as a function-local static and shared by every Designed: the base money edit
      // table extended by the enumeration QELCurrencyLink (CLNone, CLOne) and the text DateLinkId.
      static const PropertyTable table =
          PropertyTableBuilder<Designed>(TPCurrencyEditDesigned::publishedProperties())
              .enumeration("QELCurrencyLink", {"CLNone", "CLOne"}, &Designed::link, &Designed::setLink)
              .text("DateLinkId", &Designed::linkId, &Designed::setLinkId)
              .build();
      return table;
    }
    // The enumeration index is derived from labelId, 0 when empty and 1 otherwise, so after a
    // refused link the row still reads from the unchanged id.
    int link() const { return edit_.labelId.isEmpty() ? 0 : 1; }
    void setLink(int) {}
    QString linkId() const { return edit_.labelId; }
    void setLinkId(const QString &id) { edit_.labelId = id; }

   private:
    // Both getters and setters go through this reference to the edit's labelId.
    LinkingMoneyEdit &edit_;
  };
};

}  // namespace

class TestPropertyGrid : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before all tests; field kinds must be registered and design mode set before
  // ClassRegistry creates any field.
  void initTestCase() {
    registerFieldKinds();
    setDesignMode(true);
  }
  // Runs before every test function and every data row, so message counts in each start at zero.
  void init() { sink_.clear(); }

  // Hidden properties have no row; the others keep their published order; captions come from the table.
  void rowsOfEachKind_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("properties");
    QTest::newRow("text edit") << "TQELEdit"
                               << "通用文字编辑框1"
                               << "Left Top Width Height QELEditLink MaxCharLen BoOnlyNum BoOnlyFloat BoMinValue "
                                  "MinValue BoMaxValue MaxValue ShowRightBtn AutoWrapble LineSapce ReadOnly TryNum "
                                  "BoPrint BoUpperCase BoLowerCase";
    QTest::newRow("label") << "TQELLabel"
                           << "文字标签控件1"
                           << "Top Left Height Width LableCaption BoPrintLabel BoAppendDate BoAppendTime "
                              "AppendTimeSec RandAppendTimeSec";
    QTest::newRow("date edit") << "TQELDateEdit"
                               << "日期输入控件1"
                               << "ATop ALeft AHeight AWidth OffSetYear OffSetMonth OffSetDay BoNow ShowNowBtn "
                                  "BoPrintYear BoPrintMonth BoPrintDay QELDateStyle QELDateEditLink";
    QTest::newRow("money label") << "TQELCurrencyLabel"
                                 << "货币大写显示控件1"
                                 << "Top Left Height Width BoNum ShowMoneyFlag ShowKFlag ShowDigits MoneyFlagType "
                                    "QELCurrencyEditLink ForceShowEndText BoShowSub SubIndex";
    QTest::newRow("line") << "TQelLine"
                          << "直线控件1"
                          << "Top Left Height Width BoPrintLabel";
    QTest::newRow("picture") << "TQELImage"
                             << "图片控件1"
                             << "Top Left Height Width PAutoSize";
  }
  void rowsOfEachKind() {
    QFETCH(QString, className);
    QFETCH(QString, category);
    QFETCH(QString, properties);
    std::unique_ptr<QelField> field(ClassRegistry::instance().create(className, nullptr));
    QVERIFY(field);
    // The name is the class name without its leading T plus "1", e.g. TQELEdit gives QELEdit1, and
    // the expected category caption ends in that same 1.
    field->setName(className.mid(1) + "1");
    PropertyGrid inspector;
    inspector.setField(field.get());
    const PropertyModel &model = *inspector.model();
    // A single top-level row holding the category caption.
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, 0).data().toString(), category);
    // Joined with spaces so the whole list, in published order, is compared at once; a reordered
    // table fails here.
    QCOMPARE(model.propertyNames().join(' '), properties);
    // None of these names may have a row for any kind; indexOf returns an invalid index for them.
    for (const char *hidden : {"FontName", "ControlId", "ControlName", "DateLinkId", "DbStoreFlag", "PenColor"})
      QVERIFY2(!model.indexOf(hidden).isValid(), hidden);
    // The date edit publishes AWidth instead of Width, so Width has no row there and captionAt
    // yields an empty string.
    QCOMPARE(captionAt(model, "Width"), className == "TQELDateEdit" ? QString() : QString("宽"));
  }

  // Captions, check boxes and the custom name colours of the rows the designer marks.
  void captionsAndMarks_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("checkBox");
    QTest::addColumn<QColor>("nameColor");
    // A default QColor is invalid, matching rows whose name has no ForegroundRole colour.
    const QColor plain;
    // Taken from the running palette so the expected highlight matches the platform style.
    const QColor highlight = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    QTest::newRow("print flag") << "TQELEdit" << "BoPrint" << "打印此组件" << true << plain;
    QTest::newRow("edit link") << "TQELEdit" << "QELEditLink" << "关联文本编辑框" << false << QColor(Qt::blue);
    QTest::newRow("length") << "TQELEdit" << "MaxCharLen" << "最大输入长度(0为不限)" << false << plain;
    QTest::newRow("date style") << "TQELDateEdit" << "QELDateStyle" << "日期格式" << false << QColor(Qt::blue);
    QTest::newRow("money flag") << "TQELCurrencyLabel" << "MoneyFlagType" << "货币符号类型" << false << highlight;
    QTest::newRow("digits") << "TQELCurrencyLabel" << "BoNum" << "显示为数字" << true << highlight;
    QTest::newRow("stretch") << "TQELImage" << "PAutoSize" << "自动放缩" << true << QColor(Qt::blue);
    QTest::newRow("no caption") << "TQELLabel" << "BoAppendDate" << "文字后添加日期" << true << plain;
  }
  void captionsAndMarks() {
    QFETCH(QString, className);
    QFETCH(QString, property);
    QFETCH(QString, caption);
    QFETCH(bool, checkBox);
    QFETCH(QColor, nameColor);
    std::unique_ptr<QelField> field(ClassRegistry::instance().create(className, nullptr));
    PropertyGrid inspector;
    inspector.setField(field.get());
    const QModelIndex value = inspector.model()->indexOf(property);
    QVERIFY(value.isValid());
    const QModelIndex name = value.siblingAtColumn(PropertyModel::NameColumn);
    QCOMPARE(name.data().toString(), caption);
    // A check box row must both supply CheckStateRole and be user-checkable; both are compared
    // against the same flag.
    QCOMPARE(value.data(Qt::CheckStateRole).isValid(), checkBox);
    QCOMPARE(bool(value.flags() & Qt::ItemIsUserCheckable), checkBox);
    QCOMPARE(name.data(Qt::ForegroundRole).value<QColor>(), nameColor);
  }

  // Typing into the value editor and pressing Enter sets the property through its setter; text that is
  // not a value of the property is refused with a message and the old value stays.
  void editThroughTheGrid_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("refused");
    QTest::newRow("integer") << "TQELLabel" << "Width" << "150" << "150" << false;
    QTest::newRow("text") << "TQELLabel" << "LableCaption" << "收货人" << "收货人" << false;
    QTest::newRow("float") << "TQELEdit" << "MinValue" << "2.5" << "2.5" << false;
    // "12a" is not an integer, so Width keeps its default of 120, changed is not emitted and one
    // message quoting "12a" is recorded.
    QTest::newRow("integer refused") << "TQELLabel" << "Width" << "12a" << "120" << true;
    // Too large for the integer property, so it is refused like malformed text and MaxCharLen
    // stays 0.
    QTest::newRow("integer out of range") << "TQELEdit" << "MaxCharLen" << "99999999999" << "0" << true;
    QTest::newRow("float refused") << "TQELEdit" << "MaxValue" << "abc" << "0" << true;
  }
  void editThroughTheGrid() {
    QFETCH(QString, className);
    QFETCH(QString, property);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, refused);
    std::unique_ptr<QelField> field(ClassRegistry::instance().create(className, nullptr));
    PropertyGrid inspector;
    inspector.setField(field.get());
    // The grid must be shown and active for the key events sent to its editors to be delivered.
    inspector.show();
    QVERIFY(QTest::qWaitForWindowActive(&inspector));
    QSignalSpy changed(&inspector, &PropertyGrid::changed);
    auto *editor = openEditor<QLineEdit>(inspector, property);
    QVERIFY(editor);
    typeText(editor, typed);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the grid commits an edit after the key has reached the editor
    QCOMPARE(valueOf(*field, property), stored);
    // One changed signal per accepted edit, none for a refusal.
    QCOMPARE(changed.size(), refused ? 0 : 1);
    QCOMPARE(sink_.texts().size(), refused ? 1 : 0);
    if (refused) QVERIFY2(sink_.texts().first().contains(typed), qPrintable(sink_.texts().first()));
    // The model's text follows the stored value, so a refused edit shows the old value again.
    QCOMPARE(inspector.model()->indexOf(property).data().toString(), stored);
  }

  // A Boolean row toggles with the space bar like any check box.
  void checkBoxToggles() {
    TQELEdit edit;
    PropertyGrid inspector;
    inspector.setField(&edit);
    inspector.show();
    QVERIFY(QTest::qWaitForWindowActive(&inspector));
    QSignalSpy changed(&inspector, &PropertyGrid::changed);
    inspector.view()->setCurrentIndex(inspector.model()->indexOf("BoPrint"));
    // Space on the current row toggles its check state.
    QTest::keyClick(inspector.view(), Qt::Key_Space);
    // A new TQELEdit prints by default, so one toggle stores the text "False".
    QCOMPARE(valueOf(edit, "BoPrint"), QString("False"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(inspector.model()->indexOf("BoPrint").data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
  }

  // Enumerations show and take their Chinese texts.
  void enumerationTexts_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("stored");
    QTest::newRow("date style") << "TQELDateEdit" << "QELDateStyle" << "中文数字风格"
                                << QStringList{"中文数字风格", "中文大写风格", "英文数字风格", "英文字母风格",
                                               "中文小写风格"}
                                << "英文字母风格" << "DSENChar";
    QTest::newRow("money flag") << "TQELCurrencyLabel" << "MoneyFlagType" << "人民币￥"
                                << QStringList{"人民币￥", "美元＄", "欧元€", "英镑￡"} << "欧元€" << "CMFT_UR";
  }
  void enumerationTexts() {
    QFETCH(QString, className);
    QFETCH(QString, property);
    QFETCH(QString, shown);
    QFETCH(QStringList, choices);
    QFETCH(QString, chosen);
    QFETCH(QString, stored);
    std::unique_ptr<QelField> field(ClassRegistry::instance().create(className, nullptr));
    PropertyGrid inspector;
    inspector.setField(field.get());
    inspector.show();
    QVERIFY(QTest::qWaitForWindowActive(&inspector));
    QSignalSpy changed(&inspector, &PropertyGrid::changed);
    // Before any change the row shows the Chinese text of the current value, here the first
    // choice.
    QCOMPARE(inspector.model()->indexOf(property).data().toString(), shown);
    auto *combo = openEditor<QComboBox>(inspector, property);
    QVERIFY(combo);
    QStringList listed;
    // Collected in combo order so the order of choices is compared too.
    for (int i = 0; i < combo->count(); ++i) listed.append(combo->itemText(i));
    QCOMPARE(listed, choices);
    QVERIFY(chooseFromList(inspector, property, chosen));
    QCOMPARE(valueOf(*field, property), stored);
    QCOMPARE(inspector.model()->indexOf(property).data().toString(), chosen);
    QCOMPARE(changed.size(), 1);
  }

  // Link lists: "无" and the fields of the linkable kind in registry order, never the field itself.
  void linkLists() {
    TQELEdit first, second;
    first.setName("QELEdit1");
    second.setName("QELEdit2");
    TQELCurrencyEdit moneyA, moneyB;
    moneyA.setName("QELCurrencyEdit1");
    moneyB.setName("QELCurrencyEdit2");
    TQELCurrencyLabel label;
    TQELDateEdit date;
    // One model switched between fields with setField, so each list is rebuilt for the field now
    // shown.
    PropertyModel model;

    model.setField(&first);
    // The list of first offers second by caption but never first itself.
    QCOMPARE(model.indexOf("QELEditLink").data(PropertyModel::ChoicesRole).toStringList(),
             QStringList({"无", "通用文字编辑框2"}));
    model.setField(&label);
    // Both money edits are offered, their captions ending in the numbers of their names.
    QCOMPARE(model.indexOf("QELCurrencyEditLink").data(PropertyModel::ChoicesRole).toStringList(),
             QStringList({"无", "货币数字输入控件1", "货币数字输入控件2"}));
    model.setField(&date);
    // The only date edit alive is the field itself, so the list holds just "无".
    QCOMPARE(model.indexOf("QELDateEditLink").data(PropertyModel::ChoicesRole).toStringList(), QStringList{"无"});
  }

  // Linking through the drop-down list; a choice that would make two fields follow each other is refused
  // with the message naming the field that already links back, and the old value stays.
  void linkCycleRefused_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("shownName");
    QTest::newRow("text edits") << "TQELEdit" << "QELEditLink"
                                << "通用文字编辑框";
    QTest::newRow("date edits") << "TQELDateEdit" << "QELDateEditLink"
                                << "日期输入控件";
  }
  void linkCycleRefused() {
    QFETCH(QString, className);
    QFETCH(QString, property);
    QFETCH(QString, shownName);
    // Three fields: A follows B, B follows C. Choosing A as the source of C closes the ring at B.
    std::unique_ptr<QelField> a(ClassRegistry::instance().create(className, nullptr));
    std::unique_ptr<QelField> b(ClassRegistry::instance().create(className, nullptr));
    std::unique_ptr<QelField> c(ClassRegistry::instance().create(className, nullptr));
    a->setName(className.mid(1) + "1");
    b->setName(className.mid(1) + "2");
    c->setName(className.mid(1) + "3");
    PropertyGrid inspector;
    inspector.show();
    QVERIFY(QTest::qWaitForWindowActive(&inspector));
    QSignalSpy changed(&inspector, &PropertyGrid::changed);

    inspector.setField(a.get());
    // Choosing by caption stores the target's GetID in DateLinkId while the row shows the caption.
    QVERIFY(chooseFromList(inspector, property, shownName + "2"));
    QCOMPARE(valueOf(*a, "DateLinkId"), b->GetID());
    QCOMPARE(inspector.model()->indexOf(property).data().toString(), shownName + "2");
    inspector.setField(b.get());
    QVERIFY(chooseFromList(inspector, property, shownName + "3"));
    QCOMPARE(valueOf(*b, "DateLinkId"), c->GetID());
    QCOMPARE(changed.size(), 2);
    // Both links were accepted without any message.
    QVERIFY(sink_.texts().isEmpty());

    // B back to A: A already follows B.
    QVERIFY(chooseFromList(inspector, property, shownName + "1"));
    // The message names field 1, the one that already follows this field.
    QCOMPARE(sink_.texts(), QStringList{"错误:\r\n      [" + shownName + "1]已经被设置为关联组件\r\n      不能相互设置为关联组件"});
    // The refused choice leaves the link to field 3 in place.
    QCOMPARE(valueOf(*b, "DateLinkId"), c->GetID());

    sink_.clear();
    inspector.setField(c.get());
    QVERIFY(chooseFromList(inspector, property, shownName + "1"));
    // Field 1 follows 2 and 2 follows 3, so linking 3 to 1 would close the ring; the message names
    // field 2.
    QCOMPARE(sink_.texts(), QStringList{"错误:\r\n      [" + shownName + "2]已经被设置为关联组件\r\n      不能相互设置为关联组件"});
    QCOMPARE(valueOf(*c, "DateLinkId"), QString());
    // With the refusal the row falls back to the stored empty link, shown as "无", and changed
    // stays at 2.
    QCOMPARE(inspector.model()->indexOf(property).data().toString(), QString("无"));
    QCOMPARE(changed.size(), 2);

    // "无" unlinks.
    inspector.setField(a.get());
    // "无" clears the stored id and counts as a change, the third.
    QVERIFY(chooseFromList(inspector, property, "无"));
    QCOMPARE(valueOf(*a, "DateLinkId"), QString());
    QCOMPARE(changed.size(), 3);
  }

  // A money edit may not take as its label one that already follows the edit; the message names the label.
  void moneyLinkRefusedWhenTheLabelFollows() {
    LinkingMoneyEdit edit;
    TQELCurrencyLabel follower, free;
    follower.setName("QELCurrencyLabel1");
    free.setName("QELCurrencyLabel2");
    // The follower is linked through its own setter before the grid is involved.
    follower.setLinkId(edit.GetID());
    QCOMPARE(valueOf(follower, "DateLinkId"), edit.GetID());
    PropertyGrid inspector;
    inspector.setField(&edit);
    inspector.show();
    QVERIFY(QTest::qWaitForWindowActive(&inspector));
    // The follower is still offered; the refusal happens only when it is chosen.
    QCOMPARE(inspector.model()->indexOf("QELCurrencyLink").data(PropertyModel::ChoicesRole).toStringList(),
             QStringList({"无", "货币大写显示控件1", "货币大写显示控件2"}));

    QVERIFY(chooseFromList(inspector, "QELCurrencyLink", "货币大写显示控件1"));
    QCOMPARE(sink_.texts(),
             QStringList{"错误:\r\n      [货币大写显示控件1]已经被设置为关联组件\r\n      不能相互设置为关联组件"});
    // The refused choice leaves the edit unlinked.
    QCOMPARE(edit.labelId, QString());
    QVERIFY(chooseFromList(inspector, "QELCurrencyLink", "货币大写显示控件2"));
    QCOMPARE(edit.labelId, free.GetID());
    QCOMPARE(inspector.model()->indexOf("QELCurrencyLink").data().toString(), QString("货币大写显示控件2"));
  }

  // The grid follows the field: a move or a rename made elsewhere shows at once, a deleted field empties the grid, and the
  // hint of the row the user moves to shows under the grid.
  void followsTheField() {
    // Allocated on the heap so it can be deleted while the grid shows it.
    auto *edit = new TQELEdit;
    PropertyGrid inspector;
    inspector.setField(edit);
    // No refresh call follows; the row must update from the field's own change.
    edit->setLeft(77);
    QCOMPARE(inspector.model()->indexOf("Left").data().toString(), QString("77"));
    edit->setName("QELEdit7");
    // Renaming to QELEdit7 changes the number at the end of the category caption.
    QCOMPARE(inspector.model()->index(0, 0).data().toString(), QString("通用文字编辑框7"));
    inspector.view()->setCurrentIndex(inspector.model()->indexOf("ReadOnly"));
    QCOMPARE(inspector.hintText(), QString("设置此项，数据只能从字典表、外部的Excel文件获得"));
    inspector.view()->setCurrentIndex(inspector.model()->indexOf("Left"));
    // Rows without a hint leave the hint text empty.
    QCOMPARE(inspector.hintText(), QString());
    // Deleting the shown field must clear the model and the grid's field pointer rather than leave
    // them pointing at it.
    delete edit;
    QCOMPARE(inspector.model()->rowCount(), 0);
    QCOMPARE(inspector.field(), nullptr);
  }

 private:
  // Collects the messages the grid would show the user; texts() holds them in order.
  RecordingSink sink_;
};

// Creates the application object and runs each private slot as a test; the moc include is needed
// because the Q_OBJECT class sits in this .cpp.
QTEST_MAIN(TestPropertyGrid)
#include "tst_property_grid.moc"
