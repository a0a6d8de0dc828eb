/*
 * Catches each message box and question sent through the message sink in `messages`, in the order
 * they arrive. It installs itself when constructed, so only messages sent while it lives are
 * caught. The accessors turn the list into plain texts, "title|text" lines or questions only.
 */
#include "testsupport/recording_sink.h"

namespace op::testsupport {

RecordingSink::RecordingSink() {
  setMessageSink(this);
}

RecordingSink::~RecordingSink() {
  // The sink is removed only while it is still the installed one, so a sink installed after this
  // one stays in place.
  if (&messageSink() == this) setMessageSink(nullptr);
}

void RecordingSink::show(MessageIcon icon, const QString &title, const QString &text) {
  messages << RecordedMessage{icon, title, text};
}

bool RecordingSink::ask(const QString &title, const QString &text) {
  messages << RecordedMessage{MessageIcon::Question, title, text};
  // Queued replies come first, then the fixed one: with answers {true, false} and answer false,
  // the first question gets true, and the second and every later one get false.
  return answers.isEmpty() ? answer : answers.takeFirst();
}

QStringList RecordingSink::texts() const {
  QStringList result;
  for (const RecordedMessage &message : messages) result << message.text;
  return result;
}

QStringList RecordingSink::lines() const {
  QStringList result;
  for (const RecordedMessage &message : messages) result << message.title + QLatin1Char('|') + message.text;
  return result;
}

QStringList RecordingSink::questions() const {
  QStringList result;
  for (const RecordedMessage &message : messages)
    if (message.icon == MessageIcon::Question) result << message.title + QLatin1Char('|') + message.text;
  return result;
}

bool RecordingSink::contains(const QString &text) const {
  for (const RecordedMessage &message : messages)
    if (message.text.contains(text)) return true;
  return false;
}

void RecordingSink::clear() {
  // Queued replies are dropped as well, so none carries over into the next step; `answer` keeps
  // its value.
  messages.clear();
  answers.clear();
}

}  // namespace op::testsupport
