/*
 * Reads a field's stored data binding from a template's custom data and hands it to the field's
 * design object. readBindingSettings builds four keys from the field identity and reads each with
 * settingsdoc::getValue; applyStoredBinding finds the field's IQELDataBind through dataBindOf and
 * sets all four values; applyStoredBindings repeats that for a list.
 */
#include "document/field_bindings.h"

#include <exception>

#include "document/field.h"
#include "document/interfaces.h"
#include "document/settings_document.h"

namespace op {

IQELDataBind *dataBindOf(QelField *field) {
  auto *element = dynamic_cast<IQELElment *>(field);
  return element ? query<IQELDataBind>(element->GetDesign()) : nullptr;
}

FieldBindingSettings readBindingSettings(const QString &customData, const QString &fieldId) {
  // Upper-casing the identity makes "ab" and "AB" read the same keys, such as QELDATABIND_AB
  // followed by DATABINDNAME.
  const QString prefix = QStringLiteral("QELDATABIND_") + fieldId.toUpper();
  FieldBindingSettings s;
  bool ok = false;
  const int type = settingsdoc::getValue(customData, prefix + QStringLiteral("DATABINDTYPE")).trimmed().toInt(&ok);
  // Missing or non-numeric type text gives -1, the struct's default; " 3 " trims to 3.
  s.bindType = ok ? type : -1;
  s.bindName = settingsdoc::getValue(customData, prefix + QStringLiteral("DATABINDNAME"));
  s.bindTable = settingsdoc::getValue(customData, prefix + QStringLiteral("DATABINDTABLE"));
  s.bindHelpText = settingsdoc::getValue(customData, prefix + QStringLiteral("DATABINDHELPNAME"));
  return s;
}

std::optional<FieldBindingSettings> applyStoredBinding(QelField *field, const QString &customData) {
  IQELDataBind *bind = dataBindOf(field);
  if (!bind) return std::nullopt;
  try {
    const FieldBindingSettings s = readBindingSettings(customData, field->GetID());
    bind->SetBindType(s.bindType);
    bind->SetBindName(s.bindName);
    bind->SetBindTable(s.bindTable);
    bind->SetBindHelpText(s.bindHelpText);
    return s;
  } catch (const std::exception &) {
    return std::nullopt;  // a field whose binding cannot be set keeps its own
  }
}

void applyStoredBindings(const QList<QelField *> &fields, const QString &customData) {
  for (QelField *field : fields) applyStoredBinding(field, customData);
}

}  // namespace op
