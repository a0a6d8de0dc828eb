// The main window as the program starts it on a copy of the shipped database: the 视图 layouts, the window
// at 1024 x 768, a template that cannot be opened at start-up, and the shipped samples in use.

#include <QLineEdit>
#include <QMessageBox>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include "app/frmmain.h"
#include "app/widgetmessagesink.h"
#include "app/startup.h"
#include "controls/currency_edit.h"
#include "controls/currency_label.h"
#include "controls/edit.h"
#include "controls/image.h"
#include "controls/product_serial.h"
#include "controls/zipcode_edit.h"
#include "core/base64.h"
#include "core/globalsettings.h"
#include "dictionary/ui/dict_dialog.h"
#include "storage/catalogue_repository.h"
#include "testsupport/picture_fixtures.h"
#include "testsupport/recording_sink.h"
#include "testsupport/test_database.h"
#include "widgets/catalogue_tree.h"
#include "widgets/edit_widget.h"
#include "widgets/fillin_panel.h"
#include "widgets/fillin_side_bar.h"
#include "widgets/fillin_surface.h"
#include "widgets/zipcode_widget.h"

using namespace op::app;

namespace {

// Matches the top-level menu and its item by exact text and searches only one level deep; the
// caller gets nullptr when either name is absent.
QAction *menuAction(TFrmMain &window, const QString &menu, const QString &item) {
  for (QAction *top : window.menuBar()->actions())
    if (top->text() == menu)
      for (QAction *action : top->menu()->actions())
        if (action->text() == item) return action;
  return nullptr;
}

// The widget's rectangle lies inside the window and no ancestor cuts it off.
bool fullyShown(const QWidget *widget, const QWidget *window) {
  if (!widget->isVisibleTo(window)) return false;
  const QRect inWindow(widget->mapTo(window, QPoint(0, 0)), widget->size());
  if (!window->rect().contains(inWindow)) return false;
  // Each ancestor up to the window is checked as well. A widget scrolled partly out of a scroll
  // area's viewport passes the window test but fails here.
  for (const QWidget *w = widget->parentWidget(); w && w != window; w = w->parentWidget()) {
    const QRect inParent(widget->mapTo(w, QPoint(0, 0)), widget->size());
    if (!w->rect().contains(inParent)) return false;
  }
  return true;
}

// Saves a picture of the window when OP_SCREENSHOT_DIR names a folder.
void screenshot(QWidget &window, const QString &name) {
  const QString folder = qEnvironmentVariable("OP_SCREENSHOT_DIR");
  // With the variable unset or empty nothing is grabbed, so the tests write no files by default.
  if (!folder.isEmpty()) window.grab().save(QDir(folder).filePath(name));
}

// Clicks the catalogue node titled `title`, as the user opens a template.
bool openSample(TFrmMain &window, const QString &title) {
  const QList<QTreeWidgetItem *> found =
      window.catalogueTree()->findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
  // A title that is missing or appears more than once fails at once, before anything is clicked.
  if (found.size() != 1) return false;
  QTreeWidget *tree = window.catalogueTree();
  // Scrolling first makes the item's visual rectangle lie in the viewport, so the click lands on
  // the item.
  tree->scrollToItem(found[0]);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found[0]).center());
  auto *panel = window.findChild<op::FillInPanel *>();
  // True only when a fill-in panel exists and shows the clicked template's title afterwards.
  return panel && panel->title() == title;
}

// Keeps the panel's own field order, so indexes into the result follow the order of
// panel.fields().
template <typename Kind>
QList<Kind *> fieldsOf(op::FillInPanel &panel) {
  QList<Kind *> found;
  for (op::QelField *field : panel.fields())
    if (auto *kind = qobject_cast<Kind *>(field)) found << kind;
  return found;
}

}  // namespace

// A started program on a fresh data folder, its messages recorded.
struct ShownSession {
  // Declaration order matters. The folder and sink exist before the startup sequence runs, and
  // they are destroyed after it, in reverse order.
  TestDataFolder folder;
  RecordingSink sink;
  StartupSequence startup;
  TFrmMain &window() { return *startup.window(); }
};

