/*
 * Drives the design surface of a TQELDesignPanel with real mouse and key events on a bench holding
 * one label and one edit. Each test builds its own Bench, which switches design mode on for its
 * lifetime and empties the panel before switching it off. Mouse events enter through the panel's
 * window, so the surface gets them before the controls do. The tests pin the surface's rules:
 * moves snap toward zero in steps of 4, grab squares resize and normalise, clicks and bands
 * select, a pending class creates a field, arrow keys nudge or size, Delete acts on key release,
 * and controls get no input while the panel is active.
 */
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include "controls/edit.h"
#include "controls/field_kinds.h"
#include "controls/label.h"
#include "designer/design_panel.h"
#include "document/control_registry.h"
#include "document/edit_panels.h"
#include "widgets/edit_widget.h"

using namespace op;

namespace {

// A 400 × 300 template with a label at (100, 100, 80, 40) and an edit at (220, 60, 100, 30), designed.
struct Bench {
  // Design mode is switched on before any field is built; the fields are parented to the document
  // and then handed to the panel, and setActive(true) lets the surface take the input.
  Bench() {
    registerFieldKinds();
    setDesignMode(true);
    document.SetWidth(400);
    document.SetHeight(300);
    panel.setDocument(&document);
    label = new TQELLabel(&document);
    label->setName(QStringLiteral("QELLabel1"));
    label->setGeometry(QRect(100, 100, 80, 40));
    edit = new TQELEdit(&document);
    edit->setName(QStringLiteral("QELEdit1"));
    edit->setGeometry(QRect(220, 60, 100, 30));
    panel.addField(*label);
    panel.addField(*edit);
    panel.setActive(true);
    panel.show();
    // Events sent through the window handle need an exposed window; a timeout only warns, and the
    // test then fails on its own checks.
    if (!QTest::qWaitForWindowExposed(&panel)) qWarning("panel not exposed");
  }
  ~Bench() {
    // The fields leave the panel while design mode is still on, the reverse of the constructor's
    // order.
    panel.clearFields();
    setDesignMode(false);
  }

  DesignSurface &surface() { return panel.surface(); }
  // The surface selects widgets, not fields; widgetOf() maps a field to the widget the panel shows
  // for it.
  QWidget *labelWidget() { return panel.widgetOf(label); }
  QWidget *editWidget() { return panel.widgetOf(edit); }

  // Mouse through the window, as the user's mouse arrives: the widget under the point gets it.
  void press(QPoint p, Qt::KeyboardModifiers mods = {}) {
    // The point is in window coordinates; the panel is the top-level window here, so they are
    // panel coordinates too.
    QTest::mousePress(panel.windowHandle(), Qt::LeftButton, mods, p);
  }
  void move(QPoint p) { QTest::mouseMove(panel.windowHandle(), p); }
  void release(QPoint p, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseRelease(panel.windowHandle(), Qt::LeftButton, mods, p);
  }
  void drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {}) {
    // The drag passes through the midpoint, so the surface sees two moves before the release;
    // modifiers go with the press and the release only.
    press(from, mods);
    move(from + (to - from) / 2);
    move(to);
    release(to, mods);
  }
  void click(QPoint p, Qt::KeyboardModifiers mods = {}) {
    press(p, mods);
    release(p, mods);
  }

  // The document is declared before the panel, so the panel is destroyed first and the document,
  // which parents the label and the edit, after it.
  TEditPanels document;
  TQELDesignPanel panel;
  TQELLabel *label = nullptr;
  TQELEdit *edit = nullptr;
};

}  // namespace

class TestDesignSurface : public QObject {
  Q_OBJECT

