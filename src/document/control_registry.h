#pragma once

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QMultiHash>
#include <QPair>
#include <QString>

namespace op {

class QelField;

// An ordered list of live fields. Look-ups find the most recently registered field first. Identities and
// names are indexed, so that a look-up does not walk the list: loading a template looks up every field.
class ControlRegistry {
 public:
  ControlRegistry() = default;
  ControlRegistry(const ControlRegistry &) = delete;
  ControlRegistry &operator=(const ControlRegistry &) = delete;

  const QList<QelField *> &fields() const { return fields_; }

  void registerControl(QelField *field);
  // Removes the last field whose instance identity equals `instanceId` (case-insensitive).
  void unregister(const QString &instanceId);

  // True when a field's identity equals `id` exactly (case-sensitive).
  bool identityInUse(const QString &id) const;
  // True when a field other than `except` has the component name `name` in any letter case (never for "").
  bool nameInUse(const QString &name, const QelField *except = nullptr) const;

  // Identities compared trimmed and upper-cased; newest first.
  QelField *findById(const QString &id) const;
  // The property object's display name (GetHelpText) compared upper-cased; newest first.
  QelField *findByHelpText(const QString &text) const;

  // Asks every field of class `className` (case-insensitive) to repaint.
  void refreshClass(const QString &className) const;
  // Data-source rename: fields bound to a column (bind type 2) take `name`; a changed name clears the value.
  void rebind(int bindType, const QString &name) const;
  // Fills every field bound to a column from the current row: (column name, value text) pairs, names
  // compared trimmed and upper-cased with the field's BindHelpText.
  void fillFromRow(const QList<QPair<QString, QString>> &row) const;
  // Sets Checked false on every field of `className` in check group `group` that is checked.
  void clearCheckGroup(const QString &className, int group) const;

  // A registered field tells its registry that its identity changed from `oldId`.
  void identityChanged(QelField *field, const QString &oldId);

 private:
  struct Entry {
    quint64 order = 0;  // registration order: larger is newer
    QString idKey;
    QString nameKey;
    QString instanceKey;
    QMetaObject::Connection nameWatch;
  };

  void renamed(QelField *field, const QString &name);
  // The newest of the fields filed under `key`, or nullptr.
  QelField *newest(const QMultiHash<QString, QelField *> &index, const QString &key) const;
  void removeFromList(QelField *field);

  QList<QelField *> fields_;
  quint64 nextOrder_ = 0;
  QHash<const QelField *, Entry> entries_;
  QHash<QString, int> exactIds_;                   // identity as written -> fields holding it
  QMultiHash<QString, QelField *> byIdKey_;        // identity trimmed and case-folded
  QMultiHash<QString, QelField *> byNameKey_;      // component name case-folded; empty names are not filed
  QMultiHash<QString, QelField *> byInstanceKey_;  // instance identity case-folded
};

// The design registry (fields of the open designer) and the run registry (fields of the fill-in panel).
ControlRegistry &designRegistry();
ControlRegistry &runRegistry();
// The design-mode flag selects which registry new fields join.
bool isDesignMode();
void setDesignMode(bool on);
ControlRegistry &currentRegistry();

}  // namespace op
