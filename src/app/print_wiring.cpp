/*
 * Connects the main window's print commands and the fill-in panel's offset row to the printing
 * routines. wirePrinting creates one PrintWiring as a child of the window; it keeps references to
 * the window, the database and the panel, and owns the history store and its log. Each print
 * command rebuilds a PrintTemplate from the panel with printTemplateOfPanel and checks it. It then
 * fills a PrintEnvironment with callbacks for opening printers, messages, notes, saving the last
 * print, history logging, barcode questions and grid advance, attaches a SerialRun and passes
 * everything to a printing routine. The save and layout buttons write first into the panel's
 * settings and then into the template's stored custom data. The constructor installs a
 * process-wide background lookup, and the destructor removes it.
 */
#include "app/print_wiring.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QSpinBox>
#include <QTreeWidget>

#include "app/frmmain.h"
#include "core/base64.h"
#include "core/current_operator.h"
#include "core/globalsettings.h"
#include "core/messagesink.h"
#include "core/shellservices.h"
#include "data/ui/data_grid_panel.h"
#include "document/designed.h"
#include "document/edit_panels.h"
#include "document/field.h"
#include "document/interfaces.h"
#include "printing/calibration_page.h"
#include "printing/last_print_info.h"
#include "printing/page_composition.h"
#include "printing/page_fit.h"
#include "printing/print_environment_parts.h"
#include "printing/print_preview.h"
#include "printing/print_template.h"
#include "printing/renderer.h"
#include "printing/ui/auto_print_dialog.h"
#include "printing/ui/history_view_dialog.h"
#include "printing/ui/print_preview_dialog.h"
#include "printing/ui/print_range_dialog.h"
#include "printing/ui/print_settings_dialog.h"
#include "printing/ui/printer_list_dialog.h"
#include "printing/ui/reprint_dialog.h"
#include "serials/preview_serial_store.h"
#include "serials/serial_run.h"
#include "storage/catalogue_repository.h"
#include "storage/datafolder.h"
#include "widgets/catalogue_tree.h"
#include "widgets/fillin_notes.h"
#include "widgets/fillin_panel.h"
#include "widgets/fillin_surface.h"