 private slots:
  void moveSnapsEachCoordinateTowardZero_data();
  void moveSnapsEachCoordinateTowardZero();
  void resizeByGrabSquares_data();
  void resizeByGrabSquares();
  void resizeWithSeveralSelectedUsesFirstControl();
  void clicksSelect();
  void bandSelectsEnclosedControls_data();
  void bandSelectsEnclosedControls();
  void createsFromPendingClass_data();
  void createsFromPendingClass();
  void uniqueNamesSkipTakenOnes();
  void keyboardNudgesAndSizes_data();
  void keyboardNudgesAndSizes();
  void escapeSelectsContainerAndDeleteSparesIt();
  void deleteDestroysSelectedFields();
  void controlsSeeNoInputWhileActive();
};

void TestDesignSurface::moveSnapsEachCoordinateTowardZero_data() {
  QTest::addColumn<QPoint>("mouse");
  QTest::addColumn<QPoint>("moved");
  // Each axis is cut toward zero to a multiple of 4 on its own: 3 and -3 give 0, 9 gives 8, -13
  // gives -12.
  QTest::newRow("3 px moves nothing") << QPoint(3, -3) << QPoint(0, 0);
  QTest::newRow("7 moves 4") << QPoint(7, 0) << QPoint(4, 0);
  QTest::newRow("-7 moves -4") << QPoint(-7, -7) << QPoint(-4, -4);
  QTest::newRow("mixed signs") << QPoint(9, -13) << QPoint(8, -12);
}

void TestDesignSurface::moveSnapsEachCoordinateTowardZero() {
  QFETCH(QPoint, mouse);
  QFETCH(QPoint, moved);
  Bench b;
  QSignalSpy changed(&b.surface(), &DesignSurface::changed);
  // Press on the edit's inner line edit: the surface gets it first, in panel coordinates.
  const QPoint start(250, 75);
  b.drag(start, start + mouse);
  // Pressing an unselected control selects it alone before it moves.
  QCOMPARE(b.surface().selected(), QList<QWidget *>{b.editWidget()});
  QCOMPARE(b.edit->geometry(), QRect(QPoint(220, 60) + moved, QSize(100, 30)));
  QCOMPARE(b.editWidget()->geometry(), b.edit->geometry());
  // A move that snaps to nothing emits no changed().
  QCOMPARE(changed.count(), moved.isNull() ? 0 : 1);
}

void TestDesignSurface::resizeByGrabSquares_data() {
  QTest::addColumn<QPoint>("grab");
  QTest::addColumn<QPoint>("mouse");
  QTest::addColumn<QRect>("expected");
  // The label is (100, 100, 80, 40): its frame lies 4 px inside and outside the edges.
  QTest::newRow("right middle wider") << QPoint(180, 120) << QPoint(9, 5) << QRect(100, 100, 88, 40);
  // Top-left: -8 stays -8 and -10 snaps to -8, so the label grows by 8 each way, from (100, 100)
  // to (92, 92).
  QTest::newRow("left top") << QPoint(98, 98) << QPoint(-8, -10) << QRect(92, 92, 88, 48);
  // Bottom-middle: 14 snaps to 12, so the height goes from 40 to 52 and the horizontal part is
  // ignored.
  QTest::newRow("middle bottom") << QPoint(140, 140) << QPoint(0, 14) << QRect(100, 100, 80, 52);
  // Dragging the right edge by -100 puts it at 80, left of the left edge at 100; the rectangle is
  // normalised to x 80 and width 20.
  QTest::newRow("past the opposite edge normalises") << QPoint(180, 120) << QPoint(-100, 0) << QRect(80, 100, 20, 40);
  // A right edge dragged by -80 meets the left edge at width 0, which is raised to 1.
  QTest::newRow("never below 1") << QPoint(180, 120) << QPoint(-80, 0) << QRect(100, 100, 1, 40);
}

void TestDesignSurface::resizeByGrabSquares() {
  QFETCH(QPoint, grab);
  QFETCH(QPoint, mouse);
  QFETCH(QRect, expected);
  Bench b;
  // The label is clicked first so its grab squares exist; hitHandle() confirms that the grab point
  // is on one.
  b.click(QPoint(140, 120));
  QCOMPARE(b.surface().firstSelected(), b.labelWidget());
  QVERIFY(b.surface().hitHandle(grab) != DesignHandle::dhNone);
  b.drag(grab, grab + mouse);
  QCOMPARE(b.label->geometry(), expected);
}

