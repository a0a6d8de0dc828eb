/*
 * Drives whole design windows opened by prepareDesigner() on a copy of the shipped database,
 * through clicks, keys and mouse events, and checks the document and settings texts, the stored
 * rows and what is painted. Each test makes its own Fixture, which copies the skeleton into a
 * temporary data folder and takes the first listed template as the sample; the tests read the
 * messages the window raised from the fixture's RecordingSink. Helpers find a field the surface
 * can pick, replay a set of user changes, place fields from the toolbox and read the backing store
 * for a dotted drag outline. Windows are destroyed at the end of inner scopes before another one
 * opens on the same template.
 */
#include <QBackingStore>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include "controls/edit.h"
#include "controls/field_kinds.h"
#include "controls/label.h"
#include "core/base64.h"
#include "core/messagesink.h"
#include "designer/design_format_bar.h"
#include "designer/design_open.h"
#include "designer/design_panel.h"
#include "designer/design_toolbox.h"
#include "designer/design_window.h"
#include "designer/design_zoom_view.h"
#include "designer/property_grid.h"
#include "designer/property_model.h"
#include "designer/settings_pages.h"
#include "document/control_registry.h"
#include "document/edit_panels.h"
#include "document/field.h"
#include "document/xml_tree.h"
#include "printing/ui/print_preview_dialog.h"
#include "storage/catalogue_repository.h"
#include "testsupport/ink_box.h"
#include "testsupport/recording_sink.h"
#include "testsupport/test_database.h"
#include "widgets/fillin_store.h"

using namespace op;

namespace {

// A copy of the shipped database (with its sample templates) and a data folder holding the skeleton.
struct Fixture {
  Fixture() {
    registerFieldKinds();
    QFile::copy(QStringLiteral(OP_SOURCE_DIR "/resources/qel.xml"), dataDir.filePath(QStringLiteral("qel.xml")));
    const std::vector<CatalogueListing> templates = CatalogueRepository(*database.db).listTemplates();
    // qFatal stops the whole test run, since every test here needs the sample template.
    if (templates.empty()) qFatal("the shipped database has no sample template");
    sampleId = templates.front().innerId;
    sampleTitle = templates.front().title;
  }
  // Every window gets the sample's title, whatever id it opens; it is shown so that visibility
  // checks and painting mean something.
  std::unique_ptr<TFrmDesign> open(const QString &id) {
    auto window = prepareDesigner(*database.db, dataDir.path(), id, sampleTitle);
    if (window) window->show();
    return window;
  }

