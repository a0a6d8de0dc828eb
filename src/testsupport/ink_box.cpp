/*
 * Finds where a rendered image has ink, and saves test images for a person to look at when an
 * environment variable names a folder.
 */
#include "testsupport/ink_box.h"

#include <QDir>

#include <climits>

namespace op::testsupport {

QRect inkBox(const QImage &source, const QRect &area) {
  // Converting to RGB32 lets each scan line be read as QRgb values whatever the source format.
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  const QRect scan = area.isNull() ? image.rect() : area.intersected(image.rect());
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  for (int y = scan.top(); y <= scan.bottom(); ++y) {
    const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    for (int x = scan.left(); x <= scan.right(); ++x) {
      const QRgb p = line[x];
      // A pixel counts as ink when any channel is 200 or less; light grey such as 220,220,220 is
      // skipped.
      if (qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // left stays INT_MAX only when no pixel was ink or the scan area was empty.
  if (left == INT_MAX) return {};
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

void keepForInspection(const QImage &image, const QString &name) {
  const QString folder = qEnvironmentVariable("OVERPRINT_TEST_OUTPUT");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  image.save(QDir(folder).filePath(name));
}

}  // namespace op::testsupport
