#include "document/document_reader.h"

#include <QHash>
#include <QSet>

#include <optional>
#include <vector>

#include "core/current_error.h"
#include "core/ids.h"
#include "document/class_registry.h"
#include "document/control_registry.h"
#include "document/designed.h"
#include "document/document_markers.h"
#include "document/edit_panels.h"
#include "document/field.h"
#include "document/property_limits.h"
#include "document/xml_fast_reader.h"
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

// One element of either form a document is read into: the tree of the general reader or the flat form of
// the direct reader. The document is built from either by the same code.
class TreeNode {
 public:
  explicit TreeNode(const XmlElement &element) : element_(&element) {}
  QStringView name() const { return element_->name; }
  template <class Visit>
  void forEachAttribute(Visit &&visit) const {
    for (const auto &[name, value] : element_->attributes) visit(QStringView(name), QStringView(value));
  }
  template <class Visit>
  void forEachChild(Visit &&visit) const {
    for (const XmlElement &child : element_->children) visit(TreeNode(child));
  }
  bool hasChildren() const { return !element_->children.isEmpty(); }
  TreeNode firstChild() const { return TreeNode(element_->children.first()); }

 private:
  const XmlElement *element_;
};

class FlatNode {
 public:
  FlatNode(const FlatXml &xml, size_t index) : xml_(&xml), index_(index) {}
  QStringView name() const { return xml_->view(element().name); }
  template <class Visit>
  void forEachAttribute(Visit &&visit) const {
    const FlatXmlElement &self = element();
    for (quint32 i = self.firstAttribute; i < self.firstAttribute + self.attributeCount; ++i)
      visit(xml_->view(xml_->attributes[i].name), xml_->view(xml_->attributes[i].value));
  }
  template <class Visit>
  void forEachChild(Visit &&visit) const {
    const size_t end = element().end;
    for (size_t child = index_ + 1; child < end; child = xml_->elements[child].end) visit(FlatNode(*xml_, child));
  }
  bool hasChildren() const { return element().end > index_ + 1; }
  FlatNode firstChild() const { return FlatNode(*xml_, index_ + 1); }

 private:
  const FlatXmlElement &element() const { return xml_->elements[index_]; }

  const FlatXml *xml_;
  size_t index_;
};

// Exact comparison with an ASCII word, without a library call: most names differ in length.
template <qsizetype N>
bool isWord(QStringView text, const char (&word)[N]) {
  if (text.size() != N - 1) return false;
  for (qsizetype i = 0; i < N - 1; ++i)
    if (text[i].unicode() != char16_t(word[i])) return false;
  return true;
}

// Case-insensitive name comparison; most names differ in length, which is checked first.
bool sameName(QStringView name, QLatin1StringView wanted) {
  return name.size() == wanted.size() && name.compare(wanted, Qt::CaseInsensitive) == 0;
}

constexpr QLatin1StringView kControlId("ControlId");
constexpr QLatin1StringView kControlName("ControlName");

// The TYPE and VALUE attributes of a property element, found in one pass; the first of each name counts.
struct PropertyMarks {
  QStringView type;
  QStringView value;
};

template <class Node>
PropertyMarks propertyMarks(const Node &element) {
  PropertyMarks marks;
  bool typeSeen = false;
  bool valueSeen = false;
  element.forEachAttribute([&](QStringView name, QStringView text) {
    if (!typeSeen && isWord(name, "TYPE")) {
      marks.type = text;
      typeSeen = true;
    } else if (!valueSeen && isWord(name, "VALUE")) {
      marks.value = text;
      valueSeen = true;
    }
  });
  return marks;
}

template <class Node>
bool isClassElement(const Node &element) {
  return isWord(propertyMarks(element).type, "CLASS");
}

template <class Node>
bool isFieldElement(const Node &child, const Node &panels) {
  return child.name() != panels.name() && isClassElement(child);
}

bool isKnownMarker(QStringView type) {
  return isWord(type, "CHAR") || isWord(type, "ENUM") || isWord(type, "NUM") || isWord(type, "FLOAT");
}