  TestDatabase database;
  QTemporaryDir dataDir;
  RecordingSink sink;
  QString sampleId, sampleTitle;
};

void sendMouse(QWidget *widget, QEvent::Type type, QPoint p, Qt::MouseButtons buttons = Qt::LeftButton,
               Qt::KeyboardModifiers mods = {}) {
  // Qt wants NoButton as the button of a move; buttons is the state after the event, which is why
  // a release passes NoButton.
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  // The event is sent straight to the widget, so the point is in the widget's own coordinates, not
  // the window's.
  QMouseEvent event(type, p, widget->mapToGlobal(p), button, buttons, mods);
  QApplication::sendEvent(widget, &event);
}

// One move straight to the end point; when from equals to, this is a plain click, which places a
// pending toolbox class.
void dragOnPanel(TQELDesignPanel *panel, QPoint from, QPoint to) {
  sendMouse(panel, QEvent::MouseButtonPress, from);
  sendMouse(panel, QEvent::MouseMove, to);
  sendMouse(panel, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// A visible field whose middle the surface finds as that field.
QelField *pickableField(TFrmDesign &window) {
  for (QelField *field : window.panel()->fields()) {
    QWidget *widget = window.panel()->widgetOf(field);
    // A field is skipped when it is hidden, has no widget, or another control covers its middle;
    // nullptr when none qualifies, which the tests check.
    if (field->isVisible() && widget && window.panel()->surface().findControl(widget->geometry().center()) == widget)
      return field;
  }
  return nullptr;
}

// The names of the settings root's direct children in document order; savedTextsReopenUnchanged
// compares the first 13.
QStringList keysOf(const QString &settingsText) {
  QStringList keys;
  for (const XmlElement &element : parseXml(settingsText).root.children) keys << element.name;
  return keys;
}

// Three changes a user makes: a drag of a field, a new label from the toolbox, a new paper width.
void makeChanges(TFrmDesign &window) {
  QelField *field = pickableField(window);
  QVERIFY(field);
  const QPoint middle = window.panel()->widgetOf(field)->geometry().center();
  // The drag of (9, 13) snaps to (8, 12), the offset savedTextsReopenUnchanged expects after
  // reopening.
  dragOnPanel(window.panel(), middle, middle + QPoint(9, 13));
  window.toolbox()->button(QStringLiteral("TQELLabel"))->click();
  window.toolbox()->button(QStringLiteral("TQELLabel"))->click();  // twice: still one field
  // The click places one label at (12, 12); the second toolbox click above did not add a second
  // pending field.
  dragOnPanel(window.panel(), QPoint(12, 12), QPoint(12, 12));
  window.settingsEdit(0)->setText(QStringLiteral("215"));
  // setText() does not emit editingFinished(), so the signal the box sends when the user leaves it
  // is emitted by hand.
  emit window.settingsEdit(0)->editingFinished();
}

// A field of `className` placed from the toolbox with a click at `at`.
QelField *placeFromToolbox(TFrmDesign &window, const QString &className, QPoint at) {
  // The button makes the class pending, the click on the panel creates it, and the new field
  // becomes current; nullptr when nothing was created.
  window.toolbox()->button(className)->click();
  dragOnPanel(window.panel(), at, at);
  return window.currentField();
}

// True when the window as painted on the screen shows a dotted line along the top edge of `panelRect`
// (template pixels), within the part of the surface the view shows.
bool dottedEdgeOnScreen(TFrmDesign &window, const QRect &panelRect) {
  QBackingStore *store = window.backingStore();
  // Only a raster backing store can be read as a QImage; any other kind answers false, and a
  // QTRY_VERIFY on it then times out.
  if (!store || store->paintDevice()->devType() != QInternal::Image) return false;
  const QImage &shown = *static_cast<const QImage *>(store->paintDevice());
  QWidget *viewport = window.zoomView()->viewport();
  // The viewport's rectangle in window coordinates; only pixels inside it are examined.
  const QRect visible(viewport->mapTo(&window, QPoint(0, 0)), viewport->size());
  // A template point goes through the zoom view into viewport pixels and then into window pixels.
  const auto onScreen = [&](QPoint p) { return viewport->mapTo(&window, window.zoomView()->viewportPoint(p)); };
  const QPoint left = onScreen(panelRect.topLeft()), right = onScreen(panelRect.topRight());
  // Two pixels are dropped at each end so the corners of the outline do not count.
  const int from = qMax(left.x(), visible.left()) + 2, to = qMin(right.x(), visible.right()) - 2;
  int mostChanges = 0;
  // Three rows around the edge are scanned, since the zoom can put the line a pixel off the
  // computed row.
  for (int y = left.y() - 1; y <= left.y() + 1; ++y) {
    int changes = 0;
    bool wasDark = false;
    for (int x = from; x < to && visible.contains(x, y); ++x) {
      // A pixel counts as dark when its grey value is below 64.
      const bool dark = qGray(shown.pixel(x, y)) < 64;
      changes += dark != wasDark ? 1 : 0;
      wasDark = dark;
    }
    mostChanges = qMax(mostChanges, changes);
  }
  // Dotted means at least one dark-light change per four pixels over more than 12 pixels: a
  // 40-pixel span needs 10 changes, while a solid line gives at most 2.
  return to - from > 12 && mostChanges >= (to - from) / 4;
}

std::unique_ptr<TFrmDesign> openActive(Fixture &f) {
  auto window = f.open(f.sampleId);
  if (!window) return window;
  window->activateWindow();
  // The keyboard shortcuts and window-level mouse events the callers send need an active window;
  // nullptr when activation does not happen.
  if (!QTest::qWaitForWindowActive(window.get())) return nullptr;
  return window;
}

QList<QelField *> fieldsAddedSince(const TQELDesignPanel &panel, const QList<QelField *> &before) {
  QList<QelField *> added;
  for (QelField *field : panel.fields())
    if (!before.contains(field)) added << field;
  return added;
}

// Every field on the panel has its own name (any letter case) and its own identity.
void verifyNamesAndIdentitiesUnique(const TQELDesignPanel &panel) {
  QSet<QString> names, ids;
  for (QelField *field : panel.fields()) {
    // Names are compared in upper case, so two names that differ only in letter case count as the
    // same.
    QVERIFY2(!names.contains(field->name().toUpper()), qPrintable(field->name()));
    QVERIFY2(!ids.contains(field->GetID()), qPrintable(field->GetID()));
    names << field->name().toUpper();
    ids << field->GetID();
  }
}

}  // namespace

class TestDesignWindow : public QObject {
  Q_OBJECT

 private slots:
  void savedTextsReopenUnchanged();
  void undoReturnsToTheOpenedTextsByteForByte();
  void openingFailures_data();
  void openingFailures();
  void failedSaveKeepsWindowAndChanges();
  void backgroundPictures_data();
  void backgroundPictures();
  void toolboxGrid_data();
  void toolboxGrid();
  void formatBarActsOnCurrentField();
  void fontThatIsNotInstalledKeepsItsName();
  void rememberedNegativeGeometryAppliesAsZero();
  void deleteButtonDropsFieldAndItsBindingKeys();
  void copyAndPasteWithKeys_data();
  void copyAndPasteWithKeys();
  void cutFieldsPasteBackAndIntoAnotherWindow();
  void previewTakesUnsavedOffsets();
  void zoomKeepsTemplateUnits_data();
  void zoomKeepsTemplateUnits();
  void dragFeedbackIsPaintedAlsoAfterUndo();
  void surfaceKeepsItsWidthAsSettingsPagesComeAndGo();
};

void TestDesignWindow::zoomKeepsTemplateUnits_data() {
  QTest::addColumn<int>("zoom");
  QTest::addColumn<QPoint>("moved");   // by the mouse, in screen pixels
  QTest::addColumn<QPoint>("change");  // of the field, in template pixels (whole steps of 4)
  // At 50 % the mouse's (18, 26) is (36, 52) in template pixels, already whole steps of 4.
  QTest::newRow("50 %") << 50 << QPoint(18, 26) << QPoint(36, 52);
  // At 200 % the mouse's (18, 26) is (9, 13) in template pixels, which snaps to (8, 12).
  QTest::newRow("200 %") << 200 << QPoint(18, 26) << QPoint(8, 12);
  // At 200 % the mouse's (8, -8) is exactly (4, -4) in template pixels.
  QTest::newRow("200 %, 4 template pixels") << 200 << QPoint(8, -8) << QPoint(4, -4);
}

// The user zooms with the list of the tool bar and drags a field, then sizes it by its bottom grab square:
// the field, the drag feedback and the inspector's boxes are all in template pixels.
void TestDesignWindow::zoomKeepsTemplateUnits() {
  QFETCH(int, zoom);
  QFETCH(QPoint, moved);
  QFETCH(QPoint, change);
  Fixture f;
  auto window = openActive(f);
  QVERIFY(window);
  QComboBox *zooms = window->zoomList();
  const int item = zooms->findText(QString::number(zoom) + QLatin1Char('%'));
  QVERIFY(item >= 0);
  zooms->setCurrentIndex(item);
  // setCurrentIndex() does not emit activated(), so the user's pick is finished by hand.
  emit zooms->activated(item);
  DesignZoomView *view = window->zoomView();
  QCOMPARE(view->zoom(), zoom);
  QelField *field = pickableField(*window);
  QVERIFY(field);
  const QRect start = field->geometry();
  QWindow *screen = window->windowHandle();
  // Where a template point is in the window, scrolled into view with room for the drag around it.
  const auto at = [&](QPoint panelPoint) {
    // The 80-pixel margins keep room for the drag around the point inside the viewport.
    view->ensureVisible(QRectF(panelPoint, QSizeF(1, 1)), 80, 80);
    return view->viewport()->mapTo(window.get(), view->viewportPoint(panelPoint));
  };
  const QPoint from = at(start.center());
  // Ten template pixels span 10 × zoom / 100 screen pixels: 5 at 50 %, 20 at 200 %.
  QCOMPARE(view->viewportPoint(start.center() + QPoint(10, 0)) - view->viewportPoint(start.center()),
           QPoint(10 * zoom / 100, 0));

  QTest::mousePress(screen, Qt::LeftButton, {}, from);
  QTest::mouseMove(screen, from + moved);
  // The feedback is read while the mouse is still down and is given in template pixels.
  const QList<QRect> feedback = window->panel()->surface().feedbackRects();
  QCOMPARE(feedback, QList<QRect>{start.translated(change)});
  QTRY_VERIFY(dottedEdgeOnScreen(*window, feedback.first()));  // painted while the mouse is still down
  QTest::mouseRelease(screen, Qt::LeftButton, {}, from + moved);
  QCOMPARE(field->geometry(), start.translated(change));
  QCOMPARE(window->currentField(), field);
  const QModelIndex left = window->inspector()->model()->indexOf(QStringLiteral("Left"));
  // The inspector's Left box shows the new position in template pixels.
  QCOMPARE(left.data().toString(), QString::number(start.left() + change.x()));

  // The bottom grab square, where the template puts it whatever the zoom.
  const QRect bounds = field->geometry();
  // top + height is one past QRect::bottom(), the line the bottom grab square sits on.
  const QPoint grab = at(QPoint(bounds.center().x(), bounds.top() + bounds.height()));
  QTest::mousePress(screen, Qt::LeftButton, {}, grab);
  QTest::mouseMove(screen, grab + moved);
  QTest::mouseRelease(screen, Qt::LeftButton, {}, grab + moved);
  // The bottom square changes only the height, by the snapped vertical change: 12 at 200 % for a
  // mouse move of 26.
  QCOMPARE(field->geometry(), QRect(bounds.topLeft(), bounds.size() + QSize(0, change.y())));
  // Back at 100 %, a template pixel is a screen pixel again.
  zooms->setCurrentIndex(zooms->findData(100));
  emit zooms->activated(zooms->currentIndex());
  QCOMPARE(view->viewportPoint(QPoint(40, 20)) - view->viewportPoint(QPoint(0, 0)), QPoint(40, 20));
  // Ctrl + wheel zooms a step, and the list follows.
  QWheelEvent wheel(QPointF(10, 10), view->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view->viewport(), &wheel);
  QCOMPARE(view->zoom(), 125);
  QCOMPARE(zooms->currentText(), QStringLiteral("125%"));
  // Undone twice (the fields are built again): back where it started.
  const QString id = field->GetID();
  // Two undos take back the resize and then the move.
  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
  QelField *undone = designRegistry().findById(id);
  QVERIFY(undone);
  QCOMPARE(undone->geometry(), start);
}

// While the mouse drags a field, the screen shows its dotted outline where it would go; so it does again after
// an undo has built the fields anew, and the undo leaves the view scrolled where it was.
void TestDesignWindow::dragFeedbackIsPaintedAlsoAfterUndo() {
  Fixture f;
  auto window = openActive(f);
  QVERIFY(window);
  // Both parts are whole steps of 4, so the drag lands exactly where the mouse went.
  const QPoint moved(16, 12);
  for (int round = 0; round < 2; ++round) {
    // The field is picked again each round because the undo of the first round rebuilt all fields.
    QelField *field = pickableField(*window);
    QVERIFY(field);
    const QRect start = field->geometry();
    DesignZoomView *view = window->zoomView();
    view->ensureVisible(QRectF(start.adjusted(-20, -20, 40, 40)));
    const QPoint from = view->viewport()->mapTo(window.get(), view->viewportPoint(start.center()));
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, from);
    QTest::mouseMove(window->windowHandle(), from + moved);
    QTRY_VERIFY2(dottedEdgeOnScreen(*window, start.translated(moved)), round == 0 ? "first drag" : "after undo");
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, from + moved);
    QCOMPARE(field->geometry(), start.translated(moved));
    // The scroll position before the undo, which the undo has to leave as it is.
    const QPoint scrolled(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    QCOMPARE(QPoint(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value()), scrolled);
  }
}

// Placing fields with settings pages of their own and clicking beside them on the surface shows and hides the
// pages, and the surface keeps its width all along.
void TestDesignWindow::surfaceKeepsItsWidthAsSettingsPagesComeAndGo() {
  Fixture f;
  auto window = openActive(f);
  QVERIFY(window);
  window->resize(1280, 800);
  QApplication::processEvents();
  TQELDesignPanel *panel = window->panel();
  // The bottom-right corner of the panel, checked to hit no control, so a click there deselects.
  const QPoint empty(panel->width() - 4, panel->height() - 4);
  QCOMPARE(panel->surface().findControl(empty), panel);
  const int width = window->zoomView()->width();
  int x = 20;
  // x += 40 places the fields at x 60, 100 and 140.
  for (const QString &className :
       {QStringLiteral("TQel1dCode"), QStringLiteral("TQELEdit"), QStringLiteral("TQelLine")}) {
    QVERIFY(placeFromToolbox(*window, className, QPoint(x += 40, 300)));
    QApplication::processEvents();
    QVERIFY(window->settingsPanel()->isVisible());
    QCOMPARE(window->zoomView()->width(), width);
    // A click on the empty corner deselects, which hides the settings panel again.
    dragOnPanel(panel, empty, empty);
    QApplication::processEvents();
    QVERIFY(!window->settingsPanel()->isVisible());
    QCOMPARE(window->zoomView()->width(), width);
  }
}

// "打印预览" shows the template as it stands in the window: an offset typed but not saved moves the fields on
// the previewed page by as many millimetres.
void TestDesignWindow::previewTakesUnsavedOffsets() {
  Fixture f;
  auto window = f.open(f.sampleId);
  QVERIFY(window);
  // Millimetres are chosen first, so the offsets typed into boxes 2 and 3 are read in millimetres.
  window->millimetresButton()->click();
  window->settingsEdit(2)->setText(QStringLiteral("0"));
  window->settingsEdit(3)->setText(QStringLiteral("0"));
  auto fieldsInk = [&window]() -> QRect {
    // Each call opens a new preview; deleting it afterwards lets the next findChild() find the
    // next dialog instead of this one.
    window->findChild<QPushButton *>(QStringLiteral("PreviewBtn"))->click();
    auto *preview = window->findChild<TFrmPrintPreview *>();
    // A missing preview or a page count other than one gives an empty rectangle, which the checks
    // below reject.
    if (!preview || preview->pageCount() != 1) return {};
    const QImage page = preview->pageAsPrinted(0);
    delete preview;
    return inkBox(page);
  };
  const QRect before = fieldsInk();
  QVERIFY(!before.isEmpty());
  // Only the text is set, with no editingFinished(), so the preview reads the box as it stands.
  window->settingsEdit(2)->setText(QStringLiteral("10"));
  const QRect after = fieldsInk();
  QVERIFY(!after.isEmpty());
  // 10 mm on a 600-dpi printer: 236 pixels.
  QCOMPARE(after.left() - before.left(), 236);
  QCOMPARE(after.top(), before.top());
  QVERIFY(f.sink.messages.isEmpty());
}

void TestDesignWindow::savedTextsReopenUnchanged() {
  Fixture f;
  QString savedDocument, savedSettings;
  QRect movedBounds;
  QString movedId;
  {
    auto window = f.open(f.sampleId);
    QVERIFY(window);
    QVERIFY(!window->isModified());
    QelField *field = pickableField(*window);
    // The picked field's bounds and identity are kept to find and check it again after reopening.
    movedBounds = field->geometry();
    movedId = field->GetID();
    const int fieldsBefore = int(window->panel()->fields().size());
    makeChanges(*window);
    // makeChanges() clicks the label button twice but places one field.
    QCOMPARE(window->panel()->fields().size(), fieldsBefore + 1);
    QVERIFY(window->isModified());
    window->findChild<QPushButton *>(QStringLiteral("SaveBtn"))->click();
    QVERIFY(!window->isModified());
    savedDocument = window->savedDocumentText();
    savedSettings = window->savedSettingsText();
    // The stored rows hold exactly the saved texts.
    QCOMPARE(readTemplateDocument(*f.database.db, f.sampleId).value_or(QString()), savedDocument);
    QCOMPARE(readTemplateCustomData(*f.database.db, f.sampleId).value_or(QString()), savedSettings);
    window->close();
  }
  // Once the window is gone, design mode is off and the registry holds no fields.
  QVERIFY(!isDesignMode());
  QVERIFY(designRegistry().fields().isEmpty());
  // The first 13 settings keys and their order are fixed whatever else the settings hold.
  QStringList keys = keysOf(savedSettings).mid(0, 13);
  QCOMPARE(keys, (QStringList{"REALWIDTH", "REALHEIGHT", "PRINTLEFT", "PRINTTOP", "REALTYPE", "BOUSERPRINTSETTING",
                              "PRINTXCOUNT", "PRINTXWIDTH", "PRINTYCOUNT", "PRINTYWIDTH", "EXPRSTR", "BOEXPRSTR",
                              "EXPRVER"}));

  auto again = f.open(f.sampleId);
  QVERIFY(again);
  QCOMPARE(again->documentText(), savedDocument);
  QCOMPARE(again->settingsText(), savedSettings);
  QCOMPARE(again->settingsEdit(0)->text(), QStringLiteral("215"));
  // The (9, 13) drag of makeChanges() was stored as (8, 12).
  QCOMPARE(designRegistry().findById(movedId)->geometry(), movedBounds.translated(8, 12));
  QVERIFY(!again->isModified());
  QVERIFY(f.sink.lines().isEmpty());
}

void TestDesignWindow::undoReturnsToTheOpenedTextsByteForByte() {
  Fixture f;
  auto window = f.open(f.sampleId);
  QVERIFY(window);
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window.get()));
  const QString startDocument = window->documentText(), startSettings = window->settingsText();
  makeChanges(*window);
  const QString endDocument = window->documentText(), endSettings = window->settingsText();
  QVERIFY(endDocument != startDocument);
  // One undo for each of the three changes makeChanges() made.
  for (int i = 0; i < 3; ++i) QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(window->documentText(), startDocument);
  QCOMPARE(window->settingsText(), startSettings);
  QVERIFY(!window->isModified());
  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);  // nothing older: unchanged
  QCOMPARE(window->documentText(), startDocument);
  // Ctrl+Y twice and Ctrl+Shift+Z once redo the three changes, both keys acting as redo.
  for (int i = 0; i < 2; ++i) QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(window->documentText(), endDocument);
  QCOMPARE(window->settingsText(), endSettings);
  QCOMPARE(window->settingsEdit(0)->text(), QStringLiteral("215"));
}

