#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "storage/connection.h"

namespace op::app {

// The database server part of the settings: whether this workstation uses a shared database on a
// Firebird server, its address ("host[/port]:alias-or-path"), user and password, and a button that tries
// the connection. Kept in Config.ini [db]; a change takes effect at the next start.
class ServerSettingsBox : public QGroupBox {
  Q_OBJECT
 public:
  explicit ServerSettingsBox(QWidget *parent = nullptr);

  void setSettings(const ServerSettings &settings);
  // The settings as shown; the address is empty when the box is not ticked.
  ServerSettings settings() const;
  // Why the shown settings cannot be used; empty when they can.
  QString error() const;
  // Tries the shown settings; the answer is shown to the user. True when the connection opened.
  bool testConnection();

  QCheckBox *useServerBox() const { return useServer_; }
  QLineEdit *addressEdit() const { return address_; }
  QLineEdit *userEdit() const { return user_; }
  QLineEdit *passwordEdit() const { return password_; }
  QPushButton *testButton() const { return test_; }

 private:
  void updateEnabled();

  QCheckBox *useServer_ = nullptr;
  QLineEdit *address_ = nullptr;
  QLineEdit *user_ = nullptr;
  QLineEdit *password_ = nullptr;
  QPushButton *test_ = nullptr;
};

}  // namespace op::app
