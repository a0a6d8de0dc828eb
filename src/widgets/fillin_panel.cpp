/*
 * Builds the fill-in area and opens a stored template into it. openTemplate reads the document and
 * custom-data texts from the database. openTemplateText then closes any open document and builds a
 * TEditPanels from the text, with one widget per field over the surface. After that it applies the
 * custom data in order: print settings into the offset row, dictionary bindings, side-bar panels
 * and, when enabled, expression hooks. document_ owns the fields, and widgets_ maps each field to
 * its widget. closeTemplate emits templateClosing before freeing both, and once reading has
 * started every outcome, failure included, ends with templateOpened.
 */
#include "widgets/fillin_panel.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/edit.h"
#include "controls/expression.h"
#include "controls/zipcode_edit.h"
#include "core/base64.h"
#include "core/messagesink.h"
#include "core/shellservices.h"
#include "dictionary/ui/dict_dialog.h"
#include "document/control_registry.h"
#include "document/document_error.h"
#include "document/document_reader.h"
#include "document/edit_panels.h"
#include "document/field.h"
#include "document/xml_tree.h"
#include "storage/database.h"
#include "storage/dictionary_repository.h"
#include "widgets/fillin_side_bar.h"
#include "widgets/fillin_surface.h"
#include "widgets/widget_factory.h"