void TestDesignWindow::openingFailures_data() {
  QTest::addColumn<QString>("documentText");
  QTest::addColumn<bool>("withSettings");
  QTest::addColumn<bool>("opens");
  QTest::addColumn<QString>("message");
  // No document text means no template row is created at all, so opening fails with a read error.
  QTest::newRow("no template row") << QString() << true << false << QStringLiteral("错误|读取模版数据失败!");
  // Unbalanced XML does not open; the message is followed by the parser's own words.
  QTest::newRow("document does not parse") << QStringLiteral("<Root><EditPanels TYPE=\"CLASS\">") << true << false
                                           << QStringLiteral("错误|打开设计模版失败!\r");
  // The sample document without its settings row opens, with a message that the data is
  // incomplete.
  QTest::newRow("no settings row") << QStringLiteral("sample") << false << true
                                   << QStringLiteral("错误|读取设计模版数据不完整!");
  // A document whose first element is not a class opens without a message, but the window has no
  // document.
  QTest::newRow("first element not a class")
      << QStringLiteral("<Root><A TYPE=\"CHAR\" VALUE=\"1\"/></Root>") << true << true << QString();
}

void TestDesignWindow::openingFailures() {
  QFETCH(QString, documentText);
  QFETCH(bool, withSettings);
  QFETCH(bool, opens);
  QFETCH(QString, message);
  Fixture f;
  CatalogueRepository catalogue(*f.database.db);
  QString id = QStringLiteral("00000000000000000000000000000001");
  if (!documentText.isEmpty()) {
    QString text = documentText;
    // The text "sample" stands for the sample template's own document.
    if (text == QLatin1String("sample")) text = readTemplateDocument(*f.database.db, f.sampleId).value_or(QString());
    catalogue.createTemplate(id, QString::fromLatin1(kRootParent), QStringLiteral("试验"), QStringLiteral("SY"),
                             documentToStorageText(text), documentToStorageText(QStringLiteral("<Root/>")));
    if (!withSettings) {
      // The settings row is deleted and committed before the window opens.
      f.database.db->execute(QStringLiteral("delete from PP_CustomData where InnerID = :id"), {{"id", id}});
      f.database.db->commit();
    }
  }
  auto window = f.open(id);
  QCOMPARE(bool(window), opens);
  if (message.isEmpty()) {
    QVERIFY(f.sink.lines().isEmpty());
    QVERIFY(!window->document());
  } else {
    QCOMPARE(f.sink.lines().size(), 1);
    QVERIFY2(f.sink.lines().first().startsWith(message), qPrintable(f.sink.lines().first()));
    QVERIFY(f.sink.lines().first().size() >= message.size());
  }
  if (!opens && !documentText.isEmpty())  // the parser's own words follow the message
    QVERIFY(f.sink.lines().first().size() > message.size());
}

