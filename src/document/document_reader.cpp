#include "document/document_reader.h"

#include <QHash>
#include <QSet>

#include "core/current_error.h"
#include "core/ids.h"
#include "document/class_registry.h"
#include "document/control_registry.h"
#include "document/designed.h"
#include "document/document_markers.h"
#include "document/edit_panels.h"
#include "document/field.h"
#include "document/property_limits.h"
#include "document/xml_tree.h"

namespace op {

void DocumentSink::documentCreated(TEditPanels &) {}

QelField *DocumentSink::createField(const QString &className, TEditPanels &document) {
  return ClassRegistry::instance().create(className, &document);
}

void DocumentSink::fieldCreated(QelField &) {}

void DocumentSink::warning(const QString &message) {
  warnings_ << message;
}

namespace {

// Case-insensitive name comparison; most names differ in length, which is checked first.
bool sameName(const QString &name, const QString &wanted) {
  return name.size() == wanted.size() && name.compare(wanted, Qt::CaseInsensitive) == 0;
}

bool isClassElement(const XmlElement &element) {
  return element.attribute(markers::type()) == markers::classMarker();
}

bool isFieldElement(const XmlElement &child, const XmlElement &panels) {
  return child.name != panels.name && isClassElement(child);
}

bool isKnownMarker(const QString &type) {
  return type == QLatin1String("CHAR") || type == QLatin1String("ENUM") || type == QLatin1String("NUM") ||
         type == QLatin1String("FLOAT");
}

// The field a message speaks of: its stored component name, else its class.
QString fieldLabel(const XmlElement &fieldElement) {
  QString name;
  for (const XmlElement &child : fieldElement.children)
    if (sameName(child.name, QStringLiteral("ControlName"))) name = child.attribute(markers::value());
  return name.trimmed().isEmpty() ? fieldElement.name
                                  : QStringLiteral("%1 (%2)").arg(name.trimmed(), fieldElement.name);
}

// False, with a warning, for an integer beyond the limit of its property.
bool withinLimit(const PropertyDescriptor &descriptor, const QString &value, const XmlElement &field,
                 DocumentSink *sink) {
  if (!sink || descriptor.kind != PropertyKind::Num) return true;
  const std::optional<PropertyLimit> limit = fieldPropertyLimit(descriptor.name);
  if (!limit) return true;
  bool ok = false;
  const qint64 number = value.trimmed().toLongLong(&ok);
  if (!ok || (number >= limit->minimum && number <= limit->maximum)) return true;
  sink->warning(QStringLiteral("模板中字段 %1 的 %2 为 %3, 超出范围 %4 到 %5, 未采用")
                    .arg(fieldLabel(field), descriptor.name, value.trimmed())
                    .arg(limit->minimum)
                    .arg(limit->maximum));
  return false;
}

// False, with a warning, for a stored text its property refuses (a picture announcing a size beyond the
// bounds). `field` is null for the document's own properties, whose only such text is the background.
bool acceptedText(const PropertyDescriptor &descriptor, const QString &value, const XmlElement *field,
                  DocumentSink *sink) {
  if (!sink || !descriptor.refusal) return true;
  const QString reason = descriptor.refusal(value);
  if (reason.isEmpty()) return true;
  sink->warning(field ? QStringLiteral("模板中字段 %1 的 %2 未采用: %3").arg(fieldLabel(*field), descriptor.name, reason)
                      : QStringLiteral("模板的底图未采用: %1").arg(reason));
  return false;
}

// The TYPE and VALUE attributes of a property element, found in one pass; the first of each name counts.
struct PropertyMarks {
  QString type;
  QString value;
};

PropertyMarks propertyMarks(const XmlElement &element) {
  static const QString typeName = markers::type();
  static const QString valueName = markers::value();
  PropertyMarks marks;
  bool typeSeen = false;
  bool valueSeen = false;
  for (const auto &[name, text] : element.attributes) {
    if (!typeSeen && name == typeName) {
      marks.type = text;
      typeSeen = true;
    } else if (!valueSeen && name == valueName) {
      marks.value = text;
      valueSeen = true;
    }
  }
  return marks;
}

// Finds properties as findProperty does, quicker for documents the program wrote, whose properties come
// in the order of their table: the descriptor after the one found last is tried first. That shortcut is
// taken only in tables whose names all differ, where an exact match is the one findProperty gives.
class PropertyFinder {
 public:
  // A new object's properties follow.
  void restart() { next_ = 0; }

  const PropertyDescriptor *find(const PropertyTable &table, const QString &name) {
    if (&table != table_) {
      table_ = &table;
      unique_ = namesDiffer(table);
      next_ = 0;
    }
    if (unique_ && next_ < table.size() && table.at(next_).name == name) return &table.at(next_++);
    const PropertyDescriptor *found = findProperty(table, name);
    if (found) next_ = found - table.constData() + 1;
    return found;
  }

