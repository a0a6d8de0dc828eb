#include "document/source_link.h"

#include <QDebug>

#include "core/current_error.h"
#include "document/control_registry.h"
#include "document/links.h"

namespace op {

SourceLink::~SourceLink() {
  unsubscribeFrom(follower_, sourceId_);
}

QelField *SourceLink::follow(const QString &sourceId, const std::function<bool(QelField &source)> &accepts) {
  unsubscribeFrom(follower_, sourceId_);
  sourceId_ = sourceId;
  source_ = nullptr;
  if (sourceId.trimmed().isEmpty()) return nullptr;
  ControlRegistry &live = follower_.registry() ? *follower_.registry() : currentRegistry();
  QelField *source = live.findById(sourceId);
  if (!source || (accepts && !accepts(*source))) return nullptr;
  try {
    if (!subscribeTo(follower_, sourceId)) return nullptr;
  } catch (...) {
    // A source that fails to take the subscription leaves the follower unlinked, and the log says why.
    qWarning().noquote() << QStringLiteral("%1 未能关联 %2:").arg(follower_.name(), sourceId) << currentErrorText();
    return nullptr;
  }
  source_ = source;
  return source;
}

}  // namespace op
