/*
 * Qt Test cases for the field framework. They cover the run and design registries that look up
 * live fields by identity, name and help text, and class creation by name. They also check font
 * size limits, property text round trips, links where one field copies another's text, and
 * property captions. The last group covers the interfaces a field's design object answers. Every
 * test builds TTestField objects on the stack, so each field must leave its registry when
 * destroyed. cleanup checks this after every test.
 */
#include <QtTest>

#include "core/ids.h"
#include "document/captions.h"
#include "document/class_registry.h"
#include "document/control_registry.h"
#include "document/properties.h"
#include "test_field.h"

using namespace op;
using test::TTestField;

// Each private slot is run by QtTest as one test. Slots ending in _data fill the rows that the
// slot of the same name fetches with QFETCH.
class TestFramework : public QObject {
  Q_OBJECT

 private slots:
  // The test kinds are registered once, before any test creates or looks up a TTestField.
  void initTestCase() { test::registerTestKinds(); }
  // Design mode is switched off before the checks, so that a test failing while in design mode
  // does not leave it on. Empty registries here show that destroying a field unregisters it.
  void cleanup() {
    setDesignMode(false);
    QCOMPARE(runRegistry().fields().size(), 0);
    QCOMPARE(designRegistry().fields().size(), 0);
  }

  // setId refuses an identity another field holds and keeps the old one. The refusal compares
  // exactly, although findById ignores case.
  void identityAssignmentRefusedWhenInUse() {
    TTestField a, b;
    const QString old = b.GetID();
    QVERIFY(!b.setId(a.GetID()));
    QCOMPARE(b.GetID(), old);
    QVERIFY(b.setId(a.GetID().toLower()));  // identities in use are compared exactly
    QCOMPARE(b.GetID(), a.GetID().toLower());
  }

  // Names clash regardless of case. A refused rename leaves the field's name unchanged, here
  // empty.
  void renameRefusedWhenNameInUse() {
    TTestField a, b;
    QVERIFY(a.setName(QStringLiteral("TestField1")));
    QVERIFY(!b.setName(QStringLiteral("testfield1")));
    QCOMPARE(b.name(), QString());
    QVERIFY(a.setName(QStringLiteral("TESTFIELD1")));  // its own name in another case
    QVERIFY(a.setName(QString()));
    QVERIFY(b.setName(QString()));  // empty names never clash
  }

  // findById trims blanks and ignores case, and an empty identity finds nothing.
  void findByIdTrimsAndIgnoresCase() {
    TTestField a, b;
    QCOMPARE(runRegistry().findById(QStringLiteral("  ") + b.GetID().toLower() + QStringLiteral(" ")), &b);
    QCOMPARE(runRegistry().findById(QString()), nullptr);
  }

  // The look-ups follow every change of a field's name and identity, however it is made, and the newest
  // field wins among equal identities.
  void lookUpsFollowRenamesAndNewIdentities() {
    TTestField a;
    QVERIFY(a.setName(QStringLiteral("First")));
    a.setObjectName(QStringLiteral("Renamed"));  // a name given directly, not through setName
    TTestField b;
    QVERIFY(b.setName(QStringLiteral("FIRST")));
    // The name set through setObjectName is tracked too, so it blocks b.
    QVERIFY(!b.setName(QStringLiteral("renamed")));
    const QString oldId = a.GetID();
    const QString newId = getId();
    QVERIFY(a.setId(newId));
    QCOMPARE(runRegistry().findById(oldId), nullptr);
    QVERIFY(!runRegistry().identityInUse(oldId));
    QCOMPARE(runRegistry().findById(newId.toLower()), &a);
    QVERIFY(b.setId(oldId));  // the identity a gave up is free again
    {
      TTestField c;
      QVERIFY(c.setId(QStringLiteral(" ") + newId.toLower()));  // differs exactly, same when trimmed
      QCOMPARE(runRegistry().findById(newId), &c);              // newest first
      c.setObjectName(QStringLiteral("Third"));
      QVERIFY(!a.setName(QStringLiteral("third")));
    }
    QCOMPARE(runRegistry().findById(newId), &a);  // the older one again once the newest has gone
    QVERIFY(a.setName(QStringLiteral("third")));  // the name left with its field
    // The registry keeps creation order, and c has already removed itself.
    QCOMPARE(runRegistry().fields(), (QList<QelField *>{&a, &b}));
  }

  // The help text is the class caption followed by a suffix taken from the name.
  void findByHelpTextNewestFirst() {
    TTestField a, b;
    a.setName(QStringLiteral("TestField7"));
    b.setName(QStringLiteral("Other"));
    QCOMPARE(test::designOf(&a)->GetHelpText(), QStringLiteral("测试控件7"));
    QVERIFY(b.setId(getId()));
    b.setName(QStringLiteral("XestField7"));  // same length prefix: same display name
    // Both fields now share one help text, and b, whose identity was set last, is found first.
    QCOMPARE(runRegistry().findByHelpText(QStringLiteral("测试控件7")), &b);
  }

