/*
 * Converts between the template's settings document and DesignTemplateSettings. Reading goes
 * through the fill-in readers for the document part and the window part, and bindings go through
 * the shared stored-binding reader. Writing starts from a skeleton XML text with a Root element.
 * It appends one element per key, holding its value in a VALUE attribute, and then the binding
 * keys of each visible data-bound field.
 */
#include "designer/design_settings.h"

#include "core/base64.h"
#include "document/field.h"
#include "document/field_bindings.h"
#include "document/interfaces.h"
#include "document/settings_document.h"
#include "document/xml_tree.h"
#include "widgets/fillin_settings.h"

namespace op {

namespace {

QString bindKey(const QelField &field, const char *suffix) {
  // E.g. a field id "Edit1" with suffix "DataBindName" gives "QELDataBind_Edit1DataBindName",
  // which is upper-cased when written as an element name.
  return QStringLiteral("QELDataBind_") + field.GetID() + QLatin1String(suffix);
}

}  // namespace

DesignTemplateSettings readDesignSettings(const QString &customText) {
  const FillInDocumentSettings document = readDocumentSettings(customText);
  const FillInWindowSettings window = readWindowSettings(customText);
  DesignTemplateSettings s;
  // The numbers become texts here; a printRealType of 1 means millimetres, and any other value
  // means pixels.
  s.realWidth = QString::number(document.realWidth);
  s.realHeight = QString::number(document.realHeight);
  s.printLeft = QString::number(document.printLeft);
  s.printTop = QString::number(document.printTop);
  s.millimetres = document.printRealType == 1;
  s.boUserPrintSetting = window.boUserPrintSetting;
  s.printXCount = window.printXCount;
  s.printXWidth = window.printXWidth;
  s.printYCount = window.printYCount;
  s.printYWidth = window.printYWidth;
  s.exprStr = window.exprStr;
  s.boExprStr = window.boExprStr;
  return s;
}

void applyDesignBindings(const QString &customText, const QList<QelField *> &fields) {
  // Forwards to the shared reader, which takes the same two arguments in the other order.
  applyStoredBindings(fields, customText);
}

QString buildSettingsDocument(const QString &skeletonText, const DesignTemplateSettings &s,
                              const QList<QelField *> &fields) {
  XmlDocument document = parseXml(skeletonText);
  // The skeleton must have a Root element; new keys are appended after whatever children it
  // already holds.
  requireRootElement(document, QStringLiteral("Root"));
  const auto add = [&document](const QString &key, const QString &value, bool upperCase = true) {
    if (!isXmlName(key.toUpper())) return;  // an identity that cannot name an element gets no keys
    // Element names are always upper-cased, e.g. "PrintXCount" becomes PRINTXCOUNT.
    document.root.appendChild(key.toUpper()).setAttribute(QStringLiteral("VALUE"), upperCase ? value.toUpper() : value);
  };
  // Booleans are written as "1" or "0".
  const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
  add(QStringLiteral("REALWIDTH"), s.realWidth);
  add(QStringLiteral("REALHEIGHT"), s.realHeight);
  add(QStringLiteral("PRINTLEFT"), s.printLeft);
  add(QStringLiteral("PRINTTOP"), s.printTop);
  add(QStringLiteral("REALTYPE"), flag(s.millimetres));
  add(QStringLiteral("BoUserPrintSetting"), flag(s.boUserPrintSetting));
  add(QStringLiteral("PrintXCount"), QString::number(s.printXCount));
  add(QStringLiteral("PrintXWidth"), QString::number(s.printXWidth));
  add(QStringLiteral("PrintYCount"), QString::number(s.printYCount));
  add(QStringLiteral("PrintYWidth"), QString::number(s.printYWidth));
  add(QStringLiteral("ExprStr"), documentToStorageText(s.exprStr), false);
  add(QStringLiteral("BoExprStr"), flag(s.boExprStr));
  add(QStringLiteral("ExprVer"), QStringLiteral("1"));
  for (QelField *field : fields) {
    // dataBindOf is asked only for visible fields; a hidden field or a null interface writes no
    // keys.
    IQELDataBind *bind = field->isVisible() ? dataBindOf(field) : nullptr;
    if (!bind) continue;
    add(bindKey(*field, "DataBindType"), QString::number(bind->GetBindType()));
    add(bindKey(*field, "DataBindName"), bind->GetBindName());
    add(bindKey(*field, "DataBindTable"), bind->GetBindTable());
    add(bindKey(*field, "DataBindHelpName"), bind->GetBindHelpText());
  }
  return serializeXml(document);
}

}  // namespace op
