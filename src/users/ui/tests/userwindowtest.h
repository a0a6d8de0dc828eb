#pragma once

// Shared by the user window tests: answering the modal dialogs a window opens, and screenshots.

#include <QApplication>
#include <QDir>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "testsupport/recording_sink.h"

// With OP_SCREENSHOT_DIR set, the window as it looks now goes into that folder.
inline void screenshot(QWidget &window, const QString &name) {
  const QString folder = qEnvironmentVariable("OP_SCREENSHOT_DIR");
  if (!folder.isEmpty()) window.grab().save(QDir(folder).filePath(name));
}

// Runs `act` on the next visible top-level dialog of type T, once the window under test has opened it.
template <typename T>
void whenShown(std::function<void(T *)> act) {
  auto *timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
      auto *dialog = qobject_cast<T *>(widget);
      if (!dialog || !dialog->isVisible()) continue;
      timer->stop();
      timer->deleteLater();
      act(dialog);
      return;
    }
  });
  timer->start();
}

// Types `text` into the next input box and presses its OK button (non-ASCII text is pasted in).
inline void answerInputBox(const QString &text) {
  whenShown<QInputDialog>([text](QInputDialog *box) {
    auto *edit = box->findChild<QLineEdit *>();
    edit->clear();
    bool ascii = true;
    for (QChar c : text) ascii = ascii && c.unicode() < 128;
    if (ascii)
      QTest::keyClicks(edit, text);
    else
      edit->setText(text);
    QTest::mouseClick(box->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
}
