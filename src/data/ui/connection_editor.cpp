/*
 * Sets up a dialog whose kind list is filled from kKinds in the order of the Kind enum, so one
 * combo index serves as a Kind and as an index into kKinds. setConnection parses a stored string,
 * picks the kind from its Provider and fills the boxes. connection() goes the other way, writing
 * the SQL Server form itself and handing every other non-Other kind to ComposeConnection.
 * testConnection opens a source from connection() and reports on the message line, kindChanged
 * enables only the boxes the chosen kind uses, and EditConnection runs the whole round modally.
 */
#include "data/ui/connection_editor.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "data/connection_string.h"
#include "data/data_source.h"

namespace op::data {

namespace {

// One entry of the kind list: the caption shown in the combo box, the driver written as Provider,
// and a port number.
struct KindInfo {
  const char *caption;
  const char *driver;  // the Provider of the stored form
  int defaultPort;
};

// The entries follow TFrmConnEditor::Kind one for one (PostgreSql is 0, Other is 6), so
// kKinds[kind] is that kind's entry; the last one, Other, has an empty driver.
const KindInfo kKinds[] = {{"PostgreSQL", "QPSQL", 5432}, {"MySQL / MariaDB", "QMYSQL", 3306},
                           {"SQLite", "QSQLITE", 0},      {"Firebird", "QIBASE", 3050},
                           {"ODBC", "QODBC", 0},          {"SQL Server", "SQLOLEDB.1", 1433},
                           {"其他(连接字符串)", "", 0}};

// The Provider of a stored string without its version suffix ("SQLOLEDB.1" -> "SQLOLEDB").
QString providerName(const ConnectionString &parsed) {
  QString provider = parsed.value(QStringLiteral("Provider")).toUpper();
  // Only a dot after the first character cuts the name, so "SQLOLEDB.1" gives "SQLOLEDB" while
  // ".1" stays whole; the upper-casing lets "qpsql" match the upper-case drivers in kKinds.
  const int dot = int(provider.indexOf(QLatin1Char('.')));
  return dot > 0 ? provider.left(dot) : provider;
}

}  // namespace

TFrmConnEditor::TFrmConnEditor(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFrmConnEditor"));
  setWindowTitle(QStringLiteral("数据库连接设置"));
  auto *layout = new QVBoxLayout(this);
  auto *form = new QFormLayout;
  kind_ = new QComboBox(this);
  // Items are added in kKinds order, which keeps currentIndex() equal to a Kind.
  for (const KindInfo &kind : kKinds) kind_->addItem(QString::fromUtf8(kind.caption));
  form->addRow(QStringLiteral("数据库类型"), kind_);
  host_ = new QLineEdit(this);
  host_->setObjectName(QStringLiteral("EdHost"));
  form->addRow(QStringLiteral("服务器"), host_);
  port_ = new QSpinBox(this);
  port_->setObjectName(QStringLiteral("EdPort"));
  port_->setRange(0, 65535);
  port_->setSpecialValueText(QStringLiteral("默认"));
  form->addRow(QStringLiteral("端口"), port_);
  database_ = new QLineEdit(this);
  database_->setObjectName(QStringLiteral("EdDatabase"));
  browse_ = new QPushButton(QStringLiteral("..."), this);
  browse_->setFixedWidth(32);
  auto *databaseRow = new QHBoxLayout;
  databaseRow->addWidget(database_, 1);
  databaseRow->addWidget(browse_);
  form->addRow(QStringLiteral("数据库"), databaseRow);
  user_ = new QLineEdit(this);
  user_->setObjectName(QStringLiteral("EdUser"));
  form->addRow(QStringLiteral("用户名"), user_);
  password_ = new QLineEdit(this);
  password_->setObjectName(QStringLiteral("EdPassword"));
  password_->setEchoMode(QLineEdit::Password);
  form->addRow(QStringLiteral("密码"), password_);
  other_ = new QPlainTextEdit(this);
  other_->setObjectName(QStringLiteral("EdConnection"));
  other_->setFixedHeight(70);
  form->addRow(QStringLiteral("连接字符串"), other_);
  layout->addLayout(form);
  // These widgets are switched off together for Other; kindChanged then narrows host, port and
  // browse further for the other kinds.
  fieldRows_ = {host_, port_, database_, browse_, user_, password_};

  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("LbMessage"));
  message_->setWordWrap(true);
  layout->addWidget(message_);
  auto *buttons = new QDialogButtonBox(this);
  test_ = buttons->addButton(QStringLiteral("测试连接"), QDialogButtonBox::ActionRole);
  buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(test_, &QPushButton::clicked, this, &TFrmConnEditor::testConnection);
  // The signal is connected after the items are added, so it did not fire for the first item; the
  // explicit kindChanged() call below sets the first state.
  connect(kind_, &QComboBox::currentIndexChanged, this, &TFrmConnEditor::kindChanged);
  connect(browse_, &QPushButton::clicked, this, [this] {
    // The file dialog starts from whatever is typed in the database box.
    const QString path = QFileDialog::getOpenFileName(this, QString(), database_->text());
    if (!path.isEmpty()) database_->setText(path);
  });
  kindChanged();
  resize(460, 360);
}

