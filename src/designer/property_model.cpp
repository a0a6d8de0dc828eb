/*
 * Adapts one field's property object to a two-level tree. There is a single root category row
 * holding the display name, and under it one child row per persisted, non-hidden published
 * property. Each row caches its descriptor, caption and name colour. setField resets the model and
 * connects the field's signals, so outside changes refresh the values and the category name, and
 * the field's destruction empties the model. data builds the shown text per kind. setData sends
 * check states, enumeration choices and texts to the property setters and reports refusals. It
 * emits changed only when a snapshot of all persisted values differs.
 */
#include "designer/property_model.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>

#include <cmath>

#include "core/messagesink.h"
#include "designer/property_links.h"
#include "document/captions.h"
#include "document/field.h"
#include "document/interfaces.h"

namespace op {

namespace {

// The internal ID tells a category index from a property index, and a property's row number
// selects its Row.
constexpr quintptr kCategoryId = 0;
constexpr quintptr kPropertyId = 1;

// Enumerations whose identifiers are shown as Chinese texts, by property name (upper case).
QStringList enumerationTexts(const QString &propertyName) {
  const QString name = propertyName.toUpper();
  // The position in these lists is the enumeration ordinal, so ordinal 1 of QELDATESTYLE shows
  // "中文大写风格".
  if (name == QLatin1String("DATEKINDTEST")) return {QStringLiteral("中文"), QStringLiteral("英文")};
  if (name == QLatin1String("QELDATESTYLE"))
    return {QStringLiteral("中文数字风格"), QStringLiteral("中文大写风格"), QStringLiteral("英文数字风格"),
            QStringLiteral("英文字母风格"), QStringLiteral("中文小写风格")};
  if (name == QLatin1String("MONEYFLAGTYPE"))
    return {QStringLiteral("人民币￥"), QStringLiteral("美元＄"), QStringLiteral("欧元€"), QStringLiteral("英镑￡")};
  return {};
}

bool captionMatches(const QString &caption, const QStringList &propertyNames) {
  for (const QString &name : propertyNames)
    if (caption == captions::propertyCaption(name)) return true;
  return false;
}

// A snapshot of every persisted value, to tell whether an edit changed anything.
QStringList valuesOf(const Persistent &object) {
  QStringList values;
  for (const PropertyDescriptor &descriptor : object.publishedProperties())
    if (descriptor.persisted()) values.append(propertyText(descriptor, object));
  return values;
}

QString floatText(const PropertyDescriptor &descriptor, const Persistent &object) {
  const double value = descriptor.get(object).toDouble();
  // NaN or infinite values show as "0" rather than their formatted text.
  return std::isfinite(value) ? propertyText(descriptor, object) : QStringLiteral("0");
}

}  // namespace

bool isBooleanProperty(const PropertyDescriptor &descriptor) {
  // Boolean means an enumeration named exactly False, True in that order, so ordinal 1 is True and
  // ordinal 0 is False.
  return descriptor.kind == PropertyKind::Enum &&
         descriptor.enumNames == QStringList{QStringLiteral("False"), QStringLiteral("True")};
}

QColor propertyNameColor(const QString &caption) {
  // There are three marked groups: blue, the application's highlight colour, and dark blue. Any
  // other caption gets an invalid colour and so no ForegroundRole.
  if (caption == QLatin1String("TestObj") ||
      captionMatches(caption, {"TestObj", "PAutoSize", "QELCurrencyLink", "QELDateStyle", "QELDateEditLink",
                               "QELCurrencyEditLink", "QELEditLink"}))
    return QColor(0, 0, 255);
  if (captionMatches(caption, {"BoNum", "ShowMoneyFlag", "ShowKFlag", "ShowDigits", "MoneyFlagType"}))
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
  if (captionMatches(caption, {"DbStoreFlag"})) return QColor(Qt::darkBlue);
  return {};
}

PropertyModel::PropertyModel(QObject *parent) : QAbstractItemModel(parent) {}

void PropertyModel::setField(QelField *field) {
  beginResetModel();
  // The old field's connections are dropped first, so its signals no longer refresh this model.
  for (const auto &watch : watches_) disconnect(watch);
  watches_.clear();
  rows_.clear();
  category_.clear();
  field_ = field;
  if (Persistent *object = persistent()) {
    category_ = fieldDisplayName(*field);
    for (const PropertyDescriptor &descriptor : object->publishedProperties()) {
      if (!descriptor.persisted() || captions::isPropertyHidden(descriptor.name)) continue;
      const QString caption = captions::propertyCaption(descriptor.name);
      // Rows point at the descriptors from publishedProperties() instead of copying them.
      rows_.append({&descriptor, caption, propertyNameColor(caption)});
    }
    // Moves, font and name changes made elsewhere refresh the values, and destroyed empties the
    // model.
    watches_ << connect(field, &QelField::changed, this, &PropertyModel::refreshValues)
             << connect(field, &QelField::geometryChanged, this, &PropertyModel::refreshValues)
             << connect(field, &QelField::fontChanged, this, &PropertyModel::refreshValues)
             << connect(field, &QObject::objectNameChanged, this, &PropertyModel::refreshValues)
             << connect(field, &QObject::destroyed, this, &PropertyModel::fieldDestroyed);
  }
  endResetModel();
}

void PropertyModel::fieldDestroyed() {
  beginResetModel();
  // The destroyed sender takes its connections with it, so the list is only cleared here.
  watches_.clear();
  rows_.clear();
  category_.clear();
  field_.clear();
  endResetModel();
}

Persistent *PropertyModel::persistent() const {
  IQELElment *element = query<IQELElment>(field_.data());
  IQELDesign *design = element ? element->GetDesign() : nullptr;
  return design ? design->GetPersistent() : nullptr;
}

QModelIndex PropertyModel::indexOf(const QString &propertyName) const {
  for (int row = 0; row < rows_.size(); ++row)
    if (rows_.at(row).descriptor->name.compare(propertyName, Qt::CaseInsensitive) == 0)
      return createIndex(row, ValueColumn, kPropertyId);
  return {};
}

QStringList PropertyModel::propertyNames() const {
  QStringList names;
  for (const Row &row : rows_) names.append(row.descriptor->name);
  return names;
}

QModelIndex PropertyModel::index(int row, int column, const QModelIndex &parent) const {
  if (column < 0 || column > ValueColumn || row < 0) return {};
  // The root has exactly one row, row 0, and only while a property object exists.
  if (!parent.isValid()) return row == 0 && persistent() ? createIndex(0, column, kCategoryId) : QModelIndex();
  // Property indexes exist only under the category index, and rows past the end give an invalid
  // index.
  if (parent.internalId() != kCategoryId || row >= rows_.size()) return {};
  return createIndex(row, column, kPropertyId);
}

QModelIndex PropertyModel::parent(const QModelIndex &child) const {
  if (!child.isValid() || child.internalId() != kPropertyId) return {};
  // Every property row's parent is the category at row 0, column 0.
  return createIndex(0, NameColumn, kCategoryId);
}

int PropertyModel::rowCount(const QModelIndex &parent) const {
  if (!parent.isValid()) return persistent() ? 1 : 0;
  // Only the category's name cell has children, so the tree is not duplicated in the value column.
  if (parent.internalId() == kCategoryId && parent.column() == NameColumn) return int(rows_.size());
  return 0;
}

int PropertyModel::columnCount(const QModelIndex &) const { return 2; }

QVariant PropertyModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return section == NameColumn ? QStringLiteral("属性") : QStringLiteral("值");
}

