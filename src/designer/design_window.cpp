/*
 * Implements the design dialog. It owns the loaded template document and a design panel shown in a
 * zoom view, together with the format bar, property grid, settings pages, control list and status
 * bar that describe the selected field. Loading builds each field through a DesignSink that names
 * it and adds it to the panel. Edits on the surface, format bar or pages end in recordChange,
 * which snapshots both output texts for undo. Undo and redo rebuild everything from a snapshot
 * with restoring_ raised. Saving compares the current texts with the ones taken at markSaved or
 * the last save.
 */
#include "designer/design_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>

#include "core/messagesink.h"
#include "designer/design_binding_group.h"
#include "designer/design_format_bar.h"
#include "designer/design_geometry.h"
#include "designer/design_panel.h"
#include "designer/design_toolbox.h"
#include "designer/design_zoom_view.h"
#include "designer/property_grid.h"
#include "designer/settings_pages.h"
#include "document/class_registry.h"
#include "document/control_registry.h"
#include "document/document_error.h"
#include "document/document_reader.h"
#include "document/document_writer.h"
#include "document/edit_panels.h"
#include "document/field.h"
#include "document/interfaces.h"

namespace op {

namespace {

// Builds the fields of a document on the design panel, each named as the surface names a new control.
class DesignSink : public DocumentSink {
 public:
  explicit DesignSink(TQELDesignPanel &panel) : panel_(panel) {}
  void documentCreated(TEditPanels &document) override { panel_.setDocument(&document); }
  // The name is chosen from the names the panel already uses before the field is created. When the
  // registry cannot create the class, the null result is returned as it is and no name is set.
  QelField *createField(const QString &className, TEditPanels &document) override {
    const QString name = uniqueComponentName(className, [this](const QString &n) { return panel_.nameInUse(n); });
    QelField *field = ClassRegistry::instance().create(className, &document);
    if (field) field->setName(name);
    return field;
  }
  void fieldCreated(QelField &field) override { panel_.addField(field); }

 private:
  TQELDesignPanel &panel_;
};

// A file that cannot be opened gives an empty skeleton. The texts built on it may then throw
// DocumentError, which the callers catch.
QString readSkeleton(const QString &dataDir) {
  QFile file(QDir(dataDir).filePath(QString::fromLatin1(kSkeletonFileName)));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

}  // namespace

TFrmDesign::TFrmDesign(const QString &dataDir, QWidget *parent)
    : QDialog(parent), dataDir_(dataDir), skeleton_(readSkeleton(dataDir)), wasDesignMode_(isDesignMode()) {
  setDesignMode(true);
  setObjectName(QStringLiteral("FrmDesign"));
  setWindowTitle(QStringLiteral("设计器"));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  setSizeGripEnabled(true);

  panel_ = new TQELDesignPanel;
  panel_->setDrawRules(false);
  zoomView_ = new DesignZoomView(panel_);
  // Hooks the surface up before the format bar exists. Its deleting handler only touches
  // formatBar_ when the signal fires later.
  attachPanel();

  formatBar_ = new DesignFormatBar(this);
  connect(formatBar_, &DesignFormatBar::changed, this, &TFrmDesign::recordChange);

  auto *splitter = new QSplitter(this);
  splitter->addWidget(zoomView_);
  splitter->addWidget(createSide());
  // The settings panel must exist before createPagesColumn, which fixes its column to this panel's
  // width.
  settingsPanel_ = new SettingsPanel(this);
  connect(settingsPanel_, &SettingsPanel::changed, this, &TFrmDesign::onFieldEdited);
  splitter->addWidget(createPagesColumn());
  splitter->setStretchFactor(0, 1);
  splitter->setChildrenCollapsible(false);

  status_ = new QStatusBar(this);
  status_->setSizeGripEnabled(false);
  statusField_ = new QLabel(status_);
  statusField_->setStyleSheet(QStringLiteral("color: #0000FF; background: transparent;"));
  status_->addWidget(statusField_, 1);
  auto *hint = new QLabel(QStringLiteral("Ctrl 或 Shift + ↑↓←→  快速更改组件的位置或大小"), status_);
  hint->setStyleSheet(statusField_->styleSheet());
  status_->addPermanentWidget(hint);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(createCommandBar());
  layout->addWidget(formatBar_);
  layout->addWidget(splitter, 1);
  layout->addWidget(status_);

  for (const QKeySequence &keys : {QKeySequence(QKeySequence::Undo)})
    connect(new QShortcut(keys, this), &QShortcut::activated, this, &TFrmDesign::undo);
  // Redo answers both Ctrl+Shift+Z and Ctrl+Y. Undo takes the platform's standard key.
  for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
    connect(new QShortcut(keys, this), &QShortcut::activated, this, &TFrmDesign::redo);
  connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this, &TFrmDesign::copySelection);
  connect(new QShortcut(QKeySequence::Cut, this), &QShortcut::activated, this, &TFrmDesign::cutSelection);
  connect(new QShortcut(QKeySequence::Paste, this), &QShortcut::activated, this, &TFrmDesign::pasteFields);
  connect(new QShortcut(QKeySequence::ZoomIn, this), &QShortcut::activated, zoomView_, &DesignZoomView::zoomIn);
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), this), &QShortcut::activated, zoomView_,
          &DesignZoomView::zoomIn);
  connect(new QShortcut(QKeySequence::ZoomOut, this), &QShortcut::activated, zoomView_, &DesignZoomView::zoomOut);
  // Ctrl+0 puts the zoom back to 100.
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this), &QShortcut::activated, this,
          [this] { zoomView_->setZoom(100); });

  // Kinds that show the current date or boxes repaint themselves regularly.
  auto *repaint = new QTimer(this);
  connect(repaint, &QTimer::timeout, this, [] {
    for (const char *kind : {"TQELDateEdit", "TQELZipCodeEdit", "TPersonCardCodeEdit"})
      designRegistry().refreshClass(QString::fromLatin1(kind));
  });
  // Refreshes every 500 ms while the dialog lives, since the timer is its child.
  repaint->start(500);

  choosePicture_ = [](QWidget *owner) {
    return QFileDialog::getOpenFileName(owner, QString(), QString(), QStringLiteral("图像文件(JPEG,BMP) (*.jpg *.bmp)"));
  };
  // Puts every field view into its no-selection state and fills the control list before the first
  // show.
  onSelectionChanged();
  refreshControlList();
  resize(1024, 700);
}

