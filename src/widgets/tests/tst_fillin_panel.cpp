/*
 * Drives FillInPanel from the outside. Each test opens a template, either from text or from rows
 * written into a TestDatabase. It then types into the edits' line edits, clicks buttons, and
 * checks the fields, widgets, offset row and the messages gathered by RecordingSink. Templates
 * come from formTemplate and boxedTemplate, and custom settings come from customData. Dictionaries
 * are stored with storeDictionary and chosen through a picker callback that the test installs in
 * place of a dialog. sink_ is cleared before every test, so message counts start at zero.
 */
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QtTest>

#include "controls/edit.h"
#include "controls/label.h"
#include "controls/personcard_edit.h"
#include "controls/zipcode_edit.h"
#include "core/base64.h"
#include "fillin_testdoc.h"
#include "testsupport/recording_sink.h"
#include "testsupport/test_database.h"
#include "widgets/edit_widget.h"
#include "widgets/fillin_notes.h"
#include "widgets/fillin_panel.h"
#include "widgets/fillin_side_bar.h"
#include "widgets/fillin_surface.h"
#include "widgets/zipcode_widget.h"

using namespace op;
using namespace fillintest;

namespace {

// Fixed opening of the text shown when a template fails to open;
// damagedTemplatesLeaveThePanelUsable requires the message to start with it and to carry further
// detail after it.
const QString kOpenFailure = QStringLiteral("打开模版失败!\r\n产生此问题的原因可能是底图过大\r\n");

// The template of most tests: a label and three numeric edits over a 600 x 400 background.
QString formTemplate() {
  // The one label plus four edits make five fields, the count opensOverBackgroundAtRealSize
  // expects. Edit1 to Edit3 are the operands and targets of the expression tests, and Name is the
  // edit those tests bind to a dictionary.
  return templateText(QSize(600, 400), {{"收货人", QRect(30, 50, 80, 24), 1}},
                      {{"Edit1", QRect(120, 50, 100, 24), true},
                       {"Edit2", QRect(120, 90, 100, 24), true},
                       {"Edit3", QRect(120, 130, 100, 24), true},
                       {"Name", QRect(240, 50, 150, 24), false}});
}

// Returns on the first field whose id matches, even when the qobject_cast fails, so a field of
// another class with that id gives nullptr rather than a later match.
TPCostomEdit *editById(FillInPanel &panel, const QString &id) {
  for (QelField *field : panel.fields())
    if (field->GetID() == id) return qobject_cast<TPCostomEdit *>(field);
  return nullptr;
}

void typeInto(FillInPanel &panel, TPCostomEdit *edit, const QString &text) {
  // Only EditWidget has lineEdit(); a failed QVERIFY here marks the test failed but returns only
  // from this helper, not from the calling test.
  auto *widget = qobject_cast<EditWidget *>(panel.widgetOf(edit));
  QVERIFY(widget);
  // Selecting everything first makes the typed keys replace the current text instead of being
  // appended, so typing works the same on empty and filled edits.
  widget->lineEdit()->selectAll();
  QTest::keyClicks(widget->lineEdit(), text);
}

// Inserts a catalogue template row and, when given, its custom-data row.
void storeTemplate(Database &db, const QString &innerId, const QString &document, const QString *custom) {
  // The document goes through documentToStorageText before it is stored, which is the form the
  // panel reads back from RPData. The row's ID comes from the generator, and InnerID is the key
  // openTemplate looks up.
  db.execute(QStringLiteral("insert into PP_Items (ID, InnerID, ParaID, Title, RPData, APPID) values "
                            "(GEN_ID(GEN_PP_ITEMS_ID, 1), :InnerID, 'RPNULL', :Title, :RPData, 22)"),
             {{"InnerID", innerId}, {"Title", "出库单"}, {"RPData", documentToStorageText(document)}});
  // When custom is null no PP_CustomData row exists; openTemplate then reports the data as
  // incomplete but still opens the template.
  if (custom)
    db.execute(QStringLiteral("insert into PP_CustomData (ID, InnerID, CustomData) values "
                              "(GEN_ID(GEN_PP_CUSTOMDATA_ID, 1), :InnerID, :CustomData)"),
               {{"InnerID", innerId}, {"CustomData", documentToStorageText(*custom)}});
  // Committed so the panel, reading through the same Database, sees the rows.
  db.commit();
}

void storeDictionary(Database &db, const QString &dirId, const QStringList &data) {
  // Entry ids are dirId plus a counter that starts at 1. For example, storeDictionary(db, "DIR2",
  // {"8.5", "12"}) stores DIR21 and DIR22, which is why binding an edit to the single entry DIR22
  // yields "12". An empty list stores nothing but still commits.
  int n = 0;
  for (const QString &item : data)
    db.execute(QStringLiteral("insert into PP_DictDetail (ID, InnerId, Title, DictData, PYM, DirId) values "
                              "(GEN_ID(GEN_PP_DICTDETAIL_ID, 1), :InnerId, :Title, :DictData, '', :DirId)"),
               {{"InnerId", dirId + QString::number(++n)}, {"Title", item}, {"DictData", item}, {"DirId", dirId}});
  db.commit();
}

// A template with a postal-code edit "Zip" and an ID-card edit "Card" over a 600 x 400 background.
QString boxedTemplate() {
  // Field kinds must be registered before the document is written with designRegistry.
  registerFieldKinds();
  // Design mode is on only while the document is built and written; the previous mode is restored
  // afterwards so later tests see it unchanged.
  const bool wasDesign = isDesignMode();
  setDesignMode(true);
  QString text;
  {
    TEditPanels document;
    document.SetName(QStringLiteral("EditPanels1"));
    document.setPicture(formPicture(600, 400));
    document.SetWidth(600);
    document.SetHeight(400);
    auto *zip = new TQELZipCodeEdit(&document);
    zip->setId("Zip");
    zip->setGeometry(QRect(20, 20, 160, 30));
    auto *card = new TPersonCardCodeEdit(&document);
    card->setId("Card");
    card->setGeometry(QRect(20, 80, 300, 30));
    // Only the written text leaves this function; the document itself is discarded at the end of
    // the scope.
    text = writeDocumentOnSkeleton(document, kDocumentSkeleton, designRegistry());
  }
  setDesignMode(wasDesign);
  return text;
}

}  // namespace

