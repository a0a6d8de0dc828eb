#pragma once

#include <QIODevice>
#include <QString>

struct XML_ParserStruct;

namespace op::data {

// Streams one XML part of a workbook through expat: the part is read from its device in blocks as parsing
// needs them, elements come to the handlers by their local names (prefixes dropped),
// and a handler may pause the parse, which parse() then returns from; the next parse() goes on from there.
class XmlPartParser {
 public:
  XmlPartParser(QIODevice &device, QString part);
  virtual ~XmlPartParser();
  XmlPartParser(const XmlPartParser &) = delete;
  XmlPartParser &operator=(const XmlPartParser &) = delete;

  // Parses until a handler pauses (true) or the part ends or fails (false; error() tells which).
  bool parse();
  // Empty, or the part, the line and the cause.
  QString error() const { return error_; }

 protected:
  // `attributes` alternates names and values and ends with a null; every text is UTF-8.
  virtual void startElement(const char *name, const char **attributes) = 0;
  virtual void endElement(const char *name) = 0;
  virtual void characters(const char *text, int length) = 0;
  // From a handler: parse() returns true once this element or text has been handled.
  void pause();

 private:
  friend struct XmlPartParserHandlers;
  bool fail(const QString &cause);

  QIODevice &device_;
  QString part_;
  XML_ParserStruct *parser_;
  bool paused_ = false;
  bool finished_ = false;
  QString error_;
};

// The value of an attribute in expat's list, null when absent.
const char *attributeValue(const char **attributes, const char *name);

}  // namespace op::data
