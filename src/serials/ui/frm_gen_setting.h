#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace op {

class CountersRepository;

// "流水号设置": sets the ten counters directly. Choosing a counter in "选择流水号计数器" shows its value in
// "计数器的值"; "保存设置" restarts the counter at the entered value; "关闭" closes.
class TFrmGenSetting : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmGenSetting(CountersRepository &counters, QWidget *parent = nullptr);

  QListWidget *counterList() const { return list_; }
  QLineEdit *valueEdit() const { return value_; }
  QPushButton *saveButton() const { return save_; }
  QPushButton *closeButton() const { return close_; }

 private:
  void showCounter(int row);
  void save();

  CountersRepository &counters_;
  QListWidget *list_;
  QLineEdit *value_;
  QPushButton *save_;
  QPushButton *close_;
};

}  // namespace op
