/*
 * Collects a title, a source kind and a value for a new data source. "..." fills the value either
 * from the file chooser (for Excel) or from the connection editor, which starts from startingText
 * for the kind. The value is then tested by opening and closing a DataSource, and the result is
 * shown on the message line. Changing the kind clears both the value and the message. value()
 * returns the text only after "确定" has been pressed.
 */
#include "data/ui/frm_new_conns.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/data_source.h"
#include "data/ui/connection_editor.h"

namespace op::data {

const QString TFrmNewConns::kWorkbookFilter = QStringLiteral("Excel文件 (*.xls *.xlsx *.ods *.csv)");

namespace {
// This is the index of "Excel" in the kind list, so the order of the items added below must keep
// Excel first.
constexpr int kExcel = 0;
}

TFrmNewConns::TFrmNewConns(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFrmNewConns"));
  setWindowTitle(QStringLiteral("新建数据库联接"));
  auto *grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("标题"), this), 0, 0);
  title_ = new QLineEdit(this);
  title_->setObjectName(QStringLiteral("EdTitle"));
  grid->addWidget(title_, 0, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("数据源类型"), this), 1, 0);
  kind_ = new QComboBox(this);
  kind_->setObjectName(QStringLiteral("CbKind"));
  kind_->addItems({QStringLiteral("Excel"), QStringLiteral("Access"), QStringLiteral("Sql Server"),
                   QStringLiteral("Oracle"), QStringLiteral("Ado(OleDb)")});
  grid->addWidget(kind_, 1, 1, 1, 2);
  value_ = new QLineEdit(this);
  value_->setObjectName(QStringLiteral("EdValue"));
  // The value is read-only, so it can only be set through "...".
  value_->setReadOnly(true);
  value_->setToolTip(QStringLiteral("外部excel文件的路径"));
  choose_ = new QPushButton(QStringLiteral("..."), this);
  choose_->setObjectName(QStringLiteral("BtnChoose"));
  choose_->setFixedWidth(32);
  grid->addWidget(new QLabel(QStringLiteral("数据库连接参数"), this), 2, 0);
  grid->addWidget(value_, 2, 1);
  grid->addWidget(choose_, 2, 2);
  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("LbMessage"));
  message_->setWordWrap(true);
  grid->addWidget(message_, 3, 0, 1, 3);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  ok_ = new QPushButton(QStringLiteral("确定"), this);
  cancel_ = new QPushButton(QStringLiteral("取消"), this);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  grid->addLayout(buttons, 4, 0, 1, 3);
  grid->setColumnStretch(1, 1);

  connect(choose_, &QPushButton::clicked, this, &TFrmNewConns::chooseValue);
  // confirmed_ is set before accept(), so value() returns the text. "取消" or closing the window
  // leaves it false.
  connect(ok_, &QPushButton::clicked, this, [this] {
    confirmed_ = true;
    accept();
  });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // A value chosen for one kind is never kept for another kind.
  connect(kind_, &QComboBox::currentIndexChanged, this, [this](int kind) {
    value_->clear();
    message_->clear();
    value_->setToolTip(kind == kExcel ? QStringLiteral("外部excel文件的路径") : QString());
  });
  chooseFile_ = [](QWidget *owner) {
    return QFileDialog::getOpenFileName(owner, QString(), QString(), kWorkbookFilter);
  };
  editConnection_ = [](const QString &start, QWidget *owner) { return EditConnection(start, owner); };
  resize(520, 200);
}

QString TFrmNewConns::title() const {
  return title_->text();
}

// A cancelled window has no value.
QString TFrmNewConns::value() const {
  return confirmed_ ? value_->text() : QString();
}

int TFrmNewConns::bindType() const {
  // Every kind other than Excel maps to 1, so Access, Sql Server, Oracle and Ado share one bind
  // type.
  return kind_->currentIndex() == kExcel ? 0 : 1;
}

QString TFrmNewConns::startingText(int kind) {
  switch (kind) {
    // Kinds 1 to 3 get a provider template. Kind 4 (Ado) and any other index start empty.
    case 1:
      return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=.mdb;Persist Security Info=False");
    case 2:
      return QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=True;User ID=sa");
    case 3:
      return QStringLiteral("Provider=MSDAORA.1;Persist Security Info=False");
    default:
      return {};
  }
}

void TFrmNewConns::chooseValue() {
  message_->clear();
  const int kind = kind_->currentIndex();
  // A chooser or editor that is unset counts as a cancel: the empty result returns before anything
  // changes.
  const QString chosen = kind == kExcel ? (chooseFile_ ? chooseFile_(this) : QString())
                                        : (editConnection_ ? editConnection_(startingText(kind), this) : QString());
  if (chosen.isEmpty()) return;
  value_->setText(chosen);
  tryConnection();
}

void TFrmNewConns::tryConnection() {
  QString error;
  // A null source and a failed open both reach the failure message, with whatever error text the
  // call set.
  std::unique_ptr<DataSource> source = SourceFromConnection(value_->text(), bindType(), &error);
  if (source && source->open(&error)) {
    // The source is closed right away; it is only a connection test and is not kept.
    source->close();
    message_->setText(QStringLiteral("连接数据库成功!"));
    return;
  }
  message_->setText(QStringLiteral("连接数据库失败!\r\n") + error);
}

}  // namespace op::data
