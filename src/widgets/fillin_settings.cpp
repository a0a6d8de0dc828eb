/*
 * Reads the fill-in settings out of a template's custom-data text, key by key through
 * settingsdoc::getValue. They go into two plain structs: one for the document's real size and
 * print offsets, and one for the window's print repeat counts and expression statements. Each
 * numeric key falls back to a fixed default when it is missing or is not an integer.
 */
#include "widgets/fillin_settings.h"

#include "core/base64.h"
#include "document/settings_document.h"

namespace op {

namespace {

int intValue(const QString &customData, const QString &key, int fallback) {
  bool ok = false;
  // Spaces around the value are trimmed before parsing, so " 12 " gives 12, while "abc" or an
  // empty value gives the fallback.
  const int value = settingsdoc::getValue(customData, key).trimmed().toInt(&ok);
  return ok ? value : fallback;
}

}  // namespace

FillInDocumentSettings readDocumentSettings(const QString &customData) {
  FillInDocumentSettings s;
  s.realWidth = intValue(customData, QStringLiteral("REALWIDTH"), 1);
  s.realHeight = intValue(customData, QStringLiteral("REALHEIGHT"), 1);
  s.printLeft = intValue(customData, QStringLiteral("PRINTLEFT"), 0);
  s.printTop = intValue(customData, QStringLiteral("PRINTTOP"), 0);
  // A missing REALTYPE gives -1, which applyCustomData treats like any value other than 1.
  s.printRealType = intValue(customData, QStringLiteral("REALTYPE"), -1);
  return s;
}

FillInWindowSettings readWindowSettings(const QString &customData) {
  FillInWindowSettings s;
  // A flag is true only for a stored 1; 0, 2 or a missing key all give false.
  s.boUserPrintSetting = intValue(customData, QStringLiteral("BOUSERPRINTSETTING"), 0) == 1;
  s.printXCount = intValue(customData, QStringLiteral("PRINTXCOUNT"), 1);
  s.printXWidth = intValue(customData, QStringLiteral("PRINTXWIDTH"), 10);
  s.printYCount = intValue(customData, QStringLiteral("PRINTYCOUNT"), 1);
  s.printYWidth = intValue(customData, QStringLiteral("PRINTYWIDTH"), 10);
  const QString stored = settingsdoc::getValue(customData, QStringLiteral("EXPRSTR"));
  // EXPRSTR is stored encoded and decoded by documentFromStorageText; an empty or missing value
  // stays an empty string without decoding.
  s.exprStr = stored.isEmpty() ? QString() : documentFromStorageText(stored);
  s.boExprStr = intValue(customData, QStringLiteral("BOEXPRSTR"), -1) == 1;
  return s;
}

}  // namespace op
