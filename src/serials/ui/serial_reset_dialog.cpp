/*
 * Checks user-typed counter values and runs the two-step reset dialog for a counter part.
 * resetCounterInteractively reads the counter through the SerialStore and asks for confirmation.
 * It then offers the current value as the default text, checks the answer against the part's
 * minimum and maximum, and only after that restarts the counter. An exception from the store is
 * shown and reported as false.
 */
#include "serials/ui/serial_reset_dialog.h"

#include <QInputDialog>
#include <QMessageBox>

#include <exception>

#include "controls/serial_compose.h"
#include "controls/serial_setting.h"

namespace op {

bool validCounterValue(const QString &text, qint64 minimum, qint64 maximum, qint64 *value) {
  bool ok = false;
  // Surrounding whitespace is ignored, and anything that is not a whole number, such as "12x",
  // fails the parse. The bounds are inclusive: with 1 and 500, "500" passes and "501" fails.
  const qint64 number = text.trimmed().toLongLong(&ok);
  if (!ok || number < minimum || number > maximum) return false;
  // `value` may be null when only the check is wanted, and it is left untouched on failure.
  if (value) *value = number;
  return true;
}

bool resetCounterInteractively(const SerialPart &part, SerialStore &store, QWidget *parent) {
  try {
    const qint64 current = store.counterValue(part.counter);
    const auto answer =
        QMessageBox::question(parent, QStringLiteral("重置流水号?"),
                              QStringLiteral("%1\r\n当前计数器的值: \r\n%2").arg(part.name).arg(current),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // Any answer other than an explicit Yes, including the default No, leaves the counter as it
    // is.
    if (answer != QMessageBox::Yes) return false;
    bool accepted = false;
    const QString text = QInputDialog::getText(parent, QStringLiteral("请输入计数器的新值"),
                                               QStringLiteral("范围%1-%2").arg(part.minimum).arg(part.maximum),
                                               QLineEdit::Normal, QString::number(current), &accepted);
    // Cancelling the input leaves the counter unchanged.
    if (!accepted) return false;
    qint64 value = 0;
    if (!validCounterValue(text, part.minimum, part.maximum, &value)) {
      QMessageBox::critical(parent, QStringLiteral("错误"), QStringLiteral("请输入有效的计数器新值"));
      return false;
    }
    // Reached only with a confirmed, in-range value, so a refusal never touches the store.
    store.restartCounter(part.counter, value);
    return true;
  } catch (const std::exception &error) {
    QMessageBox::critical(parent, QStringLiteral("错误"),
                          QStringLiteral("重置计数器失败:\r\n") + QString::fromUtf8(error.what()));
    return false;
  }
}

}  // namespace op
