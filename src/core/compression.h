#pragma once

#include <QByteArray>
#include <QString>

namespace op {

// zlib stream (level 9) of the text's UTF-16LE bytes, and back. Failures throw std::runtime_error
// carrying zlib's message.
QByteArray compressText(const QString &text);
QString decompressText(const QByteArray &bytes);

// Raw zlib helpers on bytes. A stream that inflates beyond `limit` bytes is refused (a few kilobytes can
// announce gigabytes).
inline constexpr qsizetype kMaxInflatedBytes = qsizetype(256) << 20;
QByteArray zlibCompress(const QByteArray &bytes, int level = 9);
QByteArray zlibDecompress(const QByteArray &bytes, qsizetype limit = kMaxInflatedBytes);

}  // namespace op