class TestWindowSession : public QObject {
  Q_OBJECT

 private slots:
  // Resetting the global settings before each test keeps a layout or other choice made in one test
  // out of the next.
  void init() { op::GlobalSettings::instance().reset(); }
  void viewMenuLayouts_data();
  void viewMenuLayouts();
  void usableAt1024x768();
  void envelopePostalCodePickedFromItsBoxes();
  void deliveryNoteComputesItsAmounts();
  void deliveryNoteSeenWholeBesideItsSideBar();
  void unopenableFirstTemplate_data();
  void unopenableFirstTemplate();
  void valuesBeyondLimitsShownInWarningBox();

 private:
  StartupSequence::Outcome start(StartupSequence &startup, const QString &dataDir) {
    StartupSequence::Options options;
    options.dataDir = dataDir;
    options.singleInstance = false;
    // Every test starts with the single-instance check off and a probe that answers -1 for any
    // path.
    options.probe = [](const QString &) { return -1; };
    return startup.run(options);
  }
  // Starts the program on the session's folder and shows its window at `size`.
  bool showAt(ShownSession &session, const QSize &size) {
    // The window is restored to normal state before resizing, and the result reports whether it
    // was exposed on screen.
    if (start(session.startup, session.folder.path()) != StartupSequence::Outcome::Ready) return false;
    session.window().showNormal();
    session.window().resize(size);
    return QTest::qWaitForWindowExposed(&session.window());
  }
};

void TestWindowSession::viewMenuLayouts_data() {
  QTest::addColumn<QString>("item");
  QTest::addColumn<bool>("toolBar");
  QTest::addColumn<bool>("quickBar");
  QTest::addColumn<bool>("offsetRow");
  QTest::addColumn<bool>("narrowTree");
  // Columns are toolBar, quickBar, offsetRow and narrowTree. 超精简 hides the tool bar and offset row
  // and collapses the catalogue to at most 1 pixel; 精简 keeps the catalogue at 200 or more.
  QTest::newRow("超精简") << "超精简" << false << true << false << true;
  QTest::newRow("精简") << "精简" << false << true << false << false;
  QTest::newRow("全功能") << "全功能" << true << false << true << false;
}

// 视图 › 超精简 / 精简 / 全功能 chosen from the menu rearrange the window.
void TestWindowSession::viewMenuLayouts() {
  QFETCH(QString, item);
  QFETCH(bool, toolBar);
  QFETCH(bool, quickBar);
  QFETCH(bool, offsetRow);
  QFETCH(bool, narrowTree);
  ShownSession session;
  QVERIFY(showAt(session, QSize(1024, 768)));
  TFrmMain &window = session.window();
  RecordingSink &sink = session.sink;
  auto *panel = window.findChild<op::FillInPanel *>();
  QVERIFY(panel);
  // 全功能 first (the start), then the layout under test.
  for (const QString &choice : {QStringLiteral("精简"), item}) {
    QAction *action = menuAction(window, "视图", choice);
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    action->trigger();
    QVERIFY(action->isChecked());
  }
  // Pending events are processed so that visibility and widths reflect the last layout chosen.
  QApplication::processEvents();
  QCOMPARE(window.toolBar()->isVisible(), toolBar);
  QCOMPARE(window.quickBar()->isVisible(), quickBar);
  QCOMPARE(panel->offsetRow().row->isVisible(), offsetRow);
  // The left strip is expected to show exactly when the offset row does.
  QCOMPARE(panel->leftStrip()->isVisible(), offsetRow);
  QCOMPARE(window.cataloguePanel()->width() <= 1, narrowTree);
  if (!narrowTree) QVERIFY(window.cataloguePanel()->width() >= 200);
  QVERIFY(sink.messages.isEmpty());
}