void TestDesignSurface::resizeWithSeveralSelectedUsesFirstControl() {
  Bench b;
  b.click(QPoint(140, 120));
  b.click(QPoint(250, 75), Qt::ShiftModifier);
  QCOMPARE(b.surface().count(), 2);
  // No squares are drawn for two controls, yet the first one's right square still sizes it.
  b.drag(QPoint(180, 120), QPoint(192, 120));
  QCOMPARE(b.label->geometry(), QRect(100, 100, 92, 40));
  QCOMPARE(b.edit->geometry(), QRect(220, 60, 100, 30));
}

void TestDesignSurface::clicksSelect() {
  Bench b;
  QSignalSpy selection(&b.surface(), &DesignSurface::selectionChanged);
  b.click(QPoint(140, 120));
  QCOMPARE(b.surface().selected(), QList<QWidget *>{b.labelWidget()});
  // At least one selectionChanged() is required; how many a click emits is not pinned.
  QVERIFY(selection.count() >= 1);
  b.click(QPoint(250, 75), Qt::ShiftModifier);
  b.click(QPoint(250, 75), Qt::ShiftModifier);  // already selected: stays selected
  QCOMPARE(b.surface().selected(), (QList<QWidget *>{b.labelWidget(), b.editWidget()}));
  b.click(QPoint(250, 75));  // a selected control keeps the selection as it is
  QCOMPARE(b.surface().count(), 2);
  b.click(QPoint(20, 250));  // empty space
  QCOMPARE(b.surface().count(), 0);
}

void TestDesignSurface::bandSelectsEnclosedControls_data() {
  QTest::addColumn<QPoint>("from");
  QTest::addColumn<QPoint>("to");
  QTest::addColumn<bool>("ctrl");
  QTest::addColumn<QStringList>("selected");
  // A band selects only what it fully encloses: (90, 90) to (190, 150) holds the label's 100..180
  // by 100..140 and misses the edit.
  QTest::newRow("around the label") << QPoint(90, 90) << QPoint(190, 150) << false << QStringList{"QELLabel1"};
  QTest::newRow("around both") << QPoint(90, 50) << QPoint(330, 150) << false
                               << QStringList{"QELLabel1", "QELEdit1"};
  // With Ctrl a press on a control starts a band instead of a move; this band ends inside the
  // label, so nothing is selected.
  QTest::newRow("ctrl from a control is a band") << QPoint(140, 120) << QPoint(200, 160) << true << QStringList{};
  // This band runs from right to left and covers only x 210..240 of the edit's 220..320, so it
  // selects nothing.
  QTest::newRow("ctrl band around the edit") << QPoint(240, 80) << QPoint(210, 50) << true << QStringList{};
  // A band dragged up and left that covers the edit's whole 220..320 by 60..90 selects it.
  QTest::newRow("ctrl band enclosing the edit") << QPoint(330, 100) << QPoint(210, 50) << true
                                                << QStringList{"QELEdit1"};
}

void TestDesignSurface::bandSelectsEnclosedControls() {
  QFETCH(QPoint, from);
  QFETCH(QPoint, to);
  QFETCH(bool, ctrl);
  QFETCH(QStringList, selected);
  Bench b;
  const QRect labelBefore = b.label->geometry(), editBefore = b.edit->geometry();
  b.drag(from, to, ctrl ? Qt::ControlModifier : Qt::NoModifier);
  QStringList names;
  for (QelField *field : b.panel.selectedFields()) names << field->name();
  QCOMPARE(names, selected);
  // A band never moves the controls it passes over.
  QCOMPARE(b.label->geometry(), labelBefore);
  QCOMPARE(b.edit->geometry(), editBefore);
}

