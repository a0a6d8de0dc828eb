/*
 * Implements the base field and the element field built on it. A registered field takes fresh
 * identity and instance identity from getId and joins whichever registry is current when it is
 * built; it keeps that pointer, so destruction leaves the same registry even after the design-mode
 * flag changes. setId and setName ask that registry before changing anything, and report a refusal
 * by returning false. The element field creates its property and print data objects on first
 * request through the factories in FieldParts.
 */
#include "document/field.h"

#include "core/ids.h"
#include "document/control_registry.h"
#include "document/designed.h"
#include "document/edit_panels.h"

namespace op {

QelField::QelField(QObject *owner, Registration registration) : QObject(owner) {
  if (registration == Registration::Registered) {
    id_ = getId();
    instanceId_ = getId();
    registry_ = &currentRegistry();
    registry_->registerControl(this);
  }
}

QelField::~QelField() {
  // The instance identity is used because id_ can change through setId; an unregistered field has
  // no registry and skips this.
  if (registry_) registry_->unregister(instanceId_);
}

QString QelField::className() const {
  const QString name = QString::fromLatin1(metaObject()->className());
  const qsizetype colons = name.lastIndexOf(QLatin1String("::"));
  // "op::X" gives "X"; a name without "::" is returned whole.
  return colons < 0 ? name : name.mid(colons + 2);
}

bool QelField::setId(const QString &id) {
  if (registry_ && registry_->identityInUse(id)) return false;
  const QString oldId = id_;
  id_ = id;
  // The old identity lets the registry move this field's index entries to the new one.
  if (registry_) registry_->identityChanged(this, oldId);
  return true;
}

bool QelField::setName(const QString &name) {
  // The field itself is excluded, so setting its current name again succeeds.
  if (registry_ && registry_->nameInUse(name, this)) return false;
  setObjectName(name);
  emit changed();
  return true;
}

void QelField::setLeft(int left) {
  // Each single-coordinate setter rebuilds the rectangle from the current values: setLeft(10) on
  // (0,0,50,20) gives (10,0,50,20).
  setGeometry(QRect(left, top(), width(), height()));
}
void QelField::setTop(int top) {
  setGeometry(QRect(left(), top, width(), height()));
}
void QelField::setWidth(int width) {
  setGeometry(QRect(left(), top(), width, height()));
}
void QelField::setHeight(int height) {
  setGeometry(QRect(left(), top(), width(), height));
}

void QelField::setGeometry(const QRect &rect) {
  // An equal rectangle emits nothing, so repeated setters cause no repaint.
  if (rect == geometry_) return;
  geometry_ = rect;
  emit geometryChanged(geometry_);
}

void QelField::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  emit visibilityChanged(visible_);
}

void QelField::notifyFont() {
  emit fontChanged();
  emit changed();
}

void QelField::setFontName(const QString &name) {
  font_.name = name;
  notifyFont();
}

void QelField::setFontSize(int size) {
  // Sizes of zero or below become 1.
  font_.size = qMax(1, size);
  notifyFont();
}

void QelField::setFontBold(bool on) {
  font_.bold = on;
  notifyFont();
}

void QelField::setFontItalic(bool on) {
  font_.italic = on;
  notifyFont();
}

void QelField::setFontUnderLine(bool on) {
  font_.underLine = on;
  notifyFont();
}

void QelField::setFontStrikeOut(bool on) {
  font_.strikeOut = on;
  notifyFont();
}

void QelField::setFontColor(int color) {
  font_.color = color;
  notifyFont();
}

void QelField::setFontExtStyle(int angle) {
  fontExtStyle_ = angle;
  emit changed();
}

void QelField::setTextStyle(int style) {
  textStyle_ = style;
  emit changed();
}

void QelField::setDbStoreFlag(int flag) {
  // Unlike the other setters, this one emits no signal.
  dbStoreFlag_ = flag;
}

TEditPanels *QelField::document() const {
  // Null when the parent is not a document, and panelSize() then returns an invalid size.
  return qobject_cast<TEditPanels *>(parent());
}

QSize QelField::panelSize() const {
  const TEditPanels *panels = document();
  return panels ? panels->panelSize() : QSize();
}

QelElementField::QelElementField(QObject *owner, FieldParts parts) : QelField(owner), parts_(parts) {}

// The property and print data objects go first, while the whole field still exists.
QelElementField::~QelElementField() {
  printData_.reset();
  design_.reset();
}

IQELDesign *QelElementField::GetDesign() {
  return designObject();
}

TQelBaseDesigned *QelElementField::designObject() {
  // A factory that returns null leaves design_ empty, so each later call asks the factory again.
  if (!design_) design_ = createDesign();
  return design_.get();
}

std::unique_ptr<TQelBaseDesigned> QelElementField::createDesign() {
  return parts_.design ? parts_.design(*this) : nullptr;
}

std::unique_ptr<TQelBasePrint> QelElementField::createPrintData() {
  return parts_.printData ? parts_.printData(*this) : nullptr;
}

IQELPrintData *QelElementField::GetPrintData() {
  // Created on first request, as with the design object.
  if (!printData_) printData_ = createPrintData();
  return printData_.get();
}

}  // namespace op
