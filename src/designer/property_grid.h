#pragma once

#include <QWidget>

class QLabel;
class QTreeView;

namespace op {

class QelField;
class PropertyModel;

// The property grid of the design window, with the hint line under it. It stands alone:
//
//   PropertyGrid inspector;
//   inspector.setField(field);   // on every selection change; nullptr (or clear()) empties the grid
//   connect(&inspector, &PropertyGrid::changed, ...);  // after every edit that changed the field:
//                                                           // take an undo snapshot, mark the template modified
//
// The grid lists the field's persisted properties under one category (the field's display name) with their
// Chinese captions, in published order, without the hidden ones; Booleans are check boxes, enumerations and
// link pickers drop-down lists. It follows changes made elsewhere (moving the field on the surface) by itself
// and empties itself when the field is deleted.
class PropertyGrid : public QWidget {
  Q_OBJECT

 public:
  explicit PropertyGrid(QWidget *parent = nullptr);

  void setField(QelField *field);
  void clear() { setField(nullptr); }
  QelField *field() const;

  // The hint of the property last pressed or moved to; empty when it has none.
  QString hintText() const;

  QTreeView *view() const { return view_; }
  PropertyModel *model() const { return model_; }

 signals:
  void changed();

 private:
  void showHint(const QModelIndex &index);
  void afterReset();

  PropertyModel *model_;
  QTreeView *view_;
  QLabel *hint_;
};

}  // namespace op
