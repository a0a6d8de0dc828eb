/*
 * Implements the check box: caption and checked state with change signals, exclusive check groups
 * resolved through the field's registry, and one print item showing a tick when checked.
 */
#include "controls/checkbox.h"

#include "document/class_registry.h"
#include "document/control_registry.h"
#include "document/field_print.h"
#include "document/printitem.h"

namespace op {

TPCostomCheckBox::TPCostomCheckBox(QObject *owner)
    : QelElementField(owner, defaultParts<TPCostomCheckBox, TPCheckBoxDesigned, TPCheckBoxPrintData>()) {
  setGeometry(QRect(0, 0, 25, 17));
}

void TPCostomCheckBox::setCaption(const QString &caption) {
  if (caption == caption_) return;
  caption_ = caption;
  emit captionChanged(caption_);
  emit changed();
}

void TPCostomCheckBox::setCheckedState(bool on) {
  if (on == checked_) return;
  checked_ = on;
  emit checkedChanged(checked_);
  emit changed();
}

void TPCostomCheckBox::setChecked(bool on) {
  // Unchecking, a call made while the group is being cleared, a group of 0 or below, or having no
  // registry all set the state directly.
  if (!on || clearingGroup_ || checkGroup_ <= 0 || !registry()) {
    setCheckedState(on);
    return;
  }
  // While the group is cleared this box ignores the exclusivity rule, then it is checked again.
  clearingGroup_ = true;
  // The class name has to match the one registered in registerCheckBoxClass, or no group is
  // cleared.
  registry()->clearCheckGroup(QStringLiteral("TQELCheckBox"), checkGroup_);
  clearingGroup_ = false;
  // Set after the clear, because the clear may have unchecked this box too.
  setCheckedState(true);
}

const PropertyTable &TPCheckBoxDesigned::publishedProperties() const {
  using T = TPCheckBoxDesigned;
  static const PropertyTable table =
      PropertyTableBuilder<T>()
          .textFieldHead()
          .text(QStringLiteral("LableCaption"), &T::LableCaption, &T::SetLableCaption)
          .integer(QStringLiteral("CheckGroup"), &T::CheckGroup, &T::SetCheckGroup)
          .boolean(QStringLiteral("BoDefaultCheck"), &T::BoDefaultCheck, &T::SetBoDefaultCheck)
          .dbStoreFlag()
          .build();
  return table;
}

std::unique_ptr<PrintItem> TPCheckBoxPrintData::GetPrinteData(int idx) {
  if (idx != 0) return nullptr;
  return std::make_unique<PrintItem>(fieldTextItem(box_, box_.isChecked() ? QStringLiteral("√") : QString()));
}

void registerCheckBoxClass() {
  registerFieldClass<TQELCheckBox>(QStringLiteral("TQELCheckBox"));
}

}  // namespace op
