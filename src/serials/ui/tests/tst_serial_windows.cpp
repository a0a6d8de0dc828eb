// The serial windows as the user works them: the counter settings window "流水号设置", the run-time panel of
// a product serial (an entered integer kept per operator, the counter's reset dialog) and of an operator
// serial. Screenshots go to OVERPRINT_SCREENSHOTS when it is set.

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include <functional>

#include "controls/field_kinds.h"
#include "controls/product_serial.h"
#include "core/current_operator.h"
#include "core/ids.h"
#include "document/edit_panels.h"
#include "serials/database_serial_store.h"
#include "serials/ui/frm_gen_setting.h"
#include "serials/ui/serial_run_panel.h"
#include "storage/counters_repository.h"
#include "storage/dictionary_repository.h"
#include "testsupport/test_database.h"

using namespace op;

namespace {

// Runs `answer` on the next modal window once it shows, from the event loop.
void whenModal(std::function<void(QWidget *)> answer) {
  // The timer polls every 10 ms because the modal window only appears inside the event loop that
  // the clicked code starts. It stops and deletes itself at the first modal it finds, so each call
  // answers exactly one window.
  auto *timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
    if (QWidget *modal = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      // `answer` runs after the timer stops, so an answer that calls whenModal again chains on to
      // the next modal window. The reset checks chain the question, the input dialog and the error
      // box this way.
      answer(modal);
    }
  });
  timer->start(10);
}

void saveShot(QWidget &widget, const QString &name) {
  const QString folder = qEnvironmentVariable("OVERPRINT_SCREENSHOTS");
  // Without the variable nothing is written, so screenshots never change a test's outcome.
  if (!folder.isEmpty()) widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// An integer in slot 4, kept per operator, that names counter 1 as its reset counter. A change of
// this value stores it for the current operator and resets counter 1.
SerialPart integerPart() {
  SerialPart part;
  part.kind = SerialPartKind::EnteredInteger;
  part.name = QStringLiteral("班次");
  part.minimum = 0;
  part.maximum = 99;
  part.loadLastValue = true;
  part.valueSlot = 4;
  part.perOperator = true;
  part.resetCounter = 1;
  part.dateAction = SerialDateAction::Restart;
  return part;
}

// Counter 1, shown in three digits and limited to 1..500. The reset dialog's range label and its
// refusal of 501 come from these bounds.
SerialPart counterPart() {
  SerialPart part;
  part.kind = SerialPartKind::Counter;
  part.name = QStringLiteral("序号");
  part.counter = 1;
  part.displayLength = 3;
  part.hasRange = true;
  part.minimum = 1;
  part.maximum = 500;
  part.advanceOnPrint = true;
  return part;
}

}  // namespace