void TFrmConnEditor::kindChanged() {
  const int kind = kind_->currentIndex();
  const bool other = kind == Other;
  for (QWidget *widget : fieldRows_) widget->setEnabled(!other);
  other_->setEnabled(other);
  // Host and port are only for server kinds; SQLite and ODBC keep them off, and only the
  // file-based SQLite and Firebird get the browse button. The message is cleared so an earlier
  // test result is not left showing under another kind.
  const bool server = kind == PostgreSql || kind == MySql || kind == Firebird || kind == SqlServer;
  host_->setEnabled(server);
  port_->setEnabled(server);
  browse_->setEnabled(kind == Sqlite || kind == Firebird);
  message_->clear();
}

void TFrmConnEditor::setConnection(const QString &connection) {
  const ConnectionString parsed = ConnectionString::parse(connection);
  const QString provider = providerName(parsed);
  int kind = Other;
  // SQL Server is checked by name because its kKinds driver keeps the ".1" suffix, which the
  // stripped provider never equals. The loop takes the first match and stops before Other, so an
  // empty or unknown provider leaves Other; for example "Provider=QMYSQL;…" gives 1.
  if (provider == QStringLiteral("SQLOLEDB")) kind = SqlServer;
  for (int i = 0; i < Other && kind == Other; ++i)
    if (provider == QString::fromLatin1(kKinds[i].driver)) kind = i;
  kind_->setCurrentIndex(kind);
  // The Other box always gets the whole stored text, so switching to Other afterwards shows the
  // string as it was.
  other_->setPlainText(connection);
  if (kind == Other) return;
  if (kind == SqlServer) {
    QString server = parsed.value(QStringLiteral("Data Source"));
    // A "Data Source" of "db1,1433" gives host "db1" and port 1433; with no comma, or one at the
    // very start, the whole text is the host and the port is 0, shown as "默认".
    const int comma = int(server.indexOf(QLatin1Char(',')));
    port_->setValue(comma > 0 ? server.mid(comma + 1).toInt() : 0);
    host_->setText(comma > 0 ? server.left(comma) : server);
    database_->setText(parsed.value(QStringLiteral("Initial Catalog")));
  } else {
    host_->setText(parsed.value(QStringLiteral("Host")));
    // A missing or non-numeric Port reads as 0, the spin box's "默认". The database box takes the
    // key of its kind: Data Source for SQLite, DSN for ODBC, Database otherwise.
    port_->setValue(parsed.value(QStringLiteral("Port")).toInt());
    database_->setText(kind == Sqlite ? parsed.value(QStringLiteral("Data Source"))
                       : kind == Odbc ? parsed.value(QStringLiteral("DSN"))
                                      : parsed.value(QStringLiteral("Database")));
  }
  user_->setText(parsed.value(QStringLiteral("User ID")));
  password_->setText(parsed.value(QStringLiteral("Password")));
}

QString TFrmConnEditor::connection() const {
  const int kind = kind_->currentIndex();
  // For Other the typed text is returned, trimmed, with nothing composed.
  if (kind == Other) return other_->toPlainText().trimmed();
  if (kind == SqlServer) {
    QString server = host_->text().trimmed();
    // Port 0 means the default and adds nothing; host "db1" with port 1433 gives "Data
    // Source=db1,1433". The multi-argument arg() fills all four places in one pass, and the
    // password is the only value not trimmed.
    if (port_->value() > 0) server += QStringLiteral(",%1").arg(port_->value());
    return QStringLiteral(
               "Provider=SQLOLEDB.1;Persist Security Info=True;Data Source=%1;Initial Catalog=%2;"
               "User ID=%3;Password=%4")
        .arg(server, database_->text().trimmed(), user_->text().trimmed(), password_->text());
  }
  SqlSettings settings;
  settings.driver = QString::fromLatin1(kKinds[kind].driver);
  settings.host = host_->text().trimmed();
  // The spin box's 0 ("默认") is passed on as -1.
  settings.port = port_->value() > 0 ? port_->value() : -1;
  settings.database = database_->text().trimmed();
  // ODBC takes its connection text as it is; a bare name is a DSN.
  if (kind == Odbc && !settings.database.contains(QLatin1Char('=')))
    settings.database = QStringLiteral("DSN=") + settings.database;
  settings.user = user_->text().trimmed();
  settings.password = password_->text();
  return ComposeConnection(settings);
}

bool TFrmConnEditor::testConnection() {
  QString error;
  // The source is only opened to see that it can be, then closed at once; the unique_ptr frees it
  // on either path.
  std::unique_ptr<DataSource> source = SourceFromConnection(connection(), 1, &error);
  if (source && source->open(&error)) {
    source->close();
    message_->setText(QStringLiteral("连接数据库成功!"));
    return true;
  }
  message_->setText(QStringLiteral("连接数据库失败!\r\n") + error);
  return false;
}

QString EditConnection(const QString &start, QWidget *parent) {
  TFrmConnEditor editor(parent);
  editor.setConnection(start);
  // An accepted dialog whose Other box is empty also gives an empty string, the same as a cancel.
  return editor.exec() == QDialog::Accepted ? editor.connection() : QString();
}

}  // namespace op::data