const PropertyModel::Row *PropertyModel::rowAt(const QModelIndex &index) const {
  // The category index or a row past the end gives nullptr.
  if (!index.isValid() || index.internalId() != kPropertyId || index.row() >= rows_.size()) return nullptr;
  return &rows_.at(index.row());
}

QVariant PropertyModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid()) return {};
  // Anything that is not a property row is the category, which shows its display name in bold in
  // the name cell only.
  if (const Row *row = rowAt(index)) return rowData(*row, index.column(), role);
  if (index.column() != NameColumn) return {};
  if (role == Qt::DisplayRole) return category_;
  if (role == Qt::FontRole) {
    QFont font;
    font.setBold(true);
    return font;
  }
  return {};
}

QVariant PropertyModel::rowData(const Row &row, int column, int role) const {
  const PropertyDescriptor &descriptor = *row.descriptor;
  // These two roles answer in either column, so the hint appears whichever cell was pressed.
  if (role == PropertyNameRole) return descriptor.name;
  if (role == HintRole) return captions::propertyHint(descriptor.name);
  if (column == NameColumn) {
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return row.caption;
    if (role == Qt::ForegroundRole && row.nameColor.isValid()) return row.nameColor;
    return {};
  }
  if (isBooleanProperty(descriptor)) {
    // A Boolean shows no text, only a check state, taken from its identifier "True" or "False".
    if (role == Qt::CheckStateRole) return shownValue(row) == QLatin1String("True") ? Qt::Checked : Qt::Unchecked;
    // Flags make Booleans checkable but not editable, so the delegate never builds a combo box for
    // them.
    if (role == EditorKindRole) return int(descriptor.kind);
    return {};
  }
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
      return shownValue(row);
    case ChoicesRole:
      return descriptor.kind == PropertyKind::Enum ? QVariant(choices(row)) : QVariant();
    case EditorKindRole:
      return int(descriptor.kind);
    default:
      return {};
  }
}

