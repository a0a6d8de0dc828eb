/*
 * Builds a serial's text by walking its parts in order and asking a SerialStore for counters,
 * stored dates and dictionary data. composeSerial calls partText for each part. A date part may
 * first reset a linked counter through resetLinkedCounter. A counter part either reads its counter
 * or, for a copy, draws it and records the number. One process-wide store pointer is shared
 * through serialStore and setSerialStore.
 */
#include "controls/serial_compose.h"

namespace op {

namespace {

// The function-local static holds a single pointer for the process, starting as nullptr; returning
// a reference lets setSerialStore write it.
SerialStore *&storeSlot() {
  static SerialStore *store = nullptr;
  return store;
}

// Counts the digits of the magnitude: 999 gives 3, -42 gives 2, 0 gives 1.
int digitCount(qint64 value) {
  return int(QString::number(qAbs(value)).size());
}

// The counter part that uses counter `counter`, or nullopt.
std::optional<SerialPart> counterPart(const SerialSetting &setting, int counter) {
  for (int i = 0; i < setting.count(); ++i) {
    const SerialPart part = setting.part(i);
    if (part.kind == SerialPartKind::Counter && part.counter == counter) return part;
  }
  return std::nullopt;
}

bool validCounter(int counter) {
  return counter >= 0 && counter < SerialStore::kCounterCount;
}

QString counterText(const SerialPart &part, SerialStore &store, const SerialComposeContext &context,
                    QList<DrawnNumber> *drawn) {
  // Reads without drawing, so the screen shows the number the next copy would get and the counter
  // does not move.
  if (!context.forPrint || !part.advanceOnPrint)
    return paddedNumber(store.counterValue(part.counter), part.displayLength);
  // The draw comes before the range check. An out-of-range number is already taken from the
  // counter when the error is thrown, and it is not appended to drawn.
  const qint64 value = store.drawCounter(part.counter);
  if (part.hasRange && (value < part.minimum || value > part.maximum))
    throw SerialRangeError{QStringLiteral("计数器:%1的值%2允许的范围\r\n******请重置计数器******")
                               .arg(part.name, value < part.minimum ? QStringLiteral("小于") : QStringLiteral("大于"))};
  const QString text = paddedNumber(value, part.displayLength);
  if (drawn) drawn->append({part.counter, value, text});
  return text;
}

QString partText(const SerialSetting &setting, const SerialPart &part, SerialStore &store,
                 const SerialComposeContext &context, QList<DrawnNumber> *drawn) {
  if (part.isDate()) {
    const QDate base = part.pickedDate && context.pickedDate.isValid() ? context.pickedDate : context.today;
    // The day check runs on every compose, for the screen as well as for print. It compares the
    // unshifted base date, so addDays changes only the text.
    if (part.compareDate)
      store.passDate(context.controlId, part.dateSlot, base, [&] { resetLinkedCounter(setting, part, store); });
    return serialDateText(part.kind, part.addDays ? base.addDays(part.days) : base);
  }
  switch (part.kind) {
    case SerialPartKind::Dictionary:
      return store.dictionaryData(part.dictDirId, part.runValue);
    case SerialPartKind::EnteredInteger:
      // Padded to the width of the maximum: with maximum 999 the entered 7 becomes "007".
      return paddedNumber(part.runValue, digitCount(part.maximum));
    case SerialPartKind::Counter:
      return validCounter(part.counter) ? counterText(part, store, context, drawn) : QString();
    default:
      return {};
  }
}

}  // namespace

SerialStore *serialStore() {
  return storeSlot();
}

void setSerialStore(SerialStore *store) {
  storeSlot() = store;
}

QString serialDateText(SerialPartKind kind, const QDate &date) {
  switch (kind) {
    case SerialPartKind::ShortDate:
      return date.toString(QStringLiteral("MMdd"));
    case SerialPartKind::Date:
      return date.toString(QStringLiteral("yyMMdd"));
    case SerialPartKind::LongDate:
      return date.toString(QStringLiteral("yyyyMMdd"));
    default:
      return {};
  }
}

QString paddedNumber(qint64 value, int width) {
  // The minus sign takes one place of the width: -5 at width 4 gives "005", then "-005". Values
  // longer than the width stay whole, so 12345 at width 3 is "12345".
  const QString digits = QString::number(qAbs(value)).rightJustified(qMax(width, 0) - (value < 0 ? 1 : 0), u'0');
  return value < 0 ? QStringLiteral("-") + digits : digits;
}

QString composeSerial(const SerialSetting &setting, SerialStore &store, const SerialComposeContext &context,
                      QList<DrawnNumber> *drawn) {
  QString text;
  // Parts run in order, so a date part placed before a counter part resets that counter before the
  // counter part reads or draws it.
  for (int i = 0; i < setting.count(); ++i) text += partText(setting, setting.part(i), store, context, drawn);
  return text;
}

QString serialRangeMessage(const SerialSetting &setting, SerialStore &store) {
  QString message;
  for (int i = 0; i < setting.count(); ++i) {
    const SerialPart part = setting.part(i);
    if (part.kind != SerialPartKind::Counter || !part.hasRange || !validCounter(part.counter)) continue;
    const qint64 value = store.counterValue(part.counter);
    if (value < part.minimum)
      message += QStringLiteral("\r\n计数器:%1的值小于允许的范围").arg(part.name);
    else if (value > part.maximum)
      message += QStringLiteral("\r\n计数器:%1的值大于允许的范围").arg(part.name);
  }
  if (!message.isEmpty()) message += QStringLiteral("\r\n******请重置计数器******");
  return message;
}

void resetLinkedCounter(const SerialSetting &setting, const SerialPart &changed, SerialStore &store) {
  const std::optional<SerialPart> counter = counterPart(setting, changed.resetCounter);
  if (!counter || !validCounter(counter->counter)) return;
  // A range wins over the date action: the counter restarts at the counter part's minimum,
  // whatever dateAction says.
  if (counter->hasRange) {
    store.restartCounter(counter->counter, counter->minimum);
    return;
  }
  switch (changed.dateAction) {
    case SerialDateAction::Advance:
      store.drawCounter(counter->counter);
      break;
    case SerialDateAction::Restart:
      store.restartCounter(counter->counter, 0);
      break;
    case SerialDateAction::Nothing:
      break;
  }
}

}  // namespace op
