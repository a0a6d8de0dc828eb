/*
 * Checks the label, edit and memo text controls: the order of their published properties, how they
 * are written to and read from a document, and their print items. Pure helpers are checked against
 * small worked inputs: one extracts a number from text, the other breaks text into print lines.
 * Edit links are resolved through the design registry. cleanup() requires every field to leave
 * that registry when it is destroyed, so each case must destroy what it creates. Further cases
 * cover format and case switches, data binding and the float value interface.
 */
#include <QtTest>

#include "controls/edit.h"
#include "controls/edit_text_rules.h"
#include "controls/label.h"
#include "controls/memo.h"
#include "document/class_registry.h"
#include "document/control_registry.h"
#include "document/document_reader.h"
#include "document/document_writer.h"
#include "document/edit_panels.h"
#include "document/printitem.h"
#include "document/xml_tree.h"
#include "testsupport/document_skeleton.h"

using namespace op;

namespace {

QStringList propertyNames(const Persistent &object) {
  QStringList names;
  // Collects the published property names in published order. The writer emits properties in this
  // same order.
  for (const PropertyDescriptor &descriptor : object.publishedProperties()) names << descriptor.name;
  return names;
}

TPEditDesigned *editDesign(TPCostomEdit &edit) {
  // Returns null when the design object is not a TPEditDesigned.
  return dynamic_cast<TPEditDesigned *>(edit.designObject());
}

}  // namespace

