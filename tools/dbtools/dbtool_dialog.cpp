/*
 * Shows the database of a data folder and backs it up to a chosen file or restores it from one,
 * depending on the mode. The constructor builds a form with the database path, a file edit with a
 * browse button, and run and close buttons. run sends the file to backupDataFolder or to
 * restoreDatabase and turns a DbError into an error box. It accepts the dialog only on success, so
 * the window stays open after a failure. Backup mode starts with a time-stamped file name in the
 * home folder; restore mode starts empty and asks for confirmation first.
 */
#include "dbtool_dialog.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/product.h"
#include "storage/datafolder.h"
#include "storage/db_backup.h"
#include "storage/dberror.h"
#include "storage/running_program.h"

namespace {
const char *const BackupFilter = "备份文件 (*.fbk *.FBK);;所有文件 (*)";
// Backups of this tool, and copies of database files that older versions made.
const char *const RestoreFilter = "备份文件 (*.fbk *.FBK *.FDB *.fdb);;所有文件 (*)";
}  // namespace

// databasePath_ is computed from dataDir_ in the initialiser list, so it depends on dataDir_ being
// declared before databasePath_ in the class.
DbToolDialog::DbToolDialog(Mode mode, QString dataDir, QWidget *parent)
    : QDialog(parent),
      mode_(mode),
      dataDir_(std::move(dataDir)),
      databasePath_(op::DataFolder(dataDir_).databasePath()),
      fileEdit_(new QLineEdit(this)) {
  const bool backup = mode_ == Mode::Backup;
  setWindowTitle(backup ? QStringLiteral("数据库备份") : QStringLiteral("数据库还原"));

  auto *databaseLabel = new QLabel(QDir::toNativeSeparators(databasePath_), this);
  databaseLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto *browseButton = new QPushButton(QStringLiteral("浏览..."), this);
  connect(browseButton, &QPushButton::clicked, this, &DbToolDialog::browse);
  auto *fileRow = new QHBoxLayout;
  fileRow->addWidget(fileEdit_, 1);
  fileRow->addWidget(browseButton);
  if (backup) {
    // The stamp is down to the second, so successive backups get distinct names unless they are
    // made within the same second.
    const QString name =
        QStringLiteral("QEL_DATA3_%1.fbk").arg(QDateTime::currentDateTime().toString("yyyyMMdd_hhmmss"));
    fileEdit_->setText(QDir::home().filePath(name));
  }

  auto *form = new QFormLayout;
  form->addRow(QStringLiteral("当前数据库:"), databaseLabel);
  form->addRow(backup ? QStringLiteral("备份到:") : QStringLiteral("从备份文件还原:"), fileRow);

  auto *buttons = new QDialogButtonBox(this);
  QPushButton *runButton =
      buttons->addButton(backup ? QStringLiteral("备份") : QStringLiteral("还原"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
  // Only run is wired to the run button; the box's accepted signal is not connected, so the dialog
  // closes only when run calls accept.
  connect(runButton, &QPushButton::clicked, this, &DbToolDialog::run);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  // The width is fixed at 560 pixels; the height is whatever the layout asks for.
  resize(560, sizeHint().height());
}

void DbToolDialog::browse() {
  // Backup uses a save dialog, where a new name is allowed; restore uses an open dialog, where the
  // file must exist. Both start from the current text of the edit.
  const QString chosen =
      mode_ == Mode::Backup
          ? QFileDialog::getSaveFileName(this, QStringLiteral("备份到"), fileEdit_->text(), BackupFilter)
          : QFileDialog::getOpenFileName(this, QStringLiteral("选择备份文件"), fileEdit_->text(), RestoreFilter);
  // A cancelled file dialog returns an empty string, which leaves the previous text in place.
  if (!chosen.isEmpty()) fileEdit_->setText(chosen);
}

bool DbToolDialog::confirmRestore() {
  return QMessageBox::question(this, QStringLiteral("提示"),
                               QStringLiteral("还原会用所选文件替换当前数据库，当前数据库另存为 QEL_DATA3.FDB.bak。"
                                              "\r\n确定要还原吗?"),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void DbToolDialog::run() {
  const QString file = fileEdit_->text().trimmed();
  const bool backup = mode_ == Mode::Backup;
  // The confirmation comes before any file is touched, so answering No returns with nothing
  // changed.
  if (!backup && !confirmRestore()) return;
  try {
    if (backup) {
      op::backupDataFolder(dataDir_, file);
    } else {
      op::restoreDatabase(file, databasePath_, op::kSchemaVersion);
    }
  } catch (const op::DbError &error) {
    QMessageBox::critical(
        this, QStringLiteral("错误"),
        (backup ? QStringLiteral("备份失败!\r\n") : QStringLiteral("还原失败!\r\n")) + error.message());
    return;
  }
  QMessageBox::information(this, QStringLiteral("提示"),
                           backup ? QStringLiteral("备份完成!") : QStringLiteral("还原完成!"));
  accept();
}
