/*
 * Radio-button page for the field's database storage flag. It creates one button per entry from
 * captions::dbStoreFlagChoices and uses the flag value as the button id. fill checks the stored
 * flag, and a click stores the clicked id at once.
 */
#include "designer/page_role.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

#include "designer/page_layout.h"
#include "document/captions.h"

namespace op {

RolePage::RolePage(QWidget *parent) : SettingsPage(parent), roles_(new QButtonGroup(this)) {
  auto *layout = new QVBoxLayout(this);
  for (const auto &[role, text] : captions::dbStoreFlagChoices()) {
    auto *button = new QRadioButton(text, this);
    roles_->addButton(button, role);
    layout->addWidget(button);
  }
  layout->addStretch(1);
  connect(roles_, &QButtonGroup::idClicked, this, &RolePage::choose);
}

bool RolePage::accepts(QelField &field) const { return designOf<IQELDBStore>(&field); }

void RolePage::fill() {
  // A stored flag with no button leaves every button unchecked.
  if (IQELDBStore *store = design<IQELDBStore>()) checkOnly(roles_, store->GetDbStoreFlag());
}

void RolePage::choose(int role) {
  IQELDBStore *store = design<IQELDBStore>();
  // Nothing is written while the page is loading or when the field has no store design.
  if (loading() || !store) return;
  store->SetDbStoreFlag(role);
  written();
}

}  // namespace op