void TestDesignWindow::failedSaveKeepsWindowAndChanges() {
  Fixture f;
  auto window = f.open(f.sampleId);
  QVERIFY(window);
  bool storesWork = false;
  QStringList stored;
  // One handler serves both the document and the settings store; it fails until storesWork is set.
  const auto store = [&](const QString &text, const QString &) {
    if (storesWork) stored << text;
    return storesWork;
  };
  window->setSaveHandlers(store, store);
  makeChanges(*window);
  const QString changed = window->documentText();
  // The sink answers the question whether to save with yes.
  f.sink.answer = true;  // "是否保存修改?" → 是
  window->close();
  // The failed store keeps the window open with its changes still marked.
  QVERIFY(window->isVisible());
  QCOMPARE(f.sink.lines(), QStringList{"提示|是否保存修改?"});
  QCOMPARE(window->documentText(), changed);
  QVERIFY(window->isModified());
  storesWork = true;
  window->close();
  QVERIFY(!window->isVisible());
  // Both texts were stored on the second close, the document text first.
  QCOMPARE(stored.size(), 2);
  QCOMPARE(stored.first(), changed);
}

void TestDesignWindow::backgroundPictures_data() {
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("format");
  QTest::addColumn<QString>("message");
  QTest::newRow("bmp") << QStringLiteral("scan.bmp") << QByteArray("BMP") << QString();
  // A JPG file is kept byte for byte, as the check against the file's bytes below shows.
  QTest::newRow("jpg kept as it is") << QStringLiteral("scan.JPG") << QByteArray("JPG") << QString();
  QTest::newRow("png refused") << QStringLiteral("scan.png") << QByteArray("PNG")
                               << QStringLiteral("错误|不支持选择的文件类型\r\n请选择.JPG | .BMP 类型");
  // A file named .jpg whose content cannot be read as a picture.
  QTest::newRow("unreadable jpg") << QStringLiteral("broken.jpg") << QByteArray()
                                  << QStringLiteral("错误|无法读取图片文件");
}