// At 1024 x 768 the window keeps that size and the whole offset row, its buttons included, can be reached.
void TestWindowSession::usableAt1024x768() {
  ShownSession session;
  QVERIFY(showAt(session, QSize(1024, 768)));
  TFrmMain &window = session.window();
  RecordingSink &sink = session.sink;
  QApplication::processEvents();
  QCOMPARE(window.size(), QSize(1024, 768));
  auto *panel = window.findChild<op::FillInPanel *>();
  QVERIFY(panel);
  QVERIFY(panel->currentDocument());
  const op::FillInOffsetRow &row = panel->offsetRow();
  // These are the eight parts of the offset row that must be reachable at this size.
  const QList<QWidget *> parts = {row.pixels, row.millimetres, row.left,    row.top,
                                  row.save,   row.printLayout, row.convert, row.offsetHelp};
  for (QWidget *widget : parts)
    QVERIFY2(fullyShown(widget, &window), qPrintable(widget->objectName() + widget->metaObject()->className()));
  QCOMPARE(row.offsetHelp->text(), QString("调整打印偏移说明"));
  screenshot(window, "window-1024x768.png");
  QVERIFY(sink.messages.isEmpty());
}

// The envelope's postal code is a boxed edit over the six printed boxes; its "..." offers the stored codes.
void TestWindowSession::envelopePostalCodePickedFromItsBoxes() {
  ShownSession session;
  QVERIFY(showAt(session, QSize(1024, 768)));
  TFrmMain &window = session.window();
  RecordingSink &sink = session.sink;
  QVERIFY(openSample(window, "信封"));
  auto &panel = *window.findChild<op::FillInPanel *>();
  const QList<op::TQELZipCodeEdit *> codes = fieldsOf<op::TQELZipCodeEdit>(panel);
  QCOMPARE(codes.size(), 1);
  op::TQELZipCodeEdit *code = codes[0];
  QCOMPARE(code->boxCount(), 6);
  // Each box is centred on its printed box (10 mm pitch from 10 mm, 8 mm wide) within two pixels.
  const double pixelsPerMm = panel.surface()->width() / 220.0;
  for (int i = 0; i < 6; ++i) {
    // Half a pixel is added to the integer centre of the box rectangle, offset by the field's left
    // edge on the surface.
    const double centre = code->left() + code->boxRect(i).center().x() + 0.5;
    QVERIFY2(qAbs(centre - (14 + 10 * i) * pixelsPerMm) <= 2.0, qPrintable(QString::number(centre)));
  }
  auto *widget = qobject_cast<op::ZipCodeWidget *>(panel.widgetOf(code));
  QVERIFY(widget);
  QStringList offered;
  // The zero-delay timer is queued before the click. It runs inside the picker's modal loop, reads
  // and closes the picker, and lets mouseClick return. If no picker is up, nothing is read and the
  // comparison below fails.
  QTimer::singleShot(0, [&] {
    auto *picker = qobject_cast<op::TFrmDictFind *>(QApplication::activeModalWidget());
    if (!picker) return;
    for (int row = 0; row < picker->grid()->rowCount(); ++row)
      offered << picker->grid()->item(row, 2)->text().trimmed();
    // Row 1 of the picker holds "200120", the second offered code, so accepting it fills the edit
    // with that code.
    picker->grid()->setCurrentCell(1, 1);
    screenshot(*picker, "postal-code-picker.png");
    screenshot(window, "envelope-picking.png");
    picker->accept();
  });
  QTest::mouseClick(widget->button(), Qt::LeftButton);
  QCOMPARE(offered, (QStringList{"100080", "200120", "510630"}));
  QCOMPARE(code->value(), QString("200120"));
  // The sixth box shows the last digit of "200120".
  QCOMPARE(widget->box(5)->text(), QString("0"));
  QVERIFY(sink.messages.isEmpty());
}

