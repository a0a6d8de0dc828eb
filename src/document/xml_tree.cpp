/*
 * Builds and writes the element tree that template and settings documents are read into. parseXml
 * first tries readFlatXml's direct reader and turns its flat element list into a tree through
 * fillFromFlat, sharing repeated strings through a StringPool. When that reader refuses the text,
 * parseXmlGeneral rebuilds the tree with QXmlStreamReader and throws DocumentError with the
 * reader's message, line and column. serializeXml writes a tree back one element per line,
 * escaping attribute values so they read back unchanged, and requireRootElement checks the root's
 * name in either form.
 */
#include "document/xml_tree.h"

#include <QXmlStreamReader>

#include <vector>

#include "document/document_error.h"
#include "document/xml_fast_reader.h"

namespace op {

// Linear search in written order: with a repeated name the first one wins, and an absent name
// gives the same empty string as an empty value.
QString XmlElement::attribute(const QString &attributeName) const {
  for (const auto &attribute : attributes)
    if (attribute.first == attributeName) return attribute.second;
  return {};
}

bool XmlElement::hasAttribute(const QString &attributeName) const {
  for (const auto &attribute : attributes)
    if (attribute.first == attributeName) return true;
  return false;
}

// The first attribute of that name is replaced in place, so its position in the written order is
// kept; a new name goes to the end.
void XmlElement::setAttribute(const QString &attributeName, const QString &value) {
  for (auto &attribute : attributes) {
    if (attribute.first == attributeName) {
      attribute.second = value;
      return;
    }
  }
  attributes.append({attributeName, value});
}

XmlElement &XmlElement::appendChild(const QString &childName) {
  children.append(XmlElement{childName, {}, {}});
  // The reference points into `children` and is only valid until that list next grows.
  return children.last();
}

namespace {

// The two attribute names of every property element share one string instead of allocating each time.
QString attributeName(QStringView name) {
  // Returning these static strings lets every TYPE and VALUE name share one allocation; any other
  // name is copied.
  static const QString type = QStringLiteral("TYPE"), value = QStringLiteral("VALUE");
  if (name == type) return type;
  if (name == value) return value;
  return name.toString();
}

[[noreturn]] void throwErrorAt(const QString &message, qint64 line, qint64 column) {
  // The message is followed by CR LF and then the line and column in the program's wording.
  throw DocumentError(QStringLiteral("%1\r\n行: %2, 列: %3").arg(message).arg(line).arg(column));
}

[[noreturn]] void throwParseError(const QXmlStreamReader &reader) {
  throwErrorAt(reader.errorString(), reader.lineNumber(), reader.columnNumber());
}

// `depth` counts the element being read, the root being 1; deeper documents are refused before the
// recursion can exhaust the stack.
// The element the reader stands on, with its attributes and without children.
XmlElement readElementStart(const QXmlStreamReader &reader) {
  XmlElement element;
  element.name = reader.name().toString();
  const QXmlStreamAttributes attributes = reader.attributes();
  element.attributes.reserve(attributes.size());
  for (const QXmlStreamAttribute &attribute : attributes)
    element.attributes.append({attributeName(attribute.qualifiedName()), attribute.value().toString()});
  return element;
}

// Recursion goes one call per nesting level, and the check throws before any children are read, so
// a document 65 levels deep is refused at its 65th-level element. readNextStartElement returns
// false at this element's end tag, which leaves the reader past it for the parent's loop.
XmlElement readElement(QXmlStreamReader &reader, int depth) {
  if (depth > kMaxXmlDepth)
    throwErrorAt(QStringLiteral("元素嵌套超过 %1 层").arg(kMaxXmlDepth), reader.lineNumber(), reader.columnNumber());
  XmlElement element = readElementStart(reader);
  while (reader.readNextStartElement()) element.children.append(readElement(reader, depth + 1));
  return element;
}

}  // namespace

namespace {

// The declaration's version and encoding, as the reader gives them.
void takeDeclaration(const QXmlStreamReader &reader, XmlDocument &document) {
  document.version = reader.documentVersion().toString();
  document.encoding = reader.documentEncoding().toString();
}

// Where the root's start tag ends, for messages that name the root's position.
void takeRootPosition(const QXmlStreamReader &reader, XmlDocument &document) {
  document.rootLine = reader.lineNumber();
  document.rootColumn = reader.columnNumber();
  document.hasRoot = true;
}

// Property names, the TYPE markers and short values repeat thousands of times in a large template: each
// is allocated once and shared afterwards. A direct-mapped cache keyed by a few characters is enough, since
// the same names come back in the same order field after field; a clash only costs an allocation.
class StringPool {
 public:
  QString get(QStringView text) {
    if (text.isEmpty()) return {};
    // Example: "TYPE" gives 4*31 + 'T'(84)*7 + 'E'(69)*3 + 'P'(80) = 999, so it uses slot 999 of
    // 4093. Empty text returns before this point, because front() and back() need a character.
    const size_t slot = (size_t(text.size()) * 31 + text.front().unicode() * 7 + text.back().unicode() * 3 +
                         text[text.size() / 2].unicode()) %
                        kSlots;
    QString &cached = slots_[slot];
    // A slot holding another string is overwritten. Two names that hash alike therefore alternate,
    // and each switch costs one allocation; a match returns the cached copy.
    if (cached != text) cached = text.toString();
    return cached;
  }

