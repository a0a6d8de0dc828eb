/*
 * Builds the "重复打印" dialog: a count of prints and a pause in seconds, each in a spin box from 1 to
 * 999, two fixed hints, and one confirming button tied to accept.
 */
#include "printing/ui/reprint_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace op {

TFrmRePrintComm::TFrmRePrintComm(int intervalSeconds, QWidget *parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("重复打印"));
  auto *layout = new QVBoxLayout(this);
  auto *form = new QFormLayout;
  RP_edit1 = new QSpinBox(this);
  RP_edit1->setRange(1, 999);
  RP_edit1->setValue(1);
  RP_edit2 = new QSpinBox(this);
  RP_edit2->setRange(1, 999);
  // The given interval is clamped into the spin range rather than refused, so 0 starts at 1 and
  // 5000 at 999.
  RP_edit2->setValue(qBound(1, intervalSeconds, 999));
  RP_edit2->setSuffix(QStringLiteral(" 秒"));
  form->addRow(QStringLiteral("打印次数"), RP_edit1);
  form->addRow(QStringLiteral("打印间隔"), RP_edit2);
  layout->addLayout(form);
  layout->addWidget(new QLabel(QStringLiteral("提示: 只使用默认打印机打印"), this));
  layout->addWidget(new QLabel(QStringLiteral("提示: 只打印前次内容"), this));
  auto *buttons = new QDialogButtonBox(this);
  // No cancel button is added; closing the window or Escape is the only way to reject.
  buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

}  // namespace op
