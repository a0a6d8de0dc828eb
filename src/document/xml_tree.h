#pragma once

#include <QList>
#include <QPair>
#include <QString>

// A small element tree for template and settings documents. Unlike QDomDocument it keeps attributes in
// the order they were written, which the documents' layout (VALUE before TYPE) depends on.
namespace op {

struct FlatXml;

struct XmlElement {
  QString name;
  QList<QPair<QString, QString>> attributes;
  QList<XmlElement> children;

  // Value of attribute `name` (exact name); empty when absent.
  QString attribute(const QString &attributeName) const;
  bool hasAttribute(const QString &attributeName) const;
  void setAttribute(const QString &attributeName, const QString &value);
  XmlElement &appendChild(const QString &childName);
};

struct XmlDocument {
  QString version;   // from the declaration; empty when there is none
  QString encoding;  // declared encoding name, kept as written
  bool hasRoot = false;
  XmlElement root;
  qint64 rootLine = 0;  // where the root element starts, for messages
  qint64 rootColumn = 0;
};

// Elements nest at most this deep (the root counts as 1); documents of the program use four levels.
inline constexpr int kMaxXmlDepth = 64;

// Parses a decoded text; the declared encoding is accepted whatever its name.
// Throws DocumentError with the parser's message, line and column when the text is not well-formed.
// Throws DocumentError, also for elements nested deeper than kMaxXmlDepth.
XmlDocument parseXml(const QString &text);

// The general reader alone, which parseXml falls back to for anything but the plain written form: the same
// tree or the same refusal for every text (the two readers are compared by the tests and the fuzzer).
XmlDocument parseXmlGeneral(const QString &text);

// Throws DocumentError in the parser's style when the document has a root element not named `name`.
void requireRootElement(const XmlDocument &document, const QString &name);
void requireRootElement(const FlatXml &document, const QString &name);

// The document as text, one element per line, lines separated by CR LF.
QString serializeXml(const XmlDocument &document);

// True when `name` can be an element name.
bool isXmlName(const QString &name);

}  // namespace op