// The field a message speaks of: its stored component name, else its class.
template <class Node>
QString fieldLabel(const Node &fieldElement) {
  QStringView name;
  fieldElement.forEachChild([&](const Node &child) {
    if (sameName(child.name(), kControlName)) name = propertyMarks(child).value;
  });
  name = name.trimmed();
  return name.isEmpty() ? fieldElement.name().toString() : QStringLiteral("%1 (%2)").arg(name, fieldElement.name());
}

// Finds properties as findProperty does, quicker for documents the program wrote, whose properties come
// in the order of their table: the descriptor after the one found last is tried first. That shortcut is
// taken only in tables whose names all differ, where an exact match is the one findProperty gives.
// It also keeps each table's property limits, which every integer property of a field is checked against.
class PropertyFinder {
 public:
  // A new object's properties follow.
  void restart() { next_ = 0; }

  const PropertyDescriptor *find(const PropertyTable &table, QStringView name) {
    if (&table != table_) {
      table_ = &table;
      facts_ = &factsOf(table);
      next_ = 0;
    }
    if (facts_->namesDiffer && next_ < table.size() && QStringView(table.at(next_).name) == name)
      return &table.at(next_++);
    const PropertyDescriptor *found = findProperty(table, name);
    if (found) next_ = found - table.constData() + 1;
    return found;
  }

  // The limit of a descriptor that the last find returned.
  const std::optional<PropertyLimit> &limit(const PropertyDescriptor &descriptor) const {
    return facts_->limits.at(&descriptor - table_->constData());
  }

 private:
  struct TableFacts {
    bool namesDiffer = false;
    std::vector<std::optional<PropertyLimit>> limits;  // by the descriptor's place in the table
  };

  const TableFacts &factsOf(const PropertyTable &table) {
    const auto known = tableFacts_.constFind(&table);
    if (known != tableFacts_.cend()) return *known;
    TableFacts facts;
    QSet<QString> names;
    for (const PropertyDescriptor &descriptor : table) {
      names.insert(descriptor.name);
      facts.limits.push_back(fieldPropertyLimit(descriptor.name));
    }
    facts.namesDiffer = names.size() == table.size();
    return *tableFacts_.insert(&table, std::move(facts));
  }

  const PropertyTable *table_ = nullptr;
  const TableFacts *facts_ = nullptr;
  qsizetype next_ = 0;
  QHash<const PropertyTable *, TableFacts> tableFacts_;  // tables outlive the reading of one document
};

