/*
 * Feeds one XML part to expat in blocks and passes element starts, element ends and text to the
 * subclass's virtual handlers, with name prefixes stripped. Each block is read from the device
 * straight into expat's own buffer. parse() keeps reading and parsing until a handler suspends
 * expat through pause(), the input ends, or an error occurs. A later parse() resumes the suspended
 * parser before it reads anything new. fail() records the part, line and cause, and marks the
 * parser finished so that later calls return false at once.
 */
#include "data/xml_part_parser.h"

#include <expat.h>

#include <cstring>

namespace op::data {
namespace {

// Each round asks expat for a buffer of this size (64 KiB), and the device fills up to that many
// bytes of it.
constexpr int kBlockBytes = 1 << 16;

// The name without its prefix ("x:row" → "row"). Workbook parts use one namespace for the elements read
// here, whatever prefix a writer gives it, so the local name is enough and expat's own namespace
// processing, which costs a good part of the parse, is left off.
const char *localName(const char *name) {
  const char *colon = std::strchr(name, ':');
  return colon ? colon + 1 : name;
}

}  // namespace

const char *attributeValue(const char **attributes, const char *name) {
  // expat's list alternates names and values and ends with a null name, so the loop steps by two.
  // It compares local names, so "r:id" matches "id".
  for (; *attributes; attributes += 2)
    if (std::strcmp(localName(attributes[0]), name) == 0) return attributes[1];
  return nullptr;
}

struct XmlPartParserHandlers {
  static void start(void *self, const char *name, const char **attributes) {
    // expat passes back the user data set in the constructor, so self is the parser object.
    static_cast<XmlPartParser *>(self)->startElement(localName(name), attributes);
  }
  static void end(void *self, const char *name) { static_cast<XmlPartParser *>(self)->endElement(localName(name)); }
  static void text(void *self, const char *text, int length) {
    static_cast<XmlPartParser *>(self)->characters(text, length);
  }
};

XmlPartParser::XmlPartParser(QIODevice &device, QString part)
    : device_(device), part_(std::move(part)), parser_(XML_ParserCreate("UTF-8")) {
  // This must be set before the first parse, because every handler casts this pointer back to the
  // object.
  XML_SetUserData(parser_, this);
  XML_SetElementHandler(parser_, XmlPartParserHandlers::start, XmlPartParserHandlers::end);
  XML_SetCharacterDataHandler(parser_, XmlPartParserHandlers::text);
}

XmlPartParser::~XmlPartParser() {
  XML_ParserFree(parser_);
}

void XmlPartParser::pause() {
  // A resumable stop only succeeds while expat is inside a parse call. paused_ is set only on
  // success, so parse() knows to resume rather than read.
  if (XML_StopParser(parser_, XML_TRUE) == XML_STATUS_OK) paused_ = true;
}

bool XmlPartParser::fail(const QString &cause) {
  error_ = QStringLiteral("%1 第 %2 行: %3").arg(part_).arg(XML_GetCurrentLineNumber(parser_)).arg(cause);
  finished_ = true;
  return false;
}

bool XmlPartParser::parse() {
  // Once the part has ended or failed, the parser is never driven again.
  if (finished_) return false;
  XML_Status status = XML_STATUS_OK;
  if (paused_) {
    paused_ = false;
    // Resuming first finishes the block expat already holds. It may suspend again, which the loop
    // top returns on before any new read.
    status = XML_ResumeParser(parser_);
  }
  for (;;) {
    if (status == XML_STATUS_SUSPENDED) return true;
    if (status == XML_STATUS_ERROR) return fail(QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(parser_))));
    XML_ParsingStatus state;
    XML_GetParsingStatus(parser_, &state);
    // This is reached after the final, empty block has been parsed without error.
    if (state.parsing == XML_FINISHED) {
      finished_ = true;
      return false;
    }
    void *block = XML_GetBuffer(parser_, kBlockBytes);
    if (!block) return fail(QStringLiteral("内存不足"));
    // The read lands directly in expat's buffer, so no copy is made.
    const qint64 n = device_.read(static_cast<char *>(block), kBlockBytes);
    if (n < 0) return fail(device_.errorString());
    // A zero-byte read means end of input. That empty block is passed as final, and the next round
    // sees XML_FINISHED.
    status = XML_ParseBuffer(parser_, int(n), n == 0);
  }
}

}  // namespace op::data
