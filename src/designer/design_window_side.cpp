// The design window's own controls: command bar, toolbox panel, control list, geometry buttons and the
// paper settings, and what they do.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/messagesink.h"
#include "core/inifile.h"
#include "data/bound_table.h"
#include "data/ui/frm_data_binds.h"
#include "designer/design_binding_group.h"
#include "designer/design_expr_dialog.h"
#include "designer/design_format_bar.h"
#include "designer/design_overlay.h"
#include "designer/design_panel.h"
#include "designer/design_toolbox.h"
#include "designer/design_window.h"
#include "designer/design_zoom_view.h"
#include "designer/property_grid.h"
#include "dictionary/ui/dict_dialog.h"
#include "document/control_registry.h"
#include "document/edit_panels.h"
#include "document/field.h"
#include "storage/databind_repository.h"
#include "storage/dictionary_repository.h"

namespace op {

namespace {

// Builds the flat buttons used on the command bar and in the geometry group; with Qt::NoFocus,
// clicking one does not take keyboard focus from the widget that had it.
QPushButton *makeButton(const QString &caption, const char *objectName, QWidget *parent) {
  auto *button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(objectName));
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

// Each button is wrapped in the QAction that QToolBar::addWidget returns, and that action is
// stored on the button as its "toolbarAction" property so the button can be hidden later, as the
// formula button is below.
QWidget *TFrmDesign::createCommandBar() {
  auto *bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("commandBar"));
  // The slot parameter is generic, so any callable can be connected; the returned button lets
  // callers keep a pointer to it, as deleteButton_ does.
  const auto add = [this, bar](const QString &caption, const char *name, auto slot) {
    QPushButton *button = makeButton(caption, name, bar);
    connect(button, &QPushButton::clicked, this, slot);
    button->setProperty("toolbarAction", QVariant::fromValue(bar->addWidget(button)));
    return button;
  };
  add(QStringLiteral("保存模板"), "SaveBtn", [this] {
    save();
  });
  deleteButton_ = add(QStringLiteral("删除组件"), "DeleteBtn", [this] { deleteCurrentField(); });
  add(QStringLiteral("更换背景图片 "), "BackgroundBtn", [this] { chooseBackground(); });
  // The formula button is shown only when expr.ini exists in dataDir_, and that is checked once,
  // when the bar is built.
  QPushButton *formulas = add(QStringLiteral("公式解析"), "ExprBtn", [this] { editFormulas(); });
  // A widget on a tool bar is shown and hidden through its action.
  formulas->property("toolbarAction").value<QAction *>()->setVisible(
      QFileInfo::exists(QDir(dataDir_).filePath(QStringLiteral("expr.ini"))));
  add(QStringLiteral("设置字典数据"), "DictBtn", [this] { editDictionaries(); });
  add(QStringLiteral("打印预览"), "PreviewBtn", [this] { showPreview(); });
  QPushButton *excel = add(QStringLiteral("设置外部Excel数据"), "ExcelBtn", [this] { editSources(); });
  excel->setToolTip(QStringLiteral("设置外部Excel数据，绑定Excel文件"));
  bar->addSeparator();
  add(QStringLiteral("撤销"), "UndoBtn", [this] { undo(); });
  add(QStringLiteral("重做"), "RedoBtn", [this] { redo(); });
  bar->addSeparator();
  // The zoom list comes after the undo and redo buttons; createZoomList reads and connects to
  // zoomView_, so the view must already exist when the bar is built.
  bar->addWidget(createZoomList());
  return bar;
}

QWidget *TFrmDesign::createZoomList() {
  zoomList_ = new QComboBox(this);
  zoomList_->setObjectName(QStringLiteral("ZoomList"));
  zoomList_->setToolTip(QStringLiteral("显示比例 (Ctrl + 滚轮, Ctrl + +/-)"));
  zoomList_->setFocusPolicy(Qt::NoFocus);
  // One entry per step from kMinimum to kMaximum (50, 75, 100 … 200, seven entries), each carrying
  // its percent as item data so lookups go by value, not by text.
  for (int percent = DesignZoomView::kMinimum; percent <= DesignZoomView::kMaximum; percent += DesignZoomView::kStep)
    zoomList_->addItem(QString::number(percent) + QLatin1Char('%'), percent);
  // findData returns -1 when the view's zoom is not one of the entries, and index -1 leaves the
  // box showing nothing.
  zoomList_->setCurrentIndex(zoomList_->findData(zoomView_->zoom()));
  // activated fires only on a user's choice, so the index set from code in the handler below does
  // not loop back into setZoom.
  connect(zoomList_, &QComboBox::activated, this,
          [this](int index) { zoomView_->setZoom(zoomList_->itemData(index).toInt()); });
  connect(zoomView_, &DesignZoomView::zoomChanged, this, [this](int percent) {
    // The blocker keeps the box's own signals quiet while it follows a zoom change that came from
    // Ctrl + wheel or from zoomIn or zoomOut.
    const QSignalBlocker quiet(zoomList_);
    zoomList_->setCurrentIndex(zoomList_->findData(percent));
  });
  return zoomList_;
}

// Builds the right-hand column from top to bottom: toolbox, control list, geometry and paper
// groups, binding group and property grid. The column is then wrapped in a scroll area that
// scrolls only vertically.
QWidget *TFrmDesign::createSide() {
  auto *side = new QWidget;
  side->setObjectName(QStringLiteral("inspectorPanel"));
  auto *column = new QVBoxLayout(side);
  column->setContentsMargins(4, 4, 4, 4);

  toolbox_ = new DesignToolbox(side);
  // Choosing a class in the toolbox only records it as pendingClass_ and refreshes the control
  // list; no field is created here.
  connect(toolbox_, &DesignToolbox::classChosen, this, [this](const QString &className) {
    pendingClass_ = className;
    refreshControlList();
  });
  column->addWidget(toolbox_);

  auto *listRow = new QHBoxLayout;
  listRow->addWidget(new QLabel(QStringLiteral("组件列表"), side));
  controlList_ = new QComboBox(side);
  controlList_->setObjectName(QStringLiteral("Cb_ControlList"));
  connect(controlList_, &QComboBox::activated, this, &TFrmDesign::controlPicked);
  listRow->addWidget(controlList_, 1);
  column->addLayout(listRow);

  column->addWidget(createGeometryGroup());
  column->addWidget(createPaperGroup());

  bindingGroup_ = new DesignBindingGroup(side);
  connect(bindingGroup_, &DesignBindingGroup::bindingChanged, this, &TFrmDesign::recordChange);
  column->addWidget(bindingGroup_);

  inspector_ = new PropertyGrid(side);
  inspector_->setObjectName(QStringLiteral("Inspector1"));
  inspector_->setMinimumHeight(260);
  // The property grid takes all remaining height (stretch 1) and reports each edit through
  // onFieldEdited.
  connect(inspector_, &PropertyGrid::changed, this, &TFrmDesign::onFieldEdited);
  column->addWidget(inspector_, 1);

  auto *scroll = new QScrollArea;
  scroll->setWidget(side);
  // widgetResizable makes the column follow the scroll area's width, so only the vertical scroll
  // bar is needed.
  scroll->setWidgetResizable(true);
  scroll->setMinimumWidth(300);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return scroll;
}

// The five set buttons start disabled until rememberGeometry has stored a rectangle. Button i
// calls applyRemembered(i), so the captions, the names, the hints in rememberGeometry and the
// cases in applyRemembered must keep the same order: width, height, left, top, size.
QWidget *TFrmDesign::createGeometryGroup() {
  auto *group = new QGroupBox(QStringLiteral("组件大小及位置"));
  auto *grid = new QGridLayout(group);
  QPushButton *remember = makeButton(QStringLiteral("保存组件大小及位置"), "SaveSizeBtn", group);
  connect(remember, &QPushButton::clicked, this, &TFrmDesign::rememberGeometry);
  grid->addWidget(remember, 0, 0, 1, 2);
  const QStringList captions = {"设置组件长度", "设置组件高度", "设置组件左[X]", "设置组件上[Y]", "设置组件长高"};
  const char *names[] = {"SetWidthBtn", "SetHeightBtn", "SetLeftBtn", "SetTopBtn", "SetSizeBtn"};
  for (int i = 0; i < captions.size(); ++i) {
    QPushButton *button = makeButton(captions[i], names[i], group);
    button->setEnabled(false);
    connect(button, &QPushButton::clicked, this, [this, i] { applyRemembered(i); });
    // Two buttons per row under the save button: i = 0 and 1 go on row 1, 2 and 3 on row 2, and 4
    // alone on row 3, column 0.
    grid->addWidget(button, 1 + i / 2, i % 2);
    geometryButtons_ << button;
  }
  return group;
}

// XEdit1 and XEdit2 hold the paper size in millimetres and accept 0 to 99999. XEdit3 and XEdit4
// hold print offsets and accept -99999 to 99999; per their tool tips, a negative offset moves the
// print left or up. Every finished edit records a change.
QWidget *TFrmDesign::createPaperGroup() {
  auto *group = new QGroupBox(QStringLiteral("模板设置"));
  auto *grid = new QGridLayout(group);
  const QStringList captions = {"票据物理长度(水平)", "宽度(垂直)", "打印偏移左右", "打印偏移上下"};
  const QStringList hints = {"修改成票据、信封、证件等物品的真实长度", "修改成票据、信封、证件等物品的真实宽度",
                             "例如: -10 向左偏移 10 向右偏移 ", "例如: -10 向上偏移 10 向下偏移 "};
  for (int i = 0; i < 4; ++i) {
    xEdits_[i] = new QLineEdit(group);
    xEdits_[i]->setObjectName(QStringLiteral("XEdit%1").arg(i + 1));
    xEdits_[i]->setToolTip(hints[i]);
    xEdits_[i]->setValidator(new QIntValidator(i < 2 ? 0 : -99999, 99999, xEdits_[i]));
    connect(xEdits_[i], &QLineEdit::editingFinished, this, &TFrmDesign::recordChange);
    grid->addWidget(new QLabel(captions[i], group), i, 0);
    grid->addWidget(xEdits_[i], i, 1);
    if (i < 2) grid->addWidget(new QLabel(QStringLiteral("[毫米]"), group), i, 2);
  }
  pixels_ = new QRadioButton(QStringLiteral("像素"), group);
  pixels_->setObjectName(QStringLiteral("OffSetRd1"));
  millimetres_ = new QRadioButton(QStringLiteral("毫米"), group);
  millimetres_->setObjectName(QStringLiteral("OffSetRd2"));
  pixels_->setChecked(true);
  // Both radio buttons have the group as parent, so they are auto-exclusive and any switch toggles
  // millimetres_; this one connection therefore records every switch. Pixels is checked before the
  // connection is made, so building the page records nothing.
  connect(millimetres_, &QRadioButton::toggled, this, &TFrmDesign::recordChange);
  auto *units = new QHBoxLayout;
  units->addWidget(pixels_);
  units->addWidget(millimetres_);
  units->addStretch();
  grid->addLayout(units, 4, 0, 1, 3);
  return group;
}

// ---- field commands ----

void TFrmDesign::deleteCurrentField() {
  // The field is hidden, not destroyed. The selection is cleared first, and onSelectionChanged
  // then updates the window for the empty selection; after that the control list is rebuilt and
  // the change recorded.
  QelField *field = currentField_;
  if (!field) return;
  field->setVisible(false);  // hidden fields are left out when the template is written
  panel_->surface().clearSelection();
  onSelectionChanged();
  refreshControlList();
  recordChange();
}

// Stores the current field's geometry in remembered_, enables the five set buttons and gives them
// tool tips with the stored numbers. For example, a field at (10, 20) sized 100 × 30 gives the
// size button a tip reading length 100 and height 30. A hidden field cannot be remembered.
void TFrmDesign::rememberGeometry() {
  QelField *field = currentField_;
  if (!field || !field->isVisible()) return;
  remembered_ = field->geometry();
  const int w = remembered_.width(), h = remembered_.height();
  const QStringList hints = {
      QStringLiteral("根据保存的组件信息，快速设置选择组件的长度为:%1").arg(w),
      QStringLiteral("根据保存的组件信息，快速设置选择组件的高度为:%1").arg(h),
      QStringLiteral("根据保存的组件信息，快速设置选择组件的水平位置为:%1").arg(remembered_.left()),
      QStringLiteral("根据保存的组件信息，快速设置选择组件的垂直位置为:%1").arg(remembered_.top()),
      QStringLiteral("根据保存的组件信息，快速设置选择组件的长度为:%1 高度为:%2").arg(w).arg(h)};
  // hints has five entries, one for each of the five buttons built in createGeometryGroup.
  for (int i = 0; i < geometryButtons_.size(); ++i) {
    geometryButtons_[i]->setEnabled(true);
    geometryButtons_[i]->setToolTip(hints[i]);
  }
}

// Applies part of remembered_ to the current field: 0 sets the width, 1 the height, 2 the left, 3
// the top, and 4 both width and height. Negative stored values are raised to 0 first, so a
// remembered left of -5 moves the field to x = 0.
void TFrmDesign::applyRemembered(int which) {
  QelField *field = currentField_;
  if (!field || !field->isVisible()) return;
  const int left = qMax(0, remembered_.left()), top = qMax(0, remembered_.top());
  const int width = qMax(0, remembered_.width()), height = qMax(0, remembered_.height());
  QRect bounds = field->geometry();
  // setWidth and setHeight keep the top-left corner, and moveLeft and moveTop keep the size, so
  // each case changes only what its button names.
  if (which == 0 || which == 4) bounds.setWidth(width);
  if (which == 1 || which == 4) bounds.setHeight(height);
  if (which == 2) bounds.moveLeft(left);
  if (which == 3) bounds.moveTop(top);
  field->setGeometry(bounds);
  panel_->surface().overlay()->update();
  recordChange();
}

// ---- background, formulas, dictionaries ----

void TFrmDesign::chooseBackground() {
  if (!document_) return;
  // choosePicture_ is an optional file-picking callback. When it is unset, returns an empty path
  // or returns a path that does not exist, the background is left as it is.
  const QString path = choosePicture_ ? choosePicture_(this) : QString();
  if (!path.isEmpty() && QFileInfo::exists(path)) changeBackground(path);
}

// Only a suffix of jpg or bmp, in any letter case, is accepted, so a .jpeg file is refused. The
// picture is decoded with the format forced by the suffix, both to check it and to learn its size.
// On any failure an error is shown and false is returned.
bool TFrmDesign::changeBackground(const QString &path) {
  if (!document_) return false;
  const QString type = QFileInfo(path).suffix().toUpper();
  if (type != QLatin1String("JPG") && type != QLatin1String("BMP")) {
    showError(QStringLiteral("不支持选择的文件类型\r\n请选择.JPG | .BMP 类型"));
    return false;
  }
  QImageReader reader(path, type == QLatin1String("JPG") ? "jpeg" : "bmp");
  const QImage image = reader.read();
  QFile file(path);
  if (image.isNull() || !file.open(QIODevice::ReadOnly)) {
    showError(QStringLiteral("无法读取图片文件:\r\n") + QDir::toNativeSeparators(path));
    return false;
  }
  // A JPG is stored as the file's own bytes; a BMP is stored as the decoded image.
  if (type == QLatin1String("JPG"))
    document_->setPictureBytes(file.readAll());
  else
    document_->setPicture(image);
  // The panel takes the picture's size.
  document_->SetWidth(image.width());
  document_->SetHeight(image.height());
  panel_->setDocument(document_.get());
  recordChange();
  return true;
}

void TFrmDesign::editFormulas() {
  // The formula dialog gets the registry's field list plus the current expression text and enable
  // flag; after it closes, both values are read back and a change is recorded.
  TFrmExpr dialog(designRegistry().fields(), settings_.exprStr, settings_.boExprStr, this);
  dialog.exec();
  settings_.exprStr = dialog.expressionText();
  settings_.boExprStr = dialog.expressionsEnabled();
  recordChange();
}

void TFrmDesign::editDictionaries() {
  // This dialog and the data-source one do nothing without a database. Afterwards initDictDb
  // reloads the binding group's lists, since dictionaries or sources may have been edited, and
  // shows the current field again.
  if (!db_) return;
  TFrmDict dictionaries(*db_, this);
  dictionaries.exec();
  initDictDb();
}

void TFrmDesign::editSources() {
  if (!db_) return;
  data::TFrmDataBinds sources(*db_, this);
  sources.exec();
  initDictDb();
}

// The hooks are replaced before the lists are reloaded; passing null installs an empty hook set.
void TFrmDesign::setDatabase(Database *db) {
  db_ = db;
  installBindingHooks();
  initDictDb();
}

void TFrmDesign::initDictDb() {
  bindingGroup_->reloadLists();
  bindingGroup_->showField(currentField_);
}

// The binding group reads the database's dictionaries and sources and lists tables through the readers.
void TFrmDesign::installBindingHooks() {
  // When db_ is null, an empty hook set is installed, which clears any hooks from an earlier
  // database. Each hook captures the database pointer as it is at this moment, so setDatabase must
  // run again whenever the database changes.
  BindingGroupHooks hooks;
  Database *db = db_;
  if (!db) {
    bindingGroup_->setHooks(hooks);
    return;
  }
  // Categories are (title, innerId) pairs. Any std::exception from the repository is swallowed,
  // leaving the binding group an empty list.
  hooks.categories = [db] {
    QList<QPair<QString, QString>> categories;
    try {
      for (const Dictionary &dictionary : DictionaryRepository(*db).dictionaries())
        categories.append({dictionary.title, dictionary.innerId});
    } catch (const std::exception &) {
      // the list stays empty; the dictionary window reports its own errors
    }
    return categories;
  };
  // Sources are read the same way, as (innerId, title, value, type), with errors again giving an
  // empty list.
  hooks.sources = [db] {
    QList<BindingSource> sources;
    try {
      for (const DataBindRow &row : DataBindRepository(*db).list())
        sources.append({row.innerId, row.title, row.bindValue, row.bindType});
    } catch (const std::exception &) {
    }
    return sources;
  };
  // Lists a source's tables and columns through data::ListSourceTables, copying its missing flag,
  // error text, tables and columns into the binding group's SourceListing.
  hooks.listSource = [](const BindingSource &source, const QString &preferredTable) {
    const data::TableListing listing = data::ListSourceTables(source.value, source.type, preferredTable);
    return SourceListing{listing.missing, listing.error, listing.tables, listing.columns};
  };
  // Opens the dictionary window in selection mode and returns the picked entry's title and
  // innerId, or nothing when no entry was selected.
  hooks.pickEntry = [this, db]() -> std::optional<QPair<QString, QString>> {
    TFrmDict picker(*db, this);
    picker.setSelectionMode(true);
    picker.exec();
    const std::optional<DictionaryEntry> entry = picker.selectedEntry();
    if (!entry) return std::nullopt;
    return QPair<QString, QString>{entry->title, entry->innerId};
  };
  hooks.editSources = [this] { editSources(); };
  // The config path is fixed when the hooks are installed, but the file is read each time an error
  // is shown. exceltype under [db] falls back to 3 when absent, and its value is appended to the
  // message.
  const QString configPath = QDir(dataDir_).filePath(QStringLiteral("Config.ini"));
  hooks.showListingError = [configPath](const QString &text) {
    const int choice = IniFile(configPath).readInteger(QStringLiteral("db"), QStringLiteral("exceltype"), 3);
    messageSink().show(MessageIcon::Error, QString(),
                       QStringLiteral("打开Excel文件产生一个错误：\r\n") + text + QStringLiteral("\r\nexcelType:") +
                           QString::number(choice) + QStringLiteral("  "));
  };
  bindingGroup_->setHooks(std::move(hooks));
}

}  // namespace op