 private:
  bool namesDiffer(const PropertyTable &table) {
    const auto known = uniqueTables_.constFind(&table);
    if (known != uniqueTables_.cend()) return *known;
    QSet<QString> names;
    for (const PropertyDescriptor &descriptor : table) names.insert(descriptor.name);
    const bool differ = names.size() == table.size();
    uniqueTables_.insert(&table, differ);
    return differ;
  }

  const PropertyTable *table_ = nullptr;
  bool unique_ = false;
  qsizetype next_ = 0;
  QHash<const PropertyTable *, bool> uniqueTables_;  // tables outlive the reading of one document
};

void applyProperty(const XmlElement &element, Persistent &object, bool documentObject, const XmlElement *field,
                   DocumentSink *sink, PropertyFinder *finder = nullptr) {
  const PropertyMarks marks = propertyMarks(element);
  if (marks.type == markers::classMarker()) return;
  if (!documentObject && sameName(element.name, markers::controlId())) return;
  const PropertyTable &table = object.publishedProperties();
  const PropertyDescriptor *descriptor = finder ? finder->find(table, element.name) : findProperty(table, element.name);
  if (!descriptor || !descriptor->persisted() || !isKnownMarker(marks.type)) return;
  const QString &value = marks.value;
  if (field && !withinLimit(*descriptor, value, *field, sink)) return;
  if (!acceptedText(*descriptor, value, field, sink)) return;
  try {
    setPropertyText(*descriptor, object, value);
  } catch (...) {
    // a setter that refuses the value leaves the property as it was; reading goes on and the sink is told
    if (sink)
      sink->warning(QStringLiteral("模板中%1的 %2 值 %3 未采用: %4")
                        .arg(field ? QStringLiteral("字段 ") + fieldLabel(*field) + u' ' : QString(), descriptor->name,
                             value.left(40), currentErrorText()));
  }
}

Persistent *persistentOf(QelField *field) {
  auto *element = dynamic_cast<QelElementField *>(field);
  return element ? element->designObject() : nullptr;
}

void buildField(const XmlElement &fieldElement, TEditPanels &document, DocumentSink &sink) {
  QelField *field = sink.createField(fieldElement.name, document);
  if (!field) return;
  field->setObjectName(field->name() + QLatin1Char('_') + getId());
  field->clearText();
  if (Persistent *persistent = persistentOf(field)) applyIdentity(fieldElement, *persistent);
  sink.fieldCreated(*field);
}

}  // namespace

QString readFieldIdentity(const XmlElement &fieldElement) {
  QString identity;
  for (const XmlElement &child : fieldElement.children)
    if (sameName(child.name, markers::controlId()) && !isClassElement(child))
      identity = child.attribute(markers::value());
  return identity;
}

void applyIdentity(const XmlElement &fieldElement, Persistent &object) {
  const PropertyDescriptor *descriptor = findProperty(object.publishedProperties(), markers::controlId());
  if (!descriptor) return;
  for (const XmlElement &child : fieldElement.children) {
    if (!sameName(child.name, markers::controlId())) continue;
    if (child.attribute(markers::type()) != QLatin1String("CHAR")) continue;
    setPropertyText(*descriptor, object, child.attribute(markers::value()));
  }
}

void applyProperties(const XmlElement &element, Persistent &object, bool documentObject) {
  for (const XmlElement &child : element.children) applyProperty(child, object, documentObject, nullptr, nullptr);
}

std::unique_ptr<TEditPanels> readDocument(const QString &text, DocumentSink &sink) {
  if (text.trimmed().isEmpty()) return nullptr;
  const XmlDocument xml = parseXml(text);
  requireRootElement(xml, QStringLiteral("Root"));
  if (!xml.hasRoot || xml.root.children.isEmpty()) return nullptr;
  const XmlElement &panelsElement = xml.root.children.first();
  if (!isClassElement(panelsElement)) return nullptr;

  auto document = std::make_unique<TEditPanels>();
  for (const XmlElement &child : panelsElement.children) applyProperty(child, *document, true, nullptr, &sink);
  sink.documentCreated(*document);

  for (const XmlElement &child : panelsElement.children)
    if (isFieldElement(child, panelsElement)) buildField(child, *document, sink);

  const ControlRegistry &registry = currentRegistry();
  PropertyFinder finder;
  for (const XmlElement &child : panelsElement.children) {
    if (!isFieldElement(child, panelsElement)) continue;
    const QString identity = readFieldIdentity(child).trimmed();
    if (identity.isEmpty()) continue;  // a field without identity keeps its defaults
    Persistent *persistent = persistentOf(registry.findById(identity));
    if (!persistent) continue;
    finder.restart();
    for (const XmlElement &property : child.children)
      applyProperty(property, *persistent, false, &child, &sink, &finder);
  }
  return document;
}

std::unique_ptr<TEditPanels> readDocument(const QString &text) {
  DocumentSink sink;
  return readDocument(text, sink);
}

}  // namespace op
