/*
 * Builds a grid of the server check box, address, user, password and test button, and keeps the
 * three edits and the button enabled only while the box is ticked. settings() and error() read the
 * widgets as they currently stand; testConnection checks the address, opens a connection with the
 * shown values and tells the user the outcome.
 */
#include "app/server_settings_box.h"

#include <QApplication>
#include <QGridLayout>

#include "core/messagesink.h"
#include "storage/database.h"

namespace op::app {

ServerSettingsBox::ServerSettingsBox(QWidget *parent) : QGroupBox(QStringLiteral("数据库服务器"), parent) {
  auto *grid = new QGridLayout(this);
  useServer_ = new QCheckBox(QStringLiteral("使用数据库服务器(几台电脑共用模板、计数器和打印历史)"), this);
  address_ = new QLineEdit(this);
  address_->setPlaceholderText(QStringLiteral("主机[/端口]:别名或路径, 如 192.168.1.10/3050:overprint"));
  address_->setMinimumWidth(320);
  user_ = new QLineEdit(this);
  user_->setPlaceholderText(DatabaseConnection::kDefaultUser);
  password_ = new QLineEdit(this);
  password_->setEchoMode(QLineEdit::Password);
  password_->setPlaceholderText(QStringLiteral("用户名和密码都空着: 用程序自带的账号"));
  test_ = new QPushButton(QStringLiteral("测试连接"), this);
  auto *note =
      new QLabel(QStringLiteral("不使用服务器时, 数据保存在本机的数据文件夹中。更改在程序重新启动后生效。"), this);
  note->setWordWrap(true);

  grid->addWidget(useServer_, 0, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("服务器地址"), this), 1, 0);
  grid->addWidget(address_, 1, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("用户名"), this), 2, 0);
  grid->addWidget(user_, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("密码"), this), 3, 0);
  grid->addWidget(password_, 3, 1);
  grid->addWidget(test_, 3, 2);
  grid->addWidget(note, 4, 0, 1, 3);
  grid->setColumnStretch(1, 1);

  // The constructor's own call below sets the starting state, because toggled fires only on a
  // change and the box starts unticked.
  connect(useServer_, &QCheckBox::toggled, this, &ServerSettingsBox::updateEnabled);
  connect(test_, &QPushButton::clicked, this, &ServerSettingsBox::testConnection);
  updateEnabled();
}

void ServerSettingsBox::updateEnabled() {
  const bool on = useServer_->isChecked();
  for (QWidget *widget : {static_cast<QWidget *>(address_), static_cast<QWidget *>(user_),
                          static_cast<QWidget *>(password_), static_cast<QWidget *>(test_)})
    widget->setEnabled(on);
}

void ServerSettingsBox::setSettings(const ServerSettings &settings) {
  useServer_->setChecked(settings.enabled());
  address_->setText(settings.address);
  user_->setText(settings.user);
  password_->setText(settings.password);
  // Called explicitly because setChecked with an unchanged state emits no toggled.
  updateEnabled();
}

ServerSettings ServerSettingsBox::settings() const {
  // The address and user are trimmed and the password taken as typed, so spaces in it are kept; an
  // unticked box gives an empty address.
  return {useServer_->isChecked() ? address_->text().trimmed() : QString(), user_->text().trimmed(), password_->text()};
}

QString ServerSettingsBox::error() const {
  return useServer_->isChecked() ? serverAddressError(address_->text()) : QString();
}

bool ServerSettingsBox::testConnection() {
  // A malformed address is reported without any connection attempt.
  if (const QString problem = serverAddressError(address_->text()); !problem.isEmpty()) {
    showError(problem);
    return false;
  }
  const ServerSettings shown = settings();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QString failure;
  try {
    // The opened database is not kept; only whether opening throws counts, and only std::exception
    // is caught.
    OpenDatabase(DatabaseConnection::server(shown.address, shown.user, shown.password));
  } catch (const std::exception &error) {
    failure = QString::fromUtf8(error.what());
  }
  // The wait cursor is restored before either message box appears.
  QApplication::restoreOverrideCursor();
  if (!failure.isEmpty()) {
    showError(QStringLiteral("连接数据库失败!\r\n错误信息:") + failure);
    return false;
  }
  showNotice(QStringLiteral("连接成功: ") + shown.address);
  return true;
}

}  // namespace op::app