// Each slot builds its own FillInPanel; the messages the panel shows are gathered in sink_, where
// the tests count and read them.
class TestFillInPanel : public QObject {
  Q_OBJECT

  RecordingSink sink_;

 private slots:
  // Runs before every test, so each message count starts from zero.
  void init() { sink_.clear(); }

  void opensOverBackgroundAtRealSize() {
    FillInPanel panel;
    QVERIFY(panel.openTemplateText(
        formTemplate(),
        customData({{"REALWIDTH", "210"}, {"REALHEIGHT", "99"}, {"PRINTLEFT", "-10"}, {"PRINTTOP", "4"}}), "ID1",
        "出库单"));
    QVERIFY(sink_.messages.isEmpty());
    // The surface takes the background's 600 x 400 size, and each edit's widget sits on it at the
    // geometry given in the template.
    QCOMPARE(panel.surface()->size(), QSize(600, 400));
    QCOMPARE(panel.fields().size(), 5);
    QCOMPARE(panel.title(), QString("出库单"));
    QCOMPARE(panel.innerId(), QString("ID1"));
    QVERIFY(panel.widgetOf(editById(panel, "Edit2")));
    QCOMPARE(panel.widgetOf(editById(panel, "Edit2"))->geometry(), QRect(120, 90, 100, 24));
    QCOMPARE(panel.widgetOf(editById(panel, "Edit2"))->parentWidget(), panel.surface());
    // PRINTLEFT and PRINTTOP reach the offset row as text with their signs kept.
    QCOMPARE(panel.offsetRow().left->text(), QString("-10"));
    QCOMPARE(panel.offsetRow().top->text(), QString("4"));
    QVERIFY(panel.offsetRow().pixels->isChecked());  // no REALTYPE: pixels
    // REALWIDTH 210 and REALHEIGHT 99 show in the info label as the template's real size in
    // millimetres.
    QCOMPARE(panel.offsetRow().info->text(), QString("模板真实长度 210[毫米] 宽度  99[毫米]"));
    // With REALTYPE absent, the document setting stays at its default of -1.
    QCOMPARE(panel.documentSettings().printRealType, -1);
  }

