#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace op {

// Pictures taken from templates, picture files and print data are bounded by their header before any pixel
// is decoded: a few bytes can announce an image of gigabytes. The pixel bound keeps a decoded picture of four
// bytes a pixel under the image library's own allocation limit, so a picture within it always decodes.
inline constexpr int kMaxPictureSide = 20000;
inline constexpr qint64 kMaxPicturePixels = 60'000'000;

// Why the encoded picture is refused by its size ("图片 47244×47244 像素超出上限 …"); empty when its header
// gives a size within the bounds, and also when no header can be read (decoding then fails on its own).
QString pictureSizeProblem(const QByteArray &encoded);

// The same for the storage text form of a picture, as templates keep it.
QString storedPictureSizeProblem(const QString &storageText);

}  // namespace op
