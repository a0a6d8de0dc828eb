#pragma once

#include <QAbstractItemModel>
#include <QColor>
#include <QList>
#include <QPointer>

#include "document/field.h"
#include "document/properties.h"

namespace op {


// The rows of the property inspector for one field: a category row (the field's display name) and under it
// one row per persisted property of the field's property object, in published order, without the hidden
// ones. Column 0 is the caption, column 1 the value. Edits go through the property setters; a value that does
// not convert or that the field refuses is reported with a message and the old value stays.
class PropertyModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  enum Column { NameColumn = 0, ValueColumn = 1 };
  enum Role {
    PropertyNameRole = Qt::UserRole + 1,  // the property's own name
    HintRole,                             // the hint shown under the grid
    ChoicesRole,                          // the drop-down texts of an enumeration (QStringList)
    EditorKindRole,                       // the PropertyKind of the row (int)
  };

  explicit PropertyModel(QObject *parent = nullptr);

  // Shows the properties of `field`; nullptr clears the model.
  void setField(QelField *field);
  QelField *field() const { return field_.data(); }

  // The value row of `propertyName` (case-insensitive) in the value column; invalid when it has no row.
  QModelIndex indexOf(const QString &propertyName) const;
  // The property names of the rows, in order.
  QStringList propertyNames() const;

  QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
  QModelIndex parent(const QModelIndex &child) const override;
  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role) override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 signals:
  // A property of the field was changed by an edit.
  void changed();

 private:
  struct Row {
    const PropertyDescriptor *descriptor = nullptr;
    QString caption;
    QColor nameColor;  // invalid: the normal colour
  };

  Persistent *persistent() const;
  const Row *rowAt(const QModelIndex &index) const;
  QVariant rowData(const Row &row, int column, int role) const;
  QString shownValue(const Row &row) const;
  QStringList choices(const Row &row) const;
  bool applyText(const Row &row, const QString &text);
  bool applyChoice(const Row &row, const QString &text);
  void refuse(const Row &row, const QString &text);
  void refreshValues();
  void fieldDestroyed();

  QPointer<QelField> field_;
  QString category_;
  QList<Row> rows_;
  QList<QMetaObject::Connection> watches_;
};

// True for the properties whose value is a Boolean shown as a check box.
bool isBooleanProperty(const PropertyDescriptor &descriptor);

// The custom colour of a property caption in the inspector (marked groups of properties); invalid for the
// normal colour.
QColor propertyNameColor(const QString &caption);

}  // namespace op