  void settingsAndDefaults_data() {
    QTest::addColumn<QString>("custom");
    QTest::addColumn<QList<int>>("expected");  // realW realH left top realType xCount yCount xWidth
    QTest::addColumn<bool>("boExpr");
    // An empty custom document gives the defaults: real size 1 x 1, offsets 0, real type -1, one
    // copy across and one down, and x width 10.
    QTest::newRow("empty document: defaults") << customData({}) << QList<int>{1, 1, 0, 0, -1, 1, 1, 10} << false;
    // A value that is not a number, or is empty, leaves that setting at its default; BOEXPRSTR "0"
    // turns expressions off.
    QTest::newRow("not a number: default")
        << customData({{"REALWIDTH", "abc"}, {"PRINTXCOUNT", ""}, {"BOEXPRSTR", "0"}})
        << QList<int>{1, 1, 0, 0, -1, 1, 1, 10} << false;
    // When a key appears twice, the first value wins: PRINTYCOUNT 3 and then 5 gives a y count of
    // 3.
    QTest::newRow("first of two keys")
        << customData({{"PRINTYCOUNT", "3"}, {"PRINTYCOUNT", "5"}, {"REALTYPE", "1"}, {"BOEXPRSTR", "1"}})
        << QList<int>{1, 1, 0, 0, 1, 1, 3, 10} << true;
    // Key names match regardless of case.
    QTest::newRow("lower-case keys") << QString("<Root><realwidth VALUE=\"80\"/><printxwidth VALUE=\"25\"/></Root>")
                                     << QList<int>{80, 1, 0, 0, -1, 1, 1, 25} << false;
    // Text that is not well-formed gives every default, even REALWIDTH 80, which appears before
    // the break.
    QTest::newRow("not well-formed") << QString("<Root><REALWIDTH VALUE=\"80\"") << QList<int>{1, 1, 0, 0, -1, 1, 1, 10}
                                     << false;
  }
  void settingsAndDefaults() {
    QFETCH(QString, custom);
    QFETCH(QList<int>, expected);
    QFETCH(bool, boExpr);
    // Both readers parse the same text independently. The document reader supplies size, offsets
    // and real type; the window reader supplies counts, width and the expression switch.
    const FillInDocumentSettings d = readDocumentSettings(custom);
    const FillInWindowSettings w = readWindowSettings(custom);
    QCOMPARE((QList<int>{d.realWidth, d.realHeight, d.printLeft, d.printTop, d.printRealType, w.printXCount,
                         w.printYCount, w.printXWidth}),
             expected);
    QCOMPARE(w.boExprStr, boExpr);
  }

  void millimetreOffsetsAndBindingKeys() {
    FillInPanel panel;
    const QString custom = customData({{"REALTYPE", "1"},
                                       {"EXPRSTR", documentToStorageText("Edit3=Edit1;")},
                                       {"QELDATABIND_EDIT1DATABINDTYPE", "2"},
                                       {"QELDATABIND_EDIT1DATABINDHELPNAME", "金额"}});
    // EXPRSTR is stored in storage form and comes back decoded in windowSettings; REALTYPE 1
    // checks the millimetres button.
    panel.openTemplateText(formTemplate(), custom);
    QVERIFY(panel.offsetRow().millimetres->isChecked());
    QCOMPARE(panel.windowSettings().exprStr, QString("Edit3=Edit1;"));
    // Keys made of QELDATABIND_, the upper-case field id, and DATABINDTYPE or DATABINDHELPNAME set
    // the binding on that field's design object.
    auto *bind = dynamic_cast<IQELDataBind *>(editById(panel, "Edit1")->GetDesign());
    QCOMPARE(bind->GetBindType(), 2);
    QCOMPARE(bind->GetBindHelpText(), QString("金额"));
  }

