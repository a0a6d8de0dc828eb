// The serial page of the design window, worked as a designer works it: set the number of parts, choose a
// part, click its kind and fill its boxes; every change lands in the part record of the selected serial.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include "controls/field_kinds.h"
#include "controls/product_serial.h"
#include "designer/page_serial.h"
#include "designer/settings_pages.h"
#include "document/control_registry.h"
#include "testsupport/recording_sink.h"

using namespace op;

namespace {

void clickKind(SerialPage &page, SerialPartKind kind) {
  QAbstractButton *button = page.kinds()->button(int(kind));
  QVERIFY(button);
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
}

void setCount(SerialPage &page, const QString &text) {
  page.countEdit()->clear();
  QTest::keyClicks(page.countEdit(), text);
  QTest::mouseClick(page.setCountButton(), Qt::LeftButton);
}

}  // namespace

class TestSerialPage : public QObject {
  Q_OBJECT

  std::unique_ptr<TProductSerial> serial;
  std::unique_ptr<SettingsPanel> panel;
  SerialPage *page = nullptr;

 private slots:
  void initTestCase() {
    registerFieldKinds();
    setDesignMode(true);
  }
  void init() {
    serial = std::make_unique<TProductSerial>();
    panel = std::make_unique<SettingsPanel>();
    page = qobject_cast<SerialPage *>(panel->showFor(serial.get()));
    QVERIFY(page);
    page->setDictionaries(
        {{QStringLiteral("DIR-A"), QStringLiteral("仓库")}, {QStringLiteral("DIR-B"), QStringLiteral("线路")}});
    panel->show();
  }
  void cleanup() {
    panel.reset();
    serial.reset();
  }

  void partsAreEditedOnThePage() {
    QCOMPARE(page->countEdit()->text(), QStringLiteral("0"));
    setCount(*page, QStringLiteral("3"));
    QCOMPARE(serial->setting().count(), 3);
    QCOMPARE(page->partChooser()->count(), 3);
    QCOMPARE(page->partChooser()->itemText(2), QStringLiteral("设置流水号的第:3 部分"));
    QCOMPARE(page->partChooser()->currentIndex(), 0);

    // The first part: a long date that compares with the last date.
    clickKind(*page, SerialPartKind::LongDate);
    QVERIFY(page->datePanel()->isVisible() && !page->counterPanel()->isVisible());
    QTest::mouseClick(page->compareDate(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(8, page->compareDate()->height() / 2));
    QTest::keyClicks(page->nameEdit(), QStringLiteral("Day"));
    QCOMPARE(serial->setting().part(0).kind, SerialPartKind::LongDate);
    QVERIFY(serial->setting().part(0).compareDate);
    QCOMPARE(serial->setting().part(0).name, QStringLiteral("Day"));

    // The second: the dictionary at the second position.
    page->partChooser()->setCurrentIndex(1);
    clickKind(*page, SerialPartKind::Dictionary);
    QVERIFY(page->dictionaryPanel()->isVisible());
    page->dictionaryChooser()->setCurrentIndex(1);
    QCOMPARE(serial->setting().part(1).dictDirId, QStringLiteral("DIR-B"));

    // The third: the fourth counter, five digits, advancing on every print, with a range.
    page->partChooser()->setCurrentIndex(2);
    clickKind(*page, SerialPartKind::Counter);
    QVERIFY(page->counterPanel()->isVisible() && !page->datePanel()->isVisible());
    page->counterChooser()->setCurrentIndex(3);
    page->displayLength()->setValue(5);
    page->advanceOnPrint()->setChecked(true);
    QVERIFY(!page->rangeMinimum()->isEnabled());
    page->hasRange()->setChecked(true);
    QVERIFY(page->rangeMinimum()->isEnabled());
    page->rangeMinimum()->setValue(1);
    page->rangeMaximum()->setValue(99999);
    const SerialPart counter = serial->setting().part(2);
    QCOMPARE(counter.counter, 3);
    QCOMPARE(counter.displayLength, 5);
    QVERIFY(counter.advanceOnPrint && counter.hasRange);
    QCOMPARE(counter.minimum, 1);
    QCOMPARE(counter.maximum, 99999);
    QVERIFY(serial->setting().part(0).compareDate);  // other parts untouched

    // Coming back to a part shows what it holds, the dictionary by its position.
    page->partChooser()->setCurrentIndex(1);
    QCOMPARE(page->kinds()->checkedId(), int(SerialPartKind::Dictionary));
    QCOMPARE(page->dictionaryChooser()->currentIndex(), 1);
    page->partChooser()->setCurrentIndex(2);
    QCOMPARE(page->rangeMaximum()->value(), 99999);
    QVERIFY(page->hasRange()->isChecked());

    // From three parts to two: the first two keep their settings.
    setCount(*page, QStringLiteral("2"));
    QCOMPARE(serial->setting().count(), 2);
    QCOMPARE(serial->setting().part(0).name, QStringLiteral("Day"));
    QCOMPARE(serial->setting().part(1).dictDirId, QStringLiteral("DIR-B"));

    // The page reads back the serial it is shown for.
    panel->showFor(nullptr);
    page = qobject_cast<SerialPage *>(panel->showFor(serial.get()));
    QCOMPARE(page->countEdit()->text(), QStringLiteral("2"));
    QCOMPARE(page->kinds()->checkedId(), int(SerialPartKind::LongDate));
    QVERIFY(page->compareDate()->isChecked());
    const QString shots = qEnvironmentVariable("OVERPRINT_SCREENSHOTS");
    if (!shots.isEmpty()) {
      panel->resize(278, 1000);
      page->partChooser()->setCurrentIndex(1);
      clickKind(*page, SerialPartKind::Counter);
      panel->grab().save(QDir(shots).filePath(QStringLiteral("serial_page.png")));
    }
  }

  void refusals() {
    RecordingSink sink;
    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    QCOMPARE(sink.lines(), QStringList{QStringLiteral("提示|请先设置流水号组成部分的数量")});
    sink.clear();
    sink.answer = false;
    setCount(*page, QStringLiteral("101"));
    QCOMPARE(sink.questions(),
             QStringList{QStringLiteral("提示|您确定需要超过100个组成部分的流水号并且有足够的剩余内存?")});
    QCOMPARE(serial->setting().count(), 0);
    setCount(*page, QStringLiteral("abc"));  // not a number: no parts
    QCOMPARE(serial->setting().count(), 0);
    QCOMPARE(page->countEdit()->text(), QStringLiteral("0"));
  }
};

QTEST_MAIN(TestSerialPage)
#include "tst_serial_page.moc"
