#pragma once

#include <QList>
#include <QString>

namespace op {

class QelField;

// The template's own values that the design window edits or carries through: paper size, print offsets,
// the print layout (kept unchanged) and the formulas. Paper and offsets stay texts as typed.
struct DesignTemplateSettings {
  QString realWidth = QStringLiteral("1");   // REALWIDTH, millimetres
  QString realHeight = QStringLiteral("1");  // REALHEIGHT
  QString printLeft = QStringLiteral("0");   // PRINTLEFT
  QString printTop = QStringLiteral("0");    // PRINTTOP
  bool millimetres = false;                  // REALTYPE 1; pixels otherwise
  bool boUserPrintSetting = false;
  int printXCount = 1, printXWidth = 10, printYCount = 1, printYWidth = 10;
  QString exprStr;  // decoded formula text
  bool boExprStr = false;
};

// Reads the settings document (custom data) with the defaults of absent keys.
DesignTemplateSettings readDesignSettings(const QString &customText);

// Sets every data-bound field of `fields` from its four QELDATABIND_ keys; a field that fails is skipped.
void applyDesignBindings(const QString &customText, const QList<QelField *> &fields);

// The settings document on the skeleton text: the keys in their fixed order, every value upper-cased except
// the formula text (storage text form), then the four binding keys of each visible data-bound field of
// `fields`, in the fields' order.
QString buildSettingsDocument(const QString &skeletonText, const DesignTemplateSettings &settings,
                              const QList<QelField *> &fields);

}  // namespace op
