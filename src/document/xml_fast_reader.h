#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace op {

// A document read without building a tree: its elements in document order, each element followed by its
// descendants, names and values seen in place. A large template has a million elements, so each is kept
// small: its texts are spans of the document's text (which must outlive this) or of `kept`, which holds
// the root's name and attributes and every value that held a reference.
struct FlatXmlSpan {
  static constexpr quint32 kKept = 0x80000000u;  // in `size`: the span lies in `kept`
  quint32 offset = 0;
  quint32 size = 0;
};

struct FlatXmlAttribute {
  FlatXmlSpan name;
  FlatXmlSpan value;
};

struct FlatXmlElement {
  FlatXmlSpan name;
  quint32 firstAttribute = 0;
  quint32 attributeCount = 0;
  quint32 end = 0;  // index just past the element's last descendant
};

struct FlatXml {
  QString version;   // from the declaration; empty when there is none
  QString encoding;  // declared encoding name, kept as written
  qint64 rootLine = 0;
  qint64 rootColumn = 0;
  std::vector<FlatXmlElement> elements;  // elements[0] is the root
  std::vector<FlatXmlAttribute> attributes;
  const QChar *text = nullptr;
  QString kept;

  QStringView view(FlatXmlSpan span) const {
    const QChar *base = span.size & FlatXmlSpan::kKept ? kept.constData() : text;
    return QStringView(base + span.offset, qsizetype(span.size & ~FlatXmlSpan::kKept));
  }
};

// Reads a template or settings document straight from the text, many times faster than a general XML
// reader. The declaration and the root's start tag go through the general reader, so they are taken exactly
// as it gives them; the root's content must be in the plain form the program writes: elements with quoted
// attributes, the five predefined entities and character references, and blanks between elements. Anything
// else (comments, text, namespaces, literal line breaks in values, faults of any kind) makes it return false,
// and the caller reads the document with the general reader, which also gives the messages for faults.
bool readFlatXml(const QString &text, FlatXml &flat);

}  // namespace op
