/*
 * Editor for the list of parts of a serial field. A button applies the count of parts, a combo
 * picks one part, and a single shared editor shows that part, with only the sub-panel for its kind
 * visible. shownPart_ is the index the editor stands for: -1 while nothing is shown or while the
 * controls are being filled. writeShownPart acts only on a valid index, so every control change,
 * every kind or action click and the save button push the whole part back to the design. Switching
 * parts first writes the old part, then shows the new one.
 */
#include "designer/page_serial.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <exception>
#include <limits>

#include "controls/serial_compose.h"
#include "controls/serial_interfaces.h"
#include "controls/serial_setting.h"
#include "core/messagesink.h"
#include "designer/page_layout.h"

namespace op {

namespace {

// applyCount asks for confirmation before setting more parts than this.
constexpr int kManyParts = 100;

QStringList counterNames() {
  QStringList names;
  // Names are listed in counter order, so a combo index equals the zero-based counter number
  // stored in a part.
  for (int n = 1; n <= SerialStore::kCounterCount; ++n) names << QStringLiteral("第%1个流水号计数器 ").arg(n);
  return names;
}

// The full int range lets any stored value show without clamping; minimum raises the floor, for
// example 0 for the display length.
QSpinBox *numberBox(QWidget *parent, int minimum = std::numeric_limits<int>::min()) {
  auto *box = new QSpinBox(parent);
  box->setRange(minimum, std::numeric_limits<int>::max());
  box->setMaximumWidth(100);
  return box;
}

// form is an out parameter that hands the caller the panel's form layout to add rows to.
QWidget *plainPanel(QWidget *parent, QFormLayout *&form) {
  auto *panel = new QWidget(parent);
  form = new QFormLayout(panel);
  form->setContentsMargins(0, 0, 0, 0);
  form->setRowWrapPolicy(QFormLayout::WrapLongRows);
  return panel;
}

}  // namespace

SerialPage::SerialPage(QWidget *parent)
    : SettingsPage(parent),
      countEdit_(new QLineEdit(this)),
      setCount_(new QPushButton(QStringLiteral("设置"), this)),
      partChooser_(new QComboBox(this)),
      kinds_(new QButtonGroup(this)),
      name_(new QLineEdit(this)),
      actions_(new QButtonGroup(this)),
      save_(new QPushButton(QStringLiteral("保存设置"), this)) {
  countEdit_->setObjectName(QStringLiteral("EdSerialCount"));
  partChooser_->setObjectName(QStringLiteral("CbSerialIdx"));
  name_->setObjectName(QStringLiteral("EdSerialName"));
  // The name field stops at the part's name capacity, so partFromPage never returns a longer name.
  name_->setMaxLength(SerialPart::kNameCapacity);
  save_->setToolTip(QStringLiteral("流水号的每个部分，都需要点此保存"));

  auto *layout = new QVBoxLayout(this);
  countEdit_->setMaximumWidth(80);
  auto *countRow = new QWidget(this);
  auto *countLayout = new QHBoxLayout(countRow);
  countLayout->setContentsMargins(0, 0, 0, 0);
  countLayout->addWidget(countEdit_);
  countLayout->addWidget(setCount_);
  countLayout->addStretch(1);
  layout->addWidget(framed(QStringLiteral("1 设置流水号(左到右)组成部分的数量"), countRow, this));
  layout->addWidget(framed(QStringLiteral("2 选择流水号组成部分的序号"), partChooser_, this));
  // buildPartEditor creates the sub-panels and sets the member pointers they fill, so it must run
  // before the connects below that use compareDate_, pickedDate_ and the editor's children.
  editor_ = buildPartEditor();
  layout->addWidget(framed(QStringLiteral("3 设置流水号"), editor_, this));
  layout->addStretch(1);

  connect(setCount_, &QPushButton::clicked, this, &SerialPage::applyCount);
  // A change of index switches parts; fill and applyCount block this signal while they rebuild the
  // list.
  connect(partChooser_, &QComboBox::currentIndexChanged, this, &SerialPage::choosePart);
  connect(save_, &QPushButton::clicked, this, &SerialPage::saveClicked);
  // Kind and action clicks first change which panels show, then save the part with its new kind or
  // action.
  connect(kinds_, &QButtonGroup::idClicked, this, [this] {
    layoutForKind();
    writeShownPart();
  });
  connect(actions_, &QButtonGroup::idClicked, this, [this] {
    layoutForKind();
    writeShownPart();
  });
  // Every line edit, spin box, combo box and check box under editor_ saves the shown part on
  // change; partChooser_ and countEdit_ sit outside editor_ and are not wired here.
  for (QLineEdit *edit : editor_->findChildren<QLineEdit *>())
    connect(edit, &QLineEdit::textEdited, this, &SerialPage::writeShownPart);
  for (QSpinBox *box : editor_->findChildren<QSpinBox *>())
    connect(box, &QSpinBox::valueChanged, this, &SerialPage::writeShownPart);
  for (QComboBox *box : editor_->findChildren<QComboBox *>())
    connect(box, &QComboBox::currentIndexChanged, this, &SerialPage::writeShownPart);
  // Check boxes also enable or disable their companion number boxes, so refreshEnabled runs before
  // the write.
  for (QCheckBox *box : editor_->findChildren<QCheckBox *>())
    connect(box, &QCheckBox::toggled, this, [this] {
      refreshEnabled();
      writeShownPart();
    });
  // The date comparison and the picked date exclude each other.
  connect(compareDate_, &QCheckBox::clicked, this, [this](bool on) {
    // clicked fires only for user clicks; setChecked(false) on the other box still emits toggled,
    // which writes the part again.
    if (on) pickedDate_->setChecked(false);
  });
  connect(pickedDate_, &QCheckBox::clicked, this, [this](bool on) {
    if (on) compareDate_->setChecked(false);
  });
  // Applies the visibility rules once, before any kind or action button is checked.
  layoutForKind();
}

QWidget *SerialPage::buildPartEditor() {
  auto *editor = new QWidget(this);
  auto *layout = new QVBoxLayout(editor);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *kindBox = new QGroupBox(QStringLiteral("数据类型"), editor);
  kindBox->setObjectName(QStringLiteral("RgSerialType"));
  auto *kindLayout = new QVBoxLayout(kindBox);
  // Button ids are the kind's integer value, so checkOnly and checkedId translate directly between
  // part.kind and the buttons.
  const QList<QPair<SerialPartKind, QString>> kinds = {
      {SerialPartKind::ShortDate, QStringLiteral("超短日期(10月09日)")},
      {SerialPartKind::Date, QStringLiteral("短日期(11年10月09日)")},
      {SerialPartKind::LongDate, QStringLiteral("长日期(2011年10月09日)")},
      {SerialPartKind::Dictionary, QStringLiteral("字典表中的分类")},
      {SerialPartKind::EnteredInteger, QStringLiteral("用户在程序界面输入的整数型数据")},
      {SerialPartKind::Counter, QStringLiteral("流水号计数器")}};
  for (const auto &[kind, text] : kinds) {
    auto *button = new QRadioButton(text, kindBox);
    kinds_->addButton(button, int(kind));
    kindLayout->addWidget(button);
  }
  layout->addWidget(kindBox);
  auto *nameRow = new QFormLayout;
  nameRow->setRowWrapPolicy(QFormLayout::WrapLongRows);
  nameRow->addRow(QStringLiteral("流水号名称"), name_);
  layout->addLayout(nameRow);
  dictionaryPanel_ = buildDictionaryPanel();
  integerPanel_ = buildIntegerPanel();
  counterPanel_ = buildCounterPanel();
  datePanel_ = buildDatePanel();
  // The four sub-panels share one place in the editor; layoutForKind shows at most one of them.
  for (QWidget *panel : {dictionaryPanel_, integerPanel_, counterPanel_, datePanel_}) layout->addWidget(panel);

  // Action ids 0, 1 and 2 are the SerialDateAction values; ids 1 and 2 reveal the counter chooser
  // below.
  actionGroup_ = radioGroup(QStringLiteral("数据变化时的动作"),
                            {QStringLiteral("无"), QStringLiteral("计数器加1(+1)"), QStringLiteral("计数器重置(0)")},
                            actions_, editor);
  actionGroup_->setObjectName(QStringLiteral("Rd_SerialChange"));
  layout->addWidget(actionGroup_);
  resetCounter_ = new QComboBox(editor);
  resetCounter_->setObjectName(QStringLiteral("CB_SerialChange"));
  resetCounter_->addItems(counterNames());
  resetCounterGroup_ = framed(QStringLiteral("数据变化时影响的计数器"), resetCounter_, editor);
  layout->addWidget(resetCounterGroup_);
  layout->addWidget(save_);
  return editor;
}

QWidget *SerialPage::buildDictionaryPanel() {
  QFormLayout *form = nullptr;
  QWidget *panel = plainPanel(this, form);
  dictionary_ = new QComboBox(panel);
  dictionary_->setObjectName(QStringLiteral("Cb_SerialDictDir"));
  form->addRow(QStringLiteral("选择字典分类"), dictionary_);
  return panel;
}

QWidget *SerialPage::buildIntegerPanel() {
  QFormLayout *form = nullptr;
  QWidget *panel = plainPanel(this, form);
  integerMin_ = numberBox(panel);
  integerMax_ = numberBox(panel);
  loadLast_ = new QCheckBox(QStringLiteral("自动加载上次输入的值"), panel);
  valueSlot_ = numberBox(panel);
  perOperator_ = new QCheckBox(QStringLiteral("仅对当前用户"), panel);
  form->addRow(QStringLiteral("最小值"), integerMin_);
  form->addRow(QStringLiteral("最大值"), integerMax_);
  form->addRow(loadLast_);
  form->addRow(QStringLiteral("上次值保存编号(勿重复)"), valueSlot_);
  form->addRow(perOperator_);
  return panel;
}

QWidget *SerialPage::buildCounterPanel() {
  QFormLayout *form = nullptr;
  QWidget *panel = plainPanel(this, form);
  counter_ = new QComboBox(panel);
  counter_->setObjectName(QStringLiteral("CB_SerialCreator"));
  counter_->addItems(counterNames());
  // The display length cannot go below 0; showPart also clamps it to 0.
  displayLength_ = numberBox(panel, 0);
  counterMin_ = numberBox(panel);
  counterMax_ = numberBox(panel);
  advance_ = new QCheckBox(QStringLiteral("每次打印自动+1"), panel);
  hasRange_ = new QCheckBox(QStringLiteral("计数器有取值的范围"), panel);
  rangeMin_ = numberBox(panel);
  rangeMax_ = numberBox(panel);
  form->addRow(QStringLiteral("选择流水号计数器"), counter_);
  auto *lengthLabel = new QLabel(QStringLiteral("显示长度，例如：00011 ，长度为5"), panel);
  lengthLabel->setWordWrap(true);
  form->addRow(lengthLabel);
  form->addRow(displayLength_);
  form->addRow(QStringLiteral("最小值"), counterMin_);
  form->addRow(QStringLiteral("最大值"), counterMax_);
  form->addRow(advance_);
  form->addRow(hasRange_);
  form->addRow(QStringLiteral("最小值"), rangeMin_);
  form->addRow(QStringLiteral("最大值"), rangeMax_);
  return panel;
}

QWidget *SerialPage::buildDatePanel() {
  QFormLayout *form = nullptr;
  QWidget *panel = plainPanel(this, form);
  compareDate_ = new QCheckBox(QStringLiteral("自动比较上次日期，若不同，则执行数据变化时的动作(顺加前的日期)"), panel);
  dateSlot_ = numberBox(panel);
  pickedDate_ = new QCheckBox(QStringLiteral("手工输入日期"), panel);
  addDays_ = new QCheckBox(QStringLiteral("日期顺加"), panel);
  days_ = numberBox(panel);
  // The day step defaults to 1; showPart also shows 1 for a part that does not add days.
  days_->setValue(1);
  // The long check-box text moves to a word-wrapping label next to an empty check box, so the row
  // can wrap on a narrow page.
  auto *compareLabel = new QLabel(compareDate_->text(), panel);
  compareLabel->setWordWrap(true);
  compareDate_->setText(QString());
  auto *compareRow = new QHBoxLayout;
  compareRow->addWidget(compareDate_);
  compareRow->addWidget(compareLabel, 1);
  form->addRow(compareRow);
  form->addRow(QStringLiteral("上次日期保存编号(勿重复)"), dateSlot_);
  form->addRow(pickedDate_);
  form->addRow(addDays_, days_);
  return panel;
}

bool SerialPage::accepts(QelField &field) const {
  return designOf<IQELSerialDesign>(&field);
}

void SerialPage::setDictionaries(const QList<QPair<QString, QString>> &dictionaries) {
  dictionaries_ = dictionaries;
  // Blocking keeps the rebuild from firing currentIndexChanged and writing an emptied dictionary
  // choice into the shown part.
  const QSignalBlocker blocker(dictionary_);
  dictionary_->clear();
  for (const auto &entry : dictionaries_) dictionary_->addItem(entry.second);
}

void SerialPage::fill() {
  IQELSerialDesign *serial = design<IQELSerialDesign>();
  if (!serial) return;
  // Dictionaries load on the first fill that has a store; if the store returns an empty list, each
  // later fill tries again.
  if (dictionaries_.isEmpty() && serialStore()) {
    try {
      setDictionaries(serialStore()->dictionaries());
    } catch (const std::exception &) {
      // Without the database the dictionary list stays empty; the other parts remain editable.
    }
  }
  // Parking the index stops the chooser rebuild from writing the previous field's controls into
  // this field's part.
  shownPart_ = -1;
  const int count = serial->GetSerialCount();
  countEdit_->setText(QString::number(count));
  {
    const QSignalBlocker blocker(partChooser_);
    partChooser_->clear();
    for (int n = 1; n <= count; ++n) partChooser_->addItem(QStringLiteral("设置流水号的第:%1 部分").arg(n));
    // The index is -1 while signals are blocked, so the later setCurrentIndex(0) is a real change
    // that emits the signal and runs choosePart.
    partChooser_->setCurrentIndex(-1);
  }
  if (count > 0)
    partChooser_->setCurrentIndex(0);
  else
    showPart(SerialPart());
}

void SerialPage::applyCount() {
  IQELSerialDesign *serial = design<IQELSerialDesign>();
  if (!serial) return;
  // Text that is not a number gives 0 and negatives clamp to 0; "abc" and "-3" both set zero
  // parts.
  const int count = qMax(0, countEdit_->text().trimmed().toInt());
  if (count > kManyParts && !askYesNo(QStringLiteral("您确定需要超过100个组成部分的流水号并且有足够的剩余内存?")))
    return;
  // The shown part is saved under its old index first; parking shownPart_ then stops the chooser
  // rebuild from writing it again.
  writeShownPart();
  shownPart_ = -1;
  serial->SetSerialCount(count);
  {
    const QSignalBlocker blocker(partChooser_);
    partChooser_->clear();
    for (int n = 1; n <= count; ++n) partChooser_->addItem(QStringLiteral("设置流水号的第:%1 部分").arg(n));
    partChooser_->setCurrentIndex(-1);
  }
  countEdit_->setText(QString::number(count));
  // For a count of 0 the controls keep the last part's values, but with shownPart_ at -1 they no
  // longer write.
  if (count > 0) partChooser_->setCurrentIndex(0);
  written();
}

void SerialPage::choosePart(int index) {
  IQELSerialDesign *serial = design<IQELSerialDesign>();
  if (!serial) return;
  // Writes the part being left before switching; index -1, from a cleared chooser, shows a default
  // part.
  if (shownPart_ >= 0) writeShownPart();
  shownPart_ = index;
  showPart(index >= 0 ? serial->GetSerialItem(index) : SerialPart());
}

void SerialPage::saveClicked() {
  if (!design<IQELSerialDesign>() || design<IQELSerialDesign>()->GetSerialCount() == 0) {
    showNotice(QStringLiteral("请先设置流水号组成部分的数量"));
    return;
  }
  if (shownPart_ < 0) {
    showNotice(QStringLiteral("请先选择要设置的部分"));
    partChooser_->setFocus();
    return;
  }
  // Writes the controls as they stand; writeShownPart skips the write when they match the stored
  // part.
  writeShownPart();
}

void SerialPage::showPart(const SerialPart &part) {
  // Filling the controls writes nothing back: shownPart_ is parked while they change.
  const int shown = shownPart_;
  shownPart_ = -1;
  checkOnly(kinds_, int(part.kind));
  name_->setText(part.name);
  // Dictionary ids match with surrounding spaces ignored; an id missing from the list leaves the
  // chooser with no selection (-1).
  const int dictionaryIndex = [&] {
    for (int i = 0; i < dictionaries_.size(); ++i)
      if (dictionaries_[i].first.trimmed() == part.dictDirId.trimmed()) return i;
    return -1;
  }();
  dictionary_->setCurrentIndex(dictionaryIndex);
  integerMin_->setValue(part.minimum);
  integerMax_->setValue(part.maximum);
  loadLast_->setChecked(part.loadLastValue);
  valueSlot_->setValue(part.valueSlot);
  perOperator_->setChecked(part.perOperator);
  // Counter numbers outside the list show as no selection; partFromPage then reads index -1 as
  // counter 0.
  counter_->setCurrentIndex(part.counter >= 0 && part.counter < SerialStore::kCounterCount ? part.counter : -1);
  displayLength_->setValue(qMax(0, part.displayLength));
  // minimum and maximum are shared fields: a counter part with a range shows them in the range
  // boxes and zeroes the plain boxes, otherwise the reverse, while the integer panel always shows
  // them.
  counterMin_->setValue(part.hasRange ? 0 : part.minimum);
  counterMax_->setValue(part.hasRange ? 0 : part.maximum);
  advance_->setChecked(part.advanceOnPrint);
  hasRange_->setChecked(part.hasRange);
  rangeMin_->setValue(part.hasRange ? part.minimum : 0);
  rangeMax_->setValue(part.hasRange ? part.maximum : 0);
  compareDate_->setChecked(part.compareDate);
  dateSlot_->setValue(part.dateSlot);
  pickedDate_->setChecked(part.pickedDate);
  addDays_->setChecked(part.addDays);
  days_->setValue(part.addDays ? part.days : 1);
  checkOnly(actions_, int(part.dateAction));
  resetCounter_->setCurrentIndex(
      part.resetCounter >= 0 && part.resetCounter < SerialStore::kCounterCount ? part.resetCounter : -1);
  // The real index comes back only after every control is set; layoutForKind and refreshEnabled
  // change visibility and enabling but write nothing.
  shownPart_ = shown;
  layoutForKind();
  refreshEnabled();
}

SerialPart SerialPage::partFromPage() const {
  SerialPart part;
  // With no kind checked the id -1 is read as kind 0; the same clamp applies to the action and the
  // counter indexes below.
  part.kind = SerialPartKind(qMax(0, kinds_->checkedId()));
  part.name = name_->text();
  const int dictionaryIndex = dictionary_->currentIndex();
  if (dictionaryIndex >= 0 && dictionaryIndex < dictionaries_.size())
    part.dictDirId = dictionaries_[dictionaryIndex].first;
  // Counter parts take minimum and maximum from the range boxes when the range is on, so a range
  // of 5 to 9 with plain boxes at 0 stores 5 and 9; other kinds use the integer boxes.
  if (part.kind == SerialPartKind::Counter) {
    part.hasRange = hasRange_->isChecked();
    part.minimum = part.hasRange ? rangeMin_->value() : counterMin_->value();
    part.maximum = part.hasRange ? rangeMax_->value() : counterMax_->value();
  } else {
    part.minimum = integerMin_->value();
    part.maximum = integerMax_->value();
  }
  part.loadLastValue = loadLast_->isChecked();
  part.valueSlot = valueSlot_->value();
  part.perOperator = perOperator_->isChecked();
  part.counter = qMax(0, counter_->currentIndex());
  part.displayLength = displayLength_->value();
  part.advanceOnPrint = advance_->isChecked();
  part.compareDate = compareDate_->isChecked();
  part.dateSlot = dateSlot_->value();
  part.pickedDate = pickedDate_->isChecked();
  part.addDays = addDays_->isChecked();
  part.days = days_->value();
  part.dateAction = SerialDateAction(qMax(0, actions_->checkedId()));
  part.resetCounter = qMax(0, resetCounter_->currentIndex());
  return part;
}

void SerialPage::writeShownPart() {
  IQELSerialDesign *serial = design<IQELSerialDesign>();
  // Writes nothing while loading, with no shown part, or when the index is past the current count.
  if (loading() || !serial || shownPart_ < 0 || shownPart_ >= serial->GetSerialCount()) return;
  SerialPart part = partFromPage();
  // runValue is copied from the stored part so the page neither overwrites it nor makes the
  // comparison below differ on it.
  part.runValue = serial->GetSerialItem(shownPart_).runValue;  // the run-time value is not the page's
  // An unchanged part skips written(), so refilling the controls of a part does not mark the
  // design as changed.
  if (part == serial->GetSerialItem(shownPart_)) return;
  serial->SetSerialItem(shownPart_, part);
  written();
}

// The sub-panel of the part's kind shows below the kind group; the change action follows it.
void SerialPage::layoutForKind() {
  const auto kind = SerialPartKind(kinds_->checkedId());
  const bool date =
      kind == SerialPartKind::ShortDate || kind == SerialPartKind::Date || kind == SerialPartKind::LongDate;
  dictionaryPanel_->setVisible(kind == SerialPartKind::Dictionary);
  integerPanel_->setVisible(kind == SerialPartKind::EnteredInteger);
  counterPanel_->setVisible(kind == SerialPartKind::Counter);
  datePanel_->setVisible(date);
  const int action = actions_->checkedId();
  // The affected counter only matters when the action adds 1 to a counter (id 1) or resets it (id
  // 2).
  resetCounterGroup_->setVisible(action == 1 || action == 2);
}

void SerialPage::refreshEnabled() {
  // Each slot, day or range box is editable only while its check box is on; its value is still
  // stored when the box is disabled.
  valueSlot_->setEnabled(loadLast_->isChecked());
  dateSlot_->setEnabled(compareDate_->isChecked());
  days_->setEnabled(addDays_->isChecked());
  rangeMin_->setEnabled(hasRange_->isChecked());
  rangeMax_->setEnabled(hasRange_->isChecked());
}

}  // namespace op
