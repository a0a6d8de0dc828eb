#pragma once

#include <QString>

namespace op {
class TEditPanels;
}

namespace op::cli {

// --address TEXT of render and print: the recognised pieces of a shop order go into the fields with role
// numbers, as the address panel fills them; what was not found is said on stderr.
void fillFromAddressOption(TEditPanels &document, const QString &text);

}  // namespace op::cli