namespace op {

namespace {

constexpr int kOffsetRowHeight = 57;
constexpr int kLeftStripWidth = 21;
// Changes made by expressions start further evaluations; a stored cycle of statements stops at this depth.
constexpr int kMaxExpressionDepth = 16;

// Only the first lines of the failure message: showOpenFailure appends the specific reason after
// them.
QString openFailureText() {
  return QStringLiteral("打开模版失败!\r\n产生此问题的原因可能是底图过大\r\n");
}

// The message of the exception being handled, whatever its type.
QString currentErrorMessage() {
  try {
    // Rethrows the exception in flight so the clauses below can pick its message by type; it may
    // only be called from inside a catch block, since a bare throw with no active exception calls
    // std::terminate.
    throw;
  } catch (const DocumentError &error) {
    return error.message();
  } catch (const DbError &error) {
    return error.message();
  } catch (const std::exception &error) {
    return QString::fromLocal8Bit(error.what());
  } catch (...) {
    return QStringLiteral("未知错误");
  }
}

// True when the document element stores a background picture (more than 7 bytes): asked only when the
// document came out without one, to tell a picture that no decoder reads from no picture at all.
bool storesPicture(const QString &documentText) {
  const XmlDocument xml = parseXml(documentText);
  if (!xml.hasRoot || xml.root.children.isEmpty()) return false;
  // Only the children of the root's first child are searched, and the first ImageData element
  // whose TYPE is not CLASS decides the answer; a root without children answers false.
  for (const XmlElement &child : xml.root.children.first().children)
    if (child.name.compare(QLatin1String("ImageData"), Qt::CaseInsensitive) == 0 &&
        child.attribute(QStringLiteral("TYPE")) != QLatin1String("CLASS"))
      return fromStorageText(child.attribute(QStringLiteral("VALUE"))).size() > 7;
  return false;
}

// The text a field shows: the boxes of a boxed code edit, the text of an edit, else its bound value.
QString shownText(QelField &field, IQELDataBind &bind) {
  if (auto *boxed = qobject_cast<TPCustomZipCodeEdit *>(&field)) return boxed->value();
  const QVariant text = field.property("Text");
  // A field without a Text property falls back to its bound value.
  return text.isValid() ? text.toString() : bind.GetBindValue();
}

// The picker "选择数据" shown modally; the row current when it closed is the pick.
int pickWithDictFind(const std::vector<DictionaryEntry> &entries, QWidget *parent) {
  TFrmDictFind picker(entries, parent);
  // The dialog's result is not looked at: the current row is returned whether the user accepted or
  // closed the dialog.
  picker.exec();
  return picker.grid()->currentRow();
}

}  // namespace

// Minimal and Compact differ only in the first value, 1 against 211; Full keeps 211 and sets both
// flags the other way.
MainWindowLayout mainWindowLayout(FillInLayout layout) {
  switch (layout) {
    case FillInLayout::Minimal:
      return {1, false, true};
    case FillInLayout::Compact:
      return {211, false, true};
    case FillInLayout::Full:
      break;
  }
  return {211, true, false};
}

// The dictionary picker starts as the modal TFrmDictFind until setDictionaryPicker replaces it.
FillInPanel::FillInPanel(QWidget *parent) : QWidget(parent), picker_(pickWithDictFind) {
  registerFieldWidgets();

  aboveArea_ = new QWidget(this);
  auto *aboveLayout = new QVBoxLayout(aboveArea_);
  aboveLayout->setContentsMargins(0, 0, 0, 0);
  aboveLayout->setSpacing(0);
  aboveLayout->addWidget(createOffsetRow());
  addressHost_ = new QWidget(aboveArea_);
  // The layout starts empty; the address panel is added to it later through
  // addressHost_->layout().
  new QVBoxLayout(addressHost_);
  addressHost_->layout()->setContentsMargins(0, 0, 0, 0);
  addressHost_->hide();
  aboveLayout->addWidget(addressHost_);

  leftStrip_ = new QWidget(this);
  leftStrip_->setFixedWidth(kLeftStripWidth);

  // Created without a parent, the surface is owned by the scroll area once setWidget takes it.
  surface_ = new FillInSurface;
  scroll_ = new QScrollArea(this);
  scroll_->setWidget(surface_);
  // Not resizable: the surface keeps its own size, and the area scrolls over it instead of
  // stretching it.
  scroll_->setWidgetResizable(false);
  scroll_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  infoStrip_ = new QLabel(this);

  sideBar_ = new FillInSideBar(this);
  // The side bar stays hidden until fillSideBar finds at least one panel.
  sideBar_->hide();

  auto *middle = new QHBoxLayout;
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(0);
  middle->addWidget(leftStrip_);
  middle->addWidget(scroll_, 1);
  auto *column = new QVBoxLayout;
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(aboveArea_);
  column->addLayout(middle, 1);
  column->addWidget(infoStrip_);
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(column, 1);
  layout->addWidget(sideBar_);
}

FillInPanel::~FillInPanel() {
  // Closing here emits templateClosing while the fields still exist, so listeners can drop their
  // references before the document is freed.
  closeTemplate();
}

QWidget *FillInPanel::createOffsetRow() {
  FillInOffsetRow &r = offsetRow_;
  r.row = new QWidget(this);
  r.row->setMinimumHeight(kOffsetRowHeight);
  r.pixels = new QRadioButton(QStringLiteral("像素(更精确)"), r.row);
  r.millimetres = new QRadioButton(QStringLiteral("毫米"), r.row);
  // Pixels is the default until applyCustomData reads REALTYPE.
  r.pixels->setChecked(true);
  r.left = new QLineEdit(r.row);
  r.left->setToolTip(QStringLiteral("例如: -10 向左偏移 10 向右偏移 "));
  r.left->setFixedWidth(60);
  r.top = new QLineEdit(r.row);
  r.top->setToolTip(QStringLiteral("例如: -10 向上偏移 10 向下偏移 "));
  r.top->setFixedWidth(60);
  r.save = new QPushButton(QStringLiteral("保存"), r.row);
  r.printLayout = new QPushButton(QStringLiteral("打印布局"), r.row);
  r.convert = new QPushButton(QStringLiteral("换算"), r.row);
  r.offsetHelp = new QPushButton(QStringLiteral("调整打印偏移说明"), r.row);
  r.calibrate = new QPushButton(QStringLiteral("打印校准页"), r.row);
  r.calibrate->setToolTip(QStringLiteral("在白纸上按模板的真实尺寸打印毫米格、十字线和字段方框，叠在套打纸上读出偏移"));
  r.info = new QLabel(r.row);
  r.addressSwitchHost = new QWidget(r.row);
  new QHBoxLayout(r.addressSwitchHost);
  r.addressSwitchHost->layout()->setContentsMargins(0, 0, 0, 0);

  // Two lines, so that the whole row fits a 1024 × 768 screen beside the catalogue.
  auto *edits = new QHBoxLayout;
  edits->addWidget(new QLabel(QStringLiteral("偏移类型"), r.row));
  edits->addWidget(r.pixels);
  edits->addWidget(r.millimetres);
  edits->addSpacing(12);
  edits->addWidget(new QLabel(QStringLiteral("打印偏移左右"), r.row));
  edits->addWidget(r.left);
  edits->addWidget(new QLabel(QStringLiteral("打印偏移上下"), r.row));
  edits->addWidget(r.top);
  edits->addWidget(r.save);
  edits->addStretch();
  edits->addWidget(r.addressSwitchHost);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(r.printLayout);
  buttons->addWidget(r.convert);
  buttons->addWidget(r.calibrate);
  buttons->addWidget(r.offsetHelp);
  buttons->addSpacing(12);
  buttons->addWidget(r.info, 1);
  auto *rows = new QVBoxLayout(r.row);
  rows->setContentsMargins(4, 2, 4, 2);
  rows->setSpacing(2);
  rows->addLayout(edits);
  rows->addLayout(buttons);
  return r.row;
}

QString FillInPanel::title() const {
  return document_ ? document_->Title() : QString();
}

QList<QelField *> FillInPanel::fields() const {
  if (!document_) return {};
  // Only direct children of the document count as fields, in child order; QelField objects nested
  // deeper are left out.
  return document_->findChildren<QelField *>(QString(), Qt::FindDirectChildrenOnly);
}

QWidget *FillInPanel::widgetOf(const QelField *field) const {
  // QMap::value gives a null QPointer for an unknown field, and a QPointer becomes null when its
  // widget was deleted elsewhere, so both cases return nullptr.
  return widgets_.value(field).data();
}

void FillInPanel::closeTemplate() {
  if (!document_) return;
  // Emitted before anything is freed, so listeners can still read the document and its fields.
  emit templateClosing();
  clearSideBar();
  surface_->setDocument(nullptr);
  // Widgets are deleted through their guarded pointers; one already deleted elsewhere is null, and
  // deleting null does nothing.
  for (const QPointer<QWidget> &widget : std::as_const(widgets_)) delete widget.data();
  widgets_.clear();
  document_.reset();
  // customData_ and the settings read from it are not reset here, so they carry over until the
  // next custom data replaces them.
  innerId_.clear();
}

void FillInPanel::showOpenFailure(const QString &message) {
  messageSink().show(MessageIcon::Error, QStringLiteral("打开模版失败!"), openFailureText() + message);
}

bool FillInPanel::openTemplate(const QString &innerId, const QString &title) {
  // Without a database nothing is read and nothing is emitted, and the current template stays
  // open.
  if (!db_) return false;
  std::optional<QString> documentText, customData;
  {
    WaitGuard wait(QStringLiteral("加载模板..."));
    try {
      documentText = readTemplateDocument(*db_, innerId);
      // Custom data is read only after a document text was found; nullopt means the template has
      // no custom-data row.
      if (documentText) customData = readTemplateCustomData(*db_, innerId);
    } catch (...) {
      // A read failure also closes the template that was open before, so the panel shows nothing
      // and listeners receive nullptr.
      closeTemplate();
      showOpenFailure(currentErrorMessage());
      emit templateOpened(nullptr);
      return false;
    }
  }
  if (!documentText) {
    sideBar_->hide();
    closeTemplate();
    showError(QStringLiteral("读取模版数据失败!"));
    emit templateOpened(nullptr);
    return false;
  }
  return openTemplateText(*documentText, customData, innerId, title);
}

bool FillInPanel::openTemplateText(const QString &documentText, const std::optional<QString> &customData,
                                   const QString &innerId, const QString &title) {
  sideBar_->hide();
  WaitGuard wait(QStringLiteral("加载模板..."));
  closeTemplate();
  // The guard emits on every return below with whatever document_ holds then, which is nullptr
  // after each failure because every failure path closes the template first; it is destroyed
  // before the wait guard declared above it.
  auto finished = qScopeGuard([this] { emit templateOpened(document_.get()); });
  try {
    buildDocument(documentText);
  } catch (...) {
    closeTemplate();
    showOpenFailure(currentErrorMessage());
    return false;
  }
  // buildDocument can return without a document and without throwing; then nothing is titled, and
  // the function returns false at its end.
  if (document_) {
    document_->SetTitle(title);
    innerId_ = innerId;
    infoStrip_->setText(title);
  }

  // Without custom data the document stays open with no offsets, bindings, side panels or
  // expressions, and the call still reports success.
  if (!customData) {
    showError(QStringLiteral("读取模版数据不完整!"));
    return document_ != nullptr;
  }
  try {
    // customData_ and windowSettings_ are replaced even when no document was built.
    customData_ = *customData;
    windowSettings_ = readWindowSettings(customData_);
    if (document_) {
      applyCustomData();
      applyBindings();
      fillSideBar();
      // Expressions are hooked only when the custom data sets BOEXPRSTR to 1.
      if (windowSettings_.boExprStr) hookExpressions();
      sideBar_->verticalScrollBar()->setValue(0);
    }
  } catch (...) {
    closeTemplate();
    showOpenFailure(currentErrorMessage());
    return false;
  }
  return document_ != nullptr;
}

void FillInPanel::buildDocument(const QString &documentText) {
  const bool wasDesignMode = isDesignMode();
  setDesignMode(false);
  // The scope guard restores the previous design mode on every exit, exceptions included.
  const auto restoreMode = qScopeGuard([wasDesignMode] { setDesignMode(wasDesignMode); });
  DocumentSink sink;
  std::unique_ptr<TEditPanels> document = readDocument(documentText, sink);
  // A null document without an exception leaves document_ empty.
  if (!document) return;
  // The joined warnings serve twice: as the error text when the picture check fails (an empty jpeg
  // is refused only if the text stores a picture, a non-empty one when it decodes to a null
  // picture), and otherwise as a warning message.
  const QString warnings = sink.warnings().join(QStringLiteral("\r\n"));
  // Without its background the form cannot be filled in where it prints: a refused picture ends the opening.
  if (document->pictureJpeg().isEmpty() ? storesPicture(documentText) : document->picture().isNull())
    throw DocumentError(warnings.isEmpty() ? QStringLiteral("底图无法解码") : warnings);
  if (!warnings.isEmpty())
    messageSink().show(MessageIcon::Warning, QStringLiteral("打开模版"),
                       QStringLiteral("以下数值超出范围, 已使用默认值:\r\n") + warnings);
  // document_ is set only after the checks; a refused document is freed with the local pointer,
  // and the panel then shows none.
  document_ = std::move(document);
  surface_->setDocument(document_.get());
  createWidgets();
}

void FillInPanel::createWidgets() {
  for (QelField *field : fields()) {
    // Fields without a widget are still connected and announced; only fields with a widget enter
    // widgets_.
    if (QWidget *widget = createFieldWidget(*field, surface_)) {
      widgets_.insert(field, widget);
      widget->show();
      widget->setVisible(field->isVisible());
    }
    if (auto *edit = qobject_cast<TPCostomEdit *>(field))
      connect(edit, &TPCostomEdit::pickRequested, this, [this](TPCostomEdit *picked) { pickFromDictionary(*picked); });
    if (auto *boxed = qobject_cast<TPCustomZipCodeEdit *>(field))
      connect(boxed, &TPCustomZipCodeEdit::buttonClicked, this,
              [this](TPCustomZipCodeEdit *clicked) { boxedEditButton(*clicked); });
    // Plain members (length limits, read-only) are shown once everything is read.
    emit field->changed();
  }
}

void FillInPanel::applyCustomData() {
  docSettings_ = readDocumentSettings(customData_);
  // REALTYPE 1 selects millimetres; any other value, including the default -1 for a missing key,
  // selects pixels.
  offsetRow_.millimetres->setChecked(docSettings_.printRealType == 1);
  offsetRow_.pixels->setChecked(docSettings_.printRealType != 1);
  offsetRow_.left->setText(QString::number(docSettings_.printLeft));
  offsetRow_.top->setText(QString::number(docSettings_.printTop));
  // realWidth is shown as the length and realHeight as the width.
  offsetRow_.info->setText(
      QStringLiteral("模板真实长度 %1[毫米] 宽度  %2[毫米]").arg(docSettings_.realWidth).arg(docSettings_.realHeight));
  surface_->update();
}

void FillInPanel::applyBindings() {
  for (QelField *field : fields()) {
    // The stored binding is applied to every field; only bind type 0 with a non-empty name fills
    // the value now, from the dictionary entry of that name.
    const std::optional<FieldBindingSettings> s = applyStoredBinding(field, customData_);
    if (!s || s->bindType != 0 || s->bindName.trimmed().isEmpty() || !db_) continue;
    try {
      const std::optional<DictionaryEntry> entry = DictionaryRepository(*db_).entry(s->bindName);
      if (!entry) continue;
      dataBindOf(field)->SetBindValue(entry->dictData);
      // The tooltip shows the filled value as well.
      if (QWidget *widget = widgetOf(field)) widget->setToolTip(entry->dictData);
    } catch (const std::exception &) {
      // a binding that cannot be read leaves this field as it is
    }
  }
}

void FillInPanel::clearSideBar() {
  sideBar_->clear();
}

void FillInPanel::fillSideBar() {
  clearSideBar();
  // Without a factory the bar stays hidden, as openTemplateText hid it before the opening.
  if (!sidePanels_) return;
  for (QelField *field : fields()) {
    QString caption;
    if (QWidget *content = sidePanels_(*field, caption)) sideBar_->addPanel(caption, content);
  }
  sideBar_->setVisible(sideBar_->panelCount() > 0);
}

void FillInPanel::hookExpressions() {
  for (QelField *field : fields()) {
    auto *edit = qobject_cast<TPCostomEdit *>(field);
    // Only edits whose design object implements IQELExprFloatValue trigger evaluation, and each
    // text change reruns every statement, not only those touching that edit.
    if (!edit || !dynamic_cast<IQELExprFloatValue *>(edit->GetDesign())) continue;
    connect(edit, &TPCostomEdit::textChanged, this, [this] { evaluateExpressions(); });
  }
}

void FillInPanel::evaluateExpressions() {
  // Statements that change an edit emit textChanged, which calls back in; the counter allows at
  // most 16 nested runs, so in a cycle where A sets B and B sets A, the 17th call returns at once.
  if (!document_ || expressionDepth_ >= kMaxExpressionDepth) return;
  ++expressionDepth_;
  const auto leave = qScopeGuard([this] { --expressionDepth_; });
  try {
    runExpressionStatements(windowSettings_.exprStr, fields());
  } catch (const std::exception &) {
    // expression failures are silent
  }
}

void FillInPanel::pickFromDictionary(QelField &field) {
  IQELDataBind *bind = dataBindOf(&field);
  // Only fields of bind type 1 open the picker; other fields, and calls without a database, return
  // unchanged.
  if (!bind || bind->GetBindType() != 1 || !db_) return;
  try {
    const std::vector<DictionaryEntry> entries = DictionaryRepository(*db_).entries(bind->GetBindName());
    const int index = picker_ ? picker_(entries, this) : -1;
    // Any index outside the entries clears the field to an empty string, for example -1 when no
    // row was current, or 5 for three entries.
    bind->SetBindValue(index >= 0 && index < int(entries.size()) ? entries[size_t(index)].dictData : QString());
  } catch (const std::exception &) {
    // a dictionary that cannot be read leaves the field as it is
  }
}

void FillInPanel::boxedEditButton(QelField &field) {
  // The pick returns at once for fields that are not of bind type 1, so a type 1 field gets its
  // pick and no copy, and only a type 0 field reaches the clipboard below.
  pickFromDictionary(field);
  IQELDataBind *bind = dataBindOf(&field);
  if (!bind || bind->GetBindType() != 0) return;
  QClipboard *clipboard = QApplication::clipboard();
  clipboard->clear();
  clipboard->setText(shownText(field, *bind));
  messageSink().show(MessageIcon::Warning, QStringLiteral("提示"), QStringLiteral("数据已经拷贝到剪贴板"));
}

MainWindowLayout FillInPanel::applyLayout(FillInLayout layout) {
  switch (layout) {
    // The offset row sits inside the area above, so hiding that area hides the row too; Minimal
    // leaves the row's own visibility as it was, which matters when a later Full shows the area
    // again.
    case FillInLayout::Full:
      offsetRow_.row->show();
      leftStrip_->show();
      aboveArea_->show();
      break;
    case FillInLayout::Compact:
      offsetRow_.row->hide();
      leftStrip_->hide();
      aboveArea_->hide();
      break;
    case FillInLayout::Minimal:
      leftStrip_->hide();
      aboveArea_->hide();
      break;
  }
  return mainWindowLayout(layout);
}

}  // namespace op