QString PropertyModel::shownValue(const Row &row) const {
  const Persistent *object = persistent();
  if (!object) return {};
  const PropertyDescriptor &descriptor = *row.descriptor;
  if (descriptor.kind == PropertyKind::Float) return floatText(descriptor, *object);
  const QString identifier = propertyText(descriptor, *object);
  if (descriptor.kind != PropertyKind::Enum) return identifier;
  const int ordinal = descriptor.get(*object).toInt();
  // For link pickers, ordinal 0 shows "无" and ordinal 1 shows the followed field's name. Any other
  // ordinal shows the raw identifier.
  if (linkPickerOf(descriptor.name) != LinkPicker::None) {
    if (ordinal == 0) return noLinkText();
    return ordinal == 1 ? linkShownText(*field_, identifier) : identifier;
  }
  const QStringList texts = enumerationTexts(descriptor.name);
  // For example, MONEYFLAGTYPE ordinal 2 shows "欧元€", while an ordinal outside the list shows the
  // identifier.
  return ordinal >= 0 && ordinal < texts.size() ? texts.at(ordinal) : identifier;
}

QStringList PropertyModel::choices(const Row &row) const {
  const PropertyDescriptor &descriptor = *row.descriptor;
  if (const LinkPicker picker = linkPickerOf(descriptor.name); picker != LinkPicker::None)
    return field_ ? linkChoices(picker, *field_) : QStringList();
  const QStringList texts = enumerationTexts(descriptor.name);
  // Enumerations without Chinese texts offer their raw names.
  return texts.isEmpty() ? descriptor.enumNames : texts;
}

Qt::ItemFlags PropertyModel::flags(const QModelIndex &index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const Row *row = rowAt(index);
  // The category row is enabled but neither selectable nor editable.
  if (!row) return Qt::ItemIsEnabled;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() != ValueColumn) return flags;
  // Booleans toggle through the check box rather than an editor, and name cells are only
  // selectable.
  if (isBooleanProperty(*row->descriptor)) return flags | Qt::ItemIsUserCheckable;
  return flags | Qt::ItemIsEditable;
}

bool PropertyModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  const Row *row = rowAt(index);
  Persistent *object = persistent();
  if (!row || !object || index.column() != ValueColumn) return false;
  // Because of this snapshot, choosing the current value again returns true but emits no changed.
  const QStringList before = valuesOf(*object);
  bool applied = false;
  // Checked stores 1 and any other state stores 0.
  if (role == Qt::CheckStateRole && isBooleanProperty(*row->descriptor)) {
    applied = row->descriptor->set(*object, value.value<Qt::CheckState>() == Qt::Checked ? 1 : 0);
  } else if (role == Qt::EditRole) {
    const QString text = value.toString();
    // Enumerations turn the text into an ordinal or a link, and other kinds are parsed from the
    // text.
    applied = row->descriptor->kind == PropertyKind::Enum ? applyChoice(*row, text) : applyText(*row, text);
  }
  if (!applied) return false;
  // Values are refreshed after every applied edit, even when nothing differs, so the view re-reads
  // what the setter stored.
  refreshValues();
  if (valuesOf(*object) != before) emit changed();
  return true;
}

bool PropertyModel::applyText(const Row &row, const QString &text) {
  // A refused text produces a message and false, so setData stops before refreshing.
  if (setPropertyText(*row.descriptor, *persistent(), text)) return true;
  refuse(row, text);
  return false;
}

bool PropertyModel::applyChoice(const Row &row, const QString &text) {
  const PropertyDescriptor &descriptor = *row.descriptor;
  if (const LinkPicker picker = linkPickerOf(descriptor.name); picker != LinkPicker::None) {
    // field_ is non-null here because setData has already found a property object through it.
    const LinkChoiceResult result = applyLinkChoice(picker, *field_, text);
    if (!result.error.isEmpty()) showError(result.error);
    return result.changed;
  }
  // The position in the same list the drop-down shows is the ordinal stored.
  const qsizetype ordinal = choices(row).indexOf(text);
  if (ordinal < 0) return false;  // a text that names no value changes nothing
  if (descriptor.set(*persistent(), int(ordinal))) return true;
  refuse(row, text);
  return false;
}

void PropertyModel::refuse(const Row &row, const QString &text) {
  showError(QStringLiteral("“%1”不是“%2”的有效值，保留原值。").arg(text, row.caption));
}

void PropertyModel::refreshValues() {
  if (!field_) return;
  const QModelIndex category = createIndex(0, NameColumn, kCategoryId);
  category_ = fieldDisplayName(*field_);  // the display name carries the component name's counter
  emit dataChanged(category, category);
  if (rows_.isEmpty()) return;
  // Only the value column is refreshed, because captions do not change while a field is shown.
  emit dataChanged(index(0, ValueColumn, category), index(int(rows_.size()) - 1, ValueColumn, category));
}

}  // namespace op