void TestDesignWindow::backgroundPictures() {
  QFETCH(QString, fileName);
  QFETCH(QByteArray, format);
  QFETCH(QString, message);
  Fixture f;
  auto window = f.open(f.sampleId);
  QVERIFY(window);
  const QString path = f.dataDir.filePath(fileName);
  QImage picture(321, 123, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  if (format.isEmpty()) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\xFF\xD8 not a picture");
  } else {
    QVERIFY(picture.save(path, format.constData()));
  }
  const QSize sizeBefore = window->panel()->size();
  const QString before = window->documentText();
  // The chooser is replaced so the button gets the path without a file dialog.
  window->setPictureChooser([path](QWidget *) { return path; });
  window->findChild<QPushButton *>(QStringLiteral("BackgroundBtn"))->click();
  if (message.isEmpty()) {
    QVERIFY(f.sink.lines().isEmpty());
    // An accepted picture sets the panel to the picture's size.
    QCOMPARE(window->panel()->size(), QSize(321, 123));
    QCOMPARE(window->document()->picture().size(), QSize(321, 123));
    if (format == "JPG") {
      QFile file(path);
      QVERIFY(file.open(QIODevice::ReadOnly));
      QCOMPARE(window->document()->pictureJpeg(), file.readAll());
    }
  } else {
    QCOMPARE(f.sink.lines().size(), 1);
    QVERIFY2(f.sink.lines().first().startsWith(message), qPrintable(f.sink.lines().first()));
    // A refused picture leaves the panel size and the document text as they were.
    QCOMPARE(window->panel()->size(), sizeBefore);
    QCOMPARE(window->documentText(), before);
  }
}

