/*
 * Keeps the identities that follow a field and pushes a field's change to them, looking each up in
 * the field's registry or the current one. A shared set of fields being pushed stops cycles: a
 * field already in it is neither pushed from nor pushed to, so A to B to A ends at A. subscribeTo
 * and unsubscribeFrom edit the source field's IQELEvent list.
 */
#include "document/links.h"

#include <QDebug>
#include <QSet>

#include "core/current_error.h"
#include "document/control_registry.h"
#include "document/field.h"
#include "document/interfaces.h"

namespace op {

void LinkSubscriptions::add(const QString &id) {
  if (!ids_.contains(id)) ids_.append(id);
}

void LinkSubscriptions::remove(const QString &id) {
  // Since add refuses duplicates, the last occurrence is the only one.
  const qsizetype index = ids_.lastIndexOf(id);
  if (index >= 0) ids_.removeAt(index);
}

namespace {

// Fields whose change is being pushed right now, outermost first.
QSet<const QelField *> &pushChain() {
  static QSet<const QelField *> chain;
  return chain;
}

class ChainEntry {
 public:
  explicit ChainEntry(const QelField &field) : field_(field) { pushChain().insert(&field_); }
  // Removal in the destructor keeps the chain right even when the loop is left by an exception.
  ~ChainEntry() { pushChain().remove(&field_); }

 private:
  const QelField &field_;
};

ControlRegistry &registryOf(const QelField &field) {
  // An unregistered field looks others up in the current registry.
  return field.registry() ? *field.registry() : currentRegistry();
}

IQELEvent *eventsOf(QelField *field) {
  IQELElment *element = query<IQELElment>(field);
  return element ? query<IQELEvent>(element->GetDesign()) : nullptr;
}

}  // namespace

void pushToSubscribers(QelField &source, const QStringList &subscriberIds,
                       const std::function<void(QelField &subscriber)> &push) {
  if (pushChain().contains(&source)) return;
  ChainEntry entry(source);
  const QStringList ids = subscriberIds;  // a push may change the list
  for (const QString &id : ids) {
    QelField *subscriber = registryOf(source).findById(id);
    // Unknown identities are skipped, as are subscribers already in the chain.
    if (!subscriber || pushChain().contains(subscriber)) continue;
    try {
      push(*subscriber);
    } catch (...) {
      // a follower that fails does not stop the others; the failure goes to the log
      qWarning().noquote() << QStringLiteral("字段 %1 未能接收 %2 的内容:").arg(subscriber->name(), source.name())
                           << currentErrorText();
    }
  }
}

bool subscribeTo(const QelField &subscriber, const QString &sourceId) {
  IQELEvent *events = eventsOf(registryOf(subscriber).findById(sourceId));
  if (!events) return false;
  events->AddEvent(subscriber.GetID());
  return true;
}

void unsubscribeFrom(const QelField &subscriber, const QString &sourceId) {
  // A blank source identity means no link, so nothing is looked up or logged.
  if (sourceId.trimmed().isEmpty()) return;
  try {
    if (IQELEvent *events = eventsOf(registryOf(subscriber).findById(sourceId))) events->DelEvent(subscriber.GetID());
  } catch (...) {
    qWarning().noquote() << QStringLiteral("字段 %1 未能退出 %2 的关联:").arg(subscriber.name(), sourceId)
                         << currentErrorText();
  }
}

}  // namespace op
