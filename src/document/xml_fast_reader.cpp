#include "document/xml_fast_reader.h"

#include <QStringView>

#include <vector>

namespace op {

namespace {

bool isBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool isNameStart(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool isNameChar(char16_t c) {
  return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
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

// Property names, the TYPE markers and short values repeat thousands of times in a large template: each
// is allocated once and shared afterwards. A direct-mapped cache keyed by a few characters is enough, since
// the same names come back in the same order field after field; a clash only costs an allocation.
class StringPool {
 public:
  QString get(QStringView text) {
    if (text.isEmpty()) return {};
    const size_t slot = (size_t(text.size()) * 31 + text.front().unicode() * 7 + text.back().unicode() * 3 +
                         text[text.size() / 2].unicode()) %
                        kSlots;
    QString &cached = slots_[slot];
    if (cached != text) cached = text.toString();
    return cached;
  }

 private:
  static constexpr size_t kSlots = 4093;
  std::vector<QString> slots_ = std::vector<QString>(kSlots);
};

class FastReader {
 public:
  FastReader(const QString &text, qsizetype from) : p_(text.constData() + from), end_(text.constData() + text.size()) {}

  bool readContent(XmlElement &element, QStringView tag, int depth) {
    for (;;) {
      skipBlanks();
      if (!has(2) || p_[0] != u'<') return false;
      if (p_[1] == u'/') return readEndTag(tag);
      if (depth >= kMaxXmlDepth) return false;  // the general reader reports the nesting
      ++p_;
      element.children.append(XmlElement{});
      if (!readElement(element.children.last(), depth + 1)) return false;
    }
  }

  bool atEndAfterBlanks() {
    skipBlanks();
    return p_ == end_;
  }

 private:
  bool has(qsizetype n) const { return end_ - p_ >= n; }

  void skipBlanks() {
    while (p_ < end_ && isBlank(p_->unicode())) ++p_;
  }

  QStringView readName() {
    const QChar *start = p_;
    if (p_ >= end_ || !isNameStart(p_->unicode())) return {};
    while (p_ < end_ && isNameChar(p_->unicode())) ++p_;
    return QStringView(start, p_ - start);
  }

  bool readEndTag(QStringView tag) {
    p_ += 2;
    if (readName() != tag) return false;
    skipBlanks();
    if (p_ >= end_ || *p_ != u'>') return false;
    ++p_;
    return true;
  }

  // After "<": the element's name, attributes and content.
  bool readElement(XmlElement &element, int depth) {
    const QStringView tag = readName();
    if (tag.isEmpty()) return false;
    element.name = pool_.get(tag);
    for (;;) {
      const bool blank = p_ < end_ && isBlank(p_->unicode());
      skipBlanks();
      if (p_ >= end_) return false;
      if (*p_ == u'>') {
        ++p_;
        return readContent(element, tag, depth);
      }
      if (*p_ == u'/') {
        if (!has(2) || p_[1] != u'>') return false;
        p_ += 2;
        return true;
      }
      if (!blank || !readAttribute(element)) return false;
    }
  }

  bool readAttribute(XmlElement &element) {
    const QStringView name = readName();
    if (name.isEmpty() || name.startsWith(u"xmlns")) return false;
    for (const auto &attribute : element.attributes)
      if (attribute.first == name) return false;
    skipBlanks();
    if (p_ >= end_ || *p_ != u'=') return false;
    ++p_;
    skipBlanks();
    QString value;
    if (!readValue(value)) return false;
    if (element.attributes.isEmpty()) element.attributes.reserve(2);  // a property's VALUE and TYPE
    element.attributes.append({pool_.get(name), std::move(value)});
    return true;
  }

  bool readValue(QString &value) {
    if (p_ >= end_ || (*p_ != u'"' && *p_ != u'\'')) return false;
    const char16_t quote = (p_++)->unicode();
    const QChar *start = p_;
    bool plain = true;  // no reference: the value is the text as it stands
    for (; p_ < end_ && p_->unicode() != quote; ++p_) {
      const char16_t c = p_->unicode();
      if (c == u'&') {
        if (plain) value = QString(start, p_ - start);
        plain = false;
        if (!readReference(value)) return false;
        --p_;  // the loop steps over the reference's ';'
        continue;
      }
      if (c == u'<' || c < 0x20 || c == 0xFFFE || c == 0xFFFF) return false;  // literal breaks are normalised
      if (QChar::isHighSurrogate(c)) {
        if (p_ + 1 >= end_ || !QChar::isLowSurrogate(p_[1].unicode())) return false;
        if (!plain) value += *p_;
        ++p_;
      } else if (QChar::isLowSurrogate(c)) {
        return false;
      }
      if (!plain) value += *p_;
    }
    if (p_ >= end_) return false;
    if (plain) {
      const QStringView text(start, p_ - start);
      value = text.size() <= 8 ? pool_.get(text) : text.toString();
    }
    ++p_;
    return true;
  }

  // At "&": appends the character it stands for and leaves p_ just after its ';'.
  bool readReference(QString &value) {
    const QChar *semicolon = p_;
    while (semicolon < end_ && *semicolon != u';' && semicolon - p_ < 12) ++semicolon;
    if (semicolon >= end_ || *semicolon != u';') return false;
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

  const QChar *p_;
  const QChar *end_;
  StringPool pool_;
};

}  // namespace

bool readRootContentFast(const QString &text, qsizetype from, XmlElement &root, const QString &rootTag) {
  if (from < 1 || from > text.size() || text.at(from - 1) != u'>') return false;
  if (from >= 2 && text.at(from - 2) == u'/') return false;  // an empty root: nothing to gain
  FastReader reader(text, from);
  return reader.readContent(root, rootTag, 1) && reader.atEndAfterBlanks();
}

}  // namespace op