class TestTextFields : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    registerLabelClass();
    registerEditClass();
    registerMemoClass();
    setDesignMode(true);
  }
  // Runs after every case. Every control a case created must have removed itself from the design
  // registry.
  void cleanup() { QCOMPARE(designRegistry().fields().size(), 0); }

  void publishedOrder() {
    TQELLabel label;
    // The label publishes Top before Left and Height before Width. The edit below publishes Left,
    // Top, Width, Height.
    QCOMPARE(propertyNames(*label.designObject()), QStringList({"TextStyle",     "FontName",      "FontSize",
                                                                "FontBold",      "FontItalic",    "FontUnderLine",
                                                                "FontStrikeOut", "Top",           "Left",
                                                                "Height",        "Width",         "FontExtStyle",
                                                                "ControlName",   "ControlId",     "FontColor",
                                                                "LableCaption",  "BoPrintLabel",  "BoAppendDate",
                                                                "BoAppendTime",  "AppendTimeSec", "RandAppendTimeSec",
                                                                "DbStoreFlag"}));
    TQELEdit edit;
    QCOMPARE(propertyNames(*edit.designObject()),
             QStringList({"TextStyle",     "FontName",     "FontSize",    "FontBold",   "FontItalic",  "FontUnderLine",
                          "FontStrikeOut", "Left",         "Top",         "Width",      "Height",      "FontExtStyle",
                          "Expr",          "ControlName",  "ControlId",   "FontColor",  "QELEditLink", "DateLinkId",
                          "MaxCharLen",    "BoOnlyNum",    "BoOnlyFloat", "BoMinValue", "MinValue",    "BoMaxValue",
                          "MaxValue",      "ShowRightBtn", "AutoWrapble", "LineSapce",  "ReadOnly",    "TryNum",
                          "BoPrint",       "BoUpperCase",  "BoLowerCase", "DbStoreFlag"}));
  }

  void workedExample() {
    TEditPanels document;
    document.SetTitle(QStringLiteral("发货单"));
    TQELLabel label(&document);
    label.setGeometry(QRect(40, 20, 120, 18));
    label.setCaption(QStringLiteral("收货人"));
    const XmlDocument xml = parseXml(writeDocumentOnSkeleton(document, kDocumentSkeleton));
    // The root's first child is the panel, and its first child is the label element.
    const XmlElement &labelElement = xml.root.children.first().children.first();
    QCOMPARE(labelElement.name, QStringLiteral("TQELLabel"));
    QCOMPARE(labelElement.attribute("TYPE"), QStringLiteral("CLASS"));
    // There is one child element per published property, 22 for a label.
    QCOMPARE(labelElement.children.size(), 22);
    // Each row is name, VALUE attribute, TYPE attribute. Booleans are written as ENUM
    // "True"/"False", and a fresh label has TextStyle 1 and DbStoreFlag -1.
    const QList<QStringList> expected = {{"TextStyle", "1", "NUM"},
                                         {"FontName", "MS Sans Serif", "CHAR"},
                                         {"FontSize", "9", "NUM"},
                                         {"FontBold", "False", "ENUM"},
                                         {"FontItalic", "False", "ENUM"},
                                         {"FontUnderLine", "False", "ENUM"},
                                         {"FontStrikeOut", "False", "ENUM"},
                                         {"Top", "20", "NUM"},
                                         {"Left", "40", "NUM"},
                                         {"Height", "18", "NUM"},
                                         {"Width", "120", "NUM"},
                                         {"FontExtStyle", "0", "NUM"},
                                         {"ControlName", "", "CHAR"},
                                         {"ControlId", label.GetID(), "CHAR"},
                                         {"FontColor", "0", "NUM"},
                                         {"LableCaption", "收货人", "CHAR"},
                                         {"BoPrintLabel", "True", "ENUM"},
                                         {"BoAppendDate", "False", "ENUM"},
                                         {"BoAppendTime", "False", "ENUM"},
                                         {"AppendTimeSec", "0", "NUM"},
                                         {"RandAppendTimeSec", "0", "NUM"},
                                         {"DbStoreFlag", "-1", "NUM"}};
    for (int i = 0; i < expected.size(); ++i) {
      const XmlElement &property = labelElement.children.at(i);
      QCOMPARE((QStringList{property.name, property.attribute("VALUE"), property.attribute("TYPE")}), expected.at(i));
    }
  }

  void documentRoundTripWithEveryTextKind() {
    QString text;
    QString editId;
    {
      TEditPanels document;
      TQELLabel label(&document);
      TQELEdit source(&document), follower(&document);
      TQELMemo memo(&document);
      label.setCaption(QStringLiteral("收货人"));
      // Linking the follower to the source by ID has to survive writing and reading. The link is
      // checked after the reread.
      editDesign(follower)->SetDateLinkId(source.GetID());
      editDesign(follower)->SetBoOnlyFloat(true);
      editDesign(follower)->SetMaxValue(99.5);
      editId = follower.GetID();
      text = writeDocumentOnSkeleton(document, kDocumentSkeleton);
      // A memo is not written into the document at all.
      QVERIFY(!text.contains(QStringLiteral("TQELMemo")));
    }
    auto document = readDocument(
        text.replace(QStringLiteral("</TEditPanels>"), QStringLiteral("<TQELMemo TYPE=\"CLASS\"/></TEditPanels>")));
    QCOMPARE(document->findChildren<TQELLabel *>().first()->caption(), QStringLiteral("收货人"));
    QCOMPARE(document->findChildren<TQELMemo *>().size(), 1);
    auto *follower = qobject_cast<TQELEdit *>(designRegistry().findById(editId));
    // The follower is looked up by its old ID, and its link has to be resolved again after
    // reading.
    QVERIFY(follower && follower->link());
    QCOMPARE(editDesign(*follower)->QELEditLink(), TPEditDesigned::CLOne);
    QCOMPARE(follower->maxValue, 99.5);
    const QStringList again = writeDocumentOnSkeleton(*document, kDocumentSkeleton).split(QStringLiteral("\r\n"));
    // Removing the inserted memo tag restores the written text. Rewriting the reread document
    // drops the memo again, so the two must match line by line.
    const QStringList before = text.remove(QStringLiteral("<TQELMemo TYPE=\"CLASS\"/>")).split(QStringLiteral("\r\n"));
    QCOMPARE(again.size(), before.size());
    for (int i = 0; i < again.size(); ++i) QCOMPARE(again.at(i), before.at(i));
  }

  void createdByNameWithClearedText() {
    QObject owner;
    // The lookup ignores surrounding spaces and letter case.
    auto *label = qobject_cast<TQELLabel *>(ClassRegistry::instance().create(QStringLiteral(" tqellabel "), &owner));
    QVERIFY(label);
    QCOMPARE(label->caption(), QString());
    QCOMPARE(label->textStyle(), 1);
    // A label created by name has an empty caption, text style 1 and a 120 by 30 size.
    QCOMPARE(label->geometry().size(), QSize(120, 30));
    // A name that only starts with a registered class name is not matched.
    QVERIFY(!ClassRegistry::instance().create(QStringLiteral("TQELLabels"), &owner));
  }

  void labelAlignment_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("alignment");
    // Only styles 2 and 3 change the alignment, to centre and right; 0, 1 and the out-of-range 7
    // align left.
    QTest::newRow("0") << 0 << int(Qt::AlignLeft);
    QTest::newRow("1") << 1 << int(Qt::AlignLeft);
    QTest::newRow("2") << 2 << int(Qt::AlignHCenter);
    QTest::newRow("3") << 3 << int(Qt::AlignRight);
    QTest::newRow("7") << 7 << int(Qt::AlignLeft);
  }
  void labelAlignment() {
    QFETCH(int, style);
    QFETCH(int, alignment);
    TQELLabel label;
    label.setTextStyle(style);
    QCOMPARE(int(label.horizontalAlignment()), alignment);
  }

  void labelPrintItem() {
    TQELLabel label;
    label.setGeometry(QRect(40, 20, 120, 18));
    label.setCaption(QStringLiteral("收货人"));
    label.setTextStyle(2);
    IQELPrintData *print = label.GetPrintData();
    QCOMPARE(print->GetPrintDataCount(), 1);
    auto item = print->GetPrinteData(0);
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("收货人"));
    QVERIFY(item->HasTextStyle);
    QCOMPARE(item->TextStyle, 2);
    QVERIFY(item->HasFontExt);
    // BaseRect holds left, top, right and bottom: 40 + 120 = 160 and 20 + 18 = 38.
    QCOMPARE(item->BaseRect, (ItemRect{40, 20, 160, 38}));
    QCOMPARE(item->FontName, QStringLiteral("MS Sans Serif"));
    label.setBoPrintLabel(false);
    // With label printing off, there is no print item at index 0.
    QVERIFY(!print->GetPrinteData(0));
    QVERIFY(!query<IQELDesign>(label.GetDesign())->GetDesignObject());  // a label is never a link source
  }

  void tryNum_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The number is cut at the first character that cannot continue it, so the comma stops
    // "1,200.50" at "1".
    QTest::newRow("stops at comma") << "合计: 1,200.50元"
                                    << "1";
    QTest::newRow("unit after") << "100元"
                                << "100";
    QTest::newRow("no digits") << "总计"
                               << "总计";
    // When the digits found do not parse as a number, the whole original text is returned.
    QTest::newRow("does not parse") << "..5"
                                    << "..5";
    // The result is normalised as a number: leading zeros and trailing fractional zeros go, so
    // "0012.50" becomes "12.5".
    QTest::newRow("leading zeros") << "0012.50"
                                   << "12.5";
    // Only the first run of digits counts.
    QTest::newRow("later digits ignored") << "a1b2"
                                          << "1";
  }
  void tryNum() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(takeNumberOutOfText(text), expected);
  }

  void wrapping_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // Each character measures 10 against a width of 50. Six characters (60) still stay on one
    // line; a seventh starts a new line.
    QTest::newRow("exactly as wide") << "abcde" << QStringList{"abcde"};
    QTest::newRow("one more") << "abcdef" << QStringList{"abcdef"};
    QTest::newRow("two more") << "abcdefg" << QStringList{"abcdef", "g"};
    // A trailing line holding only a blank is dropped.
    QTest::newRow("blank last line dropped") << "abcdef " << QStringList{"abcdef"};
    QTest::newRow("empty") << "" << QStringList{};
  }
  void wrapping() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    // The measuring function is passed in, so the line-break rule is checked without fonts.
    QCOMPARE(breakIntoPrintLines(text, 50, [](const QString &s) { return int(s.size()) * 10; }), lines);
  }

  void wrappedLinesMoveDown() {
    TQELEdit edit;
    // Twenty W's in a 30-wide edit have to wrap onto at least two print lines.
    edit.setGeometry(QRect(10, 100, 30, 20));
    edit.autoWrapble = true;
    edit.lineSapce = 4;
    edit.setText(QStringLiteral("WWWWWWWWWWWWWWWWWWWW"));
    IQELPrintData *print = edit.GetPrintData();
    QVERIFY(print->GetPrintDataCount() >= 2);
    auto first = print->GetPrinteData(0), second = print->GetPrinteData(1);
    // Each wrapped line moves down by the edit height (20) plus lineSapce (4), which is 24.
    QCOMPARE(second->PrintRect.Top - first->PrintRect.Top, 24);
    QCOMPARE(second->PrintRect.Bottom - first->PrintRect.Bottom, 24);
    // The lines together give the start of the edit's text, in order.
    QCOMPARE(first->text() + second->text(), edit.text().left(first->text().size() + second->text().size()));
    QVERIFY(!first->HasTextStyle);
    edit.boPrint = false;
    // With boPrint off, the edit yields no print items at all.
    QCOMPARE(print->GetPrintDataCount(), 0);
    QVERIFY(!print->GetPrinteData(0));
  }

  void formatAndCaseSwitchOnlyOn() {
    TQELEdit edit;
    TPEditDesigned *design = editDesign(edit);
    design->SetBoOnlyNum(true);
    // Switching a format flag off does not clear it; it stays on.
    design->SetBoOnlyNum(false);
    QVERIFY(design->BoOnlyNum());
    QVERIFY(design->IsNumeric());
    // Numeric-only accepts a signed integer but refuses a decimal point.
    QVERIFY(edit.acceptsText(QStringLiteral("-12")));
    QVERIFY(!edit.acceptsText(QStringLiteral("1.5")));
    design->SetBoUpperCase(true);
    // Upper case applies to text set afterwards; the Chinese character is left as it is.
    edit.setText(QStringLiteral("abc中"));
    QCOMPARE(edit.text(), QStringLiteral("ABC中"));
    design->SetBoUpperCase(false);
    QVERIFY(design->BoUpperCase());
    // Turning lower case on converts the current text and clears the upper case flag. Turning
    // upper case off had no effect.
    design->SetBoLowerCase(true);
    QCOMPARE(edit.text(), QStringLiteral("abc中"));
    QVERIFY(!design->BoUpperCase());
  }

  void followerTakesNumberAndSurvivesSourceDeletion() {
    // The source is on the heap so it can be deleted while its followers are still alive.
    auto *source = new TQELEdit;
    TQELEdit plain, numeric;
    editDesign(plain)->SetDateLinkId(source->GetID());
    editDesign(numeric)->SetDateLinkId(source->GetID());
    editDesign(numeric)->SetTryNum(true);
    source->setText(QStringLiteral("合计: 1,200.50元"));
    QCOMPARE(plain.text(), QStringLiteral("合计: 1,200.50元"));
    // With TryNum, the follower takes only the number extracted from the source text, "1".
    QCOMPARE(numeric.text(), QStringLiteral("1"));
    delete source;
    QCOMPARE(plain.text(), QStringLiteral("合计: 1,200.50元"));
    // Deleting the source keeps the copied text but drops the link and clears the stored link ID.
    QVERIFY(!plain.link());
    QCOMPARE(editDesign(plain)->DateLinkId(), QString());
  }

  void unknownSourceLeavesNoLink() {
    TQELEdit edit;
    // An ID that no registered field has leaves the edit unlinked, with link state CLNone.
    editDesign(edit)->SetDateLinkId(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    QVERIFY(!edit.link());
    QCOMPARE(editDesign(edit)->QELEditLink(), TPEditDesigned::CLNone);
  }

  void editsFollowingEachOtherDoNotHang() {
    TQELEdit a, b;
    editDesign(a)->SetDateLinkId(b.GetID());
    editDesign(b)->SetDateLinkId(a.GetID());
    // Each edit follows the other, yet setting a's text returns and leaves b holding the same
    // text.
    a.setText(QStringLiteral("x"));
    QCOMPARE(b.text(), QStringLiteral("x"));
  }

  void dataBinding() {
    TQELEdit edit;
    IQELDataBind *bind = query<IQELDataBind>(edit.GetDesign());
    QVERIFY(bind);
    QCOMPARE(bind->GetKindCaption(), QStringLiteral("文字编辑框"));
    bind->SetBindName(QStringLiteral("ignored"));
    // At this point the bind name is not kept.
    QCOMPARE(bind->GetBindName(), QString());
    bind->SetBindType(1);
    // Bind type 1 shows the right-hand button, and type 2 hides it.
    QVERIFY(edit.rightShowBtn());
    bind->SetBindType(2);
    QVERIFY(!edit.rightShowBtn());
    bind->SetBindName(QStringLiteral("Sheet1"));
    bind->SetBindHelpText(QStringLiteral(" 收货人 "));
    // The row key is matched against the bind help text without its surrounding spaces.
    designRegistry().fillFromRow({{QStringLiteral("收货人"), QStringLiteral("张三")}});
    QCOMPARE(edit.text(), QStringLiteral("张三"));
    // Rebinding to Sheet2 updates the bind name and clears both the bound value and the edit's
    // text.
    designRegistry().rebind(2, QStringLiteral("Sheet2"));
    QCOMPARE(bind->GetBindName(), QStringLiteral("Sheet2"));
    QCOMPARE(bind->GetBindValue(), QString());
    QCOMPARE(edit.text(), QString());
  }

  void floatValue() {
    TQELEdit edit;
    auto *value = query<IQELExprFloatValue>(edit.GetDesign());
    value->SetFloatValue(12.50);
    // The float is shown in its shortest form, so 12.50 becomes "12.5".
    QCOMPARE(edit.text(), QStringLiteral("12.5"));
    QCOMPARE(value->GetFloatValue(), 12.5);
    QCOMPARE(query<IQELDesign>(edit.GetDesign())->GetHelpText(), QStringLiteral("通用文字编辑框"));
    edit.setName(QStringLiteral("QELEdit3"));
    // The help text gains the number at the end of the control name: "QELEdit3" adds "3".
    QCOMPARE(query<IQELDesign>(edit.GetDesign())->GetHelpText(), QStringLiteral("通用文字编辑框3"));
  }
};

QTEST_MAIN(TestTextFields)
#include "tst_text_fields.moc"
