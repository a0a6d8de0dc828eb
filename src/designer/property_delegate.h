#pragma once

#include <QStyledItemDelegate>

namespace op {

// In-place editors of the property inspector's value column: a drop-down list for enumerations (the choice
// is applied as soon as it is made), a line edit for texts and numbers. Booleans are check boxes drawn and
// toggled by the item itself. Every row is 20 pixels high.
class PropertyDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
  void setEditorData(QWidget *editor, const QModelIndex &index) const override;
  void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

 protected:
  // A name with a colour of its own keeps it on the selected row too.
  void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

}  // namespace op
