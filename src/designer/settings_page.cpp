/*
 * Attaches the page to a field and fills its controls under the loading flag.
 */
#include "designer/settings_page.h"

namespace op {

void SettingsPage::setField(QelField *field) {
  field_ = field;
  // A null field only clears field_; the page keeps whatever its controls last showed and fill()
  // is not called.
  if (!field) return;
  // The flag is up only while fill() runs, so a page can tell its own control updates from user
  // edits and skip writing them back.
  loading_ = true;
  fill();
  loading_ = false;
}

}  // namespace op
