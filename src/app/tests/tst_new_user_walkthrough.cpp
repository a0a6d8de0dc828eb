// A new user's first form, from start to paper, through the windows: a new template from a scanned form,
// every kind of field placed from the designer's toolbox, moved, sized, formatted, linked and bound to a
// dictionary, copied and pasted, a change undone, saved, opened again unchanged, filled in and printed into
// a PDF where the typed values land in the form's boxes.
//
// With OP_SCREENSHOT_DIR set it keeps pictures of the designer (inspector, a settings page) and the page.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "app/catalogue_wiring.h"
#include "app/design_wiring.h"
#include "app/frmmain.h"
#include "app/print_wiring.h"
#include "core/globalsettings.h"
#include "designer/design_binding_group.h"
#include "designer/design_format_bar.h"
#include "designer/design_panel.h"
#include "designer/design_toolbox.h"
#include "designer/design_window.h"
#include "designer/design_zoom_view.h"
#include "designer/property_grid.h"
#include "designer/property_model.h"
#include "designer/settings_pages.h"
#include "document/control_registry.h"
#include "document/field.h"
#include "document/interfaces.h"
#include "document/properties.h"
#include "printing/printtarget.h"
#include "testsupport/ink_box.h"
#include "testsupport/recording_sink.h"
#include "testsupport/test_database.h"
#include "widgets/catalogue_new_template_dialog.h"
#include "widgets/catalogue_tree.h"
#include "widgets/edit_widget.h"
#include "widgets/fillin_panel.h"

using namespace op;
using namespace op::app;

namespace {

// The boxes of the scanned form (picture pixels) that the three text edits are placed into.
const QRect kNameBox(60, 60, 320, 50), kAmountBox(60, 160, 320, 50), kNoteBox(440, 60, 300, 50);
const QSize kFormSize(800, 500);  // 200 × 125 mm: 4 picture pixels a millimetre

QString makeScannedForm(const QDir &dir) {
  QImage form(kFormSize, QImage::Format_RGB32);
  form.fill(QColor(250, 248, 240));
  QPainter painter(&form);
  painter.setPen(QPen(QColor(60, 60, 160), 2));
  for (const QRect &box : {kNameBox, kAmountBox, kNoteBox}) painter.drawRect(box);
  painter.drawText(QPoint(60, 50), QStringLiteral("收货人"));
  painter.drawText(QPoint(60, 150), QStringLiteral("金额"));
  painter.drawText(QPoint(440, 50), QStringLiteral("备注"));
  painter.end();
  const QString path = dir.filePath(QStringLiteral("scan.jpg"));
  form.save(path, "JPG", 90);
  return path;
}

// Runs `act` on the modal window of type T once it is up (the caller then starts what opens it).
template <class T>
void whenModal(std::function<void(T &)> act) {
  auto *poll = new QTimer;
  auto *elapsed = new QElapsedTimer;
  elapsed->start();
  QObject::connect(poll, &QTimer::timeout, poll, [poll, elapsed, act] {
    T *window = qobject_cast<T *>(QApplication::activeModalWidget());
    if (!window && elapsed->elapsed() < 20000) return;
    poll->stop();
    poll->deleteLater();
    delete elapsed;
    if (window) act(*window);
  });
  poll->start(20);
}

// Types `text` (Chinese included) into `editor` key by key.
void typeText(QWidget *editor, const QString &text) {
  for (QChar c : text) QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The user's mouse on the design surface; points are template pixels, shown wherever the view shows them.
struct SurfaceMouse {
  TFrmDesign &window;

  QPoint at(QPoint panelPoint, QRect keepVisible = {}) {
    DesignZoomView *view = window.zoomView();
    view->ensureVisible(QRectF(keepVisible.isNull() ? QRect(panelPoint, QSize(1, 1)) : keepVisible), 24, 24);
    return view->viewport()->mapTo(&window, view->viewportPoint(panelPoint));
  }
  void drag(QPoint from, QPoint to) {
    const QPoint start = at(from, QRect(from, to).normalized()), end = start + (to - from);
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, start);
    QTest::mouseMove(window.windowHandle(), start + (end - start) / 2);
    QTest::mouseMove(window.windowHandle(), end);
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, end);
  }
  void click(QPoint p) { drag(p, p); }
  // A field of `className` from the toolbox: clicked at a point, or dragged over a rectangle.
  QelField *place(const QString &className, QPoint from, QPoint to) {
    QTest::keyClick(window.panel(), Qt::Key_Escape);  // no grab squares of the last field in the way
    QTest::mouseClick(window.toolbox()->button(className), Qt::LeftButton);
    drag(from, to);
    return window.currentField();
  }
};