TFrmDesign::~TFrmDesign() {
  // The document and fields go first, while the panel is still in design mode, and the mode is
  // restored last.
  clearDocument();
  setDesignMode(wasDesignMode_);
}

// The settings pages come and go with the selection; their column stays, empty when the current field has no
// page, so the surface beside it keeps its width.
QWidget *TFrmDesign::createPagesColumn() {
  auto *column = new QWidget;
  column->setObjectName(QStringLiteral("ExtColumn"));
  // The width is fixed once, from the settings panel's size at creation.
  column->setFixedWidth(settingsPanel_->width());
  auto *layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(settingsPanel_);
  return column;
}

// Each press on the surface asks pendingForPress which class to create. Selection and content
// changes go to their handlers. The deleting signal clears the current field and every view
// showing it.
void TFrmDesign::attachPanel() {
  DesignSurface &surface = panel_->surface();
  surface.setAddClassProvider([this](const QString &current) { return pendingForPress(current); });
  connect(&surface, &DesignSurface::selectionChanged, this, &TFrmDesign::onSelectionChanged);
  connect(&surface, &DesignSurface::changed, this, &TFrmDesign::onSurfaceChanged);
  connect(&surface, &DesignSurface::deleting, this, [this] {
    currentField_ = nullptr;
    formatBar_->showField(nullptr);
    inspector_->clear();
    settingsPanel_->showFor(nullptr);
  });
}

// The class chosen in the toolbox is handed out once and then cleared, so one choice creates one
// control. With nothing chosen, the surface's current class is kept. For example, pendingClass_
// "TQELLabel" returns "TQELLabel", and the next press returns `current`.
QString TFrmDesign::pendingForPress(const QString &current) {
  refreshControlList();
  const QString pending = std::exchange(pendingClass_, QString());
  return pending.isEmpty() ? current : pending;
}

// ---- document and settings ----

void TFrmDesign::clearDocument() {
  // Order: the panel is deactivated and emptied, and the document is detached from it before the
  // unique_ptr destroys the document.
  currentField_ = nullptr;
  panel_->setActive(false);
  panel_->clearFields();
  panel_->setDocument(nullptr);
  document_.reset();
}

TEditPanels *TFrmDesign::loadDocument(const QString &text) {
  clearDocument();
  // A blank text leaves the window with no document and no fields.
  if (text.trimmed().isEmpty()) return nullptr;
  DesignSink sink(*panel_);
  const QSignalBlocker quiet(&panel_->surface());  // building raises no selection events
  document_ = readDocument(text, sink);
  if (!document_) {
    // The sink may already have handed the document to the panel, so the panel is detached when
    // reading yields nothing.
    panel_->setDocument(nullptr);
    return nullptr;
  }
  for (QelField *field : panel_->fields()) emit field->changed();  // values read in the second pass
  // The panel becomes active only after all fields exist and have their values.
  panel_->setActive(true);
  refreshControlList();
  return document_.get();
}

