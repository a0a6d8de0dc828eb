/*
 * Creates and feeds the in-place editors of the property model's value column. createEditor reads
 * the row's EditorKindRole: an enumeration gets a combo box filled from ChoicesRole, and anything
 * else gets a frameless line edit. setEditorData and setModelData move the EditRole text into and
 * out of whichever editor was made. setModelData writes nothing when the text is unchanged, so the
 * model's setters and refresh do not run.
 */
#include "designer/property_delegate.h"

#include <QComboBox>
#include <QLineEdit>

#include "designer/property_model.h"

namespace op {

namespace {

constexpr int kRowHeight = 20;

bool isEnumeration(const QModelIndex &index) {
  return index.data(PropertyModel::EditorKindRole).toInt() == int(PropertyKind::Enum);
}

}  // namespace

QWidget *PropertyDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const {
  // Only value cells get an editor. The grid's view sends edits that start on a property's name
  // cell to the value cell of the same row.
  if (index.column() != PropertyModel::ValueColumn) return nullptr;
  if (isEnumeration(index)) {
    auto *combo = new QComboBox(parent);
    combo->addItems(index.data(PropertyModel::ChoicesRole).toStringList());
    // The choice is committed and the editor closed in one step, so picking an item applies it
    // without leaving the cell.
    connect(combo, &QComboBox::activated, this, [this, combo] {
      emit const_cast<PropertyDelegate *>(this)->commitData(combo);
      emit const_cast<PropertyDelegate *>(this)->closeEditor(combo);
    });
    return combo;
  }
  auto *edit = new QLineEdit(parent);
  edit->setFrame(false);
  return edit;
}

void PropertyDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const {
  const QString value = index.data(Qt::EditRole).toString();
  if (auto *combo = qobject_cast<QComboBox *>(editor)) {
    // The blocker keeps this programmatic selection from emitting the combo's index signals.
    // findText gives -1 when the stored text is not among the choices, which leaves nothing
    // selected.
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(combo->findText(value));
  } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
    edit->setText(value);
  }
}

void PropertyDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const {
  QString text;
  if (auto *combo = qobject_cast<QComboBox *>(editor)) {
    // An index of -1 means the shown value was not a choice and the user picked nothing, so
    // nothing is written.
    if (combo->currentIndex() < 0) return;
    text = combo->currentText();
  } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
    text = edit->text();
  } else {
    return;
  }
  if (text == index.data(Qt::EditRole).toString()) return;  // nothing was edited
  model->setData(index, text, Qt::EditRole);
}

void PropertyDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  const QVariant color = index.data(Qt::ForegroundRole);
  // The model gives ForegroundRole only to name cells with a custom colour. Without this, the
  // grid's black highlighted text would replace that colour on the selected row.
  if (color.canConvert<QColor>()) option->palette.setColor(QPalette::HighlightedText, color.value<QColor>());
}

QSize PropertyDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  // The height is forced whatever the base computes, which matches the grid's uniform row heights.
  size.setHeight(kRowHeight);
  return size;
}

}  // namespace op