bool chooseFromList(PropertyGrid &inspector, const QString &property, const QString &text) {
  const QModelIndex index = inspector.model()->indexOf(property);
  if (!index.isValid()) return false;
  inspector.view()->setCurrentIndex(index);
  QTest::keyClick(inspector.view(), Qt::Key_F2);
  for (QComboBox *combo : inspector.view()->viewport()->findChildren<QComboBox *>()) {
    if (!combo->isVisible()) continue;
    const int target = combo->findText(text);
    if (target < 0) return false;
    combo->showPopup();
    combo->view()->setCurrentIndex(combo->view()->model()->index(target, 0));
    QTest::keyClick(combo->view(), Qt::Key_Return);
    return true;
  }
  return false;
}

QString shownName(QelField *field) {
  IQELDesign *design = dynamic_cast<IQELElment *>(field)->GetDesign();
  return design ? design->GetHelpText() : QString();
}

IQELDataBind *bindOf(QelField *field) {
  return query<IQELDataBind>(dynamic_cast<IQELElment *>(field)->GetDesign());
}

void screenshot(QWidget &window, const QString &name) {
  const QString folder = qEnvironmentVariable("OP_SCREENSHOT_DIR");
  if (!folder.isEmpty()) window.grab().save(QDir(folder).filePath(name));
}

// The one page of a PDF at 101.6 dpi: 4 pixels a millimetre, one pixel per pixel of the form.
QImage renderPage(const QString &pdf) {
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (pdftoppm.isEmpty()) return {};
  const QString stem = pdf.chopped(4);
  if (QProcess::execute(pdftoppm, {"-r", "101.6", "-png", "-singlefile", pdf, stem}) != 0) return {};
  return QImage(stem + QStringLiteral(".png"));
}

// What the walk keeps between the windows.
struct Made {
  QString nameId, amountId, noteId, labelId, moneyId, capitalsId;
  QString document, settings;
  int fields = 0;
};

}  // namespace

class TestNewUserWalkthrough : public QObject {
  Q_OBJECT

 private slots:
  void fromScannedFormToPrintedPage();

 private:
  void design(TFrmDesign &window, Made &made);
};

