/*
 * Implements the list box: the shown entry is kept as an index into entries set at run time, and
 * it prints as one unrotated text item.
 */
#include "controls/combobox.h"

#include "document/class_registry.h"
#include "document/field_print.h"
#include "document/printitem.h"

namespace op {

TPCostomComboBox::TPCostomComboBox(QObject *owner)
    : QelElementField(owner, defaultParts<TPCostomComboBox, TPComboBoxDesigned, TPComboBoxPrintData>()) {
  setGeometry(QRect(0, 0, 145, 21));
}

void TPCostomComboBox::setItems(const QStringList &items) {
  const QString shown = text();
  items_ = items;
  // Example: showing "B", the new list {"B","C"} gives index 0, while {"C"} gives -1; an empty
  // shown text always gives -1.
  itemIndex_ = shown.isEmpty() ? -1 : int(items_.indexOf(shown));
  emit itemsChanged();
  emit textChanged();
  emit changed();
}

void TPCostomComboBox::setItemIndex(int index) {
  // Out-of-range indexes become -1, so with 3 entries setItemIndex(5) clears the choice, and if
  // nothing was shown it emits nothing.
  if (index < 0 || index >= items_.size()) index = -1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  emit textChanged();
  emit changed();
}

const PropertyTable &TPComboBoxDesigned::publishedProperties() const {
  using T = TPComboBoxDesigned;
  static const PropertyTable table = PropertyTableBuilder<T>().textFieldHead().build();
  return table;
}

// The list box's text is never turned: the item carries no rotation.
std::unique_ptr<PrintItem> TPComboBoxPrintData::GetPrinteData(int idx) {
  if (idx != 0) return nullptr;
  auto item = std::make_unique<PrintItem>(fieldTextItem(box_, box_.text()));
  // Overrides whatever rotation fieldTextItem filled in.
  item->HasFontExt = false;
  item->FontExtValue = 0;
  return item;
}

void registerComboBoxClass() {
  registerFieldClass<TQELComboBox>(QStringLiteral("TQELComboBox"));
}

}  // namespace op