namespace op::app {

namespace {

// Caption of every warning raised through warn; failures go through showError instead.
const QString kNotice = QStringLiteral("提示");

void warn(const QString &text) {
  messageSink().show(MessageIcon::Warning, kNotice, text);
}

// The notes area goes below the catalogue tree.
FillInNotes *placeNotes(TFrmMain &window) {
  QTreeWidget *tree = window.catalogueTree();
  // The tree's parent may have no box layout; the notes widget is still created as the parent's
  // child, but it is then not inserted anywhere.
  auto *layout = qobject_cast<QBoxLayout *>(tree->parentWidget()->layout());
  auto *notes = new FillInNotes(tree->parentWidget());
  notes->setObjectName(QStringLiteral("printNotes"));
  notes->setReadOnly(true);
  // Inserting at the tree's index plus one puts the notes directly below the tree.
  if (layout) layout->insertWidget(layout->indexOf(tree) + 1, notes);
  return notes;
}

// The fields of the open template by the names the user knows: the design name and the kind.
std::vector<NamedPrintSource> namedSources(FillInPanel &panel) {
  std::vector<NamedPrintSource> sources;
  // Fields that are not IQELElment are skipped, so the off-the-page check never names them.
  for (QelField *field : panel.fields()) {
    auto *element = dynamic_cast<IQELElment *>(field);
    if (!element) continue;
    // Opening appends "_" and a 32-digit identifier to every name.
    QString name = field->name();
    // 33 is the "_" plus the 32 digits. A 40-character name with "_" at index 7 is cut to its
    // first 7 characters; names of 33 characters or fewer are kept whole.
    if (name.size() > 33 && name.at(name.size() - 33) == QLatin1Char('_')) name.chop(33);
    if (auto *design = dynamic_cast<TQelBaseDesigned *>(element->GetDesign()))
      name += QStringLiteral("(%1)").arg(design->displayName());
    sources.push_back({name, element->GetPrintData()});
  }
  return sources;
}

// Asks before a copy whose barcodes do not carry their whole text is printed. Within one run the same
// reports are asked about once.
std::function<bool(const QStringList &)> lossyBarcodeQuestion() {
  // A shared set lets every copy of the returned function share the same accepted answers. Each
  // call makes a new set, so answers last only for one environment.
  auto accepted = std::make_shared<QSet<QString>>();
  return [accepted](const QStringList &reports) {
    const QString text = reports.join(QStringLiteral("\r\n"));
    // The key is the whole joined report text, so only the same reports in the same order skip the
    // question.
    if (accepted->contains(text)) return true;
    if (!askYesNo(QStringLiteral("条码内容无法完整编码:\r\n") + text + QStringLiteral("\r\n是否继续打印?")))
      return false;
    accepted->insert(text);
    return true;
  };
}

}  // namespace

// Returns nullopt when the panel has no document open. Otherwise the stored template text is
// parsed, and the panel's settings are laid over it.
std::optional<PrintTemplate> printTemplateOfPanel(FillInPanel &panel) {
  TEditPanels *document = panel.currentDocument();
  if (!document) return std::nullopt;
  PrintTemplate tpl = PrintTemplateOfDocument(*document, panel.customData());
  // What the panel holds wins over the stored text: the offsets as last saved with "保存", the size shown.
  const FillInDocumentSettings &settings = panel.documentSettings();
  tpl.RealWidth = settings.realWidth;
  tpl.RealHeight = settings.realHeight;
  tpl.PrintLeft = settings.printLeft;
  tpl.PrintTop = settings.printTop;
  tpl.RealType = settings.printRealType;
  // An empty surface size, with width or height 0, keeps the design size from the stored template.
  if (const QSize shown = panel.surface()->size(); !shown.isEmpty()) {
    tpl.DesignWidth = shown.width();
    tpl.DesignHeight = shown.height();
    tpl.BackgroundSize = shown;
  }
  return tpl;
}

PrintWiring::PrintWiring(TFrmMain &window, Database &db, FillInPanel &panel)
    : QObject(&window), window_(window), db_(db), panel_(panel), history_(db), historyLog_(history_) {
  // History write failures reach the user as error messages, not exceptions.
  historyLog_.setReporter([](const QString &message) { showError(message); });
  // Every printer is opened through this one callback. The mode comes from the caller and the page
  // layout is passed on.
  openPrinter_ = [this](int mode, PrinterChoice &choice, const QPageLayout &page) {
    return OpenPrinterForCopy(mode, choice, &window_, page);
  };
  notes_ = placeNotes(window);
  PrintHistoryStore *store = &history_;
  // The lookup is global, so it must be cleared in the destructor. A store exception becomes an
  // empty image, so a failing cache does not abort drawing.
  SetBackgroundLookup([store](const QString &key) {
    try {
      return store->cachedBackground(key);
    } catch (const std::exception &) {
      return QImage();
    }
  });
}

PrintWiring::~PrintWiring() {
  SetBackgroundLookup({});
}

PrintEnvironment PrintWiring::environment() {
  PrintEnvironment env;
  // Falls back to the primary screen. If there is no screen at all, the DPI fields keep their
  // defaults.
  const QScreen *screen = window_.screen() ? window_.screen() : QGuiApplication::primaryScreen();
  if (screen) {
    env.screenDpiX = qRound(screen->logicalDotsPerInchX());
    env.screenDpiY = qRound(screen->logicalDotsPerInchY());
  }
  env.global = currentGlobalOffset();
  env.windowFont = windowItemFont(window_.font());
  // The generic opener passes an empty page layout; printSingle and quickContinuousPrint replace
  // it with one sized from the template.
  env.openPrinter = [opener = openPrinter_](int mode, PrinterChoice &choice) {
    return opener ? opener(mode, choice, {}) : nullptr;
  };
  env.showMessage = [](const QString &caption, const QString &text, bool error) {
    messageSink().show(error ? MessageIcon::Error : MessageIcon::Warning, caption, text);
  };
  FillInNotes *notes = notes_;
  env.appendNotice = [notes](const QString &line) { notes->appendNote(line); };
  const DataFolder folder(window_.dataDir());
  // The folder is captured by value. A failed save of the last print is written into the notes,
  // not shown as a dialog.
  env.saveLastPrintInfo = [notes, folder](const QByteArray &block, int left, int top, const QPageLayout &page) {
    QString error;
    if (!SaveLastPrintInfo(folder.lastPrintInfoPath(), folder.configIniPath(), block, left, top, page, &error))
      notes->appendNote(error);
  };
  // Any copy the history refuses sets historyFailed_, which quickContinuousPrint reads to stop its
  // run.
  env.logCopy = [this](const PrintedCopy &copy, bool documentFinished) {
    const bool logged = documentFinished ? historyLog_.copyFinished(copy) : historyLog_.copyDrawn(copy);
    if (!logged) historyFailed_ = true;
  };
  // A new question per environment, so accepted barcode reports start empty with every command.
  env.acceptLossyBarcodes = lossyBarcodeQuestion();
  // "打印后数据自动移向下一行": a copy printed as its own document moves the data grid on.
  QPointer<data::TDataGridPanel> grid = grid_;
  env.advanceDataGrid = [grid] {
    if (grid && grid->isOpen() && grid->nextRecord()->isChecked()) grid->printRows().next();
  };
  return env;
}

// Opens in mode 1 with the given page. Anything but Chosen yields null, and a target opened anyway
// is destroyed.
std::unique_ptr<PrintTarget> PrintWiring::openDefaultPrinter(const QPageLayout &page) {
  PrinterChoice choice = PrinterChoice::NoPrinters;
  // choice starts as NoPrinters, so a missing opener reads as "no printers".
  auto printer = openPrinter_ ? openPrinter_(1, choice, page) : nullptr;
  return choice == PrinterChoice::Chosen ? std::move(printer) : nullptr;
}

bool PrintWiring::checkPrintable(const std::optional<PrintTemplate> &tpl) {
  if (!tpl) {
    warn(QStringLiteral("请先选择一个模板"));
    return false;
  }
  // A real width or height below 1 counts as not set.
  if (tpl->RealWidth < 1 || tpl->RealHeight < 1) {
    warn(QStringLiteral("请设置模板的真实长宽"));
    return false;
  }
  return true;
}

std::unique_ptr<PrintTarget> PrintWiring::openTemplatePrinter(int mode, PrinterChoice &choice, const PrintTemplate &tpl,
                                                              const PrintEnvironment &env) {
  const QPageLayout page = TemplatePageLayout(tpl.RealWidth, tpl.RealHeight);
  std::unique_ptr<PrintTarget> printer = openPrinter_ ? openPrinter_(mode, choice, page) : nullptr;
  // On Cancelled, NoPrinters or a null printer, the result is returned as it is, so the caller
  // still sees the choice.
  if (choice != PrinterChoice::Chosen || !printer) return printer;
  // If the user declines to print fields that lie off the page, the choice becomes Cancelled and
  // the opened printer is dropped.
  if (!confirmFieldsOffThePage(FieldsOffThePage(tpl, namedSources(panel_), env, *printer))) {
    choice = PrinterChoice::Cancelled;
    return nullptr;
  }
  return printer;
}

// Names already accepted are not asked again until the next command clears the set. If the first
// copy asks about A and B, a later copy off the page with A, B and C asks only about C.
bool PrintWiring::confirmFieldsOffThePage(const QStringList &names) {
  QStringList unasked;
  for (const QString &name : names)
    if (!acceptedOffThePage_.contains(name)) unasked << name;
  if (unasked.isEmpty()) return true;
  const QString question =
      QStringLiteral("以下字段超出了纸张或打印机的可打印范围，打印出来会不完整:\r\n%1\r\n是否继续打印?")
          .arg(unasked.join(QStringLiteral("\r\n")));
  if (!askYesNo(question)) return false;
  acceptedOffThePage_ << unasked;
  return true;
}

bool PrintWiring::printSingle() {
  const std::optional<PrintTemplate> tpl = printTemplateOfPanel(panel_);
  TPrintJobParams job;
  job.OwnDocument = true;
  // Cleared so that every command asks afresh about fields off the page.
  acceptedOffThePage_.clear();
  PrintEnvironment env = environment();
  // Without a template, the generic opener stays and PrintOneCopy receives a null template.
  if (tpl)
    env.openPrinter = [this, &tpl, &env](int mode, PrinterChoice &choice) {
      return openTemplatePrinter(mode, choice, *tpl, env);
    };
  SerialRun serials(panel_.currentDocument());
  serials.attach(env, true, [](const QString &message) { showError(message); });
  const bool printed = PrintOneCopy(0, job, tpl ? &*tpl : nullptr, env);
  // Runs whether or not the copy printed, so skipped numbers are still reported.
  finishSerialRun(serials);
  return printed;
}

// Numbers taken by copies that never reached the printer are gaps in the counters: the user is told which.
// The serial fields then show the numbers the next copy gets.
void PrintWiring::finishSerialRun(const SerialRun &serials) {
  if (const QString skipped = serials.skippedMessage(); !skipped.isEmpty()) warn(skipped);
  // The serial fields are recomposed only when the run actually used serial numbers.
  if (serials.active()) composeNextNumbers();
}

void PrintWiring::composeNextNumbers() {
  // With no document open nothing is composed; a compose error is shown as an error.
  if (TEditPanels *document = panel_.currentDocument())
    if (const QString error = composeSerialFields(*document); !error.isEmpty()) showError(error);
}

QuickPrintResult PrintWiring::quickContinuousPrint() {
  const std::optional<PrintTemplate> tpl = printTemplateOfPanel(panel_);
  // An unprintable template returns at once, without touching any printer.
  if (!checkPrintable(tpl)) return QuickPrintResult{0, 0, true, false, {}};
  acceptedOffThePage_.clear();
  PrintEnvironment env = environment();
  env.openPrinter = [this, &tpl, &env](int mode, PrinterChoice &choice) {
    return openTemplatePrinter(mode, choice, *tpl, env);
  };
  QuickPrintOptions options;
  options.layout = layoutSettings();
  options.documentTitle = tpl->Title;
  // The rows and the auto-print flag come from the data grid only while it is open; otherwise the
  // options keep their defaults.
  if (grid_ && grid_->isOpen()) {
    options.rows = &grid_->printRows();
    options.autoPrint = grid_->autoPrint()->isChecked();
  }
  QuickPrintHooks hooks;
  // A copy the history could not take (the database gone) ends the run: no further copy goes out unlogged.
  historyFailed_ = false;
  // A copy counts as printed only if PrintOneCopy succeeded and the history took it.
  hooks.printCopy = [&](const TPrintJobParams &job) { return PrintOneCopy(1, job, &*tpl, env) && !historyFailed_; };
  // A layout run asks for the sheet its copies were laid out on.
  const QPageLayout sheet = SheetPageLayout(options.layout, tpl->RealWidth, tpl->RealHeight);
  hooks.openDefaultPrinter = [this, sheet] { return openDefaultPrinter(sheet); };
  hooks.askFromFirst = [this] { return AskPrintFromFirst(&window_); };
  hooks.pace = [this] { return PacePrint(&window_); };
  // Every copy takes its serial numbers when it is printed; a layout sheet's copies count once it is out.
  SerialRun serials(panel_.currentDocument());
  serials.attach(env, !options.layout.BoUserPrintSetting, [](const QString &message) { showError(message); });
  // Each document end goes to both the history log and the serial run, so the two either commit or
  // fail together.
  hooks.documentEnded = [this, &serials](bool finished) {
    if (finished) {
      historyLog_.documentFinished();
      serials.documentFinished();
    } else {
      historyLog_.documentFailed();
      serials.documentFailed();
    }
  };
  const QuickPrintResult result = QuickContinuousPrint(options, hooks);
  finishSerialRun(serials);
  // The run is reported only after the serial run is finished.
  if (result.noPrinter) warn(QStringLiteral("未发现打印机!"));
  if (!result.layoutError.isEmpty()) showError(result.layoutError);
  return result;
}

// Copies the panel's five layout fields, in the order of LayoutSettings.
LayoutSettings PrintWiring::layoutSettings() const {
  const FillInWindowSettings &layout = panel_.windowSettings();
  return {layout.boUserPrintSetting, layout.printXCount, layout.printXWidth, layout.printYCount, layout.printYWidth};
}

int PrintWiring::defaultPrinterDpi(const QPageLayout &page) {
  const std::unique_ptr<PrintTarget> printer = openDefaultPrinter(page);
  // Falls back to PrinterTarget::kDpi when no default printer opens or it reports a resolution of
  // 0 or less.
  return printer && printer->dpiX() > 0 ? printer->dpiX() : PrinterTarget::kDpi;
}

TFrmPrintPreview *PrintWiring::showPreview() {
  const std::optional<PrintTemplate> tpl = printTemplateOfPanel(panel_);
  if (!checkPrintable(tpl)) return nullptr;
  {
    // The serial fields show the numbers the next copy gets (another workstation may have printed since),
    // without taking them.
    const SerialPreviewScope preview;
    composeNextNumbers();
  }
  PreviewRequest request;
  request.layout = layoutSettings();
  // The default printer is opened for the sheet only to read its resolution; the target is
  // released again inside defaultPrinterDpi.
  request.deviceDpi = defaultPrinterDpi(SheetPageLayout(request.layout, tpl->RealWidth, tpl->RealHeight));
  // Rows are previewed one by one only when the grid is open and its auto-print box is checked.
  const bool rowByRow = grid_ && grid_->isOpen() && grid_->autoPrint()->isChecked();
  if (rowByRow) previewGridRows(request);
  auto preview = std::make_unique<PrintPreview>(*tpl, environment(), request);
  // On an error nothing is shown and nullptr is returned.
  if (!preview->error().isEmpty()) {
    showError(preview->error());
    return nullptr;
  }
  auto *dialog = new TFrmPrintPreview(std::move(preview), {}, &window_);
  // The dialog deletes itself on close, so the returned pointer must not be kept after that.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // "打印" prints what is shown: the quick continuous print on the default printer.
  QPushButton *print = dialog->printButton();
  print->setVisible(true);
  connect(print, &QPushButton::clicked, this, [this, dialog] {
    dialog->close();
    // Closes first, then runs the same quick print as the command, which rebuilds the template
    // from the panel.
    quickContinuousPrint();
  });
  // The pages point into the open template's fields: the window goes with the template.
  connect(&panel_, &FillInPanel::templateClosing, dialog, &QDialog::close);
  // The pages of a row-by-row run filled the fields from their rows: the grid's own row fills them again.
  if (rowByRow)
    connect(dialog, &QDialog::finished, grid_, [grid = QPointer<data::TDataGridPanel>(grid_)] {
      if (grid) grid->fillFields(grid->currentRow());
    });
  dialog->open();
  return dialog;
}

// As 快速连续打印 prints them with 自动连续快速打印: the marked rows, a copy each. The preview walks the rows
// with a cursor of its own, so the grid stays where the user left it, and fills the fields from each row.
void PrintWiring::previewGridRows(PreviewRequest &request) {
  // A separate row cursor over the grid's model. The shared_ptr in applyRow keeps it alive,
  // because request.rows holds only a raw pointer to it.
  auto rows = std::make_shared<data::GridPrintRows>(grid_->model());
  request.rows = rows.get();
  // The data set argument is ignored; the fields are filled from the cursor's current row.
  request.applyRow = [rows, grid = QPointer<data::TDataGridPanel>(grid_)](const PrintDataSet &) {
    if (grid) grid->fillFields(rows->currentRow());
  };
}

bool PrintWiring::printCalibration() {
  const std::optional<PrintTemplate> tpl = printTemplateOfPanel(panel_);
  if (!checkPrintable(tpl)) return false;
  PrinterChoice choice = PrinterChoice::NoPrinters;
  std::unique_ptr<PrintTarget> printer =
      openPrinter_ ? openPrinter_(0, choice, TemplatePageLayout(tpl->RealWidth, tpl->RealHeight)) : nullptr;
  // A cancel is silent, no printers gives one warning, and any other null printer asks the user to
  // choose one.
  if (choice == PrinterChoice::Cancelled) return false;
  if (choice == PrinterChoice::NoPrinters) {
    warn(QStringLiteral("未发现打印机!"));
    return false;
  }
  if (!printer) {
    warn(QStringLiteral("请选择打印机"));
    return false;
  }
  QString error;
  // currentDocument is not null here, since a template exists only when a document is open.
  if (!PrintCalibrationPage(*printer, *tpl, CalibrationFieldsOf(*panel_.currentDocument()), environment(), &error)) {
    showError(QStringLiteral("打印失败!\r\n打印失败:\r\n") + error);
    return false;
  }
  return true;
}

bool PrintWiring::printLast() {
  const DataFolder folder(window_.dataDir());
  QString error;
  // Reads the saved last print from its file and the config ini; on failure error holds the reason
  // shown.
  const auto info = ReadLastPrintInfo(folder.lastPrintInfoPath(), folder.configIniPath(), &error);
  if (!info) {
    warn(error);
    return false;
  }
  // Uses the default printer with its default page layout.
  auto printer = openDefaultPrinter();
  if (!printer) {
    warn(QStringLiteral("未发现打印机!"));
    return false;
  }
  if (!PrintLastInfo(*info, *printer, &error)) {
    showError(QStringLiteral("打印失败!\r\n打印失败:\r\n") + error);
    return false;
  }
  return true;
}

bool PrintWiring::repeatLast() {
  const DataFolder folder(window_.dataDir());
  // The dialog starts with the stored interval, and the chosen interval is written back before the
  // last print is read.
  TFrmRePrintComm dialog(ReadRePrintTick(folder.configIniPath()), &window_);
  if (dialog.exec() != QDialog::Accepted) return false;
  const int copies = dialog.RP_edit1->value();
  const int interval = dialog.RP_edit2->value();
  WriteRePrintTick(folder.configIniPath(), interval);

  WaitGuard wait(QStringLiteral("打印中..."));
  QString error;
  const auto info = ReadLastPrintInfo(folder.lastPrintInfoPath(), folder.configIniPath(), &error);
  if (!info) {
    warn(error);
    return false;
  }
  // RepeatLastPrint opens the default printer through the given callback, and WaitProcessingEvents
  // is passed along to it.
  const RepeatOutcome outcome = RepeatLastPrint(
      *info, copies, interval, [this] { return openDefaultPrinter(); }, WaitProcessingEvents, &error);
  if (outcome == RepeatOutcome::NoPrinter) warn(error);
  if (outcome == RepeatOutcome::Failed) showError(QStringLiteral("打印失败!\r\n打印失败:\r\n") + error);
  // True only for RepeatOutcome::Printed; a missing printer and a failure are reported separately.
  return outcome == RepeatOutcome::Printed;
}

void PrintWiring::showHistory() {
  TFrmHistoryView viewer(history_, &window_);
  // Modal: it returns only when the viewer closes.
  viewer.exec();
}

bool PrintWiring::templateNodeSelected() const {
  const QTreeWidgetItem *current = window_.catalogueTree()->currentItem();
  // Both a template node selected in the tree and a stored id in the panel are needed before
  // anything is saved.
  return current && CatalogueTree::isTemplate(current) && !panel_.innerId().isEmpty();
}

bool PrintWiring::storeCustomData(const QString &customData) {
  // The panel takes the new custom data first, so it holds it even when saving to the database
  // fails.
  panel_.setCustomData(customData);
  WaitGuard wait(QStringLiteral("保存模板设置..."));
  WaitGuard saving(QStringLiteral("请稍等! 正在存盘..."));
  // Saved in storage text form under the panel's inner id; the result is the database outcome.
  return SaveCustomData(db_, documentToStorageText(customData), panel_.innerId());
}

bool PrintWiring::saveOffset() {
  if (!panel_.currentDocument() || !window_.catalogueTree()->currentItem()) return false;
  const FillInOffsetRow &row = panel_.offsetRow();
  bool leftOk = false;
  bool topOk = false;
  // Whitespace is trimmed, so " 12 " gives 12, while "1.5" or an empty field fails.
  const int left = row.left->text().trimmed().toInt(&leftOk);
  const int top = row.top->text().trimmed().toInt(&topOk);
  if (!leftOk || !topOk) {
    showError(QStringLiteral("打印偏移必须是整数!"));
    return false;
  }
  FillInDocumentSettings &settings = panel_.documentSettings();
  // 1 for millimetres, 0 otherwise.
  settings.printRealType = row.millimetres->isChecked() ? 1 : 0;
  settings.printLeft = left;
  settings.printTop = top;
  // The panel settings are already updated, so the next prints use them even when nothing is
  // stored here.
  if (!templateNodeSelected()) return false;

  // Only the three offset fields are replaced; everything else in the custom data is kept.
  TemplateOffset offset = ReadTemplateOffset(panel_.customData());
  offset.PrintLeft = left;
  offset.PrintTop = top;
  offset.RealType = settings.printRealType;
  return storeCustomData(WriteTemplateOffset(panel_.customData(), offset));
}

bool PrintWiring::editLayout() {
  if (!panel_.currentDocument() || !window_.catalogueTree()->currentItem()) return false;
  FillInWindowSettings &current = panel_.windowSettings();
  LayoutSettings layout{current.boUserPrintSetting, current.printXCount, current.printXWidth, current.printYCount,
                        current.printYWidth};
  // A cancelled dialog leaves the panel's layout settings unchanged.
  if (!EditLayoutSettings(&window_, layout)) return false;
  current.boUserPrintSetting = layout.BoUserPrintSetting;
  current.printXCount = layout.PrintXCount;
  current.printXWidth = layout.PrintXWidth;
  current.printYCount = layout.PrintYCount;
  current.printYWidth = layout.PrintYWidth;
  // The panel settings already changed, so they apply to this session even if no template node is
  // selected.
  if (!templateNodeSelected()) return false;
  return storeCustomData(WriteLayoutSettings(panel_.customData(), layout));
}

PrintWiring *wirePrinting(TFrmMain &window, Database &db, FillInPanel &panel) {
  // Parented to the window, so it lives as long as the window does.
  auto *wiring = new PrintWiring(window, db, panel);
  window.provideCommand(MainCommand::Print, [wiring] { wiring->printSingle(); });
  window.provideCommand(MainCommand::QuickPrint, [wiring] { wiring->quickContinuousPrint(); });
  window.provideCommand(MainCommand::PrintPreview, [wiring] { wiring->showPreview(); });
  window.provideCommand(MainCommand::PrintLast, [wiring] { wiring->printLast(); });
  window.provideCommand(MainCommand::RepeatLast, [wiring] { wiring->repeatLast(); });
  window.provideCommand(MainCommand::History, [wiring] { wiring->showHistory(); });

  const FillInOffsetRow &row = panel.offsetRow();
  // wiring is the context object, so these connections end when it is destroyed.
  QObject::connect(row.save, &QPushButton::clicked, wiring, [wiring] { wiring->saveOffset(); });
  QObject::connect(row.printLayout, &QPushButton::clicked, wiring, [wiring] { wiring->editLayout(); });
  // The window is captured by reference; it outlives these connections because it owns the wiring.
  QObject::connect(row.convert, &QPushButton::clicked, wiring, [&window] { ShowMmPixelConverter(&window); });
  QObject::connect(row.offsetHelp, &QPushButton::clicked, wiring, [&window] { ShowOffsetHelp(&window); });
  QObject::connect(row.calibrate, &QPushButton::clicked, wiring, [wiring] { wiring->printCalibration(); });
  // The tooltip is set here because the button belongs to the panel's offset row.
  row.printLayout->setToolTip(QStringLiteral("设置每行、每列打印数量"));
  return wiring;
}

}  // namespace op::app
