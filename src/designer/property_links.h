#pragma once

#include <QString>
#include <QStringList>

namespace op {

class QelField;

// The link pickers of the property inspector: a field follows another field of a given kind through the
// DateLinkId of its property object. The picker shows "无" or the followed field's display name, lists "无"
// and the candidate fields of the live registry, and refuses a choice that would make two fields follow
// each other.
enum class LinkPicker {
  None,              // not a link property
  DateEdit,          // QELDateEditLink: another date edit
  Edit,              // QELEditLink: another text edit
  CurrencyLabel,     // QELCurrencyLink: a money label
  CurrencyEdit,      // QELCurrencyEditLink: a money edit
};

// The picker of a property name (case-insensitive); None for other properties.
LinkPicker linkPickerOf(const QString &propertyName);

// The text meaning "no link".
QString noLinkText();

// "无" followed by the display names of the candidate fields in registry order; a field never lists itself
// among the date edits and text edits it may follow.
QStringList linkChoices(LinkPicker picker, const QelField &inspected);

// The shown text of a link property: the followed field's display name while one is found, else `identifier`.
QString linkShownText(const QelField &inspected, const QString &identifier);

// The outcome of applying a chosen text.
struct LinkChoiceResult {
  bool changed = false;
  QString error;  // the refusal shown to the user; empty when nothing was refused
};

// Applies a chosen text: "无" unlinks; a display name links after the cycle checks; other texts change nothing.
LinkChoiceResult applyLinkChoice(LinkPicker picker, QelField &inspected, const QString &text);

// The refusal naming the field that already follows the inspected one.
QString linkCycleMessage(const QString &displayName);

// The display name of a field (its property object's help text); empty for a field without one.
QString fieldDisplayName(const QelField &field);

}  // namespace op
