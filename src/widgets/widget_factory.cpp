/*
 * Builds the on-screen widget for each field of a document and finds the field again from a
 * widget. registerFieldWidgets fills a process-wide table that maps a QMetaObject class name to a
 * creator. createFieldWidget walks the field's meta-object chain from its own class up through its
 * bases and uses the first creator it finds. It then tags the widget with a property that holds a
 * guarded pointer to the field. FieldWidget follows its field through signal connections and
 * schedules its own deletion when the field is destroyed. The table must be filled before
 * createFieldWidget is called, or every field gets nullptr.
 */
#include "widgets/widget_factory.h"

#include <QHash>
#include <QMetaObject>

#include "controls/barcode_field.h"
#include "controls/checkbox.h"
#include "controls/combobox.h"
#include "controls/currency_edit.h"
#include "controls/currency_label.h"
#include "controls/date_edit.h"
#include "controls/edit.h"
#include "controls/grid.h"
#include "controls/image.h"
#include "controls/label.h"
#include "controls/line.h"
#include "controls/memo.h"
#include "controls/radiobutton.h"
#include "controls/shape.h"
#include "controls/zipcode_edit.h"
#include "document/field.h"
#include "widgets/barcode_widget.h"
#include "widgets/checkbox_widget.h"
#include "widgets/combobox_widget.h"
#include "widgets/currency_edit_widget.h"
#include "widgets/currency_label_widget.h"
#include "widgets/date_edit_widget.h"
#include "widgets/edit_widget.h"
#include "widgets/grid_widget.h"
#include "widgets/image_widget.h"
#include "widgets/label_widget.h"
#include "widgets/line_widget.h"
#include "widgets/memo_widget.h"
#include "widgets/radiobutton_widget.h"
#include "widgets/shape_widget.h"
#include "widgets/zipcode_widget.h"

namespace op {

FieldWidget::FieldWidget(QelField &field, QWidget *parent) : QWidget(parent), field_(&field) {
  setGeometry(field.geometry());
  setVisible(field.isVisible());
  QWidget::setFont(fieldScreenFont(field));
  // setGeometry is overloaded (a QRect, or four ints), so the lambda picks the QRect form for the
  // signal's argument.
  connect(&field, &QelField::geometryChanged, this, [this](const QRect &rect) { setGeometry(rect); });
  connect(&field, &QelField::visibilityChanged, this, &QWidget::setVisible);
  connect(&field, &QelField::fontChanged, this, [this] { fieldFontChanged(); });
  connect(&field, &QelField::changed, this, [this] { fieldChanged(); });
  // deleteLater rather than delete, so the widget is not destroyed during the field's own
  // destroyed emission; until then field_, a QPointer, already reads null.
  connect(&field, &QObject::destroyed, this, &QObject::deleteLater);
}

void FieldWidget::fieldFontChanged() {
  // The guard covers the time between the field's destruction and the pending deleteLater, when
  // field_ is null but the widget still exists.
  if (field_) QWidget::setFont(fieldScreenFont(*field_));
  update();
}

void FieldWidget::fieldChanged() {
  update();
}

// The point size comes from screenFontSize, not from the font record; only the face name and the
// four style flags are copied from the record.
QFont fieldScreenFont(const QelField &field) {
  QFont font(field.font().name, field.screenFontSize());
  font.setBold(field.font().bold);
  font.setItalic(field.font().italic);
  font.setUnderline(field.font().underLine);
  font.setStrikeOut(field.font().strikeOut);
  return font;
}

namespace {

// A function-local static, so the table exists on first use whatever the order of static
// initialisation across files.
QHash<QByteArray, FieldWidgetCreator> &creators() {
  static QHash<QByteArray, FieldWidgetCreator> table;
  return table;
}

}  // namespace

void registerFieldWidget(const char *className, FieldWidgetCreator creator) {
  // insert replaces any creator already stored under the same name, so registering twice keeps
  // only the last creator and adds no entry.
  creators().insert(QByteArray(className), std::move(creator));
}

// Lookups are by exact class name, so the order of these lines does not matter.
void registerFieldWidgets() {
  registerFieldWidget<TPCostomLabel, LabelWidget>();
  registerFieldWidget<TPCostomEdit, EditWidget>();
  registerFieldWidget<TQELMemo, MemoWidget>();
  registerFieldWidget<TPCostomCheckBox, CheckBoxWidget>();
  registerFieldWidget<TQELRadioButton, RadioButtonWidget>();
  registerFieldWidget<TPCostomComboBox, ComboBoxWidget>();
  registerFieldWidget<TPCostomCurrencyEdit, TQELCustomCurrencyEdit>();
  registerFieldWidget<TPCostomCurrencyLabel, TQELCustomCurrencyLabel>();
  registerFieldWidget<TPCostomImage, ImageWidget>();
  registerFieldWidget<TPCostomGrid, GridWidget>();
  registerFieldWidget<TPCustomDateEdit, DateEditWidget>();
  registerFieldWidget<TPCustomZipCodeEdit, ZipCodeWidget>();
  registerFieldWidget<TPCostomBarCode, BarcodeWidget>();
  registerFieldWidget<TPCostomLine, LineWidget>();
  registerFieldWidget<TPCostomShape, ShapeWidget>();
}

namespace {

// The property by which any field's widget, whatever its class, names its field.
constexpr const char *kFieldProperty = "opField";

}  // namespace

QWidget *createFieldWidget(QelField &field, QWidget *parent) {
  // For a field whose class derives from a registered class, its own name misses, the loop moves
  // to the superclass, and that creator is used; a class with no registered ancestor falls through
  // to nullptr.
  for (const QMetaObject *meta = field.metaObject(); meta; meta = meta->superClass()) {
    const auto it = creators().constFind(QByteArray(meta->className()));
    if (it == creators().constEnd()) continue;
    // The search stops at the first class that has a creator, even if that creator returns
    // nullptr; bases further up are not tried.
    QWidget *widget = (*it)(field, parent);
    // A QPointer is stored rather than a raw pointer, so fieldOfWidget yields null once the field
    // has been destroyed.
    if (widget) widget->setProperty(kFieldProperty, QVariant::fromValue(QPointer<QObject>(&field)));
    return widget;
  }
  return nullptr;
}

QelField *fieldOfWidget(const QWidget *widget) {
  // FieldWidget subclasses answer from their own member; only other widget types need the
  // property. qobject_cast on a null widget gives null, so the null check is needed only on the
  // property path.
  if (const auto *fieldWidget = qobject_cast<const FieldWidget *>(widget)) return fieldWidget->field();
  if (!widget) return nullptr;
  return qobject_cast<QelField *>(widget->property(kFieldProperty).value<QPointer<QObject>>().data());
}

}  // namespace op