void TFrmDesign::loadSettings(const QString &customText) {
  // The stored settings keep the values this window does not edit, and showSettings shows the
  // edited ones.
  settings_ = readDesignSettings(customText);
  showSettings(settings_);
  applyDesignBindings(customText, designRegistry().fields());
}

void TFrmDesign::setTemplate(const QString &templateId, const QString &title) {
  templateId_ = templateId;
  title_ = title;
  // The title and id are kept even without a document, but they reach the document only when one
  // is loaded.
  if (document_) {
    document_->SetTitle(title);
    document_->SetDBID(templateId);
  }
  setWindowTitle(QStringLiteral("设计器--") + title);
}

void TFrmDesign::setSaveHandlers(SaveHandler onSave, SaveHandler onCustomSave) {
  onSave_ = std::move(onSave);
  onCustomSave_ = std::move(onCustomSave);
}

DesignTemplateSettings TFrmDesign::currentSettings() const {
  DesignTemplateSettings s = settings_;
  // The four edits and the millimetre button override the loaded values. Their texts are taken as
  // typed.
  s.realWidth = xEdits_[0]->text();
  s.realHeight = xEdits_[1]->text();
  s.printLeft = xEdits_[2]->text();
  s.printTop = xEdits_[3]->text();
  s.millimetres = millimetres_->isChecked();
  return s;
}

void TFrmDesign::showSettings(const DesignTemplateSettings &s) {
  // restoring_ stays raised while the edits are filled so recordChange ignores the changes. Its
  // earlier value is put back rather than false, so a call inside restore keeps it raised.
  const bool wasRestoring = std::exchange(restoring_, true);
  xEdits_[0]->setText(s.realWidth);
  xEdits_[1]->setText(s.realHeight);
  xEdits_[2]->setText(s.printLeft);
  xEdits_[3]->setText(s.printTop);
  millimetres_->setChecked(s.millimetres);
  pixels_->setChecked(!s.millimetres);
  restoring_ = wasRestoring;
}

QString TFrmDesign::documentText() const {
  // Without a document the text is empty. The writer may throw DocumentError.
  if (!document_) return {};
  return writeDocumentOnSkeleton(*document_, skeleton_, designRegistry());
}

QString TFrmDesign::settingsText() const {
  return buildSettingsDocument(skeleton_, currentSettings(), designRegistry().fields());
}

void TFrmDesign::markSaved() {
  try {
    oldXml_ = documentText();
    oldXmlCustom_ = settingsText();
  } catch (const DocumentError &) {
    oldXml_.clear();
    oldXmlCustom_.clear();
  }
  history_.reset({oldXml_, oldXmlCustom_});
}

bool TFrmDesign::isModified() const {
  try {
    // A text only counts as modified when a handler exists that would store it. A write error
    // reports "not modified" so closing does not ask.
    if (onSave_ && document_ && documentText() != oldXml_) return true;
    return onCustomSave_ && document_ && settingsText() != oldXmlCustom_;
  } catch (const DocumentError &) {
    return false;  // nothing can be written: there is nothing to save either
  }
}

bool TFrmDesign::save() {
  // No document means nothing to save, which counts as success.
  if (!document_) return true;
  QString documentOut, settingsOut;
  try {
    // Both texts are built before either store is called, so a write error stores nothing.
    documentOut = documentText();
    settingsOut = settingsText();
  } catch (const DocumentError &error) {
    showError(QStringLiteral("保存失败!\r\n") + error.message());
    return false;
  }
  if (onSave_) {
    // A refused document store returns before the settings are stored. Each saved text changes
    // only after its own store succeeded.
    if (!onSave_(documentOut, templateId_)) return false;
    oldXml_ = documentOut;
  }
  if (onCustomSave_) {
    if (!onCustomSave_(settingsOut, templateId_)) return false;
    oldXmlCustom_ = settingsOut;
  }
  return true;
}

void TFrmDesign::reject() {
  // Closing is stopped only when the user chose to save and saving failed. Answering no closes
  // without saving.
  if (isModified() && askYesNo(QStringLiteral("是否保存修改?")) && !save()) return;
  currentField_ = nullptr;
  formatBar_->showField(nullptr);
  inspector_->clear();
  QDialog::reject();
}

// ---- undo ----

void TFrmDesign::recordChange() {
  // Snapshots taken while a snapshot is being rebuilt, or with no document, would be wrong, so
  // both cases are skipped.
  if (restoring_ || !document_) return;
  try {
    history_.record({documentText(), settingsText()});
  } catch (const DocumentError &) {
    // without a skeleton nothing can be written, so there is nothing to undo to
  }
}

void TFrmDesign::undo() {
  if (history_.canUndo()) restore(history_.undo());
}

void TFrmDesign::redo() {
  if (history_.canRedo()) restore(history_.redo());
}

