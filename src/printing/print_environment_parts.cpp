/*
 * Fills environment pieces shared by window and headless printing: a window font as an item font,
 * and the singleton's global offset settings.
 */
#include "printing/print_environment_parts.h"

#include "core/globalsettings.h"

namespace op {

ItemFont windowItemFont(const QFont &font) {
  return ItemFont{font.family(),
                  font.pointSize() > 0 ? font.pointSize() : 9,
                  font.bold(),
                  font.italic(),
                  font.underline(),
                  font.strikeOut(),
                  0};
}

GlobalOffsetSettings currentGlobalOffset() {
  const GlobalSettings &global = GlobalSettings::instance();
  return {global.UseGlobalOffset(), global.GlobalOffsetX(), global.GlobalOffsetY(), global.GlobalOffsetUnit()};
}

}  // namespace op