void TestDesignSurface::createsFromPendingClass_data() {
  QTest::addColumn<QPoint>("from");
  QTest::addColumn<QPoint>("to");
  QTest::addColumn<QRect>("expected");
  // A click creates at the default size; the empty rectangle in the row stands for it.
  QTest::newRow("click takes the default size") << QPoint(30, 200) << QPoint(30, 200) << QRect(30, 200, 0, 0);
  // The drag of (63, 41) snaps to (60, 40).
  QTest::newRow("drag down right") << QPoint(20, 180) << QPoint(83, 221) << QRect(20, 180, 60, 40);
  // The drag of (-50, -30) snaps to (-48, -28), and the rectangle is normalised to start at (152,
  // 252).
  QTest::newRow("drag up left normalised") << QPoint(200, 280) << QPoint(150, 250) << QRect(152, 252, 48, 28);
}

void TestDesignSurface::createsFromPendingClass() {
  QFETCH(QPoint, from);
  QFETCH(QPoint, to);
  QFETCH(QRect, expected);
  Bench b;
  QSignalSpy changed(&b.surface(), &DesignSurface::changed);
  int asked = 0;
  QString pending = QStringLiteral("TQELLabel");
  // The provider hands out the pending class once and then an empty string, so a second question
  // would create nothing; asked counts the questions.
  b.surface().setAddClassProvider([&](const QString &) {
    ++asked;
    return std::exchange(pending, QString());
  });
  b.drag(from, to);
  QCOMPARE(asked, 1);
  const QList<QelField *> fields = b.panel.fields();
  QCOMPARE(fields.size(), 3);
  QelField *created = fields.last();
  QCOMPARE(created->className(), QStringLiteral("TQELLabel"));
  // QELLabel1 is taken by the bench's label, so the new one is numbered 2.
  QCOMPARE(created->name(), QStringLiteral("QELLabel2"));
  // A click row has an empty expected rectangle, so the size is whatever a fresh TQELLabel has.
  const QSize size = expected.isEmpty() ? TQELLabel().geometry().size() : expected.size();
  QCOMPARE(created->geometry(), QRect(expected.topLeft(), size));
  QCOMPARE(b.panel.selectedFields(), QList<QelField *>{created});
  // The pending class is cleared once a field has been created.
  QCOMPARE(b.surface().addClass(), QString());
  QCOMPARE(changed.count(), 1);
  // Nothing pending: the next press selects instead of creating.
  b.click(QPoint(140, 120));
  QCOMPARE(b.panel.fields().size(), 3);
  QCOMPARE(b.panel.selectedFields(), QList<QelField *>{b.label});
}

void TestDesignSurface::uniqueNamesSkipTakenOnes() {
  Bench b;
  b.edit->setName(QStringLiteral("qeledit2"));  // taken in another letter case
  QStringList names;
  for (const char *className : {"TQELEdit", "TQELEdit", "TQELCheckBox", "TNoSuchKind"}) {
    b.surface().setAddClass(QString::fromLatin1(className));
    QWidget *control = b.surface().addComponent(QRect(10, 10, 0, 0));
    // fieldOf() maps the new widget back to its field; a class that creates nothing yields a null
    // control and "-".
    names << (control ? TQELDesignPanel::fieldOf(control)->name() : QStringLiteral("-"));
  }
  // QELEdit1 is free after the rename; the next edit skips QELEdit2, taken as qeledit2, and gets
  // 3; the unknown class creates nothing.
  QCOMPARE(names, (QStringList{"QELEdit1", "QELEdit3", "QELCheckBox1", "-"}));
  QCOMPARE(b.surface().addClass(), QStringLiteral("TNoSuchKind"));  // kept when nothing was created
}