  void missingCustomDataKeepsWindowSettings() {
    FillInPanel panel;
    // The first open sets PRINTXCOUNT 3 and PRINTLEFT 7 so the second open can show that they
    // survive.
    panel.openTemplateText(formTemplate(), customData({{"PRINTXCOUNT", "3"}, {"PRINTLEFT", "7"}}));
    // Without custom data the open still succeeds. It shows one error saying the data is
    // incomplete and keeps the window settings and offsets of the previous template.
    QVERIFY(panel.openTemplateText(formTemplate(), std::nullopt));
    QCOMPARE(sink_.messages.size(), 1);
    QCOMPARE(sink_.messages[0].title, QString("错误"));
    QCOMPARE(sink_.messages[0].text, QString("读取模版数据不完整!"));
    QVERIFY(panel.currentDocument());
    QCOMPARE(panel.windowSettings().printXCount, 3);
    QCOMPARE(panel.offsetRow().left->text(), QString("7"));
  }

  void damagedTemplatesLeaveThePanelUsable_data() {
    QTest::addColumn<QString>("document");
    QTest::addColumn<bool>("message");
    // Rows whose message flag is true must report the open failure; the blank text and the
    // document with no class element fail without any message.
    QTest::newRow("not well-formed") << QString("<Root><EditPanels1 TYPE=\"CLASS\"><TQELEdit") << true;
    // A JPEG whose header reads but whose data does not decode.
    QByteArray broken = jpegBytes(formPicture(64, 64)).left(200);
    QTest::newRow("undecodable background")
        << QString("<Root><EditPanels1 TYPE=\"CLASS\"><ImageData VALUE=\"%1\" TYPE=\"CHAR\"/></EditPanels1></Root>")
               .arg(toStorageText(broken))
        << true;
    QTest::newRow("blank text builds nothing") << QString("  ") << false;
    QTest::newRow("no class element") << QString("<Root><A/></Root>") << false;
  }
  void damagedTemplatesLeaveThePanelUsable() {
    QFETCH(QString, document);
    QFETCH(bool, message);
    FillInPanel panel;
    // A good template is opened first, so the test also shows that a failed open drops the
    // previous document and its fields.
    panel.openTemplateText(formTemplate(), customData({}));
    QVERIFY(!panel.openTemplateText(document, customData({})));
    QVERIFY(!panel.currentDocument());
    QVERIFY(panel.fields().isEmpty());
    QCOMPARE(sink_.messages.size(), message ? 1 : 0);
    if (message) {
      QCOMPARE(sink_.messages[0].title, QString("打开模版失败!"));
      QVERIFY2(sink_.messages[0].text.startsWith(kOpenFailure), qPrintable(sink_.messages[0].text));
      QVERIFY(sink_.messages[0].text.size() > kOpenFailure.size());
    }
    // After the failure, the same panel opens a good template and accepts typing again.
    QVERIFY(panel.openTemplateText(formTemplate(), customData({})));
    typeInto(panel, editById(panel, "Edit1"), "12");
    QCOMPARE(editById(panel, "Edit1")->text(), QString("12"));
  }

  void expressionsFollowTyping() {
    FillInPanel panel;
    // Two statements are separated by semicolons; the second names Edit10, which is not a field.
    const QString expr = "Edit3 = Edit1 * Edit2;\r\nEdit2 = Edit1 + Edit10;";
    panel.openTemplateText(formTemplate(), customData({{"EXPRSTR", documentToStorageText(expr)}, {"BOEXPRSTR", "1"}}));
    TPCostomEdit *edit2 = editById(panel, "Edit2");
    TPCostomEdit *edit3 = editById(panel, "Edit3");
    QCOMPARE(edit3->text(), QString());  // opening evaluates nothing
    // Edit2 is filled before Edit1, so when Edit1 becomes 2 the first statement gives 2 × 3.5 = 7.
    typeInto(panel, edit2, "3.5");
    typeInto(panel, editById(panel, "Edit1"), "2");
    QCOMPARE(edit3->text(), QString("7"));
    QCOMPARE(edit2->text(), QString("3.5"));  // Edit10 is no field: that statement fails alone
    // The failing statement shows no message.
    QVERIFY(sink_.messages.isEmpty());
  }

