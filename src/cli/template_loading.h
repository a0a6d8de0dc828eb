#pragma once

#include <QHash>

#include <QString>
#include <functional>

#include <memory>
#include <vector>

#include "printing/printonecopy.h"

// What the printing commands share: field kinds and hooks set up once, a template read from the database or
// from a document file, its fields found by name, and the description PrintOneCopy needs.
namespace op {
class Database;
class IQELRunData;
class TEditPanels;
}  // namespace op

namespace op::cli {

// Registers every field kind and the barcode drawer; the run registry becomes current.
void preparePrinting();

// The process-wide settings from PP_CONFIG, read as the program reads them.
void loadGlobalSettings(Database &db);

struct LoadedTemplate {
  std::unique_ptr<TEditPanels> document;
  QString customData;  // the template settings document; empty for a document file
};

// By InnerID from the database. Throws std::runtime_error with a message for the user.
LoadedTemplate loadTemplateFromDatabase(Database &db, const QString &innerId);
// From a template document file (code page 936 or UTF-8 text).
LoadedTemplate loadTemplateFromFile(const QString &path);
// A reference as the commands take it: a document file when `ref` names one, else an InnerID read from the data
// folder's database (its local file or its server), whose global settings are loaded first; `db` keeps that
// connection open for the caller.
LoadedTemplate loadTemplateByReference(const QString &dataDir, const QString &ref, std::unique_ptr<Database> &db);

// One field of a template as the commands see it, with what a value given as text does to it. An empty text
// clears the field; `accepts` tells whether a text is a value of the field without changing it.
struct FieldInput {
  QString name;      // component name
  QString kind;      // registered class name
  QString caption;   // the kind's display name with the name's ordinal
  QString helpText;  // the binding's help text
  int role = -1;     // DbStoreFlag
  QString binding;   // "type:name" of the binding, empty without one
  QString textForm;  // what a value looks like; empty for a field that takes no value
  std::function<bool(const QString &value)> accepts;
  std::function<void(const QString &value)> apply;

  bool takesValues() const { return bool(apply); }
  // The key a --set or a CSV header uses: the help text when there is one, else the name.
  QString column() const { return helpText.isEmpty() ? name : helpText; }
};

// The fields of a template in panel order, found by their binding's help text, their component name or their
// identity (trimmed, any case).
class FieldValues {
 public:
  explicit FieldValues(TEditPanels &document);
  const std::vector<FieldInput> &fields() const { return fields_; }
  // The field that takes values under `key`; nullptr when none does.
  const FieldInput *find(const QString &key) const;

 private:
  std::vector<FieldInput> fields_;
  QHash<QString, int> byHelpText_;
  QHash<QString, int> byName_;
};

// Applies KEY=VALUE pairs; false with a message naming the key and the value when a key matches no field or a
// field refuses its value.
bool applyValues(const FieldValues &fields, const QList<QPair<QString, QString>> &values);

// The template as PrintOneCopy sees it; the fields' print data objects in panel order.
PrintTemplate printTemplateOf(TEditPanels &document, const QString &customData);

PrintEnvironment commandEnvironment();

}  // namespace op::cli
