/*
 * Encodes bytes as Base64 with a CR LF after every 76 output characters, and decodes it back,
 * optionally using '_' for '/' so the text has no slash. The storage-text helpers use the
 * underscore form, and for documents they go through code page 936 bytes. Decoding skips every
 * byte outside the alphabet, including line breaks and '=', and a final group of 2 or 3 characters
 * still gives 1 or 2 bytes.
 */
#include "core/base64.h"

#include "core/codepage936.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace op::base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kLineLength = 76;

// Every entry is -1 except the 64 alphabet characters; '_' has no entry and is mapped to '/'
// before lookup.
struct DecodeTable {
  std::array<signed char, 256> value{};
  constexpr DecodeTable() {
    for (auto &v : value) v = -1;
    for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
  }
};
constexpr DecodeTable kDecode;

}  // namespace

QByteArray encode(const QByteArray &bytes, Slash slash) {
  char alphabet[65];
  std::copy(std::begin(kAlphabet), std::end(kAlphabet), alphabet);
  if (slash == Slash::Underscore) alphabet[63] = '_';

  const qsizetype n = bytes.size();
  const qsizetype chars = (n + 2) / 3 * 4;
  // For 58 bytes: 20 groups make 80 characters plus one CR LF, so 82.
  QByteArray out(chars + chars / kLineLength * 2, Qt::Uninitialized);
  char *dst = out.data();
  const auto *src = reinterpret_cast<const unsigned char *>(bytes.constData());
  int column = 0;
  // Four characters, the last `pads` of them "="; a CR LF after every 76th character of the whole output,
  // also when it is the last one.
  auto putGroup = [&](unsigned v, int pads) {
    dst[0] = alphabet[v >> 18];
    dst[1] = alphabet[(v >> 12) & 63];
    dst[2] = pads > 1 ? '=' : alphabet[(v >> 6) & 63];
    dst[3] = pads > 0 ? '=' : alphabet[v & 63];
    dst += 4;
    if ((column += 4) == kLineLength) {
      *dst++ = '\r';
      *dst++ = '\n';
      column = 0;
    }
  };
  qsizetype i = 0;
  for (; i + 2 < n; i += 3) putGroup((src[i] << 16) | (src[i + 1] << 8) | src[i + 2], 0);
  if (i < n) {
    const bool two = i + 1 < n;
    // One byte left, for example 'A' (0x41), gives v = 0x410000 and "QQ==".
    putGroup((src[i] << 16) | (two ? src[i + 1] << 8 : 0), two ? 1 : 2);
  }
  Q_ASSERT(dst == out.data() + out.size());
  return out;
}

QByteArray decode(const QByteArray &text, Slash slash) {
  QByteArray out;
  // Four accepted characters give three bytes, and the extra 3 cover a final partial group.
  out.resize(text.size() / 4 * 3 + 3);
  char *dst = out.data();
  unsigned acc = 0;
  int have = 0;
  int pads = 0;
  for (const char ch : text) {
    char c = ch;
    if (c == '_' && slash == Slash::Underscore) c = '/';
    if (c == '=') {
      ++pads;
      continue;
    }
    const int v = kDecode.value[static_cast<unsigned char>(c)];
    if (v < 0) continue;
    acc = (acc << 6) | unsigned(v);
    if (++have == 4) {
      *dst++ = char(acc >> 16);
      *dst++ = char(acc >> 8);
      *dst++ = char(acc);
      acc = 0;
      have = 0;
    }
  }
  // A final partial group: two characters give one byte, three give two.
  if (have == 2) {
    *dst++ = char(acc >> 4);
  } else if (have == 3) {
    *dst++ = char(acc >> 10);
    *dst++ = char(acc >> 2);
  }
  Q_UNUSED(pads);
  // Skipped characters leave the buffer longer than what was written.
  out.truncate(dst - out.data());
  return out;
}

}  // namespace op::base64

namespace op {

QString toStorageText(const QByteArray &bytes) {
  return QString::fromLatin1(base64::encode(bytes, base64::Slash::Underscore));
}

QByteArray fromStorageText(const QString &text) {
  return base64::decode(text.toLatin1(), base64::Slash::Underscore);
}

QString documentToStorageText(const QString &document) {
  return toStorageText(cp936::encode(document));
}

QString documentFromStorageText(const QString &stored) {
  return cp936::decode(fromStorageText(stored));
}

}  // namespace op
