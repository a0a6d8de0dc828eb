/*
 * Builds the binding group: four exclusive radio buttons for the kinds, each with its own inputs,
 * shown one set at a time. showField() takes a field's IQELDataBind and fills the inputs from it
 * while quiet_ is set, so nothing is written back. User actions then reach applyToField(), which
 * writes the chosen kind and target into the bind and emits bindingChanged(). Category and source
 * ids come from the hooks through reloadLists(), and serial ids come from the design registry.
 * showBinding() can match a stored name only against ids already loaded. The last listed source is
 * program-wide and decides whether the table list is refilled.
 */
#include "designer/design_binding_group.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>

#include "controls/barcode_field_interfaces.h"
#include "core/messagesink.h"
#include "document/control_registry.h"
#include "document/field.h"
#include "document/interfaces.h"

namespace op {

namespace {

const QString kDesignCaption = QStringLiteral("数据绑定[提示:不显示绑定的数据]");
const QString kNoFieldCaption = QStringLiteral("数据绑定,请用鼠标选择一个模版上的组件");
const QString kUnsupportedCaption = QStringLiteral("数据绑定(此控件不支持)\r\n请用鼠标选择一个模版上的组件");
const QString kBoundCaption = QStringLiteral("数据绑定");
const QString kSerialClass = QStringLiteral("TProductSerial");

// The source whose tables are in the lists, by its value; shared by every design window.
QString &lastListedSource() {
  // A function-local static, so every instance reads and writes the same value.
  static QString value;
  return value;
}

template <typename T>
T *propertyObjectOf(QelField *field) {
  auto *element = dynamic_cast<IQELElment *>(field);
  // Null when the field is not an IQELElment or its design object is not a T.
  return element ? dynamic_cast<T *>(element->GetDesign()) : nullptr;
}

void selectText(QComboBox *list, const QString &text) {
  // MatchFixedString matches the whole text without regard to case. No match gives -1, which
  // clears the selection.
  list->setCurrentIndex(list->findText(text.trimmed(), Qt::MatchFixedString));
}

}  // namespace

const QString DesignBindingGroup::kExplanation = QStringLiteral(
    "  "
    "请勿为一个模版设置多个Excel文件，或一个Excel文件中的多个工作区(Sheet)\r\n若您如此设置，运行此模版时，只能使用一个"
    "Excel文件中的一个工作区\r\n \r\n推荐一个模版，只使用一个Excel文件的一个工作区");

void DesignBindingGroup::forgetLastListed() {
  lastListedSource().clear();
}

DesignBindingGroup::DesignBindingGroup(QWidget *parent) : QGroupBox(kDesignCaption, parent) {
  setObjectName(QStringLiteral("BindGroup"));
  auto *grid = new QGridLayout(this);
  auto *kinds = new QButtonGroup(this);
  const QStringList captions = {QStringLiteral("绑定字典表中的数据"), QStringLiteral("绑定字典表中的分类"),
                                QStringLiteral("绑定数据库中的数据(excel、Access...)"),
                                QStringLiteral("来源于产品编号、流水号生成器")};
  // Button ids equal the kind numbers 0 to 3, so idClicked hands the kind straight to kindChosen,
  // with one grid row per kind.
  for (int kind = 0; kind < 4; ++kind) {
    kinds_[kind] = new QRadioButton(captions[kind], this);
    kinds_[kind]->setObjectName(QStringLiteral("RbBind%1").arg(kind));
    kinds->addButton(kinds_[kind], kind);
    grid->addWidget(kinds_[kind], kind, 0, 1, 3);
  }
  connect(kinds, &QButtonGroup::idClicked, this, &DesignBindingGroup::kindChosen);

  entryBox_ = new QLineEdit(this);
  entryBox_->setObjectName(QStringLiteral("EdBindId"));
  // The box is read-only: its text changes only through pickEntry() or from a shown binding.
  entryBox_->setReadOnly(true);
  pickButton_ = new QPushButton(QStringLiteral("选择数据"), this);
  pickButton_->setToolTip(QStringLiteral("选择字典中的数据"));
  connect(pickButton_, &QPushButton::clicked, this, &DesignBindingGroup::pickEntry);
  grid->addWidget(entryBox_, 4, 0, 1, 2);
  grid->addWidget(pickButton_, 4, 2);

  categoryList_ = new QComboBox(this);
  categoryList_->setObjectName(QStringLiteral("CbDictDir"));
  // activated fires only on user choice, not on setCurrentIndex, so filling the lists never writes
  // to the field.
  connect(categoryList_, &QComboBox::activated, this, [this] { applyToField(); });
  grid->addWidget(categoryList_, 5, 0, 1, 3);

  sourceLabel_ = new QLabel(QStringLiteral("选择数据源"), this);
  sourceList_ = new QComboBox(this);
  sourceList_->setObjectName(QStringLiteral("CbDataSource"));
  connect(sourceList_, &QComboBox::activated, this, &DesignBindingGroup::sourceChosen);
  tableLabel_ = new QLabel(QStringLiteral("工作区"), this);
  tableList_ = new QComboBox(this);
  tableList_->setObjectName(QStringLiteral("CbTables"));
  connect(tableList_, &QComboBox::activated, this, &DesignBindingGroup::tableChosen);
  columnLabel_ = new QLabel(QStringLiteral("字段"), this);
  columnList_ = new QComboBox(this);
  columnList_->setObjectName(QStringLiteral("CbColumns"));
  connect(columnList_, &QComboBox::activated, this, [this] { applyToField(); });
  // Source, table and column take rows 6 to 8, the serial list row 9, and the explanation button
  // row 10.
  int row = 6;
  for (auto [label, list] : {std::pair{sourceLabel_, sourceList_}, std::pair{tableLabel_, tableList_},
                             std::pair{columnLabel_, columnList_}}) {
    grid->addWidget(label, row, 0);
    grid->addWidget(list, row++, 1, 1, 2);
  }

  serialList_ = new QComboBox(this);
  serialList_->setObjectName(QStringLiteral("CbSerials"));
  connect(serialList_, &QComboBox::activated, this, [this] { applyToField(); });
  grid->addWidget(serialList_, row++, 0, 1, 3);

  explain_ = new QPushButton(QStringLiteral("查看说明"), this);
  explain_->setObjectName(QStringLiteral("BindHelpBtn"));
  connect(explain_, &QPushButton::clicked, this,
          [] { messageSink().show(MessageIcon::Information, QStringLiteral("提示"), kExplanation); });
  grid->addWidget(explain_, row, 2);
  grid->setColumnStretch(1, 1);
  // The group starts with no field, so the kind buttons are hidden and the caption asks for a
  // selection.
  showField(nullptr);
}

void DesignBindingGroup::reloadLists() {
  const QSignalBlocker a(categoryList_), b(sourceList_);
  categoryList_->clear();
  categoryIds_.clear();
  if (hooks_.categories)
    for (const auto &[title, innerId] : hooks_.categories()) {
      categoryList_->addItem(title);
      categoryIds_.append(innerId);
    }
  categoryList_->setCurrentIndex(-1);
  sourceList_->clear();
  // Entry 0 opens the data-source window, so source i sits at list index i + 1.
  sourceList_->addItem(style()->standardIcon(QStyle::SP_DirIcon), QStringLiteral("设置绑定的Excel文件"));
  // sources_ keeps the list's order, so indexes map back to it.
  sources_ = hooks_.sources ? hooks_.sources() : QList<BindingSource>();
  for (const BindingSource &source : sources_) sourceList_->addItem(source.title);
  sourceList_->setCurrentIndex(-1);
}

int DesignBindingGroup::chosenKind() const {
  for (int kind = 0; kind < 4; ++kind)
    if (kinds_[kind]->isChecked()) return kind;
  // -1 when no kind is checked.
  return -1;
}

IQELDataBind *DesignBindingGroup::currentBind() const {
  return field_ ? propertyObjectOf<IQELDataBind>(field_.data()) : nullptr;
}

// Only the inputs of the chosen kind are shown.
void DesignBindingGroup::layoutFor(int kind) {
  entryBox_->setVisible(kind == 0);
  pickButton_->setVisible(kind == 0);
  categoryList_->setVisible(kind == 1);
  for (QWidget *widget :
       {static_cast<QWidget *>(sourceLabel_), static_cast<QWidget *>(sourceList_), static_cast<QWidget *>(tableLabel_),
        static_cast<QWidget *>(tableList_), static_cast<QWidget *>(columnLabel_), static_cast<QWidget *>(columnList_)})
    widget->setVisible(kind == 2);
  serialList_->setVisible(kind == 3);
  // Serial fields can come and go in the template, so the list is rebuilt each time it is shown.
  if (kind == 3) fillSerialList();
}

void DesignBindingGroup::kindChosen(int kind) {
  layoutFor(kind);
  applyToField();
}

void DesignBindingGroup::showField(QelField *field) {
  field_ = field;
  IQELDataBind *bind = currentBind();
  const bool bindable = bind != nullptr;
  for (QRadioButton *kind : kinds_) kind->setVisible(bindable);
  explain_->setVisible(bindable);
  if (!bindable) {
    layoutFor(-1);
    setTitle(field ? kUnsupportedCaption : kNoFieldCaption);
    return;
  }
  setTitle(kBoundCaption);
  // The serial kind is offered only when the field's design also implements IQELSerialDataBind.
  kinds_[3]->setEnabled(propertyObjectOf<IQELSerialDataBind>(field) != nullptr);
  // applyToField() returns at once while quiet_ is set, so showing the binding cannot write to it.
  quiet_ = true;
  showBinding(*bind);
  quiet_ = false;
}

void DesignBindingGroup::showBinding(IQELDataBind &bind) {
  auto *group = kinds_[0]->group();
  // An exclusive group refuses to uncheck its last button, so exclusivity is lifted while all are
  // cleared.
  group->setExclusive(false);
  for (QRadioButton *kind : kinds_) kind->setChecked(false);
  group->setExclusive(true);
  entryBox_->clear();
  categoryList_->setCurrentIndex(-1);
  sourceList_->setCurrentIndex(-1);
  serialList_->setCurrentIndex(-1);
  const int type = bind.GetBindType();
  // A type outside 0 to 3 shows the kind-0 inputs with no button checked. For example, type 7
  // gives chosenKind() -1, so applyToField() changes nothing.
  const int kind = type >= 0 && type <= 3 ? type : 0;
  if (type >= 0 && type <= 3) kinds_[kind]->setChecked(true);
  layoutFor(kind);
  const QString name = bind.GetBindName().trimmed();
  switch (type) {
    case 0:
      entryBox_->setText(bind.GetBindHelpText());
      break;
    case 1:
      // The loop has no break, so when several ids match, the last one is selected.
      for (int i = 0; i < categoryIds_.size(); ++i)
        if (categoryIds_[i].compare(name, Qt::CaseInsensitive) == 0) categoryList_->setCurrentIndex(i);
      break;
    case 2:
      for (int i = 0; i < sources_.size(); ++i)
        if (sources_[i].innerId.compare(name, Qt::CaseInsensitive) == 0) {
          sourceList_->setCurrentIndex(i + 1);
          // The source is listed before the stored table and column are selected, so those lists
          // hold that source's names. Passing the bound table makes the columns come from it.
          listSource(sources_[i], bind.GetBindTable());
          selectText(columnList_, bind.GetBindHelpText());
          selectText(tableList_, bind.GetBindTable());
        }
      break;
    case 3:
      for (int i = 0; i < serialIds_.size(); ++i)
        if (serialIds_[i].compare(name, Qt::CaseInsensitive) == 0) serialList_->setCurrentIndex(i);
      break;
    default:
      break;
  }
}

void DesignBindingGroup::applyToField() {
  IQELDataBind *bind = currentBind();
  if (quiet_ || !bind) return;
  // With no kind chosen, the method returns without emitting.
  switch (chosenKind()) {
    case 0:
      bind->SetBindType(0);
      break;
    case 1:
      bind->SetBindType(1);
      if (const int i = categoryList_->currentIndex(); i >= 0 && i < categoryIds_.size())
        bind->SetBindName(categoryIds_[i]);
      break;
    case 2:
      bind->SetBindType(2);
      // The first source entry is the registry item, hence the minus one. The table and column are
      // written even when no source is selected.
      if (const int i = sourceList_->currentIndex() - 1; i >= 0 && i < sources_.size())
        bind->SetBindName(sources_[i].innerId);
      bind->SetBindTable(tableList_->currentText());
      bind->SetBindHelpText(columnList_->currentText());
      break;
    case 3:
      // The serial kind is written only with a chosen serial. Otherwise the bind is left as it
      // was, but the signal is still emitted.
      if (const int i = serialList_->currentIndex(); i >= 0 && i < serialIds_.size()) {
        bind->SetBindType(3);
        bind->SetBindName(serialIds_[i]);
      }
      break;
    default:
      return;
  }
  emit bindingChanged();
}

void DesignBindingGroup::sourceChosen(int index) {
  if (index == 0) {
    // The registry entry: the data-source window opens once this event is over, then the lists reload.
    sourceList_->setCurrentIndex(-1);
    // The window is opened after this activation has been handled, and the lists are reloaded once
    // it returns.
    QTimer::singleShot(0, this, [this] {
      if (hooks_.editSources) hooks_.editSources();
      reloadLists();
    });
    return;
  }
  if (index < 1 || index > sources_.size()) return;
  const BindingSource source = sources_[index - 1];
  // One source per template: every column-bound field follows the new choice.
  designRegistry().rebind(2, source.innerId);
  // The first write stores the new source with the old table and column. Listing then refreshes
  // those lists, and the second write stores the new table and column.
  applyToField();
  listSource(source, {});
  applyToField();
}

void DesignBindingGroup::tableChosen() {
  const int index = sourceList_->currentIndex() - 1;
  if (index < 0 || index >= sources_.size()) return;
  // The chosen sheet is passed as preferred, so the column list follows it.
  listSource(sources_[index], tableList_->currentText());
  applyToField();
}

bool DesignBindingGroup::listSource(const BindingSource &source, const QString &preferredTable) {
  if (!hooks_.listSource) return false;
  const SourceListing listing = hooks_.listSource(source, preferredTable);
  if (listing.missing) {
    // Forgetting the source makes the next successful listing refill the tables.
    forgetLastListed();
    columnList_->clear();
    tableList_->clear();
    return false;
  }
  if (!listing.error.isEmpty()) {
    if (hooks_.showListingError) hooks_.showListingError(listing.error);
    return false;
  }
  // An empty table list leaves every list as it was.
  if (listing.tables.isEmpty()) return false;
  columnList_->clear();
  columnList_->addItems(listing.columns);
  const bool sameSource = lastListedSource().compare(source.value, Qt::CaseInsensitive) == 0;
  // Tables are refilled only for a different source (ignoring case) or an empty list, so picking
  // another sheet keeps the table list and its selection. Columns are always replaced.
  if (!sameSource || tableList_->count() == 0) {
    tableList_->clear();
    tableList_->addItems(listing.tables);
    tableList_->setCurrentIndex(0);
  }
  lastListedSource() = source.value;
  return true;
}

void DesignBindingGroup::pickEntry() {
  IQELDataBind *bind = currentBind();
  if (!bind || !hooks_.pickEntry) return;
  const auto entry = hooks_.pickEntry();
  if (!entry) return;
  entryBox_->setText(entry->first);
  // The bind is written directly, and applyToField() then emits bindingChanged while kind 0 is
  // checked.
  bind->SetBindType(0);
  bind->SetBindName(entry->second);
  bind->SetBindHelpText(entryBox_->text());
  applyToField();
}

void DesignBindingGroup::fillSerialList() {
  // The selection is restored by its text after the rebuild. A serial whose caption changed or
  // vanished ends up unselected.
  const QString current = serialList_->currentText();
  const QSignalBlocker quiet(serialList_);
  serialList_->clear();
  serialIds_.clear();
  for (QelField *field : designRegistry().fields()) {
    // The class name is compared without regard to case.
    if (field->className().compare(kSerialClass, Qt::CaseInsensitive) != 0) continue;
    auto *element = dynamic_cast<IQELElment *>(field);
    IQELDesign *design = element ? element->GetDesign() : nullptr;
    // The caption is the design's help text, or the field name when there is no design. serialIds_
    // runs parallel to the list.
    serialList_->addItem(design ? design->GetHelpText() : field->name());
    serialIds_.append(field->GetID());
  }
  serialList_->setCurrentIndex(serialList_->findText(current));
}

}  // namespace op