  // The suffix is what follows the name's first characters, as many as the class name has less
  // one. For TQELLabel that is 8 characters, so QELLabel12 gives 12. L1 and an empty name are no
  // longer than 8, so only the caption is returned.
  void helpTextSuffix_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("default name") << "TQELLabel"
                                  << "QELLabel12"
                                  << "标签12";
    QTest::newRow("short name") << "TQELLabel"
                                << "L1"
                                << "标签";
    QTest::newRow("empty name") << "TQELLabel"
                                << ""
                                << "标签";
  }
  void helpTextSuffix() {
    QFETCH(QString, className);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(helpTextOf(QStringLiteral("标签"), className, name), expected);
  }

  // A field joins the registry of the mode in force when it is created. Identities are checked per
  // registry, so run's identity is free in the design registry.
  void registriesFollowDesignMode() {
    TTestField run;
    setDesignMode(true);
    {
      TTestField design;
      QCOMPARE(designRegistry().fields(), QList<QelField *>{&design});
      QCOMPARE(runRegistry().fields(), QList<QelField *>{&run});
      QVERIFY(!designRegistry().identityInUse(run.GetID()));
    }
    // The design field unregistered itself on leaving the block, even though design mode is still
    // on.
    QVERIFY(designRegistry().fields().isEmpty());
    setDesignMode(false);
  }

  // Class names are matched after trimming and without case. Unknown and empty names create
  // nothing.
  void createByClassName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("created");
    QTest::newRow("exact") << "TTestField" << true;
    QTest::newRow("lower case with blanks") << "  ttestfield " << true;
    QTest::newRow("not registered") << "TQELNothing" << false;
    QTest::newRow("empty") << "" << false;
  }
  // A created field is parented to the given owner and reports the registered spelling of its
  // class name.
  void createByClassName() {
    QFETCH(QString, name);
    QFETCH(bool, created);
    QObject owner;
    QelField *field = ClassRegistry::instance().create(name, &owner);
    QCOMPARE(field != nullptr, created);
    if (field) {
      QCOMPARE(field->parent(), &owner);
      QCOMPARE(field->className(), QStringLiteral("TTestField"));
    }
  }

  // A stored size is at least 1, and the size used on screen is at least 8. For example, -4 is
  // stored as 1 and shown at 8, while 12 is both stored and shown as 12.
  void fontSizeLimits_data() {
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("screen");
    QTest::newRow("0") << 0 << 1 << 8;
    QTest::newRow("-4") << -4 << 1 << 8;
    QTest::newRow("6") << 6 << 6 << 8;
    QTest::newRow("12") << 12 << 12 << 12;
  }
  void fontSizeLimits() {
    QFETCH(int, requested);
    QFETCH(int, stored);
    QFETCH(int, screen);
    TTestField field;
    test::designOf(&field)->SetFontSize(requested);
    QCOMPARE(test::designOf(&field)->GetFontSize(), stored);
    QCOMPARE(field.screenFontSize(), screen);
  }

  // The rows include a repeating fraction, a large value and the smallest subnormal double, each
  // of which must survive text conversion unchanged.
  void floatRoundTrip_data() {
    QTest::addColumn<double>("value");
    QTest::newRow("0.1") << 0.1;
    QTest::newRow("1/3") << 1.0 / 3.0;
    QTest::newRow("large") << 123456789012.345678;
    QTest::newRow("tiny") << 4.9e-324;
    QTest::newRow("negative") << -2.5;
  }
  // The text must use '.' and hold enough digits that parsing it back gives the identical double,
  // not just a close one.
  void floatRoundTrip() {
    QFETCH(double, value);
    TTestField a, b;
    a.ratio = value;
    const QString text = propertyText(*a.designObject(), QStringLiteral("Ratio"));
    QVERIFY(!text.contains(QLatin1Char(',')));
    QVERIFY(setPropertyText(*b.designObject(), QStringLiteral("Ratio"), text));
    QCOMPARE(b.ratio, value);
  }

  // A follower takes its source's text with '+' appended. A change that arrives through a link is
  // not passed on, so a two-field cycle stops after one step.
  void linkCycleStops() {
    TTestField a, b;
    test::designOf(&a)->SetLinkId(b.GetID());  // a follows b
    test::designOf(&b)->SetLinkId(a.GetID());  // b follows a
    a.setText(QStringLiteral("x"));
    QCOMPARE(b.text(), QStringLiteral("x+"));
    QCOMPARE(a.text(), QStringLiteral("x"));  // not pushed back round the cycle
    b.setText(QStringLiteral("y"));
    QCOMPARE(a.text(), QStringLiteral("y+"));
  }

  // Linking to an identity no field holds subscribes nothing. Each new link id first unsubscribes
  // from the previous source.
  void linkToMissingSourceAndDeletedFollower() {
    TTestField source;
    auto *follower = new TTestField;
    test::designOf(follower)->SetLinkId(getId());  // no such field: nothing subscribed
    test::designOf(follower)->SetLinkId(source.GetID());
    QCOMPARE(source.followers.ids(), QStringList{follower->GetID()});
    test::designOf(follower)->SetLinkId(QString());  // unsubscribes from the previous source
    QVERIFY(source.followers.ids().isEmpty());
    test::designOf(follower)->SetLinkId(source.GetID());
    // The follower is deleted while still subscribed, so the source must skip the stale identity
    // when it notifies.
    delete follower;
    source.setText(QStringLiteral("z"));  // a follower that no longer exists is skipped
    QCOMPARE(source.text(), QStringLiteral("z"));
  }

  // Adding an identity already present is ignored, and the list keeps first-insertion order.
  void subscriptionsHaveNoDuplicatesAndRemoveLast() {
    LinkSubscriptions list;
    list.add("A");
    list.add("B");
    list.add("A");
    QCOMPARE(list.ids(), (QStringList{"A", "B"}));
    list.remove("A");
    QCOMPARE(list.ids(), QStringList{"B"});
  }

  // Only a, b and c get CheckGroup and Checked properties; other keeps none.
  void clearCheckGroup() {
    TTestField a, b, c, other;
    for (auto [field, group, checked] : {std::tuple{&a, 1, true}, {&b, 1, true}, {&c, 2, true}}) {
      field->setProperty("CheckGroup", group);
      field->setProperty("Checked", checked);
    }
    // The class name is matched without case. Only fields in group 1 are unchecked.
    runRegistry().clearCheckGroup(QStringLiteral("ttestfield"), 1);
    QCOMPARE(a.property("Checked").toBool(), false);
    QCOMPARE(b.property("Checked").toBool(), false);
    QCOMPARE(c.property("Checked").toBool(), true);
    QVERIFY(!other.property("Checked").isValid());
  }

  // Property captions are looked up without case. An unknown name returns itself with an empty
  // hint. A property may be hidden even without a caption of its own.
  void captions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("LineSapce") << "LineSapce"
                               << "换行间距"
                               << "" << false;
    QTest::newRow("lower case") << "linesapce"
                                << "换行间距"
                                << "" << false;
    QTest::newRow("unknown") << "Nothing"
                             << "Nothing"
                             << "" << false;
    QTest::newRow("DbStoreFlag") << "dbstoreflag"
                                 << "存储到数据库的编号，不能重复,-1或0表示不存储"
                                 << "请勿修改此项" << true;
    QTest::newRow("lineType hidden") << "LINETYPE"
                                     << "LINETYPE"
                                     << "" << true;
    QTest::newRow("CheckGroup") << "CheckGroup"
                                << "组编号"
                                << "组编号，同一组编号的此组件，只能有一个被设置为选中状态，0为无效" << false;
  }
  void captions() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(bool, hidden);
    QCOMPARE(captions::propertyCaption(name), caption);
    QCOMPARE(captions::propertyHint(name), hint);
    QCOMPARE(captions::isPropertyHidden(name), hidden);
  }

  // The choice list holds 14 entries, yet 13 has no caption, so the role numbers are not
  // contiguous. A new field starts with flag -1.
  void roleNumbers() {
    QCOMPARE(captions::dbStoreFlagChoices().size(), 14);
    QCOMPARE(captions::dbStoreFlagCaption(14), QStringLiteral("固定电话/移动电话"));
    QCOMPARE(captions::dbStoreFlagCaption(13), QString());
    TTestField field;
    QCOMPARE(query<IQELDBStore>(field.GetDesign())->GetDbStoreFlag(), -1);
  }

  // The design object answers the text, font and event interfaces but not data binding. Its
  // persistent object is the field's own design object.
  void interfacesAnsweredByPropertyObject() {
    TTestField field;
    IQELDesign *design = field.GetDesign();
    QVERIFY(query<IQELTextDesign>(design));
    QVERIFY(query<IQELFontDesign>(design));
    QVERIFY(query<IQELEvent>(design->GetDesignObject()));
    QVERIFY(!query<IQELDataBind>(design));
    QCOMPARE(design->GetPersistent(), static_cast<Persistent *>(field.designObject()));
    QVERIFY(field.GetPrintData());
    // Print data is created on first request, and the same pointer is returned afterwards.
    QCOMPARE(field.GetPrintData(), field.GetPrintData());  // created once
  }
};

// QTEST_MAIN supplies main, which creates the application and runs the slots in order. The moc
// include is needed because the Q_OBJECT class is defined in this file.
QTEST_MAIN(TestFramework)
#include "tst_framework.moc"