void TestDesignWindow::toolboxGrid_data() {
  QTest::addColumn<int>("panelWidth");
  QTest::addColumn<int>("columns");
  QTest::addColumn<QPoint>("last");
  QTest::addColumn<int>("height");
  // Buttons of 80 × 25: a column is 90 pixels wide.
  QTest::newRow("three columns") << 300 << 3 << QPoint(95, 125) << 30 * 5 + 7;
  // With 2 columns the 14 buttons fill 7 rows, the last at (95, 5 + 6 × 30); the height allows 8.
  QTest::newRow("two columns leave an empty row") << 200 << 2 << QPoint(95, 185) << 30 * 8 + 7;
  // A panel narrower than one button still gets one column: 14 rows, the last at y 5 + 13 × 30 =
  // 395.
  QTest::newRow("narrower than a button: one column") << 50 << 1 << QPoint(5, 395) << 30 * 15 + 7;
}

void TestDesignWindow::toolboxGrid() {
  QFETCH(int, panelWidth);
  QFETCH(int, columns);
  QFETCH(QPoint, last);
  QFETCH(int, height);
  // 14 is the number of buttons laid out.
  const ToolboxLayout layout = toolboxLayout(panelWidth, QSize(80, 25), 14);
  QCOMPARE(layout.columns, columns);
  QCOMPARE(layout.positions.first(), QPoint(5, 5));
  QCOMPARE(layout.positions.last(), last);
  QCOMPARE(layout.height, height);
}

