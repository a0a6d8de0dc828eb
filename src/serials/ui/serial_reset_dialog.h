#pragma once

#include <QString>

class QWidget;

namespace op {

class SerialStore;
struct SerialPart;

// The reset of a counter part ("重设计数器[…]"): shows the counter's value and asks "重置流水号?"; on Yes
// asks for the new value within the part's minimum and maximum and restarts the counter at it. True when the
// counter was restarted.
bool resetCounterInteractively(const SerialPart &part, SerialStore &store, QWidget *parent);

// Whether `text` is a whole number within [minimum, maximum]; the number in `value`.
bool validCounterValue(const QString &text, qint64 minimum, qint64 maximum, qint64 *value);

}  // namespace op
