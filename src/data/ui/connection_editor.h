#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace op::data {

// The connection editor "数据库连接设置": the kind of database, server, port, database, user and password,
// or a connection string of another kind as text, and "测试连接". It reads a stored connection string
// to start from and gives back the string to store.
class TFrmConnEditor : public QDialog {
  Q_OBJECT

 public:
  enum Kind { PostgreSql, MySql, Sqlite, Firebird, Odbc, SqlServer, Other };

  explicit TFrmConnEditor(QWidget *parent = nullptr);

  // Fills the boxes from a stored connection string; a form the boxes cannot show goes to "其他".
  void setConnection(const QString &connection);
  // The string the boxes describe.
  QString connection() const;
  // "测试连接": tries the connection, shows the outcome on the message line; true when it connected.
  bool testConnection();

  QComboBox *kindList() const { return kind_; }
  QLineEdit *hostBox() const { return host_; }
  QSpinBox *portBox() const { return port_; }
  QLineEdit *databaseBox() const { return database_; }
  QLineEdit *userBox() const { return user_; }
  QLineEdit *passwordBox() const { return password_; }
  QPlainTextEdit *otherBox() const { return other_; }
  QLabel *messageLine() const { return message_; }
  QPushButton *testButton() const { return test_; }

 private:
  void kindChanged();

  QComboBox *kind_;
  QLineEdit *host_;
  QSpinBox *port_;
  QLineEdit *database_;
  QPushButton *browse_;
  QLineEdit *user_;
  QLineEdit *password_;
  QPlainTextEdit *other_;
  QLabel *message_;
  QPushButton *test_;
  QList<QWidget *> fieldRows_;
};

// Runs the editor modally from `start`; the edited string, or empty when cancelled.
QString EditConnection(const QString &start, QWidget *parent);

}  // namespace op::data