class TestSerialWindows : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { registerFieldKinds(); }

  void counterSettingsWindow() {
    TestDatabase t;
    CountersRepository counters(*t.db);
    counters.restart(2, 88);
    TFrmGenSetting window(counters);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("流水号设置"));
    // One list row per counter: ten rows, the last labelled 10 and keeping its trailing space.
    QCOMPARE(window.counterList()->count(), 10);
    QCOMPARE(window.counterList()->item(9)->text(), QStringLiteral("第10个流水号计数器 "));
    QVERIFY(!window.valueEdit()->isEnabled());
    // Row 2 is counter 2, restarted at 88 above.
    window.counterList()->setCurrentRow(2);
    QVERIFY(window.valueEdit()->isEnabled());
    QCOMPARE(window.valueEdit()->text(), QStringLiteral("88"));
    saveShot(window, QStringLiteral("counter_settings"));

    // The box is cleared first because it already holds 88 and keyClicks would append to it.
    window.valueEdit()->clear();
    QTest::keyClicks(window.valueEdit(), QStringLiteral("1200"));
    QTest::mouseClick(window.saveButton(), Qt::LeftButton);
    QCOMPARE(counters.value(2), 1200);

    QString refusal;
    // The answer is installed before the click because the error box is modal, and mouseClick does
    // not return until it closes.
    whenModal([&](QWidget *modal) {
      auto *box = qobject_cast<QMessageBox *>(modal);
      if (box) refusal = box->windowTitle() + QStringLiteral("|") + box->text();
      modal->close();
    });
    // "12x" fails the whole-number parse, so the counter keeps 1200.
    window.valueEdit()->setText(QStringLiteral("12x"));
    QTest::mouseClick(window.saveButton(), Qt::LeftButton);
    QCOMPARE(refusal, QStringLiteral("错误|请输入有效的计数器新值"));
    QCOMPARE(counters.value(2), 1200);
    QTest::mouseClick(window.closeButton(), Qt::LeftButton);
    QVERIFY(!window.isVisible());
  }

  void productSerialPanel() {
    TestDatabase t;
    DatabaseSerialStore store(*t.db);
    setSerialStore(&store);
    CountersRepository(*t.db).restart(1, 17);
    // Operator 5 is the one with a stored integer below; operator 6 has none.
    setCurrentOperator({5, QStringLiteral("clerk"), QStringLiteral("7"), false});
    TEditPanels document;
    auto *serial = new TProductSerial(&document);
    serial->serialName = QStringLiteral("出库单号");
    serial->setting().setCount(2);
    serial->setting().setPart(0, integerPart());
    serial->setting().setPart(1, counterPart());
    // This is stored before the panel is built, so that loadLastValue finds 3 and the spin box
    // starts at it.
    store.storeInteger(serial->GetID(), 4, 3, 5);  // this operator entered 3 last time

    QString caption;
    std::unique_ptr<QWidget> panel(createSerialRunPanel(*serial, caption, store));
    QVERIFY(panel);
    panel->resize(350, 260);
    panel->show();
    QCOMPARE(caption, QStringLiteral("出库单号"));
    QVERIFY(panel->findChild<QLabel *>() != nullptr);
    auto *spin = panel->findChild<QSpinBox *>();
    QVERIFY(spin);
    QCOMPARE(spin->value(), 3);
    // The text is the integer shown as 03 followed by counter 1's value 17 shown as 017.
    QCOMPARE(serial->text(), QStringLiteral("03017"));
    saveShot(*panel, QStringLiteral("serial_run_panel"));

    // A new integer is stored for this operator and restarts the counter it names.
    spin->setValue(12);
    QCOMPARE(store.storedInteger(serial->GetID(), 4, 5), 12);
    // The value is stored under operator 5 only, so operator 6 still has nothing.
    QCOMPARE(store.storedInteger(serial->GetID(), 4, 6), std::nullopt);
    QCOMPARE(serial->text(), QStringLiteral("12001"));  // restarted at the counter's minimum

    // 重设计数器[序号]: Yes, then the new value 250.
    auto *reset = panel->findChild<QPushButton *>();
    QCOMPARE(reset->text(), QStringLiteral("重设计数器[序号]"));
    QString question;
    // The input dialog's answer is installed inside the question's answer, before Yes is clicked,
    // so it is already waiting when the input dialog opens as the next modal.
    whenModal([&](QWidget *modal) {
      auto *box = qobject_cast<QMessageBox *>(modal);
      QVERIFY(box);
      question = box->windowTitle() + QStringLiteral("|") + box->text();
      whenModal([](QWidget *input) {
        auto *dialog = qobject_cast<QInputDialog *>(input);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("请输入计数器的新值"));
        QCOMPARE(dialog->labelText(), QStringLiteral("范围1-500"));
        dialog->setTextValue(QStringLiteral("250"));
        dialog->accept();
      });
      box->button(QMessageBox::Yes)->click();
    });
    QTest::mouseClick(reset, Qt::LeftButton);
    // The current value shown is 1: the spin change restarted counter 1 at that value.
    QCOMPARE(question, QStringLiteral("重置流水号?|序号\r\n当前计数器的值: \r\n1"));
    // The text is 12, then 250 in three digits.
    QCOMPARE(serial->text(), QStringLiteral("12250"));

    // A value out of the range is refused and changes nothing.
    QString refusal;
    // Three chained answers: Yes, then 501, then closing the error box after keeping its text.
    whenModal([&](QWidget *modal) {
      qobject_cast<QMessageBox *>(modal)->button(QMessageBox::Yes)->click();
      whenModal([&](QWidget *input) {
        qobject_cast<QInputDialog *>(input)->setTextValue(QStringLiteral("501"));
        qobject_cast<QInputDialog *>(input)->accept();
        whenModal([&](QWidget *error) {
          refusal = qobject_cast<QMessageBox *>(error)->text();
          error->close();
        });
      });
    });
    QTest::mouseClick(reset, Qt::LeftButton);
    QCOMPARE(refusal, QStringLiteral("请输入有效的计数器新值"));
    // 501 is above the part's maximum of 500, so the counter keeps 250.
    QCOMPARE(CountersRepository(*t.db).value(1), 250);
    setSerialStore(nullptr);
    setCurrentOperator({});
  }

  void operatorSerialPanel() {
    TestDatabase t;
    DatabaseSerialStore store(*t.db);
    DictionaryRepository dictionaries(*t.db);
    const QString dirId = getId();
    dictionaries.addDictionary(dirId, QStringLiteral("工位"));
    dictionaries.addEntry({0, getId(), QStringLiteral("一号线"), QStringLiteral("A01"), QStringLiteral("YHX"), dirId});
    dictionaries.addEntry({0, getId(), QStringLiteral("二号线"), QStringLiteral("B02"), QStringLiteral("EHX"), dirId});
    setCurrentOperator({7, QStringLiteral("clerk"), QStringLiteral("7"), false});
    TEditPanels document;
    auto *serial = new TOpSerial(&document);
    // With bind type 1 the panel lists dictionary entries, and bindName selects the dictionary by
    // its id.
    serial->setBindType(1);
    serial->bindName = dirId;
    QString caption;
    std::unique_ptr<QWidget> panel(createSerialRunPanel(*serial, caption, store));
    panel->show();
    // The field has no serialName, so the caption is its displayName.
    QCOMPARE(caption, QStringLiteral("操作员编号组件"));
    const auto buttons = panel->findChildren<QRadioButton *>();
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons[1]->text(), QStringLiteral("二号线"));
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    // The text is operator 7 in three digits, followed by the clicked entry's data A01.
    QCOMPARE(serial->text(), QStringLiteral("007A01"));
    saveShot(*panel, QStringLiteral("operator_serial_panel"));
    setCurrentOperator({});
  }
};

QTEST_MAIN(TestSerialWindows)
#include "tst_serial_windows.moc"
