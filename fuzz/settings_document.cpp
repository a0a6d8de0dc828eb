// The template settings document (custom data): read, set, update and read again, as opening a template,
// changing a setting and saving it do.

#include "document/settings_document.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString text = QString::fromUtf8(op::fuzz::bytesOf(data, size));
  namespace doc = op::settingsdoc;
  doc::getValue(text, QStringLiteral("BOEXPRSTR"));
  const QString set = doc::setValue(text, QStringLiteral("PrintCount"), QStringLiteral("3"), true);
  const QString updated = doc::updateValue(set, QStringLiteral("printcount"), QStringLiteral("4"));
  doc::getValue(updated, QStringLiteral("PRINTCOUNT"));
  doc::getValue(text, QStringLiteral("x"));  // back to the first text: its parsed form was replaced
  return 0;
}
