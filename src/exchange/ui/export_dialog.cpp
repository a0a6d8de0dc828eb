/*
 * Runs the export window, seeded from a QelContent whose header fields fill four boxes capped at
 * kBoxLength. browse fills the path box through a replaceable chooser. save checks the path, asks
 * before replacing an existing file, builds the image from the stored content plus the edited
 * boxes, refuses it when it is too large, and writes it atomically. Only a successful write
 * records writtenPath and closes the window; every failure shows an error and leaves the window
 * open.
 */
#include "exchange/ui/export_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "core/messagesink.h"
#include "exchange/template_exchange.h"
#include "exchange/ui/dialog_layout.h"

namespace op::exchange {

namespace {

// The same cap is used by the import window, so an exported header field can be edited there
// whole.
QLineEdit *box(QWidget *parent, const QString &text) {
  auto *edit = new QLineEdit(text, parent);
  edit->setMaxLength(kBoxLength);
  return edit;
}

}  // namespace

ExportTemplateDialog::ExportTemplateDialog(const QelContent &content, QWidget *parent)
    : QDialog(parent),
      content_(content),
      path_(new QLineEdit(this)),
      browse_(new QPushButton(QStringLiteral("..."), this)),
      title_(box(this, content.title)),
      category_(box(this, content.category)),
      author_(box(this, content.author)),
      contact_(box(this, content.contact)),
      ok_(new QPushButton(QStringLiteral("确定"), this)),
      cancel_(new QPushButton(QStringLiteral("取消"), this)) {
  setWindowTitle(QStringLiteral("导出模板"));
  browse_->setToolTip(QStringLiteral("选择文件储存路径"));
  browse_->setFixedWidth(32);
  connect(browse_, &QPushButton::clicked, this, &ExportTemplateDialog::browse);
  connect(ok_, &QPushButton::clicked, this, &ExportTemplateDialog::save);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  LayOutFileDialog(this, QStringLiteral("模板保存路径"), path_, browse_,
                   {{QStringLiteral("标题"), title_},
                    {QStringLiteral("分类"), category_},
                    {QStringLiteral("作者"), author_},
                    {QStringLiteral("联系信息"), contact_}},
                   ok_, cancel_);
  // Enter in any box triggers save.
  ok_->setDefault(true);
}

QString ExportTemplateDialog::askSavePath(QWidget *parent, const QString &current) {
  // The filter lists both ".QEL" and ".qel"; a name typed without an extension gets ".Qel".
  QFileDialog dialog(parent, QStringLiteral("导出模板"), current, QStringLiteral("QEL (*.QEL *.qel)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("Qel"));
  // An accepted dialog with no selection still returns "", which browse treats as a cancel.
  return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

void ExportTemplateDialog::browse() {
  // The chooser starts from whatever the path box holds; an empty answer leaves the box unchanged.
  const QString chosen = choosePath_(this, path_->text());
  if (chosen.isEmpty()) return;
  path_->setText(QDir::toNativeSeparators(chosen));
  path_->setToolTip(path_->text());
}

void ExportTemplateDialog::save() {
  // Surrounding spaces are trimmed, so a box of blanks counts as empty, and native separators are
  // converted back to '/'.
  const QString path = QDir::fromNativeSeparators(path_->text().trimmed());
  if (path.isEmpty()) {
    showError(QStringLiteral("请选择模板保存路径"));
    return;
  }
  if (QFileInfo(path).isDir()) {
    showError(QStringLiteral("请输入文件名:\r\n") + QDir::toNativeSeparators(path));
    return;
  }
  // Answering no leaves the window open and writes nothing.
  if (QFileInfo::exists(path) && !messageSink().ask(QStringLiteral("警告"), QStringLiteral("文件以存在\r\n是否覆盖?")))
    return;
  // The copy keeps the template and custom texts; only the header fields come from the boxes, and
  // the creation time is set anew on each save.
  QelContent content = content_;
  content.title = title_->text();
  content.category = category_->text();
  content.author = author_->text();
  content.contact = contact_->text();
  content.created = QDateTime::currentDateTime();
  const QByteArray image = buildQelFile(content);
  // The size is known only after building, because it depends on the texts; the limit is the one
  // import enforces (kQelSizeLimit).
  if (image.size() > kQelSizeLimit) {
    showError(exportTooLargeMessage(image.size()));
    return;
  }
  QString reason;
  if (!writeFileAtomically(path, image, &reason)) {
    showError(QStringLiteral("导出模板失败，无法写入文件:\r\n") + QDir::toNativeSeparators(path) +
              QStringLiteral("\r\n") + reason);
    return;
  }
  // Set only after a successful write, so writtenPath stays empty after every failure.
  written_ = path;
  messageSink().show(MessageIcon::Information, QStringLiteral("提示"),
                     QStringLiteral("文件被创建在:\r\n") + QDir::toNativeSeparators(path));
  accept();
}

}  // namespace op::exchange
