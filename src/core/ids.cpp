#include "core/ids.h"

#include <QCryptographicHash>
#include <QUuid>

namespace op {

QString md5Hex(const QByteArray &bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

namespace {

// Upper-case hexadecimal digits of `count` bytes, written at `out`; returns the position after them.
char *upperHex(const char *bytes, int count, char *out) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int i = 0; i < count; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    *out++ = kDigits[byte >> 4];
    *out++ = kDigits[byte & 15];
  }
  return out;
}

}  // namespace

QString getId() {
  // The GUID's braced text in upper case ("{8-4-4-4-12}"), written straight from its bytes: the same text as
  // QUuid::toByteArray(WithBraces).toUpper(), without Qt's general case mapping, which loading large
  // templates would feel.
  const QByteArray raw = QUuid::createUuid().toRfc4122();
  char braced[38];
  char *out = braced;
  *out++ = '{';
  out = upperHex(raw.constData(), 4, out);
  for (const int offset : {4, 6, 8}) {
    *out++ = '-';
    out = upperHex(raw.constData() + offset, 2, out);
  }
  *out++ = '-';
  out = upperHex(raw.constData() + 10, 6, out);
  *out = '}';
  const QByteArray digest = QCryptographicHash::hash(QByteArrayView(braced, sizeof braced), QCryptographicHash::Md5);
  char hex[32];
  upperHex(digest.constData(), 16, hex);
  return QString::fromLatin1(hex, sizeof hex);
}

bool isIdentifier(const QString &text) {
  if (text.size() != 32) return false;
  for (const QChar c : text)
    if (!isxdigit(c.unicode() < 128 ? c.toLatin1() : 'x')) return false;
  return true;
}

}  // namespace op