// Everything the user does in the designer; the window is saved and closed at the end.
void TestNewUserWalkthrough::design(TFrmDesign &window, Made &made) {
  QVERIFY(window.document());
  QCOMPARE(window.panel()->size(), kFormSize);
  QVERIFY(window.panel()->fields().isEmpty());
  SurfaceMouse mouse{window};

  // A window that shows the whole form, as on the user's screen (the test screen may be smaller).
  window.setWindowState(Qt::WindowNoState);
  window.resize(1600, 1000);
  QVERIFY(QTest::qWaitForWindowActive(&window));

  // Every kind from the toolbox, clicked in rows below the boxes.
  const QList<ToolboxEntry> &kinds = toolboxEntries();
  QList<QelField *> placed;
  for (int i = 0; i < kinds.size(); ++i) {
    const QPoint spot(16 + (i % 5) * 156, 240 + (i / 5) * 84);
    QelField *field = mouse.place(kinds[i].className, spot, spot);
    QVERIFY2(field, qPrintable(kinds[i].className));
    QCOMPARE(field->className(), kinds[i].className);
    QCOMPARE(field->geometry().topLeft(), spot);
    placed << field;
  }
  QCOMPARE(window.panel()->fields().size(), kinds.size());

  // The receiver's edit drawn over its box; the note's edit too.
  QelField *name =
      mouse.place(QStringLiteral("TQELEdit"), kNameBox.topLeft() + QPoint(4, 4), kNameBox.bottomRight() - QPoint(4, 4));
  QVERIFY(name);
  QCOMPARE(name->geometry(), QRect(kNameBox.topLeft() + QPoint(4, 4), QSize(308, 40)));
  made.nameId = name->GetID();
  QelField *note =
      mouse.place(QStringLiteral("TQELEdit"), kNoteBox.topLeft() + QPoint(4, 4), kNoteBox.bottomRight() - QPoint(4, 4));
  QVERIFY(note);
  made.noteId = note->GetID();

  // The toolbox's edit moved into the amount box, then sized by its right grab square to fill it.
  QelField *amount = placed.at(1);
  QCOMPARE(amount->className(), QStringLiteral("TQELEdit"));
  made.amountId = amount->GetID();
  QRect bounds = amount->geometry();
  mouse.drag(bounds.center(), bounds.center() + (kAmountBox.topLeft() + QPoint(8, 8) - bounds.topLeft()));
  QCOMPARE(amount->geometry().topLeft(), kAmountBox.topLeft() + QPoint(8, 8));
  bounds = amount->geometry();
  const QPoint grab(bounds.left() + bounds.width(), bounds.center().y());
  mouse.drag(grab, grab + QPoint(300 - bounds.width(), 0));
  QCOMPARE(amount->geometry().width(), bounds.width() + (300 - bounds.width()) / 4 * 4);
  QVERIFY(kAmountBox.contains(amount->geometry()));

  // The title label: caption typed in the inspector, then bold and larger from the format bar.
  QelField *label = placed.at(0);
  made.labelId = label->GetID();
  window.selectField(label);
  QModelIndex caption = window.inspector()->model()->indexOf(QStringLiteral("LableCaption"));
  QVERIFY(window.inspector()->model()->setData(caption, QStringLiteral("入库单"), Qt::EditRole));
  window.formatBar()->boldButton()->click();
  window.formatBar()->sizeList()->setEditText(QStringLiteral("16"));
  auto *text = query<IQELTextDesign>(dynamic_cast<IQELElment *>(label)->GetDesign());
  QVERIFY(text->GetFontBold());
  QCOMPARE(text->GetFontSize(), 16);
  screenshot(window, QStringLiteral("designer-inspector.png"));

  // The money capitals follow the money edit, chosen in the inspector's drop-down list.
  QelField *money = nullptr, *capitals = nullptr, *barcode = nullptr;
  for (QelField *field : designRegistry().fields()) {
    if (field->className() == QLatin1String("TQELCurrencyEdit")) money = field;
    if (field->className() == QLatin1String("TQELCurrencyLabel")) capitals = field;
    if (field->className() == QLatin1String("TQel1dCode")) barcode = field;
  }
  QVERIFY(money && capitals && barcode);
  made.moneyId = money->GetID();
  made.capitalsId = capitals->GetID();
  window.selectField(capitals);
  QVERIFY(chooseFromList(*window.inspector(), QStringLiteral("QELCurrencyEditLink"), shownName(money)));
  QCOMPARE(
      propertyText(*dynamic_cast<IQELElment *>(capitals)->GetDesign()->GetPersistent(), QStringLiteral("DateLinkId")),
      money->GetID());

  // The note reads a dictionary category.
  window.selectField(note);
  DesignBindingGroup *group = window.bindingGroup();
  QTest::mouseClick(group->kindButton(1), Qt::LeftButton, {}, QPoint(8, group->kindButton(1)->height() / 2));
  QVERIFY(group->categoryList()->count() > 0);
  group->categoryList()->setCurrentIndex(0);
  emit group->categoryList()->activated(0);
  QCOMPARE(bindOf(note)->GetBindType(), 1);
  QVERIFY(!bindOf(note)->GetBindName().isEmpty());

  // The barcode's settings page, as the user sees it.
  window.selectField(barcode);
  QVERIFY(window.settingsPanel()->isVisible());
  QModelIndex code = window.inspector()->model()->indexOf(QStringLiteral("BarCodeText"));
  QVERIFY(window.inspector()->model()->setData(code, QStringLiteral("6901234567892"), Qt::EditRole));
  screenshot(window, QStringLiteral("designer-settings-page.png"));

  // A nudge undone; the label copied and pasted.
  window.selectField(designRegistry().findById(made.labelId));
  const QString beforeNudge = window.documentText();
  window.panel()->setFocus();
  QTest::keyClick(window.panel(), Qt::Key_Right, Qt::ControlModifier);
  QVERIFY(window.documentText() != beforeNudge);
  QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(window.documentText(), beforeNudge);
  window.selectField(designRegistry().findById(made.labelId));
  const qsizetype before = window.panel()->fields().size();
  QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(&window, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(window.panel()->fields().size(), before + 1);
  QelField *pasted = window.currentField();
  QVERIFY(pasted && pasted->GetID() != made.labelId);
  QCOMPARE(
      propertyText(*dynamic_cast<IQELElment *>(pasted)->GetDesign()->GetPersistent(), QStringLiteral("LableCaption")),
      QStringLiteral("入库单"));

  made.fields = int(window.panel()->fields().size());
  QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("SaveBtn")), Qt::LeftButton);
  QVERIFY(!window.isModified());
  made.document = window.savedDocumentText();
  made.settings = window.savedSettingsText();
  window.close();
}

