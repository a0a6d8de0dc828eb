#pragma once

#include <QString>

namespace op::testsupport {

// The smallest template document a writer can fill: the declaration and an empty root.
inline const QString kDocumentSkeleton = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"gb2312\" ?>\r\n"
    "<Root ver=\"1.0\" MakeType=\"Stand\" ID=\"6F1237732036ACF51FFC109352E0073D\"/>\r\n");

}  // namespace op::testsupport

using op::testsupport::kDocumentSkeleton;
