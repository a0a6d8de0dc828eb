#pragma once

#include <QImage>
#include <QRect>

namespace op::testsupport {

// The bounding box of every pixel that is not near white inside `area` (the whole image when null):
// where something was drawn. Null when nothing was.
QRect inkBox(const QImage &image, const QRect &area = QRect());

// Saves `image` as `name` in the folder OVERPRINT_TEST_OUTPUT names, so a developer can look at what a test
// drew; without that variable nothing is written.
void keepForInspection(const QImage &image, const QString &name);

}  // namespace op::testsupport

using op::testsupport::inkBox;
using op::testsupport::keepForInspection;
