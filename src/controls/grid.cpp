/*
 * Frame field with a 65 by 65 default size and all four border flags on. Its property object
 * publishes the flags between placement and names. Every border setter goes through one helper
 * that signals only on a real change.
 */
#include "controls/grid.h"

#include "document/class_registry.h"
#include "document/printitem.h"

namespace op {

TPCostomGrid::TPCostomGrid(QObject *owner)
    : QelElementField(owner, defaultParts<TPCostomGrid, TPGridDesigned, TPGridPrintData>()) {
  setGeometry(QRect(0, 0, 65, 65));
}

// The four public setters share this check through the member reference. Setting a border to the
// value it already has emits no changed signal.
void TPCostomGrid::setBorder(bool &border, bool on) {
  if (border == on) return;
  border = on;
  emit changed();
}

void TPCostomGrid::setBoLeft(bool on) {
  setBorder(boLeft_, on);
}
void TPCostomGrid::setBoTop(bool on) {
  setBorder(boTop_, on);
}
void TPCostomGrid::setBoRight(bool on) {
  setBorder(boRight_, on);
}
void TPCostomGrid::setBoBottom(bool on) {
  setBorder(boBottom_, on);
}

const PropertyTable &TPGridDesigned::publishedProperties() const {
  using T = TPGridDesigned;
  // The table is built on the first call and shared by every grid's property object after that.
  static const PropertyTable table = PropertyTableBuilder<T>()
                                         .placement()
                                         .boolean(QStringLiteral("BoLeft"), &T::BoLeft, &T::SetBoLeft)
                                         .boolean(QStringLiteral("BoTop"), &T::BoTop, &T::SetBoTop)
                                         .boolean(QStringLiteral("BoRight"), &T::BoRight, &T::SetBoRight)
                                         .boolean(QStringLiteral("BoBottom"), &T::BoBottom, &T::SetBoBottom)
                                         .names()
                                         .build();
  return table;
}

void registerGridClass() {
  registerFieldClass<TQELGrid>(QStringLiteral("TQELGrid"));
}

}  // namespace op