void TestNewUserWalkthrough::fromScannedFormToPrintedPage() {
  GlobalSettings::instance().reset();
  TestDataFolder folder;
  QFile::copy(QStringLiteral(OP_SOURCE_DIR "/resources/qel.xml"), folder.dir.filePath(QStringLiteral("qel.xml")));
  RecordingSink sink;
  auto db = OpenDatabase(folder.databasePath());
  TFrmMain window;
  window.setDataDir(folder.path());
  window.setDatabase(db.get());
  const CatalogueWiring catalogue = wireCatalogue(window, *db);
  PrintWiring *printing = wirePrinting(window, *db, *catalogue.panel);
  wireDesigner(window, *db, catalogue);
  QStringList pdfs;
  printing->setPrinterOpener([&](int, PrinterChoice &choice, const QPageLayout &page) -> std::unique_ptr<PrintTarget> {
    choice = PrinterChoice::Chosen;
    pdfs << folder.dir.filePath(QStringLiteral("page%1.pdf").arg(pdfs.size() + 1));
    auto target = std::make_unique<PdfTarget>(pdfs.last(), 600);
    if (page.isValid()) target->setPageLayout(page);
    return target;
  });
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));

  // 新建模版 with the scanned form, its real size and no shrinking.
  const QString scan = makeScannedForm(QDir(folder.path()));
  whenModal<TFrmNew>([&](TFrmNew &dialog) {
    dialog.nameEdit()->setText(QStringLiteral("入库单"));
    dialog.lengthEdit()->setText(QStringLiteral("200"));
    dialog.widthEdit()->setText(QStringLiteral("125"));
    dialog.setPicturePath(scan);
    dialog.shrinkBox()->setChecked(false);
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
  });
  window.command(MainCommand::NewTemplate)->trigger();
  QCOMPARE(catalogue.panel->title(), QStringLiteral("入库单"));
  const QString templateId = catalogue.panel->innerId();

  // 修改设计模板: the whole design, saved.
  Made made;
  whenModal<TFrmDesign>([&](TFrmDesign &designer) {
    try {
      design(designer, made);
    } catch (const std::exception &error) {
      QFAIL(error.what());
    }
    if (designer.isVisible()) designer.done(QDialog::Rejected);  // a step failed: leave without saving
  });
  window.command(MainCommand::EditDesign)->trigger();
  QVERIFY(!made.document.isEmpty());
  QVERIFY2(sink.messages.isEmpty(), qPrintable(sink.lines().join('\n')));

  // Opened again: the same texts, nothing modified.
  QString reopenedDocument, reopenedSettings;
  bool reopenedModified = true;
  int reopenedFields = 0;
  whenModal<TFrmDesign>([&](TFrmDesign &designer) {
    reopenedDocument = designer.documentText();
    reopenedSettings = designer.settingsText();
    reopenedModified = designer.isModified();
    reopenedFields = int(designer.panel()->fields().size());
    designer.done(QDialog::Rejected);
  });
  window.command(MainCommand::EditDesign)->trigger();
  QCOMPARE(reopenedDocument, made.document);
  QVERIFY(!reopenedModified);
  QCOMPARE(reopenedFields, made.fields);
  QCOMPARE(reopenedSettings, made.settings);

  // The fill-in panel shows the new form: the user types and prints.
  FillInPanel &panel = *catalogue.panel;
  QCOMPARE(panel.innerId(), templateId);
  const auto lineOf = [&panel](const QString &id) -> QLineEdit * {
    for (QelField *field : panel.fields())
      if (field->GetID() == id)
        if (auto *edit = qobject_cast<EditWidget *>(panel.widgetOf(field))) return edit->lineEdit();
    return nullptr;
  };
  for (const auto &[id, value] :
       {std::pair{made.nameId, QStringLiteral("张三丰")}, std::pair{made.amountId, QStringLiteral("WX-2024")},
        std::pair{made.noteId, QStringLiteral("轻放")}}) {
    QLineEdit *line = lineOf(id);
    QVERIFY2(line, qPrintable(id));
    line->setFocus();
    typeText(line, value);
    QCOMPARE(line->text(), value);
  }
  window.command(MainCommand::QuickPrint)->trigger();
  QVERIFY2(sink.messages.isEmpty(), qPrintable(sink.lines().join('\n')));
  QCOMPARE(pdfs.size(), 1);
  const QImage page = renderPage(pdfs.first());
  if (page.isNull()) QSKIP("pdftoppm (poppler-utils) is not installed");
  if (!qEnvironmentVariable("OP_SCREENSHOT_DIR").isEmpty())
    page.save(QDir(qEnvironmentVariable("OP_SCREENSHOT_DIR")).filePath(QStringLiteral("printed-page.png")));
  // Each typed value is inked inside its box and nothing spills into the margin around the box.
  for (const QRect &box : {kNameBox, kAmountBox, kNoteBox}) {
    const QRect ink = inkBox(page, box.adjusted(2, 2, -2, -2));
    QVERIFY2(!ink.isNull(), qPrintable(QStringLiteral("nothing printed in box at %1,%2").arg(box.x()).arg(box.y())));
    const QRect ring = box.adjusted(-16, -16, 16, 16);
    const QRect around = inkBox(page, ring);
    QVERIFY2(box.contains(around),
             qPrintable(QStringLiteral("ink outside the box at %1,%2").arg(box.x()).arg(box.y())));
  }
}

QTEST_MAIN(TestNewUserWalkthrough)
#include "tst_new_user_walkthrough.moc"