 private:
  static constexpr size_t kSlots = 4093;
  std::vector<QString> slots_ = std::vector<QString>(kSlots);
};

// Children are found by jumping from each child to its `end`, which skips that child's
// descendants. With a root (end 4), A (end 3) holding B (end 3), and C (end 4), the root's
// children are A at 1 and C at 3. Counting first and then resizing lets each child be filled in
// place instead of being built and copied.
void fillFromFlat(const FlatXml &flat, size_t index, XmlElement &element, StringPool &pool) {
  const FlatXmlElement &source = flat.elements[index];
  element.name = pool.get(flat.view(source.name));
  element.attributes.reserve(source.attributeCount);
  for (quint32 i = source.firstAttribute; i < source.firstAttribute + source.attributeCount; ++i) {
    const QStringView value = flat.view(flat.attributes[i].value);
    // Values of up to 8 characters go through the pool; longer ones are copied each time.
    element.attributes.append(
        {pool.get(flat.view(flat.attributes[i].name)), value.size() <= 8 ? pool.get(value) : value.toString()});
  }
  qsizetype count = 0;
  for (size_t child = index + 1; child < source.end; child = flat.elements[child].end) ++count;
  element.children.resize(count);
  qsizetype slot = 0;
  for (size_t child = index + 1; child < source.end; child = flat.elements[child].end)
    fillFromFlat(flat, child, element.children[slot++], pool);
}

// The plain written form read directly (see readFlatXml), then made into a tree.
bool parseXmlFast(const QString &text, XmlDocument &document) {
  FlatXml flat;
  // Nothing is written to `document` when readFlatXml refuses the text.
  if (!readFlatXml(text, flat)) return false;
  document.version = flat.version;
  document.encoding = flat.encoding;
  document.hasRoot = true;
  document.rootLine = flat.rootLine;
  document.rootColumn = flat.rootColumn;
  StringPool pool;
  // The flat form's views point into `text` and `flat.kept`, so the tree is built here while both
  // are alive; afterwards the tree holds only its own QStrings.
  fillFromFlat(flat, 0, document.root, pool);
  return true;
}

}  // namespace

XmlDocument parseXml(const QString &text) {
  // A refusal from the fast reader is not an error: the general reader then reads the same text
  // and throws for any real fault.
  if (XmlDocument fast; parseXmlFast(text, fast)) return fast;
  return parseXmlGeneral(text);
}

XmlDocument parseXmlGeneral(const QString &text) {
  XmlDocument document;
  QXmlStreamReader reader(text);
  // Tokens outside the root are skipped. The root's start element goes to readElement, which
  // consumes everything up to the root's end tag.
  while (!reader.atEnd()) {
    const QXmlStreamReader::TokenType token = reader.readNext();
    if (token == QXmlStreamReader::StartDocument) {
      takeDeclaration(reader, document);
    } else if (token == QXmlStreamReader::StartElement) {
      takeRootPosition(reader, document);
      document.root = readElement(reader, 1);
    }
  }
  // atEnd also becomes true once an error occurs, so a malformed text ends the loop and is
  // reported here.
  if (reader.hasError()) throwParseError(reader);
  return document;
}

namespace {

void requireRootName(QStringView rootName, const QString &name, qint64 line, qint64 column) {
  if (rootName == name) return;
  throwErrorAt(QStringLiteral("文档的根元素是 %1, 应为 %2").arg(rootName, name), line, column);
}

}  // namespace

void requireRootElement(const XmlDocument &document, const QString &name) {
  // A document without a root passes; only a root with a different name throws.
  if (document.hasRoot) requireRootName(document.root.name, name, document.rootLine, document.rootColumn);
}

void requireRootElement(const FlatXml &document, const QString &name) {
  // A flat document with no elements passes, just as a tree without a root does.
  if (!document.elements.empty())
    requireRootName(document.view(document.elements.front().name), name, document.rootLine, document.rootColumn);
}

namespace {

// Escapes & < > and the double quote, and writes CR, LF and tab as character references so that
// attribute normalisation on reading does not turn them into spaces. Every other character, single
// quotes included, passes through unchanged.
QString escaped(const QString &text) {
  QString out;
  out.reserve(text.size() + 8);
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '&':
        out += QLatin1String("&amp;");
        break;
      case '<':
        out += QLatin1String("&lt;");
        break;
      case '>':
        out += QLatin1String("&gt;");
        break;
      case '"':
        out += QLatin1String("&quot;");
        break;
      case '\r':  // character references keep line breaks and tabs through attribute normalisation
        out += QLatin1String("&#13;");
        break;
      case '\n':
        out += QLatin1String("&#10;");
        break;
      case '\t':
        out += QLatin1String("&#9;");
        break;
      default:
        out += c;
    }
  }
  return out;
}

