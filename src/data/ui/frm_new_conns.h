#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace op::data {

// The new-source window "新建数据库联接": a title, the kind of source ("Excel", "Access", "Sql Server",
// "Oracle", "Ado(OleDb)"), and "..." that chooses the workbook or edits the connection, then tries it and
// says "连接数据库成功!" or "连接数据库失败!" on the message line. "确定" confirms with type 0 for Excel and 1
// for the other kinds.
class TFrmNewConns : public QDialog {
  Q_OBJECT

 public:
  // The workbook chosen in a file dialog (empty: cancelled).
  using FileChooser = std::function<QString(QWidget *parent)>;
  // The connection editor run from a starting string (empty: cancelled).
  using ConnectionEditor = std::function<QString(const QString &start, QWidget *parent)>;

  static const QString kWorkbookFilter;

  explicit TFrmNewConns(QWidget *parent = nullptr);

  void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
  void setConnectionEditor(ConnectionEditor editor) { editConnection_ = std::move(editor); }

  bool confirmed() const { return confirmed_; }
  QString title() const;
  QString value() const;
  int bindType() const;

  // "...": choose or edit, then connect.
  void chooseValue();
  // The starting text of the connection editor for a kind (1 Access … 4 generic).
  static QString startingText(int kind);

  QLineEdit *titleBox() const { return title_; }
  QComboBox *kindList() const { return kind_; }
  QLineEdit *valueBox() const { return value_; }
  QPushButton *chooseButton() const { return choose_; }
  QPushButton *okButton() const { return ok_; }
  QPushButton *cancelButton() const { return cancel_; }
  QLabel *messageLine() const { return message_; }

 private:
  void tryConnection();

  FileChooser chooseFile_;
  ConnectionEditor editConnection_;
  bool confirmed_ = false;
  QLineEdit *title_;
  QComboBox *kind_;
  QLineEdit *value_;
  QPushButton *choose_;
  QLabel *message_;
  QPushButton *ok_;
  QPushButton *cancel_;
};

}  // namespace op::data
