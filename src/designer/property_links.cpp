/*
 * Implements the inspector's link pickers. A field's property object is reached through
 * IQELElment, then IQELDesign, then Persistent. A link is stored as the followed field's ID in
 * DateLinkId, and a field's own ID is read from ControlId. linkChoices lists candidates from the
 * field's registry, or from the current one when the field has none. applyLinkChoice turns a
 * chosen display name back into a field with findByHelpText and checks by picker kind. Date and
 * text edits walk the whole chain of links, currency labels check only the chosen field, and
 * currency edits are linked without a check.
 */
#include "designer/property_links.h"

#include <QSet>

#include "controls/currency_edit.h"
#include "controls/currency_label.h"
#include "controls/date_edit.h"
#include "controls/edit.h"
#include "document/control_registry.h"
#include "document/field.h"
#include "document/interfaces.h"
#include "document/properties.h"

namespace op {

namespace {

const QString kLinkIdProperty = QStringLiteral("DateLinkId");
const QString kOwnIdProperty = QStringLiteral("ControlId");

// A null at any step gives null, so a field without a property object publishes nothing and every
// property reads as empty.
Persistent *persistentOf(const QelField &field) {
  IQELElment *element = query<IQELElment>(const_cast<QelField *>(&field));
  IQELDesign *design = element ? element->GetDesign() : nullptr;
  return design ? design->GetPersistent() : nullptr;
}

bool publishes(const QelField &field, const QString &property) {
  const Persistent *object = persistentOf(field);
  return object && findProperty(object->publishedProperties(), property);
}

QString propertyOf(const QelField &field, const QString &property) {
  const Persistent *object = persistentOf(field);
  return object ? propertyText(*object, property) : QString();
}

void setLinkId(QelField &field, const QString &id) {
  // The write happens only when the property object publishes DateLinkId; otherwise the call does
  // nothing.
  if (Persistent *object = persistentOf(field); object && findProperty(object->publishedProperties(), kLinkIdProperty))
    setPropertyText(*object, kLinkIdProperty, id);
}

ControlRegistry &registryOf(const QelField &field) {
  return field.registry() ? *field.registry() : currentRegistry();
}

bool isCandidate(LinkPicker picker, const QelField *field) {
  switch (picker) {
    case LinkPicker::DateEdit:
      // qobject_cast gives nullptr for any other control type, which converts to false.
      return qobject_cast<const TQELDateEdit *>(field);
    case LinkPicker::Edit:
      return qobject_cast<const TQELEdit *>(field);
    case LinkPicker::CurrencyLabel:
      return qobject_cast<const TQELCurrencyLabel *>(field);
    case LinkPicker::CurrencyEdit:
      return qobject_cast<const TQELCurrencyEdit *>(field);
    case LinkPicker::None:
      break;
  }
  return false;
}

// Only these two kinds drop the inspected field from its own choices.
bool sameKind(LinkPicker picker) { return picker == LinkPicker::DateEdit || picker == LinkPicker::Edit; }

// Leading and trailing spaces are trimmed and case is ignored, so " ab " matches "AB".
bool sameId(const QString &a, const QString &b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

// Walks the links from `chosen` onwards. Answers the field whose link points back at `ownId`, or nullptr when
// the chain runs out (or meets a stored loop that does not pass through the inspected field). `broken` is set
// when a field on the way cannot carry a link at all.
const QelField *fieldLinkingBack(const QelField &chosen, const QString &ownId, bool &broken) {
  // The visited set ends stored loops. A chain B→C→B that never reaches the inspected field stops
  // with nullptr instead of spinning forever.
  QSet<const QelField *> visited;
  const QelField *current = &chosen;
  while (current && !visited.contains(current)) {
    visited.insert(current);
    const QString linkId = propertyOf(*current, kLinkIdProperty);
    // An empty own ID never matches. For example, with own ID "E1", chosen B linking to C and C
    // linking to "e1 ", the walk returns C and the refusal names C.
    if (!ownId.trimmed().isEmpty() && sameId(linkId, ownId)) return current;
    // A field that cannot hold a link stops the walk, and the caller then changes nothing and
    // shows no message.
    if (!publishes(*current, kLinkIdProperty)) {
      broken = true;
      return nullptr;
    }
    // The next field is looked up by the current field's stored link in the chosen field's
    // registry. An ID that names no field ends the loop.
    current = registryOf(chosen).findById(linkId);
  }
  return nullptr;
}

LinkChoiceResult linkFollowingChain(QelField &inspected, const QelField &chosen) {
  bool broken = false;
  if (const QelField *back = fieldLinkingBack(chosen, propertyOf(inspected, kOwnIdProperty), broken))
    return {false, linkCycleMessage(fieldDisplayName(*back))};
  // A broken chain gives the default result: not changed, and no error.
  if (broken) return {};
  setLinkId(inspected, chosen.GetID());
  return {true, {}};
}

LinkChoiceResult linkUnlessBack(QelField &inspected, const QelField &chosen) {
  const QString ownId = propertyOf(inspected, kOwnIdProperty);
  // Only one step is checked here: whether the chosen field itself already links to the inspected
  // one.
  if (publishes(chosen, kLinkIdProperty) && !ownId.trimmed().isEmpty() &&
      sameId(propertyOf(chosen, kLinkIdProperty), ownId))
    return {false, linkCycleMessage(fieldDisplayName(chosen))};
  setLinkId(inspected, chosen.GetID());
  return {true, {}};
}

}  // namespace

LinkPicker linkPickerOf(const QString &propertyName) {
  // Trimming and upper-casing let "QelDateEditLink " select the date picker.
  const QString name = propertyName.trimmed().toUpper();
  if (name == QLatin1String("QELDATEEDITLINK")) return LinkPicker::DateEdit;
  if (name == QLatin1String("QELEDITLINK")) return LinkPicker::Edit;
  if (name == QLatin1String("QELCURRENCYLINK")) return LinkPicker::CurrencyLabel;
  if (name == QLatin1String("QELCURRENCYEDITLINK")) return LinkPicker::CurrencyEdit;
  return LinkPicker::None;
}

QString noLinkText() { return QStringLiteral("无"); }

QString fieldDisplayName(const QelField &field) {
  IQELElment *element = query<IQELElment>(const_cast<QelField *>(&field));
  IQELDesign *design = element ? element->GetDesign() : nullptr;
  return design ? design->GetHelpText() : QString();
}

QStringList linkChoices(LinkPicker picker, const QelField &inspected) {
  QStringList choices{noLinkText()};
  for (const QelField *field : registryOf(inspected).fields()) {
    if (!isCandidate(picker, field)) continue;
    if (sameKind(picker) && field == &inspected) continue;
    choices.append(fieldDisplayName(*field));
  }
  return choices;
}

QString linkShownText(const QelField &inspected, const QString &identifier) {
  // The followed field is found by the stored DateLinkId. `identifier` is shown only when that ID
  // names no field in the registry.
  const QelField *linked = registryOf(inspected).findById(propertyOf(inspected, kLinkIdProperty));
  return linked ? fieldDisplayName(*linked) : identifier;
}

LinkChoiceResult applyLinkChoice(LinkPicker picker, QelField &inspected, const QString &text) {
  if (picker == LinkPicker::None) return {};
  try {
    // Unlinking needs DateLinkId to be published. Without it, "无" reports no change.
    if (text == noLinkText()) {
      if (!publishes(inspected, kLinkIdProperty)) return {};
      setLinkId(inspected, QString());
      return {true, {}};
    }
    // A display name the registry does not resolve leaves the link unchanged.
    const QelField *chosen = registryOf(inspected).findByHelpText(text);
    if (!chosen) return {};
    switch (picker) {
      case LinkPicker::DateEdit:
      case LinkPicker::Edit:
        return linkFollowingChain(inspected, *chosen);
      case LinkPicker::CurrencyLabel:
        return linkUnlessBack(inspected, *chosen);
      case LinkPicker::CurrencyEdit:
        // Currency edits are linked with no cycle check at all.
        setLinkId(inspected, chosen->GetID());
        return {true, {}};
      case LinkPicker::None:
        break;
    }
  } catch (...) {
    // a field that fails while linking leaves the link as it was
  }
  return {};
}

QString linkCycleMessage(const QString &displayName) {
  // The \r\n breaks and the leading spaces lay the refusal out over three indented lines.
  return QStringLiteral("错误:\r\n      [%1]已经被设置为关联组件\r\n      不能相互设置为关联组件").arg(displayName);
}

}  // namespace op