// The delivery note: 金额 = 数量 × 单价 as the user types, the total summed and read in capitals.
void TestWindowSession::deliveryNoteComputesItsAmounts() {
  ShownSession session;
  QVERIFY(showAt(session, QSize(1024, 768)));
  TFrmMain &window = session.window();
  RecordingSink &sink = session.sink;
  QVERIFY(openSample(window, "送货单"));
  auto &panel = *window.findChild<op::FillInPanel *>();
  QList<op::TPCostomEdit *> numbers;  // 数量 1-5, 单价 1-5, 金额 1-5
  for (op::TPCostomEdit *edit : fieldsOf<op::TPCostomEdit>(panel))
    if (edit->displayFormat() != op::TPCostomEdit::DisplayFormat::None) numbers << edit;
  QCOMPARE(numbers.size(), 15);
  auto type = [&](op::TPCostomEdit *edit, const QString &text) {
    auto *widget = qobject_cast<op::EditWidget *>(panel.widgetOf(edit));
    QVERIFY(widget);
    // The current text is selected so that the typed keys replace it.
    widget->lineEdit()->selectAll();
    QTest::keyClicks(widget->lineEdit(), text);
  };
  type(numbers[0], "2");
  type(numbers[5], "3.5");
  type(numbers[1], "10");
  type(numbers[6], "12.5");
  // 金额 1 = 2 × 3.5 = 7 and 金额 2 = 10 × 12.5 = 125.
  QCOMPARE(numbers[10]->text(), QString("7"));
  QCOMPARE(numbers[11]->text(), QString("125"));
  const QList<op::TQELCurrencyEdit *> totals = fieldsOf<op::TQELCurrencyEdit>(panel);
  QCOMPARE(totals.size(), 1);
  // The total is 7 + 125 = 132, which reads in capitals as 壹佰叁拾贰元整.
  QCOMPARE(totals[0]->floatValue(), 132.0);
  const QList<op::TQELCurrencyLabel *> capitals = fieldsOf<op::TQELCurrencyLabel>(panel);
  QCOMPARE(capitals.size(), 1);
  QCOMPARE(capitals[0]->CnMomey(), QString("壹佰叁拾贰元整"));
  screenshot(window, "delivery-note-amounts.png");
  QVERIFY(sink.messages.isEmpty());
}

// At 1280 x 800 the delivery note is seen whole beside the serial side bar, which is as wide as its panel
// needs; its number shows all twelve digits. Folded, the bar gives its room to the form.
void TestWindowSession::deliveryNoteSeenWholeBesideItsSideBar() {
  ShownSession session;
  QVERIFY(showAt(session, QSize(1280, 800)));
  TFrmMain &window = session.window();
  RecordingSink &sink = session.sink;
  QVERIFY(openSample(window, "送货单"));
  auto &panel = *window.findChild<op::FillInPanel *>();
  QApplication::processEvents();
  op::FillInSideBar *bar = panel.sideBar();
  QVERIFY(bar->isVisible());
  // The bar is no wider than its size hint, and its reset button is neither cut off nor narrower
  // than it asks to be.
  QVERIFY(bar->width() <= bar->sizeHint().width());
  auto *reset = bar->widget()->findChild<QPushButton *>();
  QVERIFY(reset);
  QCOMPARE(reset->text(), QString("重设计数器[当日序号]"));
  QVERIFY(fullyShown(reset, &window));
  QVERIFY(reset->width() >= reset->sizeHint().width());
  QScrollArea *area = panel.templateArea();
  // A viewport at least as wide as the surface shows the whole form without horizontal scrolling.
  QVERIFY2(area->viewport()->width() >= panel.surface()->width(),
           qPrintable(QString("%1 < %2").arg(area->viewport()->width()).arg(panel.surface()->width())));
  const QList<op::TProductSerial *> serials = fieldsOf<op::TProductSerial>(panel);
  QCOMPARE(serials.size(), 1);
  auto *number = qobject_cast<op::EditWidget *>(panel.widgetOf(serials[0]));
  QVERIFY(number);
  const QLineEdit *line = number->lineEdit();
  QCOMPARE(line->text().size(), 12);
  QVERIFY(fullyShown(line, &window));
  // All twelve digits fit in the line edit with more than 4 pixels to spare.
  QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) < line->contentsRect().width() - 4);
  screenshot(window, "delivery-note-side-bar.png");

  const int open = area->viewport()->width();
  QTest::mouseClick(bar->foldButton(), Qt::LeftButton);
  QVERIFY(!reset->isVisible());
  // The width is polled until it exceeds the open width by more than 100 pixels, since the form
  // may widen only after later events.
  QTRY_VERIFY(area->viewport()->width() > open + 100);
  screenshot(window, "delivery-note-side-bar-folded.png");
  QVERIFY(sink.messages.isEmpty());
}

