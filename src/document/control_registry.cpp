/*
 * Keeps a registry of live QelField pointers and lets code look them up by id, component name,
 * instance id or help text, or act on groups of them by class. fields_ keeps registration order.
 * Three multi-hashes map case-folded keys to fields, exactIds_ counts fields per exact id, and
 * entries_ holds each field's keys and its registration number. A lookup that finds several fields
 * returns the most recently registered one. Renames are followed through the field's
 * objectNameChanged signal. An id change is not followed automatically: the caller must report it
 * through identityChanged with the old id. Two process-wide registries, design and run, exist, and
 * a global flag picks which one currentRegistry returns.
 */
#include "document/control_registry.h"

#include <QVariant>

#include "document/designed.h"
#include "document/field.h"
#include "document/field_bindings.h"
#include "document/interfaces.h"

namespace op {

namespace {

// Names and identities are nearly always ASCII: those are folded here directly, which gives the same key
// as QString::toCaseFolded at a small part of its cost; anything else goes through Qt's tables.
QString foldedKey(const QString &text) {
  // key.data() is only taken on the first upper-case letter, so all-lowercase text is returned
  // without forcing a separate buffer. For example "AbC" becomes "abc".
  QString key = text;
  char16_t *folded = nullptr;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    // Any non-ASCII character restarts the whole text through toCaseFolded, discarding the partial
    // ASCII folding.
    if (c >= 0x80) return text.toCaseFolded();
    if (c < u'A' || c > u'Z') continue;
    if (!folded) folded = reinterpret_cast<char16_t *>(key.data());
    folded[i] = char16_t(c + (u'a' - u'A'));
  }
  return key;
}

QString idKeyOf(const QString &id) {
  // Ids are trimmed before folding, so " X1 " and "x1" share a key; exactIds_ still counts the
  // untrimmed original.
  return foldedKey(id.trimmed());
}

}  // namespace

// A null field is ignored. nextOrder_ only grows, which lets newest() prefer the later of two
// fields that share a key.
void ControlRegistry::registerControl(QelField *field) {
  if (!field) return;
  fields_.append(field);
  Entry entry;
  entry.order = nextOrder_++;
  entry.idKey = idKeyOf(field->GetID());
  entry.nameKey = foldedKey(field->name());
  entry.instanceKey = foldedKey(field->GetInstanceID());
  entry.nameWatch = QObject::connect(field, &QObject::objectNameChanged, field,
                                     [this, field](const QString &name) { renamed(field, name); });
  ++exactIds_[field->GetID()];
  byIdKey_.insert(entry.idKey, field);
  // Empty component names are not indexed, consistent with nameInUse treating them as never
  // clashing.
  if (!entry.nameKey.isEmpty()) byNameKey_.insert(entry.nameKey, field);
  byInstanceKey_.insert(entry.instanceKey, field);
  entries_.insert(field, entry);
}

// Looks the field up by folded instance id; if several share it, the newest one is removed. All
// its index entries and the rename connection go with it.
void ControlRegistry::unregister(const QString &instanceId) {
  const QString key = foldedKey(instanceId);
  QelField *field = newest(byInstanceKey_, key);
  if (!field) return;
  const Entry entry = entries_.take(field);
  QObject::disconnect(entry.nameWatch);
  if (--exactIds_[field->GetID()] <= 0) exactIds_.remove(field->GetID());
  byIdKey_.remove(entry.idKey, field);
  byNameKey_.remove(entry.nameKey, field);
  byInstanceKey_.remove(key, field);
  removeFromList(field);
}

// Fields usually leave in the order they came (a document destroys its children first to last) or in the
// reverse order: both ends are looked at before the list is searched.
void ControlRegistry::removeFromList(QelField *field) {
  // Fields leaving first-to-last hit this fast path; otherwise the list is scanned from the end,
  // which suits removal in reverse order.
  if (!fields_.isEmpty() && fields_.first() == field) {
    fields_.removeFirst();
    return;
  }
  for (qsizetype i = fields_.size() - 1; i >= 0; --i) {
    if (fields_.at(i) == field) {
      fields_.removeAt(i);
      return;
    }
  }
}

// Fields not in entries_ are ignored. The old name key is removed before the new one is inserted,
// so a field is never listed under two names.
void ControlRegistry::renamed(QelField *field, const QString &name) {
  const auto found = entries_.find(field);
  if (found == entries_.end()) return;
  byNameKey_.remove(found->nameKey, field);
  found->nameKey = foldedKey(name);
  if (!found->nameKey.isEmpty()) byNameKey_.insert(found->nameKey, field);
}

void ControlRegistry::identityChanged(QelField *field, const QString &oldId) {
  const auto found = entries_.find(field);
  if (found == entries_.end()) return;
  // oldId must be the exact id that was counted at registration, or the counts drift.
  if (--exactIds_[oldId] <= 0) exactIds_.remove(oldId);
  ++exactIds_[field->GetID()];
  byIdKey_.remove(found->idKey, field);
  found->idKey = idKeyOf(field->GetID());
  byIdKey_.insert(found->idKey, field);
}