void TestDesignWindow::formatBarActsOnCurrentField() {
  Fixture f;
  auto window = f.open(f.sampleId);
  QVERIFY(window);
  window->toolbox()->button(QStringLiteral("TQELLabel"))->click();
  dragOnPanel(window->panel(), QPoint(8, 8), QPoint(8, 8));
  auto *label = qobject_cast<TQELLabel *>(window->currentField());
  QVERIFY(label);
  QCOMPARE(window->inspector()->field(), label);
  DesignFormatBar *bar = window->formatBar();
  bar->boldButton()->click();
  QVERIFY(label->font().bold);
  // A size typed that is not in the list is not applied, so the label keeps its 9.
  bar->sizeList()->setEditText(QStringLiteral("15"));  // not in the list: not applied
  QCOMPARE(label->font().size, 9);
  bar->sizeList()->setEditText(QStringLiteral("16"));
  QCOMPARE(label->font().size, 16);
  bar->alignButton(3)->click();
  QCOMPARE(label->textStyle(), 3);
  // The label shows no fourth rotation button.
  QVERIFY(!bar->rotationButton(3)->isVisible());
  bar->rotationButton(1)->click();
  QCOMPARE(label->fontExtStyle(), 900);
  // The colour picker is replaced so the button gets a colour without a dialog.
  bar->setColourPicker([](const QColor &, QWidget *) { return std::optional<QColor>(QColor(0xFF, 0, 0xFF)); });
  bar->colourButton()->click();
  QCOMPARE(label->font().color, 0xFF00FF);
  // The selection shows what the field holds.
  window->panel()->surface().clearSelection();
  window->selectField(label);
  QVERIFY(bar->boldButton()->isChecked());
  QCOMPARE(bar->sizeList()->currentText(), QStringLiteral("16"));
  QVERIFY(bar->rotationButton(1)->isChecked());
  QVERIFY(bar->alignButton(3)->isChecked());
  QVERIFY(f.sink.lines().isEmpty());
}

// A template made on a computer with other fonts: the font box shows the stored name, and the name is saved
// unchanged until the user picks another font.
void TestDesignWindow::fontThatIsNotInstalledKeepsItsName() {
  const QString missing = QStringLiteral("宋体");
  // The test needs this font to be missing on the machine running it.
  QVERIFY(!QFontDatabase::families().contains(missing));
  Fixture f;
  QString labelId;
  {
    auto window = f.open(f.sampleId);
    QVERIFY(window);
    auto *label = qobject_cast<TQELLabel *>(placeFromToolbox(*window, QStringLiteral("TQELLabel"), {8, 8}));
    QVERIFY(label);
    labelId = label->GetID();
    // The font name is written through the property object, bypassing the format bar.
    dynamic_cast<IQELTextDesign *>(label->designObject())->SetFontName(missing);
    QVERIFY(window->save());
  }
  auto window = f.open(f.sampleId);
  QVERIFY(window);
  QelField *label = designRegistry().findById(labelId);
  QVERIFY(label);
  const QString stored = window->documentText();
  QComboBox *fonts = window->formatBar()->fontList();
  const int listed = fonts->count();
  for (int pass = 0; pass < 2; ++pass) {  // shown again after another field was selected
    window->selectField(label);
    QCOMPARE(fonts->currentText(), missing);
    // The missing font is listed in italics, as one extra entry beside the installed ones.
    QVERIFY(fonts->itemData(fonts->currentIndex(), Qt::FontRole).value<QFont>().italic());
    QCOMPARE(fonts->count(), listed + 1);
    window->selectField(pickableField(*window));
  }
  window->selectField(label);
  // Bold on and off again leaves the document text as it was stored, missing font name included.
  window->formatBar()->boldButton()->click();
  window->formatBar()->boldButton()->click();
  QCOMPARE(window->documentText(), stored);
  QVERIFY(window->documentText().contains(QStringLiteral("VALUE=\"宋体\"")));
  QVERIFY(window->save());
  QCOMPARE(readTemplateDocument(*f.database.db, f.sampleId).value_or(QString()), stored);
  // Picking an installed font replaces it.
  const QString installed = QFontDatabase::families().first();
  // Setting the current index alone, without activated(), already writes the new font name.
  fonts->setCurrentIndex(fonts->findText(installed));
  QCOMPARE(dynamic_cast<IQELTextDesign *>(dynamic_cast<IQELElment *>(label)->GetDesign())->GetFontName(), installed);
  QVERIFY(f.sink.lines().isEmpty());
}

void TestDesignWindow::rememberedNegativeGeometryAppliesAsZero() {
  Fixture f;
  auto window = f.open(f.sampleId);
  QVERIFY(window);
  QelField *field = pickableField(*window);
  const QRect original = field->geometry();
  // A position left and above the template.
  field->setGeometry(QRect(-5, -7, 40, 20));
  window->selectField(field);
  window->findChild<QPushButton *>(QStringLiteral("SaveSizeBtn"))->click();
  QCOMPARE(window->findChild<QPushButton *>(QStringLiteral("SetLeftBtn"))->toolTip(),
           QStringLiteral("根据保存的组件信息，快速设置选择组件的水平位置为:-5"));
  field->setGeometry(original);
  window->findChild<QPushButton *>(QStringLiteral("SetLeftBtn"))->click();
  window->findChild<QPushButton *>(QStringLiteral("SetTopBtn"))->click();
  window->findChild<QPushButton *>(QStringLiteral("SetSizeBtn"))->click();
  // Applying the remembered geometry turns the negative position into 0 and keeps the size.
  QCOMPARE(field->geometry(), QRect(0, 0, 40, 20));
}

void TestDesignWindow::deleteButtonDropsFieldAndItsBindingKeys() {
  Fixture f;
  auto window = f.open(f.sampleId);
  QVERIFY(window);
  window->toolbox()->button(QStringLiteral("TQELEdit"))->click();
  // A click places the pending edit, which becomes the current field.
  dragOnPanel(window->panel(), QPoint(8, 8), QPoint(8, 8));
  QelField *edit = window->currentField();
  QVERIFY(edit);
  const QString id = edit->GetID();
  QVERIFY(window->documentText().contains(id));
  // A new edit gets a binding entry in the settings, keyed by its identity in upper case.
  QVERIFY(window->settingsText().contains(QStringLiteral("QELDATABIND_") + id.toUpper()));
  const int listed = window->controlList()->count();
  window->findChild<QPushButton *>(QStringLiteral("DeleteBtn"))->click();
  // Deleting clears the current field and the inspector and drops the field from the control list.
  QVERIFY(!window->currentField());
  QVERIFY(!window->inspector()->field());
  QCOMPARE(window->controlList()->count(), listed - 1);
  QVERIFY(!window->documentText().contains(id));
  QVERIFY(!window->settingsText().contains(id.toUpper()));
}

