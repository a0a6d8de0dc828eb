/*
 * Builds the counter settings dialog on a CountersRepository held by reference, so the repository
 * must outlive the dialog. Choosing a row reads that counter's current value into the edit box.
 * Saving parses the box with validCounterValue, restarts the counter and rereads it, so the box
 * shows what the database now holds. Database errors appear as critical message boxes and do not
 * escape the slots.
 */
#include "serials/ui/frm_gen_setting.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

#include "serials/ui/serial_reset_dialog.h"
#include "storage/counters_repository.h"

namespace op {

TFrmGenSetting::TFrmGenSetting(CountersRepository &counters, QWidget *parent)
    : QDialog(parent),
      counters_(counters),
      list_(new QListWidget(this)),
      value_(new QLineEdit(this)),
      save_(new QPushButton(QStringLiteral("保存设置"), this)),
      close_(new QPushButton(QStringLiteral("关闭"), this)) {
  setWindowTitle(QStringLiteral("流水号设置"));
  // One row per counter, so a row index is the counter number the repository takes: row 0 is
  // counter 0, labelled as the first.
  for (int n = 1; n <= CountersRepository::kCounterCount; ++n)
    list_->addItem(QStringLiteral("第%1个流水号计数器 ").arg(n));
  auto *listBox = new QGroupBox(QStringLiteral("选择流水号计数器"), this);
  (new QVBoxLayout(listBox))->addWidget(list_);
  auto *valueRow = new QHBoxLayout;
  valueRow->addWidget(new QLabel(QStringLiteral("计数器的值"), this));
  valueRow->addWidget(value_, 1);
  // The edit and the save button stay disabled until showCounter receives a row that validCounter
  // accepts.
  value_->setEnabled(false);
  save_->setEnabled(false);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(save_);
  buttons->addWidget(close_);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(listBox, 1);
  layout->addLayout(valueRow);
  layout->addLayout(buttons);
  resize(360, 380);

  connect(list_, &QListWidget::currentRowChanged, this, &TFrmGenSetting::showCounter);
  connect(save_, &QPushButton::clicked, this, &TFrmGenSetting::save);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
}

void TFrmGenSetting::showCounter(int row) {
  // When validCounter refuses the row, both controls are disabled again and nothing is read.
  const bool chosen = CountersRepository::validCounter(row);
  value_->setEnabled(chosen);
  save_->setEnabled(chosen);
  if (!chosen) return;
  try {
    value_->setText(QString::number(counters_.value(row)));
  } catch (const std::exception &error) {
    // Cleared so that a failed read does not leave the previous counter's value in the box, where
    // a save would write it to this counter.
    value_->clear();
    QMessageBox::critical(this, QStringLiteral("错误"),
                          QStringLiteral("读取计数器失败:\r\n") + QString::fromUtf8(error.what()));
  }
}

void TFrmGenSetting::save() {
  const int row = list_->currentRow();
  if (!CountersRepository::validCounter(row)) return;
  qint64 value = 0;
  // The parse yields qint64, but the value is held to the 32-bit signed range: "1200" passes,
  // while "12x" and "3000000000" are both refused.
  if (!validCounterValue(value_->text(), std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(),
                         &value)) {
    QMessageBox::critical(this, QStringLiteral("错误"), QStringLiteral("请输入有效的计数器新值"));
    return;
  }
  try {
    counters_.restart(row, value);
    // Rereading after the restart shows the stored value rather than the typed text.
    showCounter(row);
  } catch (const std::exception &error) {
    QMessageBox::critical(this, QStringLiteral("错误"),
                          QStringLiteral("保存计数器失败:\r\n") + QString::fromUtf8(error.what()));
  }
}

}  // namespace op