void TestWindowSession::unopenableFirstTemplate_data() {
  QTest::addColumn<QString>("document");
  // Each row stores one template whose document cannot be opened: undecodable picture bytes, a
  // picture announcing a huge size, and 30000 levels of nesting.
  QTest::newRow("picture that no decoder reads")
      << "<?xml version=\"1.0\"?><Root><EditPanels1 TYPE=\"CLASS\"><ImageData VALUE=\"" +
             op::toStorageText(QByteArray(64, 'x')) + "\"/></EditPanels1></Root>";
  QTest::newRow("background announcing 47244 x 47244 pixels")
      << "<?xml version=\"1.0\"?><Root><EditPanels1 TYPE=\"CLASS\"><ImageData VALUE=\"" +
             op::toStorageText(op::testsupport::pictureAnnouncing("JPEG", {47244, 47244})) +
             "\" TYPE=\"CHAR\"/></EditPanels1></Root>";
  QTest::newRow("30000 nested elements")
      << "<?xml version=\"1.0\"?><Root>" + QString("<a>").repeated(30000) + QString("</a>").repeated(30000) +
             "</Root>";
}

// A damaged first template is reported and skipped: the window comes up and the template can be deleted.
void TestWindowSession::unopenableFirstTemplate() {
  QFETCH(QString, document);
  // The folder is filled before start-up, and the database handle is committed and released at the
  // end of the block, so the program finds this template first.
  TestDataFolder folder;
  {
    auto db = op::OpenDatabase(folder.databasePath());
    op::CatalogueRepository repository(*db);
    repository.createCategory("CAFE0000000000000000000000000001", "RPNULL", "坏");
    repository.createTemplate("BAD00000000000000000000000000001", "CAFE0000000000000000000000000001", "坏模板", "HMB",
                              op::documentToStorageText(document), op::documentToStorageText("<Root/>"));
    db->commit();
  }
  RecordingSink sink;
  sink.answer = true;
  StartupSequence startup;
  QCOMPARE(start(startup, folder.path()), StartupSequence::Outcome::Ready);
  TFrmMain &window = *startup.window();
  // Exactly one message is recorded, an error whose text begins with 打开模版失败!, and start-up still
  // ends Ready.
  QCOMPARE(sink.messages.size(), 1);
  QCOMPARE(sink.messages[0].icon, op::MessageIcon::Error);
  QVERIFY2(sink.messages[0].text.startsWith("打开模版失败!"), qPrintable(sink.messages[0].text));
  window.showNormal();
  window.resize(1024, 768);
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  screenshot(window, QString("window-unopenable-%1.png").arg(QTest::currentDataTag()).replace(' ', '-'));

  QTreeWidget *tree = window.catalogueTree();
  // The template that failed to open is still the tree's current item, so the delete command acts
  // on it.
  QTreeWidgetItem *bad = tree->currentItem();
  QVERIFY(bad);
  QCOMPARE(op::CatalogueTree::innerId(bad), QString("BAD00000000000000000000000000001"));
  window.command(MainCommand::DeleteTemplate)->trigger();
  // The deletion is checked both in the program's own database and in every item of the tree.
  QVERIFY(!op::CatalogueRepository(*startup.database()).readTemplateData("BAD00000000000000000000000000001"));
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    QVERIFY(op::CatalogueTree::innerId(*it) != "BAD00000000000000000000000000001");
}

