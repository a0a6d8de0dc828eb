/*
 * Takes the program's pictures: the main window is put back from maximised to 1280×800, the sample
 * delivery note is opened from the catalogue tree and its text fields filled, then the window, the
 * print preview, the offset help and the design window are each written as a PNG file into one
 * folder. Windows that do not block are grabbed right after pending events are processed. The
 * design window opens modally, so grabModal arms a timer that grabs and closes whatever modal
 * widget is up. A failed picture does not stop the later ones, and any failure makes the result
 * false.
 */
#include "app/screenshots.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>

#include "app/frmmain.h"
#include "app/print_wiring.h"
#include "app/startup.h"
#include "controls/edit.h"
#include "document/field.h"
#include "document/interfaces.h"
#include "printing/ui/offset_help_dialog.h"
#include "printing/ui/print_preview_dialog.h"
#include "widgets/catalogue_tree.h"
#include "widgets/fillin_panel.h"

namespace op::app {

namespace {

// Matched exactly, at any depth of the catalogue tree.
const QString kSampleTitle = QStringLiteral("送货单");

// Values of the delivery note's text fields by name: the order number, customer, address, telephone and two
// lines of goods (name, size, unit, quantity, price, amount).
const QList<QPair<QString, QString>> kSampleValues{
    {QStringLiteral("Edit1"), QStringLiteral("20261213-08")},
    {QStringLiteral("Edit2"), QStringLiteral("示例五金店")},
    {QStringLiteral("Edit3"), QStringLiteral("上海市浦东新区张江路 88 号")},
    {QStringLiteral("Edit4"), QStringLiteral("13800000000")},
    {QStringLiteral("Edit5"), QStringLiteral("六角螺栓")},
    {QStringLiteral("Edit10"), QStringLiteral("M8×40")},
    {QStringLiteral("Edit20"), QStringLiteral("20")},
    {QStringLiteral("Edit25"), QStringLiteral("12.50")},
    {QStringLiteral("Edit30"), QStringLiteral("250.00")},
    {QStringLiteral("Edit6"), QStringLiteral("平垫圈")},
    {QStringLiteral("Edit11"), QStringLiteral("M8")},
    {QStringLiteral("Edit21"), QStringLiteral("10")},
    {QStringLiteral("Edit26"), QStringLiteral("3.00")},
    {QStringLiteral("Edit31"), QStringLiteral("30.00")}};

// grab renders the widget into a pixmap; the result is false when the PNG file cannot be written.
bool save(QWidget &widget, const QString &folder, const QString &name) {
  return widget.grab().save(QDir(folder).filePath(name), "PNG");
}

// Selects the sample in the catalogue tree, which opens it, and fills its text fields.
void openAndFillSample(TFrmMain &window, FillInPanel &panel) {
  QTreeWidget *tree = window.catalogueTree();
  const QList<QTreeWidgetItem *> found = tree->findItems(kSampleTitle, Qt::MatchExactly | Qt::MatchRecursive);
  // When the sample is not in the tree nothing is opened, and the loop below fills whatever
  // template the panel already holds.
  if (!found.isEmpty()) {
    tree->expandAll();
    tree->setCurrentItem(found.first());
    panel.openTemplate(CatalogueTree::innerId(found.first()), kSampleTitle);
  }
  // An underscore and 32 hex digits at the very end of the name are stripped, so a field named
  // "Edit1_" plus its identity is looked up as "Edit1".
  static const QRegularExpression identity(QStringLiteral("_[0-9A-Fa-f]{32}$"));
  for (QelField *field : panel.fields()) {
    QString name = field->name();
    name.remove(identity);  // opening appends the field's identity to its name
    auto value = std::find_if(kSampleValues.begin(), kSampleValues.end(),
                              [&name](const auto &pair) { return pair.first == name; });
    auto *element = dynamic_cast<IQELElment *>(field);
    auto *runData = element ? query<IQELRunData>(element->GetDesign()) : nullptr;
    // A value is set only when the name has a sample entry, the field is an edit and its design
    // has run data; every other field is left as it is.
    if (value != kSampleValues.end() && runData && dynamic_cast<TQELEdit *>(field)) runData->SetRunValue(value->second);
  }
}

// A dialog shown modally by `open` is grabbed and closed once it is up. The timer goes with this function, so
// it never fires after a dialog that did not open.
bool grabModal(const QString &folder, const QString &name, const std::function<void()> &open) {
  bool saved = false;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (QWidget *dialog = QApplication::activeModalWidget()) {
      dialog->resize(1200, 760);
      QApplication::processEvents();
      saved = save(*dialog, folder, name);
      dialog->close();
    }
  });
  // Started before `open`, because `open` does not return until the dialog closes; the timeout
  // then runs inside the dialog's own event loop, and closing the dialog is what lets `open`
  // return.
  timer.start(800);
  open();
  return saved;
}

}  // namespace

QString screenshotsOption(const QStringList &arguments) {
  const int index = arguments.indexOf(QStringLiteral("--screenshots"));
  // index > 0 skips the program name at position 0; a "--screenshots" with nothing after it gives
  // an empty folder.
  return index > 0 && index + 1 < arguments.size() ? arguments[index + 1] : QString();
}

bool takeScreenshots(StartupSequence &startup, const QString &folder) {
  TFrmMain *window = startup.window();
  auto *panel = window->findChild<FillInPanel *>();
  auto *printing = window->findChild<PrintWiring *>();
  // mkpath also creates missing parent folders.
  if (!panel || !printing || !QDir().mkpath(folder)) return false;
  // The window is shown maximised at start, and the resize to 1280×800 takes effect only after
  // that state is cleared.
  window->setWindowState(Qt::WindowNoState);
  window->resize(1280, 800);
  openAndFillSample(*window, *panel);
  QApplication::processEvents();
  bool ok = save(*window, folder, QStringLiteral("main-window.png"));

  if (TFrmPrintPreview *preview = printing->showPreview()) {
    preview->resize(1100, 640);
    QApplication::processEvents();
    // `&& ok` comes after save, so each picture is still taken when an earlier one failed.
    ok = save(*preview, folder, QStringLiteral("print-preview.png")) && ok;
    preview->close();
  } else {
    ok = false;
  }
  TFrmOffsetHelp help(window);
  help.show();
  QApplication::processEvents();
  ok = save(help, folder, QStringLiteral("offset-help.png")) && ok;
  help.close();

  const QString innerId = panel->innerId();
  // The design window opens on the template the panel holds, which is the sample when it was
  // found.
  ok = grabModal(folder, QStringLiteral("designer.png"), [&] { startup.openDesigner(innerId); }) && ok;
  return ok;
}

}  // namespace op::app
