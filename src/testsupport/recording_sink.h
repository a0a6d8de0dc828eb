#pragma once

#include <QList>
#include <QStringList>

#include "core/messagesink.h"

namespace op::testsupport {

struct RecordedMessage {
  MessageIcon icon;
  QString title;
  QString text;
};

// Records every message box and question instead of showing it; installs itself while it lives.
// Questions are recorded with the Question icon and answered from `answers` in turn, then with `answer`.
class RecordingSink : public MessageSink {
 public:
  RecordingSink();
  ~RecordingSink() override;
  RecordingSink(const RecordingSink &) = delete;
  RecordingSink &operator=(const RecordingSink &) = delete;

  void show(MessageIcon icon, const QString &title, const QString &text) override;
  bool ask(const QString &title, const QString &text) override;

  QStringList texts() const;                 // the text of every message and question, in order
  QStringList lines() const;                 // "title|text" of every message and question, in order
  QStringList questions() const;             // "title|text" of the questions only
  bool contains(const QString &text) const;  // some message or question text contains `text`
  void clear();

  QList<RecordedMessage> messages;
  QList<bool> answers;
  bool answer = false;
};

}  // namespace op::testsupport

using op::testsupport::RecordedMessage;
using op::testsupport::RecordingSink;
