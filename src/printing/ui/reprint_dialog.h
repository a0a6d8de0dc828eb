#pragma once

#include <QDialog>

class QSpinBox;

// The "重复打印" dialog: how many copies of the last print, and the pause between them.
namespace op {

class TFrmRePrintComm : public QDialog {
  Q_OBJECT

 public:
  TFrmRePrintComm(int intervalSeconds, QWidget *parent = nullptr);
  QSpinBox *RP_edit1;  // "打印次数", 1 to 999
  QSpinBox *RP_edit2;  // "打印间隔" in seconds, 1 to 999
};

}  // namespace op
