/*
 * Holds the settings dialog's controls and saves them. The constructor builds the widgets and
 * fills the PP_CONFIG part through readConfigForm. It fills the Config.ini part through
 * signInAtStart and readServerSettings, and remembers the server settings it shows. saveAndClose
 * writes the server settings first, then the database rows through saveConfigForm, then the
 * sign-in flag, and closes the dialog.
 */
#include "app/frmconfig.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/icons.h"
#include "core/globalsettings.h"
#include "core/messagesink.h"

namespace op::app {
namespace {

QSpinBox *offsetEdit(QWidget *parent) {
  auto *edit = new QSpinBox(parent);
  edit->setRange(-9999, 9999);
  edit->setMinimumWidth(90);
  return edit;
}

}  // namespace

TFrmConfig::TFrmConfig(Database *db, QWidget *parent, const QString &configIniPath)
    : QDialog(parent), db_(db), configIniPath_(configIniPath) {
  setWindowTitle(QStringLiteral("设置中心"));
  setWindowIcon(appIcon(QStringLiteral("settings")));
  // The main window creates this dialog on the stack, so it must not delete itself on close.
  setAttribute(Qt::WA_DeleteOnClose, false);
  buildControls();
  // Without a database the form shows its defaults.
  setValues(db_ ? readConfigForm(*db_) : ConfigFormValues());
  signInAtStart_->setChecked(!configIniPath_.isEmpty() && signInAtStart(configIniPath_));
  signInAtStart_->setVisible(!configIniPath_.isEmpty());
  // The server settings shown are kept so a later save can tell whether the user changed them.
  if (!configIniPath_.isEmpty()) shownServer_ = readServerSettings(configIniPath_);
  server_->setSettings(shownServer_);
  server_->setVisible(!configIniPath_.isEmpty());
}

void TFrmConfig::buildControls() {
  auto *layout = new QVBoxLayout(this);

  auto *offsetGroup = new QGroupBox(QStringLiteral("全局偏移"), this);
  auto *offsetGrid = new QGridLayout(offsetGroup);
  useGlobalOffset_ =
      new QCheckBox(QStringLiteral("启用全局偏移(对全部模版生效)   每个模版的偏移请在设计模版中修改"), offsetGroup);
  offsetX_ = offsetEdit(offsetGroup);
  offsetY_ = offsetEdit(offsetGroup);
  offsetGrid->addWidget(useGlobalOffset_, 0, 0, 1, 3);
  offsetGrid->addWidget(new QLabel(QStringLiteral("水平偏移(左右)"), offsetGroup), 1, 0);
  offsetGrid->addWidget(offsetX_, 1, 1);
  offsetGrid->addWidget(new QLabel(QStringLiteral("垂直偏移(上下)"), offsetGroup), 2, 0);
  offsetGrid->addWidget(offsetY_, 2, 1);
  offsetGrid->setColumnStretch(2, 1);

  auto *unitBox = new QGroupBox(QStringLiteral("偏移类型"), offsetGroup);
  auto *unitLayout = new QHBoxLayout(unitBox);
  millimetres_ = new QRadioButton(QStringLiteral("毫米"), unitBox);
  pixels_ = new QRadioButton(QStringLiteral("像素"), unitBox);
  // The group makes millimetres and pixels exclusive, so exactly one is checked after setValues.
  auto *unitGroup = new QButtonGroup(this);
  unitGroup->addButton(millimetres_);
  unitGroup->addButton(pixels_);
  unitLayout->addWidget(millimetres_);
  unitLayout->addWidget(pixels_);
  unitLayout->addStretch();
  offsetGrid->addWidget(unitBox, 3, 0, 1, 3);
  layout->addWidget(offsetGroup);

  auto *printGroup = new QGroupBox(QStringLiteral("连续打印"), this);
  auto *printGrid = new QGridLayout(printGroup);
  autoTimedPrint_ = new QCheckBox(QStringLiteral("自动定时连续打印(适合自动进纸的连续打印)"), printGroup);
  interval_ = new QSpinBox(printGroup);
  // Stored intervals outside 200 to 9999 are clamped by the spin box when shown; for example,
  // 10000 shows as 9999.
  interval_->setRange(kMinPrintInterval, kMaxPrintInterval);
  interval_->setMinimumWidth(90);
  printGrid->addWidget(autoTimedPrint_, 0, 0, 1, 3);
  printGrid->addWidget(new QLabel(QStringLiteral("连续打印的时间间隔"), printGroup), 1, 0);
  printGrid->addWidget(interval_, 1, 1);
  printGrid->addWidget(new QLabel(QStringLiteral("毫秒(1秒=1000毫秒)"), printGroup), 1, 2);
  printGrid->setColumnStretch(3, 1);
  layout->addWidget(printGroup);

  signInAtStart_ = new QCheckBox(QStringLiteral("启动时登录"), this);
  signInAtStart_->setToolTip(QStringLiteral("程序启动时先输入用户名和密码，打印记录记在登录的用户名下"));
  layout->addWidget(signInAtStart_);

  server_ = new ServerSettingsBox(this);
  layout->addWidget(server_);

  auto *buttons = new QHBoxLayout;
  addIn_ = new QPushButton(QStringLiteral("初始化IE右键地址识别"), this);
  ok_ = new QPushButton(QStringLiteral("确定"), this);
  ok_->setToolTip(QStringLiteral("保存并关闭"));
  ok_->setDefault(true);
  auto *cancel = new QPushButton(QStringLiteral("取消"), this);
  buttons->addWidget(addIn_);
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  connect(ok_, &QPushButton::clicked, this, &TFrmConfig::saveAndClose);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The button only explains the file hand-over through Addr.txt and addr.ini; it changes no
  // setting.
  connect(addIn_, &QPushButton::clicked, this, [] {
    showNotice(
        QStringLiteral("本系统在 Linux 上没有浏览器右键地址识别插件，无需初始化。\r\n"
                       "其他程序可以把要识别的文本写入数据文件夹的 Addr.txt，再在同一文件夹的 addr.ini 中写入\r\n"
                       "[addr]\r\nflag=1\r\n本程序会在 0.3 秒内取走文本并识别。"));
  });
}

ConfigFormValues TFrmConfig::values() const {
  ConfigFormValues values;
  values.useGlobalOffset = useGlobalOffset_->isChecked();
  // text() gives the plain number here because no prefix or suffix is set, and saveConfigForm
  // parses it again.
  values.offsetX = offsetX_->text();
  values.offsetY = offsetY_->text();
  values.autoTimedPrint = autoTimedPrint_->isChecked();
  values.interval = interval_->text();
  values.millimetres = millimetres_->isChecked();
  return values;
}

void TFrmConfig::setValues(const ConfigFormValues &values) {
  useGlobalOffset_->setChecked(values.useGlobalOffset);
  offsetX_->setValue(integerOrZero(values.offsetX));
  offsetY_->setValue(integerOrZero(values.offsetY));
  autoTimedPrint_->setChecked(values.autoTimedPrint);
  // Text that is not a number becomes 0, which the spin box raises to 200.
  interval_->setValue(integerOrZero(values.interval));
  (values.millimetres ? millimetres_ : pixels_)->setChecked(true);
}

// Config.ini [db] is written only when the server settings were changed; a bad address keeps the dialog
// open. The running program stays on its database until the next start.
bool TFrmConfig::saveServerSettings() {
  if (configIniPath_.isEmpty()) return true;
  if (const QString problem = server_->error(); !problem.isEmpty()) {
    showError(problem);
    return false;
  }
  const ServerSettings chosen = server_->settings();
  // User and password count as a change only while the server settings are enabled; a changed
  // address always counts.
  const bool changed =
      chosen.address != shownServer_.address ||
      (chosen.enabled() && (chosen.user != shownServer_.user || chosen.password != shownServer_.password));
  if (!changed) return true;
  if (!writeServerSettings(configIniPath_, chosen)) {
    showError(QStringLiteral("无法保存设置: ") + configIniPath_);
    return false;
  }
  showNotice(QStringLiteral("数据库连接的设置已保存, 重新启动程序后生效。"));
  return true;
}

void TFrmConfig::saveAndClose() {
  // A server error returns before anything is saved, so the dialog stays open with all its values.
  if (!saveServerSettings()) return;
  QString error;
  // saveConfigForm also updates GlobalSettings::instance(), so once the rows are stored the
  // running program uses the new offset and print values at once.
  if (db_ && !saveConfigForm(*db_, values(), GlobalSettings::instance(), &error))
    showError(QStringLiteral("设置未能保存到数据库!\r\n") + error);
  if (!configIniPath_.isEmpty() && !setSignInAtStart(configIniPath_, signInAtStart_->isChecked()))
    showError(QStringLiteral("无法保存设置: ") + configIniPath_);
  // The dialog closes even after a database or Config.ini failure, once that message has been
  // shown.
  accept();
}

}  // namespace op::app