// False, with a warning, for an integer beyond the limit of its property.
template <class Node>
bool withinLimit(const PropertyDescriptor &descriptor, const std::optional<PropertyLimit> &limit, QStringView value,
                 const Node &field, DocumentSink *sink) {
  if (!sink || descriptor.kind != PropertyKind::Num || !limit) return true;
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
template <class Node>
bool acceptedText(const PropertyDescriptor &descriptor, QStringView value, const Node *field, DocumentSink *sink) {
  if (!sink || !descriptor.refusal) return true;
  const QString reason = descriptor.refusal(value.toString());
  if (reason.isEmpty()) return true;
  sink->warning(field
                    ? QStringLiteral("模板中字段 %1 的 %2 未采用: %3").arg(fieldLabel(*field), descriptor.name, reason)
                    : QStringLiteral("模板的底图未采用: %1").arg(reason));
  return false;
}

template <class Node>
void applyProperty(const Node &element, Persistent &object, bool documentObject, const Node *field, DocumentSink *sink,
                   PropertyFinder &finder) {
  const PropertyMarks marks = propertyMarks(element);
  if (isWord(marks.type, "CLASS")) return;
  if (!documentObject && sameName(element.name(), kControlId)) return;
  const PropertyDescriptor *descriptor = finder.find(object.publishedProperties(), element.name());
  if (!descriptor || !descriptor->persisted() || !isKnownMarker(marks.type)) return;
  const QStringView value = marks.value;
  if (field && !withinLimit(*descriptor, finder.limit(*descriptor), value, *field, sink)) return;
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

template <class Node>
QStringView fieldIdentity(const Node &fieldElement) {
  QStringView identity;
  fieldElement.forEachChild([&](const Node &child) {
    if (!sameName(child.name(), kControlId)) return;
    const PropertyMarks marks = propertyMarks(child);
    if (!isWord(marks.type, "CLASS")) identity = marks.value;
  });
  return identity;
}

template <class Node>
void applyIdentityOf(const Node &fieldElement, Persistent &object) {
  const PropertyDescriptor *descriptor = findProperty(object.publishedProperties(), markers::controlId());
  if (!descriptor) return;
  fieldElement.forEachChild([&](const Node &child) {
    if (!sameName(child.name(), kControlId)) return;
    const PropertyMarks marks = propertyMarks(child);
    if (isWord(marks.type, "CHAR")) setPropertyText(*descriptor, object, marks.value);
  });
}

template <class Node>
void buildField(const Node &fieldElement, TEditPanels &document, DocumentSink &sink) {
  QelField *field = sink.createField(fieldElement.name().toString(), document);
  if (!field) return;
  field->setObjectName(field->name() + QLatin1Char('_') + getId());
  field->clearText();
  if (Persistent *persistent = persistentOf(field)) applyIdentityOf(fieldElement, *persistent);
  sink.fieldCreated(*field);
}

// Fields are built in two passes: identities first, then every property by identity look-up in the
// current live registry, so that links between fields always find their target.
template <class Node>
std::unique_ptr<TEditPanels> buildDocument(const Node &root, DocumentSink &sink) {
  if (!root.hasChildren()) return nullptr;
  const Node panels = root.firstChild();
  if (!isClassElement(panels)) return nullptr;

  auto document = std::make_unique<TEditPanels>();
  PropertyFinder documentFinder;
  panels.forEachChild(
      [&](const Node &child) { applyProperty<Node>(child, *document, true, nullptr, &sink, documentFinder); });
  sink.documentCreated(*document);

  panels.forEachChild([&](const Node &child) {
    if (isFieldElement(child, panels)) buildField(child, *document, sink);
  });

  const ControlRegistry &registry = currentRegistry();
  PropertyFinder finder;
  panels.forEachChild([&](const Node &child) {
    if (!isFieldElement(child, panels)) return;
    const QStringView identity = fieldIdentity(child).trimmed();
    if (identity.isEmpty()) return;  // a field without identity keeps its defaults
    Persistent *persistent = persistentOf(registry.findById(identity.toString()));
    if (!persistent) return;
    finder.restart();
    child.forEachChild(
        [&](const Node &property) { applyProperty(property, *persistent, false, &child, &sink, finder); });
  });
  return document;
}

}  // namespace

QString readFieldIdentity(const XmlElement &fieldElement) {
  return fieldIdentity(TreeNode(fieldElement)).toString();
}

void applyIdentity(const XmlElement &fieldElement, Persistent &object) {
  applyIdentityOf(TreeNode(fieldElement), object);
}

void applyProperties(const XmlElement &element, Persistent &object, bool documentObject) {
  PropertyFinder finder;
  TreeNode(element).forEachChild(
      [&](const TreeNode &child) { applyProperty<TreeNode>(child, object, documentObject, nullptr, nullptr, finder); });
}

std::unique_ptr<TEditPanels> readDocument(const QString &text, DocumentSink &sink) {
  if (QStringView(text).trimmed().isEmpty()) return nullptr;
  const QString rootName = QStringLiteral("Root");
  if (FlatXml flat; readFlatXml(text, flat)) {
    requireRootElement(flat, rootName);
    return buildDocument(FlatNode(flat, 0), sink);
  }
  const XmlDocument xml = parseXmlGeneral(text);
  requireRootElement(xml, rootName);
  if (!xml.hasRoot) return nullptr;
  return buildDocument(TreeNode(xml.root), sink);
}

std::unique_ptr<TEditPanels> readDocument(const QString &text) {
  DocumentSink sink;
  return readDocument(text, sink);
}

}  // namespace op