void TFrmDesign::restore(const DesignSnapshot &snapshot) {
  // restoring_ keeps the rebuild from recording itself as a new change. Errors are shown, and the
  // views are still refreshed afterwards.
  const bool wasRestoring = std::exchange(restoring_, true);
  // The fields are built anew; the view stays where the user had scrolled it.
  const QPoint scrolled(zoomView_->horizontalScrollBar()->value(), zoomView_->verticalScrollBar()->value());
  try {
    loadDocument(snapshot.document);
    loadSettings(snapshot.settings);
  } catch (const DocumentError &error) {
    showError(error.message());
  }
  restoring_ = wasRestoring;
  onSelectionChanged();
  // The scroll position is set back only after the rebuild, because loading replaces the fields
  // the view shows.
  zoomView_->horizontalScrollBar()->setValue(scrolled.x());
  zoomView_->verticalScrollBar()->setValue(scrolled.y());
}

// ---- clipboard ----

void TFrmDesign::copySelection() {
  if (document_) clipboard_.copy(*panel_);
}

void TFrmDesign::cutSelection() {
  // The selection is deleted only when copying it succeeded, so a failed cut loses nothing.
  if (!document_ || !clipboard_.copy(*panel_)) return;
  panel_->surface().deleteComponents();
}

void TFrmDesign::pasteFields() {
  if (!document_ || !panel_->isActive()) return;
  // Pasting needs an active panel. A paste that adds nothing records no change, and a successful
  // one is recorded once, after the selection views are refreshed.
  if (clipboard_.paste(*panel_).isEmpty()) return;
  onSelectionChanged();
  refreshControlList();
  recordChange();
}

// ---- selection ----

void TFrmDesign::onSelectionChanged() {
  // Every view is reset first, so a selection that is not an IQELElment field leaves them empty.
  // The binding group still receives the field, even when it is null.
  currentField_ = nullptr;
  formatBar_->showField(nullptr);
  inspector_->clear();
  settingsPanel_->showFor(nullptr);
  if (deleteButton_) deleteButton_->setEnabled(false);
  statusField_->clear();
  QelField *field = TQELDesignPanel::fieldOf(panel_->surface().firstSelected());
  bindingGroup_->showField(field);
  auto *element = dynamic_cast<IQELElment *>(field);
  if (!element) return;
  currentField_ = field;
  if (deleteButton_) deleteButton_->setEnabled(true);
  formatBar_->showField(field);
  inspector_->setField(field);
  settingsPanel_->showFor(field);
  IQELDesign *design = element->GetDesign();
  // The status text and the list entry use the design's help text, or the field's name when the
  // element has no design.
  const QString name = design ? design->GetHelpText() : field->name();
  statusField_->setText(name + QStringLiteral("[按Del键删除]"));
  // Blocking the list's signals keeps this selection from coming back as a pick.
  const QSignalBlocker quiet(controlList_);
  controlList_->setCurrentIndex(controlList_->findText(name));
}

void TFrmDesign::selectField(QelField *field) {
  panel_->surface().select(panel_->widgetOf(field));
  onSelectionChanged();
}

void TFrmDesign::onFieldEdited() {
  // The grid or a settings page may have changed what the bar shows, so the bar is refreshed. The
  // list is rebuilt, the field's entry is reselected, and the edit is recorded.
  formatBar_->showField(currentField_);  // the grid or a page may have changed what the bar shows
  refreshControlList();
  if (QelField *field = currentField_) {
    auto *element = dynamic_cast<IQELElment *>(field);
    IQELDesign *design = element ? element->GetDesign() : nullptr;
    const QSignalBlocker quiet(controlList_);
    if (design) controlList_->setCurrentIndex(controlList_->findText(design->GetHelpText()));
  }
  recordChange();
}

void TFrmDesign::onSurfaceChanged() {
  refreshControlList();
  recordChange();
}

void TFrmDesign::refreshControlList() {
  // The previous entry stays current if its text is still listed. Otherwise findText gives -1 and
  // nothing is current.
  const QSignalBlocker quiet(controlList_);
  const QString current = controlList_->currentText();
  controlList_->clear();
  for (QelField *field : designRegistry().fields()) {
    auto *element = dynamic_cast<IQELElment *>(field);
    IQELDesign *design = element ? element->GetDesign() : nullptr;
    // Only visible fields that have a design are listed, each under its help text.
    if (design && field->isVisible()) controlList_->addItem(design->GetHelpText());
  }
  controlList_->setCurrentIndex(controlList_->findText(current));
}

void TFrmDesign::controlPicked(int index) {
  // Index -1 comes from an empty or cleared list and picks nothing. Fields are found by help text,
  // so equal texts resolve to whichever field the registry returns.
  if (index < 0) return;
  QelField *field = designRegistry().findByHelpText(controlList_->itemText(index));
  if (field) selectField(field);
}

}  // namespace op