void TestDesignSurface::keyboardNudgesAndSizes_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QRect>("expected");
  // Ctrl with an arrow moves by one pixel, Shift with an arrow sizes by one, Ctrl wins when both
  // are held, and a plain arrow does nothing.
  QTest::newRow("ctrl left") << int(Qt::Key_Left) << int(Qt::ControlModifier) << QRect(99, 100, 80, 40);
  QTest::newRow("ctrl down") << int(Qt::Key_Down) << int(Qt::ControlModifier) << QRect(100, 101, 80, 40);
  QTest::newRow("shift right") << int(Qt::Key_Right) << int(Qt::ShiftModifier) << QRect(100, 100, 81, 40);
  QTest::newRow("shift up") << int(Qt::Key_Up) << int(Qt::ShiftModifier) << QRect(100, 100, 80, 39);
  QTest::newRow("ctrl wins over shift") << int(Qt::Key_Right) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                        << QRect(101, 100, 80, 40);
  QTest::newRow("plain arrow does nothing") << int(Qt::Key_Right) << 0 << QRect(100, 100, 80, 40);
}

void TestDesignSurface::keyboardNudgesAndSizes() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(QRect, expected);
  Bench b;
  // The click selects the label, which the keys then act on.
  b.click(QPoint(140, 120));
  QTest::keyClick(&b.panel, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  QCOMPARE(b.label->geometry(), expected);
}

void TestDesignSurface::escapeSelectsContainerAndDeleteSparesIt() {
  Bench b;
  // A label one pixel wide is still clickable on its only column, x 100.
  b.label->setGeometry(QRect(100, 100, 1, 40));
  b.click(QPoint(100, 120));
  QCOMPARE(b.surface().firstSelected(), b.labelWidget());
  // Shift+Left would take the width to 0, but it stays at 1.
  QTest::keyClick(&b.panel, Qt::Key_Left, Qt::ShiftModifier);
  QCOMPARE(b.label->width(), 1);
  // Escape moves the selection from the control to the panel itself.
  QTest::keyClick(&b.panel, Qt::Key_Escape);
  QCOMPARE(b.surface().selected(), QList<QWidget *>{&b.panel});
  // Delete with the panel selected removes nothing and leaves the panel visible and active.
  QTest::keyClick(&b.panel, Qt::Key_Delete);
  QCOMPARE(b.panel.fields().size(), 2);
  QVERIFY(b.panel.isVisible());
  QVERIFY(b.panel.isActive());
}

void TestDesignSurface::deleteDestroysSelectedFields() {
  Bench b;
  QSignalSpy deleting(&b.surface(), &DesignSurface::deleting);
  QSignalSpy changed(&b.surface(), &DesignSurface::changed);
  b.click(QPoint(140, 120));
  b.click(QPoint(250, 75), Qt::ShiftModifier);
  const QString editId = b.edit->GetID();
  // Only the press is sent, so nothing is deleted yet.
  QTest::keyPress(&b.panel, Qt::Key_Delete);
  QCOMPARE(b.panel.fields().size(), 2);  // acts when the key comes up
  QTest::keyRelease(&b.panel, Qt::Key_Delete);
  QVERIFY(b.panel.fields().isEmpty());
  // A deleted field also leaves the registry.
  QCOMPARE(designRegistry().findById(editId), nullptr);
  QCOMPARE(b.surface().count(), 0);
  // Deleting two fields emits one deleting() and one changed().
  QCOMPARE(deleting.count(), 1);
  QCOMPARE(changed.count(), 1);
}

void TestDesignSurface::controlsSeeNoInputWhileActive() {
  Bench b;
  // The edit's widget is an EditWidget whose inner QLineEdit the keys are sent to.
  QLineEdit *line = static_cast<EditWidget *>(b.editWidget())->lineEdit();
  b.click(QPoint(250, 75));
  // While the panel is active the line edit's typing and double clicks leave the field's text
  // empty.
  QTest::keyClicks(line, QStringLiteral("abc"));
  QTest::mouseDClick(line, Qt::LeftButton);
  QCOMPARE(b.edit->text(), QString());
  // Once the panel is inactive the same typing reaches the line edit and the field takes the text.
  b.panel.setActive(false);
  QTest::keyClicks(line, QStringLiteral("abc"));
  QCOMPARE(b.edit->text(), QStringLiteral("abc"));
}

QTEST_MAIN(TestDesignSurface)
#include "tst_design_surface.moc"