// A first template with a font of 100,000 points and a picture announcing 47244 x 47244 pixels: the real
// message box of the window names both fields, and the template opens with their defaults.
void TestWindowSession::valuesBeyondLimitsShownInWarningBox() {
  const QString document =
      "<?xml version=\"1.0\"?><Root><EditPanels1 TYPE=\"CLASS\">"
      "<TQELEdit TYPE=\"CLASS\"><ControlName VALUE=\"收货人\" TYPE=\"CHAR\"/>"
      "<ControlId VALUE=\"E0000000000000000000000000000001\" TYPE=\"CHAR\"/>"
      "<Width VALUE=\"120\" TYPE=\"NUM\"/><FontSize VALUE=\"100000\" TYPE=\"NUM\"/></TQELEdit>"
      "<TQELImage TYPE=\"CLASS\"><ControlName VALUE=\"印章\" TYPE=\"CHAR\"/>"
      "<ControlId VALUE=\"I0000000000000000000000000000001\" TYPE=\"CHAR\"/><ImageData VALUE=\"" +
      op::toStorageText(op::testsupport::pictureAnnouncing("JPEG", {47244, 47244})) +
      "\" TYPE=\"CHAR\"/></TQELImage></EditPanels1></Root>";
  TestDataFolder folder;
  {
    auto db = op::OpenDatabase(folder.databasePath());
    op::CatalogueRepository repository(*db);
    repository.createCategory("CAFE0000000000000000000000000001", "RPNULL", "超限");
    repository.createTemplate("BIG00000000000000000000000000001", "CAFE0000000000000000000000000001", "超限模板", "CXMB",
                              op::documentToStorageText(document), op::documentToStorageText("<Root/>"));
    db->commit();
  }
  // The real widget sink shows actual message boxes. The scope guard removes it when the test
  // ends, whatever the outcome.
  WidgetMessageSink boxes;
  op::setMessageSink(&boxes);
  const auto uninstall = qScopeGuard([] { op::setMessageSink(nullptr); });
  QStringList shown;  // "icon|title|text" of every box, closed as soon as it is up
  QTimer closer;
  // The timer polls every 20 ms because a box's modal loop blocks start(). The timer fires inside
  // that loop, records the box and presses Ok.
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
      shown << QString("%1|%2|%3").arg(int(box->icon())).arg(box->windowTitle(), box->text());
      box->button(QMessageBox::Ok)->click();
    }
  });
  closer.start(20);
  StartupSequence startup;
  QCOMPARE(start(startup, folder.path()), StartupSequence::Outcome::Ready);
  closer.stop();
  // Both out-of-range values must appear in one warning box titled 打开模版, each field named with its
  // class.
  QCOMPARE(shown.size(), 1);
  const QString box = shown[0];
  QVERIFY2(box.startsWith(QString("%1|打开模版|以下数值超出范围").arg(int(QMessageBox::Warning))), qPrintable(box));
  QVERIFY2(box.contains("收货人 (TQELEdit)") && box.contains("100000"), qPrintable(box));
  QVERIFY2(box.contains("印章 (TQELImage)") && box.contains("47244×47244"), qPrintable(box));

  auto *panel = startup.window()->findChild<op::FillInPanel *>();
  QVERIFY(panel);
  QCOMPARE(panel->title(), QString("超限模板"));
  const QList<op::TPCostomEdit *> edits = fieldsOf<op::TPCostomEdit>(*panel);
  QCOMPARE(edits.size(), 1);
  // The oversized font is replaced by the default font size.
  QCOMPARE(edits[0]->font().size, op::FieldFont().size);
  const QList<op::TPCostomImage *> images = fieldsOf<op::TPCostomImage>(*panel);
  QCOMPARE(images.size(), 1);
  // The announced 47244-pixel width is not kept for the image.
  QVERIFY(images[0]->picture().width() < 47244);  // its default picture, if any
}

QTEST_MAIN(TestWindowSession)
#include "tst_window_session.moc"
