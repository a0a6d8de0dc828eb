/*
 * Builds the side-bar panel that edits a serial field at print time. createSerialRunPanel chooses
 * the product form or the operator form by the field's type and sets the caption. For a product
 * serial, each part of its setting adds its own control; the control's handler changes the field's
 * run value or the store and then recomposes the field's text. The handlers capture the field and
 * the store by reference, so both must outlive the panel. Store failures are shown, and the text
 * is recomposed all the same.
 */
#include "serials/ui/serial_run_panel.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <exception>

#include "controls/product_serial.h"
#include "core/current_operator.h"
#include "serials/ui/serial_reset_dialog.h"

namespace op {

namespace {

constexpr int kListWidth = 260;
constexpr int kEntryHeight = 30;

void showFailure(QWidget *parent, const QString &what, const QString &detail) {
  QMessageBox::critical(parent, QStringLiteral("错误"), what + QStringLiteral("\r\n") + detail);
}

// Recomposes and says so when the database failed.
void recompose(TCustomProductSerial &serial, QWidget *parent) {
  // compose reports failure through its return value, with the reason in lastError.
  if (!serial.compose()) showFailure(parent, QStringLiteral("流水号读取失败:"), serial.lastError());
}

// Runs `change` on the store; a failure is shown and the text recomposed all the same.
template <class Change>
void changeAndRecompose(TCustomProductSerial &serial, QWidget *parent, Change &&change) {
  try {
    change();
  } catch (const std::exception &error) {
    showFailure(parent, QStringLiteral("保存流水号设置失败:"), QString::fromUtf8(error.what()));
  }
  // Recomposing runs even after a failure, so the text reflects whatever run value was already set
  // before the store threw.
  recompose(serial, parent);
}

std::optional<int> operatorOf(const SerialPart &part) {
  // Per-operator parts key their stored value by the current operator's UserID; shared parts pass
  // no operator.
  return part.perOperator ? std::optional<int>(currentOperator().UserID) : std::nullopt;
}

void addDictionaryPart(TCustomProductSerial &serial, int index, SerialStore &store, QWidget *panel,
                       QVBoxLayout *layout) {
  const SerialPart part = serial.setting().part(index);
  auto *hint = new QLabel(QStringLiteral("数据字典中的数据，必须符合条码的取值范围"), panel);
  hint->setStyleSheet(QStringLiteral("color: blue"));
  hint->setWordWrap(true);
  layout->addWidget(hint);
  auto *box = new QGroupBox(part.name, panel);
  box->setFixedWidth(kListWidth);
  auto *boxLayout = new QVBoxLayout(box);
  auto *group = new QButtonGroup(box);
  QList<SerialDictEntry> entries;
  // A failed read leaves `entries` empty, but the group box is still added, so the panel is built
  // either way.
  try {
    entries = store.dictionaryEntries(part.dictDirId);
  } catch (const std::exception &error) {
    showFailure(panel, QStringLiteral("读取字典失败:"), QString::fromUtf8(error.what()));
  }
  for (const SerialDictEntry &entry : std::as_const(entries)) {
    auto *button = new QRadioButton(entry.title, box);
    button->setMinimumHeight(kEntryHeight);
    // The entry whose id equals the part's run value starts checked. The entry id is also the
    // button id that idClicked passes to the handler.
    button->setChecked(entry.id == part.runValue);
    group->addButton(button, entry.id);
    boxLayout->addWidget(button);
  }
  layout->addWidget(box);
  // The handler holds `index`, not the part copied above, and rereads the part after setRunValue,
  // so the resets see the newly chosen value.
  QObject::connect(group, &QButtonGroup::idClicked, panel, [&serial, &store, index, panel](int id) {
    changeAndRecompose(serial, panel, [&] {
      serial.setRunValue(index, id);
      const SerialPart chosen = serial.setting().part(index);
      resetLinkedCounter(serial.setting(), chosen, store);
      // resetLinkedCounter runs first for the part's resetCounter. When that differs from the
      // part's own counter, a copy whose resetCounter points at the own counter makes a second
      // call for it.
      if (chosen.counter != chosen.resetCounter) {
        SerialPart own = chosen;
        own.resetCounter = chosen.counter;
        resetLinkedCounter(serial.setting(), own, store);
      }
    });
  });
}

void addIntegerPart(TCustomProductSerial &serial, int index, SerialStore &store, QWidget *panel, QVBoxLayout *layout) {
  const SerialPart part = serial.setting().part(index);
  layout->addWidget(new QLabel(part.name + (part.perOperator ? QStringLiteral("(只对当前操作员)") : QString()), panel));
  auto *spin = new QSpinBox(panel);
  spin->setFixedWidth(120);
  // qMin and qMax keep the range valid if minimum and maximum are stored the wrong way round: 99
  // and 0 still give 0..99.
  spin->setRange(qMin(part.minimum, part.maximum), qMax(part.minimum, part.maximum));
  if (part.loadLastValue) {
    try {
      // The lookup is keyed by field id, value slot and operator; when nothing is stored, the run
      // value stays as set.
      if (const std::optional<int> last = store.storedInteger(serial.GetID(), part.valueSlot, operatorOf(part)))
        serial.setRunValue(index, *last);
    } catch (const std::exception &error) {
      showFailure(panel, QStringLiteral("读取上次输入的值失败:"), QString::fromUtf8(error.what()));
    }
  }
  // setValue comes before the connect, so showing a loaded value neither stores it again nor
  // resets the linked counter. setValue also clamps the value to the range.
  spin->setValue(serial.setting().part(index).runValue);
  layout->addWidget(spin);
  QObject::connect(spin, &QSpinBox::valueChanged, panel, [&serial, &store, index, panel](int value) {
    changeAndRecompose(serial, panel, [&] {
      serial.setRunValue(index, value);
      const SerialPart changed = serial.setting().part(index);
      // Every change is stored at once, under the same key used for loading, and then the linked
      // counter is reset.
      store.storeInteger(serial.GetID(), changed.valueSlot, value, operatorOf(changed));
      resetLinkedCounter(serial.setting(), changed, store);
    });
  });
}

void addCounterPart(TCustomProductSerial &serial, int index, SerialStore &store, QWidget *panel, QVBoxLayout *layout) {
  const SerialPart part = serial.setting().part(index);
  auto *button = new QPushButton(QStringLiteral("重设计数器[%1]").arg(part.name), panel);
  button->setMinimumSize(150, 30);  // wider when the part name needs it
  layout->addWidget(button);
  QObject::connect(button, &QPushButton::clicked, panel, [&serial, &store, index, panel] {
    // The text is recomposed only when the counter was restarted; a refusal or a cancel leaves the
    // text as it was.
    if (resetCounterInteractively(serial.setting().part(index), store, panel)) recompose(serial, panel);
  });
}

void addCalendar(TCustomProductSerial &serial, QWidget *panel, QVBoxLayout *layout) {
  auto *calendar = new QCalendarWidget(panel);
  calendar->setFixedSize(287, 153);
  // The calendar starts at the field's userInputDate, and each click writes the date back and
  // recomposes.
  calendar->setSelectedDate(serial.userInputDate);
  layout->addWidget(calendar);
  QObject::connect(calendar, &QCalendarWidget::clicked, panel, [&serial, panel](QDate date) {
    serial.userInputDate = date;
    recompose(serial, panel);
  });
}

QWidget *productSerialPanel(TCustomProductSerial &serial, SerialStore &store, QWidget *parent) {
  auto *panel = new QWidget(parent);
  auto *layout = new QVBoxLayout(panel);
  layout->setContentsMargins(10, 10, 10, 10);
  for (int i = 0; i < serial.setting().count(); ++i) {
    const SerialPart part = serial.setting().part(i);
    // Each check is separate: a part adds the control for its kind, and a date part chosen from a
    // calendar adds a calendar. Parts of other kinds add nothing.
    if (part.kind == SerialPartKind::Dictionary) addDictionaryPart(serial, i, store, panel, layout);
    if (part.kind == SerialPartKind::EnteredInteger) addIntegerPart(serial, i, store, panel, layout);
    if (part.kind == SerialPartKind::Counter) addCounterPart(serial, i, store, panel, layout);
    if (part.isDate() && part.pickedDate) addCalendar(serial, panel, layout);
  }
  layout->addStretch(1);
  // Composing once after building makes the text reflect values loaded from the store, such as the
  // last entered integer.
  recompose(serial, panel);
  return panel;
}

QWidget *operatorSerialPanel(TCustomOpSerial &serial, SerialStore &store, QWidget *parent) {
  auto *panel = new QWidget(parent);
  auto *layout = new QVBoxLayout(panel);
  layout->setContentsMargins(10, 10, 10, 10);
  // Only bind type 1 lists entries; any other bind type gives a panel holding just the stretch.
  if (serial.bindType() == 1) {
    QString title;
    QList<SerialDictEntry> entries;
    try {
      for (const auto &[id, dictionaryTitle] : store.dictionaries())
        if (id.trimmed() == serial.bindName.trimmed()) title = dictionaryTitle;
      entries = store.dictionaryEntries(serial.bindName);
    } catch (const std::exception &error) {
      showFailure(panel, QStringLiteral("读取字典失败:"), QString::fromUtf8(error.what()));
    }
    auto *box = new QGroupBox(title, panel);
    box->setFixedWidth(120);
    auto *boxLayout = new QVBoxLayout(box);
    for (const SerialDictEntry &entry : std::as_const(entries)) {
      auto *button = new QRadioButton(entry.title, box);
      boxLayout->addWidget(button);
      const QString data = entry.data;
      // Each button carries its entry's data by value, and a click hands that data to chooseEntry;
      // no button starts checked.
      QObject::connect(button, &QRadioButton::clicked, panel, [&serial, data] { serial.chooseEntry(data); });
    }
    layout->addWidget(box);
  }
  layout->addStretch(1);
  return panel;
}

}  // namespace

QWidget *createSerialRunPanel(QelField &field, QString &caption, SerialStore &store, QWidget *parent) {
  if (auto *serial = qobject_cast<TCustomProductSerial *>(&field)) {
    // A field with an empty serialName is captioned by its displayName.
    caption = serial->serialName.isEmpty() ? serial->displayName() : serial->serialName;
    return productSerialPanel(*serial, store, parent);
  }
  if (auto *serial = qobject_cast<TCustomOpSerial *>(&field)) {
    caption = serial->serialName.isEmpty() ? serial->displayName() : serial->serialName;
    return operatorSerialPanel(*serial, store, parent);
  }
  // Fields of neither type have no run-time panel, and callers must handle the nullptr.
  return nullptr;
}

}  // namespace op
