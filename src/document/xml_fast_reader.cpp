#include "document/xml_fast_reader.h"

#include <QXmlStreamReader>

#include <array>

#include "document/xml_tree.h"

namespace op {

namespace {

// Classes of the ASCII characters, looked up in one step: the reader spends most of its time on names,
// blanks and values.
enum CharClass : unsigned char {
  kBlank = 1,
  kNameStart = 2,
  kNameChar = 4,
  kValueStop = 8,  // ends the plain run of a value: quotes, '&', '<' and control characters
};

constexpr std::array<unsigned char, 128> makeCharClasses() {
  std::array<unsigned char, 128> classes{};
  for (int c = 0; c < 0x20; ++c) classes[c] |= kValueStop;
  for (const char c : {' ', '\t', '\r', '\n'}) classes[c] |= kBlank;
  for (int c = 'a'; c <= 'z'; ++c) classes[c] |= kNameStart | kNameChar;
  for (int c = 'A'; c <= 'Z'; ++c) classes[c] |= kNameStart | kNameChar;
  classes['_'] |= kNameStart | kNameChar;
  for (int c = '0'; c <= '9'; ++c) classes[c] |= kNameChar;
  classes['-'] |= kNameChar;
  classes['.'] |= kNameChar;
  for (const char c : {'"', '\'', '&', '<'}) classes[c] |= kValueStop;
  return classes;
}

constexpr std::array<unsigned char, 128> kCharClasses = makeCharClasses();

bool isOfClass(char16_t c, CharClass charClass) {
  return c < 128 && (kCharClasses[c] & charClass);
}

bool isBlank(char16_t c) {
  return isOfClass(c, kBlank);
}

bool isNameStart(char16_t c) {
  return isOfClass(c, kNameStart);
}

bool isNameChar(char16_t c) {
  return isOfClass(c, kNameChar);
}

// Printable ASCII other than quotes, '&' and '<': taken as it stands in any value.
bool isPlainValueChar(char16_t c) {
  return c < 128 && !(kCharClasses[c] & kValueStop);
}

int digitValue(char16_t c, bool hex) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (hex && c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (hex && c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

bool isXmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// Appends `text` to the kept texts of `flat`.
FlatXmlSpan keep(FlatXml &flat, QStringView text) {
  const FlatXmlSpan span{quint32(flat.kept.size()), quint32(text.size()) | FlatXmlSpan::kKept};
  flat.kept.append(text);
  return span;
}

bool sameChars(QStringView a, QStringView b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Appends the elements inside the root to `flat`, names and plain values as views into the text. The text's
// terminating null character stops every scan at its end: it is neither a blank, a name character nor an
// ordinary character of a value, so the loops need no separate test for the end.
class FlatReader {
 public:
  FlatReader(const QString &text, qsizetype from, FlatXml &flat)
      : begin_(reinterpret_cast<const char16_t *>(text.utf16())),
        p_(begin_ + from),
        end_(begin_ + text.size()),
        flat_(flat) {}

  // The content of element `index` up to its end tag.
  bool readContent(size_t index, QStringView tag, int depth) {
    for (;;) {
      skipBlanks();
      if (*p_ != u'<') return false;
      if (p_[1] == u'/') {
        if (!readEndTag(tag)) return false;
        flat_.elements[index].end = quint32(flat_.elements.size());
        return true;
      }
      if (depth >= kMaxXmlDepth) return false;  // the general reader reports the nesting
      ++p_;
      if (!readElement(depth + 1)) return false;
    }
  }

  bool atEndAfterBlanks() {
    skipBlanks();
    return p_ == end_;
  }

 private:
  void skipBlanks() {
    while (isBlank(*p_)) ++p_;
  }

  QStringView readName() {
    const char16_t *start = p_;
    if (!isNameStart(*p_)) return {};
    while (isNameChar(*p_)) ++p_;
    return QStringView(start, p_ - start);
  }

  bool readEndTag(QStringView tag) {
    p_ += 2;
    if (!sameChars(readName(), tag)) return false;
    skipBlanks();
    if (*p_ != u'>') return false;
    ++p_;
    return true;
  }

  // After "<": the element's name, attributes and content. The element list grows while the content is
  // read, so the element is reached by its index.
  bool readElement(int depth) {
    const QStringView tag = readName();
    if (tag.isEmpty()) return false;
    const size_t index = flat_.elements.size();
    flat_.elements.push_back({spanOf(tag), quint32(flat_.attributes.size()), 0, quint32(index + 1)});
    for (;;) {
      const bool blank = isBlank(*p_);
      skipBlanks();
      if (*p_ == u'>') {
        ++p_;
        return readContent(index, tag, depth);
      }
      if (*p_ == u'/') {
        if (p_[1] != u'>') return false;
        p_ += 2;
        return true;
      }
      if (!blank || !readAttribute(flat_.elements[index])) return false;
    }
  }

  bool readAttribute(FlatXmlElement &element) {
    const QStringView name = readName();
    if (name.isEmpty() || (name.front() == u'x' && name.startsWith(u"xmlns"))) return false;
    for (quint32 i = element.firstAttribute; i < element.firstAttribute + element.attributeCount; ++i)
      if (sameChars(flat_.view(flat_.attributes[i].name), name)) return false;
    skipBlanks();
    if (*p_ != u'=') return false;
    ++p_;
    skipBlanks();
    FlatXmlSpan value;
    if (!readValue(value)) return false;
    flat_.attributes.push_back({spanOf(name), value});
    ++element.attributeCount;
    return true;
  }

  // A value without references is seen in place; one with references is decoded into a kept string.
  bool readValue(FlatXmlSpan &value) {
    const char16_t quote = *p_;
    if (quote != u'"' && quote != u'\'') return false;
    const char16_t *start = ++p_;
    const char16_t *uncopied = start;  // where the characters not yet copied to `decoded` begin
    bool plain = true;
    QString decoded;
    for (;;) {
      while (isPlainValueChar(*p_)) ++p_;
      const char16_t c = *p_;
      if (c == quote) break;
      if (c == u'&') {
        decoded.append(reinterpret_cast<const QChar *>(uncopied), p_ - uncopied);
        plain = false;
        if (!readReference(decoded)) return false;
        uncopied = p_;
      } else if (c == u'<' || c < 0x20 || c == 0xFFFE || c == 0xFFFF || QChar::isLowSurrogate(c)) {
        return false;  // literal breaks are normalised; the end of the text stops here too
      } else if (QChar::isHighSurrogate(c)) {
        if (!QChar::isLowSurrogate(p_[1])) return false;
        p_ += 2;
      } else {
        ++p_;  // the other quote, or a character beyond ASCII
      }
    }
    if (plain) {
      value = spanOf(QStringView(start, p_ - start));
    } else {
      decoded.append(reinterpret_cast<const QChar *>(uncopied), p_ - uncopied);
      value = keep(flat_, decoded);
    }
    ++p_;
    return true;
  }

  // At "&": appends the character it stands for and leaves p_ just after its ';'.
  bool readReference(QString &value) {
    const char16_t *semicolon = p_;
    while (*semicolon != u';' && *semicolon != 0 && semicolon - p_ < 12) ++semicolon;
    if (*semicolon != u';') return false;
    const QStringView name(p_ + 1, semicolon - p_ - 1);
    p_ = semicolon + 1;
    if (name == u"amp") return value += u'&', true;
    if (name == u"lt") return value += u'<', true;
    if (name == u"gt") return value += u'>', true;
    if (name == u"quot") return value += u'"', true;
    if (name == u"apos") return value += u'\'', true;
    if (!name.startsWith(u'#') || name.size() < 2) return false;
    const bool hex = name[1] == u'x';
    const QStringView digits = name.mid(hex ? 2 : 1);
    if (digits.isEmpty()) return false;
    char32_t code = 0;
    for (const QChar digit : digits) {
      const int d = digitValue(digit.unicode(), hex);
      if (d < 0) return false;
      code = code * (hex ? 16 : 10) + char32_t(d);
      if (code > 0x10FFFF) return false;
    }
    if (!isXmlChar(code)) return false;
    value += QString::fromUcs4(&code, 1);
    return true;
  }

  FlatXmlSpan spanOf(QStringView text) const { return {quint32(text.utf16() - begin_), quint32(text.size())}; }

  const char16_t *begin_;
  const char16_t *p_;
  const char16_t *end_;
  FlatXml &flat_;
};

// The text up to the end of the first tag that may be the root's start tag. The general reader is given
// only that much: it needs no more to give the declaration and the root's start tag, and when the guess is
// short (a '>' inside a value of the root), it stops without a root and the caller takes the general way.
qsizetype prologueEnd(const QString &text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text.at(i) != u'<' || !isNameStart(text.at(i + 1).unicode())) continue;
    const qsizetype close = text.indexOf(u'>', i);
    return close < 0 ? text.size() : close + 1;
  }
  return text.size();
}

// Elements and attributes a document of `size` characters probably has (the program writes about 40
// characters per element), so that the lists rarely grow: growing copies them.
constexpr qsizetype kCharactersPerElement = 32;

// The root as the general reader gives it, then its content read directly.
bool readFromRoot(const QString &text, const QXmlStreamReader &reader, FlatXml &flat) {
  const qsizetype from = reader.characterOffset();
  if (from < 1 || from > text.size() || text.at(from - 1) != u'>') return false;
  if (from >= 2 && text.at(from - 2) == u'/') return false;        // an empty root: nothing to gain
  if (text.size() >= qsizetype(FlatXmlSpan::kKept)) return false;  // beyond what a span reaches
  flat.text = reinterpret_cast<const QChar *>(text.utf16());       // null-terminated, which the reader relies on
  flat.rootLine = reader.lineNumber();
  flat.rootColumn = reader.columnNumber();
  flat.elements.reserve(size_t(text.size() / kCharactersPerElement) + 1);
  flat.attributes.reserve(2 * flat.elements.capacity());
  const QXmlStreamAttributes attributes = reader.attributes();
  flat.elements.push_back({keep(flat, reader.name()), 0, quint32(attributes.size()), 0});
  for (const QXmlStreamAttribute &attribute : attributes)
    flat.attributes.push_back({keep(flat, attribute.qualifiedName()), keep(flat, attribute.value())});
  const QString endTag = reader.qualifiedName().toString();
  FlatReader content(text, from, flat);
  return content.readContent(0, endTag, 1) && content.atEndAfterBlanks();
}

}  // namespace

bool readFlatXml(const QString &text, FlatXml &flat) {
  QXmlStreamReader reader(text.left(prologueEnd(text)));
  while (!reader.atEnd()) {
    const QXmlStreamReader::TokenType token = reader.readNext();
    if (token == QXmlStreamReader::StartDocument) {
      flat.version = reader.documentVersion().toString();
      flat.encoding = reader.documentEncoding().toString();
    } else if (token == QXmlStreamReader::StartElement) {
      return readFromRoot(text, reader, flat);
    } else if (token != QXmlStreamReader::Characters || !reader.isWhitespace()) {
      return false;
    }
  }
  return false;
}

}  // namespace op
