#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <optional>

#include "exchange/qel_file.h"
#include "storage/exchange_repository.h"

namespace op {
class Database;
}

namespace op::exchange {

// The import window "导入模板": "选择模版文件" reads an exchange file and shows its header; "存放的分类"
// offers the catalogue's categories (any other text makes a new category); "确定" adds the template in
// one transaction and closes the window, which then holds the new template's InnerID.
class ImportTemplateDialog : public QDialog {
  Q_OBJECT
 public:
  // Asks for the file to read; returns "" on cancel. Tests replace it.
  using FileChooser = std::function<QString(QWidget *parent)>;

  explicit ImportTemplateDialog(Database &db, QWidget *parent = nullptr);

  void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
  // Reads the file as "选择模版文件" does after the user picked it; false when it was refused.
  bool loadFile(const QString &path);
  QString importedId() const { return importedId_; }

  QLineEdit *pathBox() const { return path_; }
  QPushButton *chooseButton() const { return choose_; }
  QComboBox *categoryBox() const { return category_; }
  QLineEdit *titleBox() const { return title_; }
  QLineEdit *dateBox() const { return date_; }
  QLineEdit *authorBox() const { return author_; }
  QLineEdit *contactBox() const { return contact_; }
  QPushButton *okButton() const { return ok_; }
  QPushButton *cancelButton() const { return cancel_; }

  // The open dialog with the filter of exchange files (either case of the extension).
  static QString askOpenPath(QWidget *parent);

 private:
  void listTargets();
  void chooseFile();
  void clearBoxes();
  void import();

  Database &db_;
  FileChooser chooseFile_ = &ImportTemplateDialog::askOpenPath;
  ExchangeRepository::ImportTargets targets_;
  std::optional<QelFile> file_;
  QString importedId_;
  QLineEdit *path_;
  QPushButton *choose_;
  QComboBox *category_;
  QLineEdit *title_;
  QLineEdit *date_;
  QLineEdit *author_;
  QLineEdit *contact_;
  QPushButton *ok_;
  QPushButton *cancel_;
};

}  // namespace op::exchange