void writeElement(const XmlElement &element, int depth, QString &out) {
  // Each level indents by one space: a root's child starts with one space, a grandchild with two.
  out += QString(depth, QLatin1Char(' '));
  out += QLatin1Char('<');
  out += element.name;
  for (const auto &attribute : element.attributes) {
    out += QLatin1Char(' ');
    out += attribute.first;
    out += QLatin1String("=\"");
    out += escaped(attribute.second);
    out += QLatin1Char('"');
  }
  // The tree holds no text content, so a childless element loses nothing by being written
  // self-closed.
  if (element.children.isEmpty()) {
    out += QLatin1String("/>\r\n");
    return;
  }
  out += QLatin1String(">\r\n");
  for (const XmlElement &child : element.children) writeElement(child, depth + 1, out);
  out += QString(depth, QLatin1Char(' '));
  out += QLatin1String("</");
  out += element.name;
  out += QLatin1String(">\r\n");
}

}  // namespace

QString serializeXml(const XmlDocument &document) {
  QString out;
  out.reserve(4096);
  // The declaration is written only when a version is present, and the encoding only inside it; a
  // document read without a declaration is written without one.
  if (!document.version.isEmpty()) {
    out += QStringLiteral("<?xml version=\"%1\"").arg(document.version);
    if (!document.encoding.isEmpty()) out += QStringLiteral(" encoding=\"%1\"").arg(document.encoding);
    out += QLatin1String(" ?>\r\n");
  }
  if (document.hasRoot) writeElement(document.root, 0, out);
  return out;
}

bool isXmlName(const QString &name) {
  // A letter or underscore must come first, then letters, digits, underscore, hyphen or period. So
  // "a.b" and "_x-1" pass, while "1a", "a:b" and the empty string fail.
  if (name.isEmpty()) return false;
  const QChar first = name.front();
  if (!(first.isLetter() || first == QLatin1Char('_'))) return false;
  for (const QChar c : name)
    if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.')))
      return false;
  return true;
}

}  // namespace op