  // A statement over empty fields leaves its target empty (rows nobody filled in); a product of given
  // operands keeps its 0. Steps are "Id=text" typed in order; "Id=" clears the edit.
  void emptyOperandsGiveEmptyResult_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("result");
    QTest::newRow("operand typed, then cleared") << QStringList{"Edit1=2", "Edit1="} << "";
    QTest::newRow("both cleared") << QStringList{"Edit2=3", "Edit1=2", "Edit1=", "Edit2="} << "";
    // With Edit1 at 4 and Edit2 empty, the result is 0: one given operand is enough to produce a
    // value.
    QTest::newRow("one operand given") << QStringList{"Edit1=4"} << "0";
    QTest::newRow("zero times five") << QStringList{"Edit1=0", "Edit2=5"} << "0";
    QTest::newRow("product") << QStringList{"Edit2=3", "Edit1=2"} << "6";
  }
  void emptyOperandsGiveEmptyResult() {
    QFETCH(QStringList, steps);
    QFETCH(QString, result);
    FillInPanel panel;
    const QString expr = "Edit3 = Edit1 * Edit2;";
    panel.openTemplateText(formTemplate(), customData({{"EXPRSTR", documentToStorageText(expr)}, {"BOEXPRSTR", "1"}}));
    for (const QString &step : steps) {
      // section splits at the first '=' only: "Edit1=2" gives id Edit1 and text "2", while
      // "Edit1=" gives an empty text.
      const QString id = step.section('=', 0, 0);
      const QString text = step.section('=', 1);
      auto *widget = qobject_cast<EditWidget *>(panel.widgetOf(editById(panel, id)));
      QVERIFY(widget);
      widget->lineEdit()->selectAll();
      // An empty text is typed as Backspace over the selection, which clears the edit.
      if (text.isEmpty())
        QTest::keyClick(widget->lineEdit(), Qt::Key_Backspace);
      else
        QTest::keyClicks(widget->lineEdit(), text);
      // Each step must land in its edit before the next one runs, so a wrong result points at the
      // expression and not at the typing.
      QCOMPARE(editById(panel, id)->text(), text);
    }
    QCOMPARE(editById(panel, "Edit3")->text(), result);
  }

  void expressionsNeedTheirSwitch_data() {
    QTest::addColumn<QString>("switchValue");
    // "0" switches expressions off explicitly, while "missing" leaves BOEXPRSTR out; in both cases
    // the expression must not run.
    QTest::newRow("0") << "0";
    QTest::newRow("missing") << "";
  }
  void expressionsNeedTheirSwitch() {
    QFETCH(QString, switchValue);
    FillInPanel panel;
    QList<QPair<QString, QString>> pairs{{"EXPRSTR", documentToStorageText("Edit3 = Edit1 + 1;")}};
    // An empty switchValue means the key is left out entirely, not given as an empty value.
    if (!switchValue.isEmpty()) pairs.append({"BOEXPRSTR", switchValue});
    panel.openTemplateText(formTemplate(), customData(pairs));
    typeInto(panel, editById(panel, "Edit1"), "5");
    // Edit3 stays empty after 5 is typed into Edit1; an evaluated statement would have produced 6.
    QCOMPARE(editById(panel, "Edit3")->text(), QString());
  }

  void cyclicExpressionsStop() {
    FillInPanel panel;
    panel.openTemplateText(formTemplate(),
                           customData({{"EXPRSTR", documentToStorageText("Edit1 = Edit1 + 1;")}, {"BOEXPRSTR", "1"}}));
    // The statement feeds its own target. Typing must still finish, and the test only bounds the
    // result between 1 and 100 rather than fixing how many passes run.
    typeInto(panel, editById(panel, "Edit1"), "1");
    const double value = editById(panel, "Edit1")->floatValue();
    QVERIFY2(value > 1 && value < 100, qPrintable(QString::number(value)));
  }

  void opensByInnerIdAndPicksFromDictionaries() {
    TestDatabase t;
    const QString custom = customData({{"REALWIDTH", "200"},
                                       {"PRINTLEFT", "-10"},
                                       {"QELDATABIND_NAMEDATABINDTYPE", "1"},
                                       {"QELDATABIND_NAMEDATABINDNAME", "DIR1"},
                                       {"QELDATABIND_EDIT2DATABINDTYPE", "0"},
                                       {"QELDATABIND_EDIT2DATABINDNAME", "DIR22"}});
    // T1 has a custom row that binds Name to the dictionary DIR1 (type 1) and Edit2 to the single
    // entry DIR22 (type 0); T2 has no custom row.
    storeTemplate(*t.db, "T1", formTemplate(), &custom);
    storeTemplate(*t.db, "T2", formTemplate(), nullptr);
    // The second DIR1 entry holds quotes and dashes and must come back character for character.
    storeDictionary(*t.db, "DIR1", {"北京市海淀区", "上海市' or 1=1 --"});
    storeDictionary(*t.db, "DIR2", {"8.5", "12"});
    storeDictionary(*t.db, "EMPTY", {});

    FillInPanel panel;
    panel.setDatabase(t.db.get());
    QList<int> shown;
    // The picker returns the index of the chosen entry: 1 picks the second entry, and -1 stands
    // for closing without a pick.
    int pickIndex = 1;
    // Takes the place of a dialog and records how many entries each call offered.
    panel.setDictionaryPicker([&](const std::vector<DictionaryEntry> &entries, QWidget *) {
      shown << int(entries.size());
      return pickIndex;
    });
    QVERIFY(panel.openTemplate("T1", "出库单"));
    QVERIFY(sink_.messages.isEmpty());
    QCOMPARE(panel.offsetRow().left->text(), QString("-10"));

    // Bound to one entry: the entry's data, also as the hint.
    TPCostomEdit *edit2 = editById(panel, "Edit2");
    // Edit2 receives DIR22's data "12" when the template opens, and the same text becomes its
    // widget's tool tip.
    QCOMPARE(edit2->text(), QString("12"));
    QCOMPARE(panel.widgetOf(edit2)->toolTip(), QString("12"));

    // Bound to a dictionary: the selection button shows and the pick fills the field.
    TPCostomEdit *name = editById(panel, "Name");
    auto *nameWidget = qobject_cast<EditWidget *>(panel.widgetOf(name));
    QVERIFY(!nameWidget->selectionButton()->isHidden());
    QTest::mouseClick(nameWidget->selectionButton(), Qt::LeftButton);
    // One call offered DIR1's two entries, and index 1 put the second entry into both the field
    // and its line edit.
    QCOMPARE(shown, QList<int>{2});
    QCOMPARE(name->text(), QString("上海市' or 1=1 --"));
    QCOMPARE(qobject_cast<EditWidget *>(panel.widgetOf(name))->lineEdit()->text(), name->text());
    // Closed on an empty list: the field takes an empty value.
    dynamic_cast<IQELDataBind *>(name->GetDesign())->SetBindName("EMPTY");
    pickIndex = -1;
    QTest::mouseClick(nameWidget->selectionButton(), Qt::LeftButton);
    QCOMPARE(name->text(), QString());

    // A template without its custom-data row; then one that does not exist.
    QVERIFY(panel.openTemplate("T2", "二"));
    QCOMPARE(sink_.messages.size(), 1);
    QCOMPARE(sink_.messages[0].text, QString("读取模版数据不完整!"));
    // An id containing quotes matches no row, so the open fails with the read-failure error and
    // the previous document is dropped.
    QVERIFY(!panel.openTemplate("NOPE' or ''='", "x"));
    QCOMPARE(sink_.messages.size(), 2);
    QCOMPARE(sink_.messages[1].title, QString("错误"));
    QCOMPARE(sink_.messages[1].text, QString("读取模版数据失败!"));
    QVERIFY(!panel.currentDocument());
  }

  void boxedEditSideButtonCopiesEntryBoundText() {
    FillInPanel panel;
    panel.openTemplateText(formTemplate(), customData({}));
    TPCostomEdit *edit = editById(panel, "Name");
    // Bind type 0 makes the button copy the field's text instead of offering a dictionary.
    dynamic_cast<IQELDataBind *>(edit->GetDesign())->SetBindType(0);
    edit->setText("100080");
    // Called directly, without clicking any widget.
    panel.boxedEditButton(*edit);
    QCOMPARE(QApplication::clipboard()->text(), QString("100080"));
    QCOMPARE(sink_.messages.size(), 1);
    QCOMPARE(sink_.messages[0].icon, MessageIcon::Warning);
    QCOMPARE(sink_.messages[0].title, QString("提示"));
    QCOMPARE(sink_.messages[0].text, QString("数据已经拷贝到剪贴板"));
  }

  // The "..." button of a boxed code edit, clicked on screen: bound to a dictionary it offers the entries and
  // the pick fills the boxes; bound to one entry it copies the code to the clipboard with a notice.
  void boxedEditButtonOnScreen_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("bindType");
    QTest::addColumn<QString>("expected");  // the boxes afterwards
    QTest::addColumn<bool>("picked");
    QTest::newRow("postal code, dictionary") << "Zip" << 1 << "100080" << true;
    QTest::newRow("ID card, dictionary") << "Card" << 1 << "11010519491231002X" << true;
    QTest::newRow("postal code, one entry") << "Zip" << 0 << "200120" << false;
    QTest::newRow("ID card, one entry") << "Card" << 0 << "440301199001011234" << false;
  }
  void boxedEditButtonOnScreen() {
    QFETCH(QString, id);
    QFETCH(int, bindType);
    QFETCH(QString, expected);
    QFETCH(bool, picked);
    TestDatabase t;
    const QString key = "QELDATABIND_" + id.toUpper();
    // For bind type 0 the name is the upper-case id plus 1: Zip binds to ZIP1, the first entry of
    // the ZIP dictionary, which holds "200120". For type 1 both ids bind to CODES.
    const QString custom = customData({{key + "DATABINDTYPE", QString::number(bindType)},
                                       {key + "DATABINDNAME", bindType == 1 ? "CODES" : id.toUpper() + "1"}});
    storeTemplate(*t.db, "T1", boxedTemplate(), &custom);
    storeDictionary(*t.db, "CODES", {"100080", "11010519491231002X"});
    storeDictionary(*t.db, "ZIP", {"200120"});
    storeDictionary(*t.db, "CARD", {"440301199001011234"});
    FillInPanel panel;
    panel.setDatabase(t.db.get());
    QList<int> offered;
    panel.setDictionaryPicker([&](const std::vector<DictionaryEntry> &entries, QWidget *) {
      offered << int(entries.size());
      // The picker chooses entry 0 (100080) for Zip and entry 1 (the ID number) for Card.
      return id == "Zip" ? 0 : 1;
    });
    QVERIFY(panel.openTemplate("T1", "信封"));
    // Cleared after the open so that only the button's effects are measured.
    QApplication::clipboard()->clear();
    sink_.messages.clear();
    TPCustomZipCodeEdit *edit = nullptr;
    for (QelField *field : panel.fields())
      if (field->GetID() == id) edit = qobject_cast<TPCustomZipCodeEdit *>(field);
    QVERIFY(edit);
    auto *widget = qobject_cast<ZipCodeWidget *>(panel.widgetOf(edit));
    QVERIFY(widget);
    QTest::mouseClick(widget->button(), Qt::LeftButton);

    // The picker runs only for the dictionary rows, once each, with CODES's two entries.
    QCOMPARE(offered, picked ? QList<int>{2} : QList<int>{});
    QCOMPARE(edit->value(), expected);
    // The first box shows the first character of the value, which shows the widget followed the
    // field.
    QCOMPARE(widget->box(0)->text(), expected.left(1));
    if (picked) {
      QVERIFY(sink_.messages.isEmpty());
    } else {
      QCOMPARE(QApplication::clipboard()->text(), expected);
      QCOMPARE(sink_.messages.size(), 1);
      QCOMPARE(sink_.messages[0].title, QString("提示"));
      QCOMPARE(sink_.messages[0].text, QString("数据已经拷贝到剪贴板"));
    }
  }

  // The side bar is as wide as its panels need, the template area has the rest; its fold button folds it to a
  // narrow strip, giving the room to the template, and opens it again.
  void sideBarHoldsSerialPanels() {
    FillInPanel panel;
    panel.resize(1000, 600);
    QLabel *settings = nullptr;
    // Only Edit3 gets a side panel, with its caption set through the out parameter; returning
    // nullptr for every other field means no panel for them.
    panel.setSidePanelFactory([&settings](QelField &field, QString &caption) -> QWidget * {
      if (field.GetID() != "Edit3") return nullptr;
      caption = "流水号";
      return settings = new QLabel("重设计数器[当日序号] settings");
    });
    panel.openTemplateText(formTemplate(), customData({}));
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    FillInSideBar *bar = panel.sideBar();
    // The bar's headers are its tool buttons other than the fold button, one for each side panel.
    const auto headers = [bar] {
      QList<QToolButton *> list = bar->widget()->findChildren<QToolButton *>();
      list.removeOne(bar->foldButton());
      return list;
    };
    QVERIFY(!bar->isHidden());
    QCOMPARE(headers().size(), 1);
    QCOMPARE(headers()[0]->text(), QString("流水号"));
    QVERIFY(settings->width() >= settings->sizeHint().width());  // nothing cut off
    const int open = bar->width();
    // The open bar is less than 50 pixels wider than the settings label needs.
    QVERIFY2(open < settings->sizeHint().width() + 50, qPrintable(QString::number(open)));
    const int area = panel.templateArea()->width();
    // The panel's width is split exactly among the left strip, the template area and the bar.
    QCOMPARE(area + open + panel.leftStrip()->width(), panel.width());

    QTest::mouseClick(bar->foldButton(), Qt::LeftButton);
    QVERIFY(bar->isFolded());
    QVERIFY(!settings->isVisibleTo(&panel));
    QVERIFY2(bar->width() < 40, qPrintable(QString::number(bar->width())));
    // QTRY_COMPARE waits for the layout to settle; the area gains exactly the width the bar gave
    // up.
    QTRY_COMPARE(panel.templateArea()->width(), area + open - bar->width());
    QTest::mouseClick(bar->foldButton(), Qt::LeftButton);
    QVERIFY(settings->isVisibleTo(&panel));
    // Opening the bar again restores the width it had before folding.
    QCOMPARE(bar->width(), open);

    // With an empty factory no field gets a panel, so the next open hides the bar and removes the
    // old headers.
    panel.setSidePanelFactory({});
    panel.openTemplateText(formTemplate(), customData({}));
    QVERIFY(bar->isHidden());
    QVERIFY(headers().isEmpty());
  }

  void layouts_data() {
    QTest::addColumn<int>("layout");
    QTest::addColumn<QList<int>>("main");    // tree width, tool bar, quick bar
    QTest::addColumn<QList<bool>>("parts");  // offset row, left strip, area above
    // Full shows all three parts, Compact shows none of them, and Minimal shows only the offset
    // row; the first list holds the main window's tree width and its tool bar and quick bar
    // visibility as ints.
    QTest::newRow("全功能") << int(FillInLayout::Full) << QList<int>{211, 1, 0} << QList<bool>{true, true, true};
    QTest::newRow("精简") << int(FillInLayout::Compact) << QList<int>{211, 0, 1} << QList<bool>{false, false, false};
    QTest::newRow("超精简") << int(FillInLayout::Minimal) << QList<int>{1, 0, 1} << QList<bool>{true, false, false};
  }
  void layouts() {
    QFETCH(int, layout);
    QFETCH(QList<int>, main);
    QFETCH(QList<bool>, parts);
    FillInPanel panel;
    panel.show();
    // applyLayout changes the panel's own parts and returns the settings the main window should
    // apply.
    const MainWindowLayout m = panel.applyLayout(FillInLayout(layout));
    QCOMPARE((QList<int>{m.treeWidth, m.toolBarVisible, m.quickBarVisible}), main);
    QCOMPARE((QList<bool>{!panel.offsetRow().row->isHidden(), !panel.leftStrip()->isHidden(),
                          !panel.aboveTemplateArea()->isHidden()}),
             parts);
  }

  void notesGrowOnFirstText() {
    FillInNotes notes;
    // An empty notes box is held to 10 pixels high; the first note raises the limit to 89 and
    // keeps the vertical scroll bar always on.
    QCOMPARE(notes.maximumHeight(), 10);
    notes.appendNote("第1份打印完成");
    QCOMPARE(notes.maximumHeight(), 89);
    QCOMPARE(notes.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  }
};

// QTEST_MAIN creates a QApplication, which the widgets and the clipboard need.
QTEST_MAIN(TestFillInPanel)
#include "tst_fillin_panel.moc"
