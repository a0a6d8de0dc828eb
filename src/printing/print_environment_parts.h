#pragma once
// Pieces of a print environment that the window and the headless commands fill the same way.

#include <QFont>

#include "document/printitem.h"
#include "printing/printonecopy.h"

namespace op {

// The font recorded for the window in a copy's background item (9 points when the font has no point size).
ItemFont windowItemFont(const QFont &font);

// The process-wide global offset as the print path takes it.
GlobalOffsetSettings currentGlobalOffset();

}  // namespace op
