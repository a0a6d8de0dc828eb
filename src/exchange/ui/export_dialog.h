#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

#include "exchange/qel_file.h"

namespace op::exchange {

// The export window "导出模板": where to save the file, the title, category, author and contact written
// into its header, "确定" and "取消". "确定" writes the file (asking before an existing one is replaced)
// and closes the window; a failed write is reported and the window stays open.
class ExportTemplateDialog : public QDialog {
  Q_OBJECT
 public:
  // Asks for the path to save to; returns "" on cancel. Tests replace it.
  using PathChooser = std::function<QString(QWidget *parent, const QString &current)>;

  ExportTemplateDialog(const QelContent &content, QWidget *parent = nullptr);

  void setPathChooser(PathChooser chooser) { choosePath_ = std::move(chooser); }
  // The path of the file written; empty until one was.
  QString writtenPath() const { return written_; }

  QLineEdit *pathBox() const { return path_; }
  QPushButton *browseButton() const { return browse_; }
  QLineEdit *titleBox() const { return title_; }
  QLineEdit *categoryBox() const { return category_; }
  QLineEdit *authorBox() const { return author_; }
  QLineEdit *contactBox() const { return contact_; }
  QPushButton *okButton() const { return ok_; }
  QPushButton *cancelButton() const { return cancel_; }

  // The save dialog with the filter of exchange files and the default extension ".Qel".
  static QString askSavePath(QWidget *parent, const QString &current);

 private:
  void browse();
  void save();

  QelContent content_;
  PathChooser choosePath_ = &ExportTemplateDialog::askSavePath;
  QString written_;
  QLineEdit *path_;
  QPushButton *browse_;
  QLineEdit *title_;
  QLineEdit *category_;
  QLineEdit *author_;
  QLineEdit *contact_;
  QPushButton *ok_;
  QPushButton *cancel_;
};

}  // namespace op::exchange
