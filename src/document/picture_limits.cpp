/*
 * Checks the size an encoded picture's header announces against kMaxPictureSide and
 * kMaxPicturePixels without decoding pixels, and builds the refusal message.
 */
#include "document/picture_limits.h"

#include <QBuffer>
#include <QImageReader>
#include <QSize>

#include "core/base64.h"

namespace op {

QString pictureSizeProblem(const QByteArray &encoded) {
  if (encoded.isEmpty()) return {};
  QBuffer buffer;
  buffer.setData(encoded);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QSize size = reader.size();  // read from the header only
  if (!size.isValid()) return {};
  // Multiplying in 64 bits is needed: 47244×47244 is about 2.23 billion, beyond the int range.
  const qint64 pixels = qint64(size.width()) * size.height();
  if (size.width() <= kMaxPictureSide && size.height() <= kMaxPictureSide && pixels <= kMaxPicturePixels) return {};
  return QStringLiteral("图片 %1×%2 像素超出上限 (每边至多 %3 像素, 共至多 %4 万像素)")
      .arg(size.width())
      .arg(size.height())
      .arg(kMaxPictureSide)
      .arg(kMaxPicturePixels / 10000);
}

QString storedPictureSizeProblem(const QString &storageText) {
  // Empty storage text holds no picture, so there is nothing to refuse.
  return storageText.isEmpty() ? QString() : pictureSizeProblem(fromStorageText(storageText));
}

}  // namespace op