// Walks all fields under the key and keeps the highest registration number: for orders 3 and 7 it
// returns the field registered seventh. A field missing from entries_ counts as order 0.
QelField *ControlRegistry::newest(const QMultiHash<QString, QelField *> &index, const QString &key) const {
  QelField *best = nullptr;
  quint64 bestOrder = 0;
  for (auto it = index.constFind(key); it != index.cend() && it.key() == key; ++it) {
    const auto entry = entries_.constFind(it.value());  // no copy of the entry
    const quint64 order = entry == entries_.cend() ? 0 : entry->order;
    if (!best || order > bestOrder) {
      best = it.value();
      bestOrder = order;
    }
  }
  return best;
}

// Exact and case-sensitive, unlike findById, which trims and folds.
bool ControlRegistry::identityInUse(const QString &id) const {
  return exactIds_.value(id) > 0;
}

// except lets a field check its own name without clashing with itself.
bool ControlRegistry::nameInUse(const QString &name, const QelField *except) const {
  if (name.isEmpty()) return false;  // fields without a component name never clash
  const QString key = foldedKey(name);
  for (auto it = byNameKey_.constFind(key); it != byNameKey_.cend() && it.key() == key; ++it)
    if (it.value() != except) return true;
  return false;
}

QelField *ControlRegistry::findById(const QString &id) const {
  return newest(byIdKey_, idKeyOf(id));
}

namespace {

IQELDesign *designOf(QelField *field) {
  IQELElment *element = query<IQELElment>(field);
  return element ? element->GetDesign() : nullptr;
}

}  // namespace

// Compared case-insensitively through toUpper. The scan runs from the last registered field, so
// the newest match wins. Fields without an element or design are skipped.
QelField *ControlRegistry::findByHelpText(const QString &text) const {
  const QString wanted = text.toUpper();
  for (qsizetype i = fields_.size() - 1; i >= 0; --i) {
    IQELDesign *design = designOf(fields_.at(i));
    if (design && design->GetHelpText().toUpper() == wanted) return fields_.at(i);
  }
  return nullptr;
}

// Fields that expose IQELElment are refreshed through it; the rest only emit changed().
void ControlRegistry::refreshClass(const QString &className) const {
  for (QelField *field : fields_) {
    if (field->className().compare(className, Qt::CaseInsensitive) != 0) continue;
    if (IQELElment *element = query<IQELElment>(field))
      element->QELRefresh();
    else
      emit field->changed();
  }
}

// Acts only when bindType is 2, and then only on fields whose bind type is 2. A changed bind name
// clears the old value before the name is set.
void ControlRegistry::rebind(int bindType, const QString &name) const {
  for (QelField *field : fields_) {
    IQELDataBind *bind = dataBindOf(field);
    if (!bind || bindType != 2 || bind->GetBindType() != 2) continue;
    if (bind->GetBindName() != name) bind->SetBindValue(QString());
    bind->SetBindName(name);
  }
}

// Column names and help texts are matched trimmed and upper-cased; if several columns match one
// field, the last one's value remains.
void ControlRegistry::fillFromRow(const QList<QPair<QString, QString>> &row) const {
  for (QelField *field : fields_) {
    IQELDataBind *bind = dataBindOf(field);
    if (!bind || bind->GetBindType() != 2) continue;
    const QString helpText = bind->GetBindHelpText().trimmed().toUpper();
    for (const auto &column : row)
      if (column.first.trimmed().toUpper() == helpText) bind->SetBindValue(column.second);
  }
}

// Fields lacking either dynamic property are left alone; only checked fields of the given group
// are unchecked.
void ControlRegistry::clearCheckGroup(const QString &className, int group) const {
  for (QelField *field : fields_) {
    if (field->className().compare(className, Qt::CaseInsensitive) != 0) continue;
    const QVariant fieldGroup = field->property("CheckGroup");
    const QVariant checked = field->property("Checked");
    if (!fieldGroup.isValid() || !checked.isValid()) continue;
    if (fieldGroup.toInt() == group && checked.toBool()) field->setProperty("Checked", false);
  }
}

namespace {
bool designMode = false;
}

// Function-local statics: each registry is created on first use and lives for the rest of the
// program.
ControlRegistry &designRegistry() {
  static ControlRegistry registry;
  return registry;
}

ControlRegistry &runRegistry() {
  static ControlRegistry registry;
  return registry;
}

bool isDesignMode() {
  return designMode;
}
void setDesignMode(bool on) {
  designMode = on;
}
// Fields registered while one mode is set stay in that mode's registry; flipping the flag later
// does not move them.
ControlRegistry &currentRegistry() {
  return designMode ? designRegistry() : runRegistry();
}

}  // namespace op
