#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QSize>

namespace op::testsupport {

// A 16 × 8 red picture encoded in `format` ("JPEG", "PNG", "BMP").
inline QByteArray encodedPicture(const char *format, QSize size = QSize(16, 8)) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// A small JPEG or BMP whose header is rewritten to announce `size`: a decoder that trusted it would ask for
// width × height pixels, while only the header is meant to be read.
inline QByteArray pictureAnnouncing(const char *format, QSize size) {
  QByteArray bytes = encodedPicture(format);
  const auto put16be = [&](qsizetype at, int v) {
    bytes[at] = char(v >> 8);
    bytes[at + 1] = char(v);
  };
  const auto put32le = [&](qsizetype at, int v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(v >> (8 * i));
  };
  if (qstrcmp(format, "BMP") == 0) {
    put32le(18, size.width());
    put32le(22, size.height());
  } else {
    const qsizetype frame = bytes.indexOf("\xFF\xC0");  // the baseline frame header: height, then width
    put16be(frame + 5, size.height());
    put16be(frame + 7, size.width());
  }
  return bytes;
}

}  // namespace op::testsupport
