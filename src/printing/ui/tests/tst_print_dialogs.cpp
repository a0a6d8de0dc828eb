/*
 * Qt Test checks of the print dialogs: the layout dialog's spin limits and grid preview, the
 * printer list's default mark and selection, the print range choice, and the countdown window
 * closing by its timer or stopping on Escape.
 */
#include "core/globalsettings.h"
#include "printing/ui/auto_print_dialog.h"
#include "printing/ui/print_range_dialog.h"
#include "printing/ui/print_settings_dialog.h"
#include "printing/ui/printer_list_dialog.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

using namespace op;

class TestPrintDialogs : public QObject {
  Q_OBJECT

 private slots:
  void layoutDialog() {
    // An X count of 0 lies below the spin range, so the box starts at 1 and the grid preview
    // follows with one column.
    TFrmPrintSettings dialog({true, 0, 70, 3, 40});
    QCOMPARE(dialog.windowTitle(), QStringLiteral("打印布局设置"));
    QCOMPARE(dialog.EdPrintXCount->value(), 1);  // below the spin range
    QCOMPARE(dialog.JvDrawGrid1->columns(), 1);
    QCOMPARE(dialog.JvDrawGrid1->rows(), 3);
    // 31 lies above the spin maximum, so the box holds 30 and the grid shows 30 columns.
    dialog.EdPrintXCount->setValue(31);
    QCOMPARE(dialog.EdPrintXCount->value(), 30);
    QCOMPARE(dialog.JvDrawGrid1->columns(), 30);
    dialog.EdPrintYCount->setValue(2);
    QCOMPARE(dialog.JvDrawGrid1->rows(), 2);
    // A fraction is rounded, not cut off: 70.6 comes back as 71.
    dialog.EdPrintXWidth->setValue(70.6);
    const LayoutSettings settings = dialog.settings();
    QVERIFY(settings.BoUserPrintSetting);
    QCOMPARE(settings.PrintXCount, 30);
    QCOMPARE(settings.PrintXWidth, 71);  // whole millimetres
    QCOMPARE(settings.PrintYCount, 2);
    QCOMPARE(settings.PrintYWidth, 40);
  }

  void printerList() {
    // The default's line carries the "(默认)" mark, yet selectedPrinter returns the bare name "b".
    TFrmPrint marked({"a", "b"}, "b", true);
    QCOMPARE(marked.list()->item(1)->text(), QStringLiteral("b (默认)"));
    QCOMPARE(marked.selectedPrinter(), QStringLiteral("b"));
    // Without preselection nothing is selected until a row is set.
    TFrmPrint none({"a", "b"}, "b", false);
    QCOMPARE(none.selectedPrinter(), QString());
    none.list()->setCurrentRow(0);
    QCOMPARE(none.selectedPrinter(), QStringLiteral("a"));
  }

  void printRange() {
    TFrmPrintType dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("打印范围"));
    QVERIFY(dialog.fromFirst());
    dialog.FromSelected->setChecked(true);
    QVERIFY(!dialog.fromFirst());
  }

  void countdownClosesByItself() {
    TFrmAutoPrints window(200);
    QElapsedTimer clock;
    clock.start();
    // The check at 150 ms runs inside exec's event loop while the 200 ms countdown still shows its
    // remaining time; the elapsed bounds then show that the window closed by its own timer.
    QTimer::singleShot(150, [&] { QVERIFY(window.remainingLabel()->text().endsWith(QStringLiteral("毫秒"))); });
    window.exec();
    QVERIFY(!window.aborted());
    QVERIFY(clock.elapsed() >= 200);
    QVERIFY(clock.elapsed() < 2000);
  }

  void countdownEscapeStops() {
    GlobalSettings::instance().setAutoTimedPrint(true);
    // A 60-second interval keeps the countdown from closing by itself, so only the Escape can end
    // it; the settings are reset afterwards for the other tests.
    GlobalSettings::instance().setAutoPrintInterval(60000);
    QTimer::singleShot(100, [] {
      auto *window = qobject_cast<TFrmAutoPrints *>(QApplication::activeModalWidget());
      QVERIFY(window);
      QTest::keyClick(window, Qt::Key_Escape);
    });
    QVERIFY(!PacePrint(nullptr));
    GlobalSettings::instance().reset();
  }
};

QTEST_MAIN(TestPrintDialogs)
#include "tst_print_dialogs.moc"
