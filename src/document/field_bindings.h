#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace op {

class IQELDataBind;
class QelField;

// The binding side of a field's design object; nullptr for a field that takes no binding.
IQELDataBind *dataBindOf(QelField *field);

// The four data-binding keys of a field in a template's custom data, where the designer keeps them:
// "QELDATABIND_" + identity (upper case) + the suffix.
struct FieldBindingSettings {
  int bindType = -1;
  QString bindName, bindTable, bindHelpText;
};
FieldBindingSettings readBindingSettings(const QString &customData, const QString &fieldId);

// Gives `field` the binding its template keeps; nullopt, and nothing changed, for a field that takes none
// or whose binding cannot be set.
std::optional<FieldBindingSettings> applyStoredBinding(QelField *field, const QString &customData);
// The same for every field of a template.
void applyStoredBindings(const QList<QelField *> &fields, const QString &customData);

}  // namespace op
