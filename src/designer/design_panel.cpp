/*
 * Implements the design panel as the host of its own DesignSurface. Fields are direct children of
 * the document, and each gets a widget on the panel, recorded in widgets_ as a hash from field to
 * guarded widget pointer. Creation goes through the class registry and addField. Bounds changes
 * are routed to the field rather than its widget, and destruction deletes both. While the surface
 * is active and rules are on, painting adds a dotted grid over the normal fill-in painting.
 */
#include "designer/design_panel.h"

#include <QPaintEvent>
#include <QPainter>

#include "document/class_registry.h"
#include "document/control_registry.h"
#include "document/edit_panels.h"
#include "document/field.h"
#include "widgets/widget_factory.h"

namespace op {

TQELDesignPanel::TQELDesignPanel(QWidget *parent) : FillInSurface(parent) {
  registerFieldWidgets();
  setFocusPolicy(Qt::ClickFocus);
  // The panel is both the surface's container and its host.
  surface_ = new DesignSurface(this, *this, this);
}

TQELDesignPanel::~TQELDesignPanel() {
  // Deleted here, while the panel is still whole, so the surface's destructor (which deactivates
  // it and removes its event filters) runs before the base classes go away; nulling it makes
  // paintEvent skip the grid.
  delete surface_;
  surface_ = nullptr;
}

void TQELDesignPanel::setDrawRules(bool on) {
  drawRules_ = on;
  update();
}

QWidget *TQELDesignPanel::addField(QelField &field) {
  QWidget *widget = createFieldWidget(field, this);
  if (!widget) return nullptr;
  widgets_.insert(&field, widget);
  // The entry is removed when the field is destroyed, so widgets_ keeps no key for a deleted
  // field; the QPointer value becomes null if the widget goes first.
  connect(&field, &QObject::destroyed, this, [this, key = &field] { widgets_.remove(key); });
  widget->setVisible(field.isVisible());
  emit field.changed();
  return widget;
}

QWidget *TQELDesignPanel::widgetOf(const QelField *field) const {
  // value() gives a null QPointer for an unknown field, so the result is then nullptr.
  return widgets_.value(field).data();
}

QelField *TQELDesignPanel::fieldOf(const QWidget *control) {
  return fieldOfWidget(control);
}

QList<QelField *> TQELDesignPanel::fields() const {
  if (!document()) return {};
  // Only direct children of the document count as fields; the list is empty when there is no
  // document.
  return document()->findChildren<QelField *>(QString(), Qt::FindDirectChildrenOnly);
}

QList<QelField *> TQELDesignPanel::selectedFields() const {
  QList<QelField *> chosen;
  for (QWidget *control : surface_->selected())
    if (QelField *field = fieldOf(control)) chosen << field;
  return chosen;
}

void TQELDesignPanel::clearFields() {
  // The selection is cleared first, so no widget is deleted while it is still listed as selected.
  surface_->clearSelection();
  for (QelField *field : fields()) {
    // The widget goes before its field; deleting the field then removes its hash entry through the
    // destroyed connection.
    delete widgetOf(field);
    delete field;
  }
  widgets_.clear();
}

QWidget *TQELDesignPanel::createControl(const QString &className, const QString &name, QWidget *) {
  if (!document()) return nullptr;
  QelField *field = ClassRegistry::instance().create(className, document());
  if (!field) return nullptr;
  field->setName(name);
  QWidget *widget = addField(*field);
  // A field whose class gives no widget is deleted again, so a failed create leaves no stray field
  // in the document.
  if (!widget) delete field;
  return widget;
}

bool TQELDesignPanel::nameInUse(const QString &name) const {
  for (QelField *field : fields())
    if (field->name().compare(name, Qt::CaseInsensitive) == 0) return true;
  return currentRegistry().nameInUse(name);
}

void TQELDesignPanel::setControlBounds(QWidget *control, const QRect &bounds) {
  // A field's widget is placed through its field, so the widget follows the model; other widgets
  // are placed directly.
  if (QelField *field = fieldOf(control))
    field->setGeometry(bounds);
  else
    control->setGeometry(bounds);
}

void TQELDesignPanel::destroyControl(QWidget *control) {
  QelField *field = fieldOf(control);
  // The field is looked up before the widget is deleted, because the lookup needs the live widget.
  delete control;
  delete field;
}

void TQELDesignPanel::paintEvent(QPaintEvent *event) {
  FillInSurface::paintEvent(event);
  if (!surface_ || !surface_->isActive() || !drawRules_) return;
  QPainter painter(this);
  painter.setClipRegion(event->region());
  drawRulesGrid(painter);
}

void TQELDesignPanel::drawRulesGrid(QPainter &painter) const {
  constexpr int kStep = 32;
  // Ceiling division, e.g. a width of 100 gives (100+31)/32 = 4 columns, and lines are drawn for k
  // = 0..4.
  const int columns = (width() + kStep - 1) / kStep, rows = (height() + kStep - 1) / kStep;
  // Two passes: light lines midway between cells (x = 16, 48, …), then darker lines on the
  // 32-pixel boundaries (x = 0, 32, 64, …).
  for (const auto &[offset, colour] : {std::pair{kStep / 2, QColor(0xF0, 0xF0, 0xF0)},
                                       std::pair{0, QColor(0xDD, 0xDD, 0xDD)}}) {
    painter.setPen(QPen(colour, 1, Qt::DotLine));
    for (int k = 0; k <= columns; ++k) painter.drawLine(kStep * k + offset, 0, kStep * k + offset, height());
    for (int k = 0; k <= rows; ++k) painter.drawLine(0, kStep * k + offset, width(), kStep * k + offset);
  }
}

}  // namespace op