void TestDesignWindow::copyAndPasteWithKeys_data() {
  QTest::addColumn<bool>("withSource");
  QTest::newRow("follower copied with its source") << true;
  QTest::newRow("follower copied alone") << false;
}

void TestDesignWindow::copyAndPasteWithKeys() {
  QFETCH(bool, withSource);
  Fixture f;
  auto window = openActive(f);
  QVERIFY(window);
  TQELDesignPanel *panel = window->panel();
  auto *source = qobject_cast<TPCostomEdit *>(placeFromToolbox(*window, QStringLiteral("TQELEdit"), {12, 12}));
  auto *follower = qobject_cast<TPCostomEdit *>(placeFromToolbox(*window, QStringLiteral("TQELEdit"), {12, 60}));
  QVERIFY(source && follower);
  follower->setLinkId(source->GetID());
  QCOMPARE(follower->linkId(), source->GetID());
  // A change is recorded so that undoing the pastes comes back to exactly this text.
  window->recordChange();
  const QString beforePaste = window->documentText();
  const QList<QelField *> before = panel->fields();
  const QList<QelField *> copied = withSource ? QList<QelField *>{source, follower} : QList<QelField *>{follower};
  QList<QWidget *> chosen;
  for (QelField *field : copied) chosen << panel->widgetOf(field);
  panel->surface().setSelected(chosen);

  QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);

  const QList<QelField *> pasted = fieldsAddedSince(*panel, before);
  QCOMPARE(pasted.size(), copied.size());
  QCOMPARE(panel->selectedFields(), pasted);
  QCOMPARE(window->currentField(), pasted.first());
  for (qsizetype i = 0; i < pasted.size(); ++i) {
    QCOMPARE(pasted[i]->className(), copied[i]->className());
    // Each paste lands 8 pixels right and down of the copied field.
    QCOMPARE(pasted[i]->geometry(), copied[i]->geometry().translated(8, 8));
  }
  verifyNamesAndIdentitiesUnique(*panel);
  auto *pastedFollower = qobject_cast<TPCostomEdit *>(pasted.last());
  // A pasted follower points at the pasted source when both were copied, and at nothing when it
  // was copied alone.
  QCOMPARE(pastedFollower->linkId(), withSource ? pasted.first()->GetID() : QString());
  // The original follower keeps its link.
  QCOMPARE(follower->linkId(), source->GetID());
  QVERIFY(window->documentText().contains(pasted.last()->GetID()));

  QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);  // again: one step further
  // mid() skips the fields of the first paste, leaving those of the second.
  const QList<QelField *> again = fieldsAddedSince(*panel, before).mid(pasted.size());
  QCOMPARE(again.size(), copied.size());
  // A second paste goes a further 8 pixels, 16 in all.
  QCOMPARE(again.first()->geometry(), copied.first()->geometry().translated(16, 16));
  verifyNamesAndIdentitiesUnique(*panel);

  // Two undos take back the two pastes.
  for (int i = 0; i < 2; ++i) QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(panel->fields().size(), before.size());
  QCOMPARE(window->documentText(), beforePaste);
}

void TestDesignWindow::cutFieldsPasteBackAndIntoAnotherWindow() {
  Fixture f;
  QString cutName;
  QRect cutBounds;
  {
    auto window = openActive(f);
    QVERIFY(window);
    QelField *label = placeFromToolbox(*window, QStringLiteral("TQELLabel"), {20, 30});
    QVERIFY(label);
    cutName = label->name();
    cutBounds = label->geometry();
    const qsizetype count = window->panel()->fields().size();
    // Ctrl+X removes the label and clears the current field.
    QTest::keyClick(window.get(), Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(window->panel()->fields().size(), count - 1);
    QVERIFY(!window->currentField());
    QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);  // the original is gone: same place, name
    QCOMPARE(window->panel()->fields().size(), count);
    QelField *back = window->currentField();
    QVERIFY(back);
    QCOMPARE(back->name(), cutName);
    QCOMPARE(back->geometry(), cutBounds);
  }
  auto other = openActive(f);  // a fresh window on the stored template, which never had the label
  QVERIFY(other);
  const QList<QelField *> before = other->panel()->fields();
  QTest::keyClick(other.get(), Qt::Key_V, Qt::ControlModifier);
  const QList<QelField *> pasted = fieldsAddedSince(*other->panel(), before);
  QCOMPARE(pasted.size(), 1);
  QCOMPARE(pasted.first()->className(), QStringLiteral("TQELLabel"));
  // The pasted label keeps the cut label's geometry in the other window too.
  QCOMPARE(pasted.first()->geometry(), cutBounds);
  verifyNamesAndIdentitiesUnique(*other->panel());
  QVERIFY(f.sink.lines().isEmpty());
}

QTEST_MAIN(TestDesignWindow)
#include "tst_design_window.moc"
