#pragma once

#include <QPointer>
#include <QString>

#include <functional>

#include "document/field.h"

namespace op {

// The link of a follower field to the source field it follows. The source is looked up in the follower's live
// registry and subscribed to; following another source, or the follower going away, leaves the old source's
// subscription list.
class SourceLink {
 public:
  explicit SourceLink(const QelField &follower) : follower_(follower) {}
  ~SourceLink();
  SourceLink(const SourceLink &) = delete;
  SourceLink &operator=(const SourceLink &) = delete;

  // Follows the source with identity `sourceId` when `accepts` takes it (any source without `accepts`) and it
  // offers subscriptions. Returns the source, or nullptr when nothing is followed.
  QelField *follow(const QString &sourceId, const std::function<bool(QelField &source)> &accepts = {});

  QelField *source() const { return source_.data(); }
  template <class Kind>
  Kind *sourceAs() const {
    return qobject_cast<Kind *>(source_.data());
  }

 private:
  const QelField &follower_;
  QString sourceId_;
  QPointer<QelField> source_;
};

}  // namespace op
