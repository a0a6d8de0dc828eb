/*
 * Runs the import window. The constructor lists the import targets into an editable category box.
 * chooseFile passes a chosen path to loadFile, which reads and checks the file, keeps it in file_
 * and fills the boxes from its header. import checks that a file is loaded and that the choice is
 * usable, then calls importTemplate with the targets listed when the window opened, keeps the new
 * InnerID and closes. Every failure shows an error and leaves the window open.
 */
#include "exchange/ui/import_dialog.h"

#include <QDir>
#include <QFileDialog>

#include "core/messagesink.h"
#include "exchange/template_exchange.h"
#include "exchange/ui/dialog_layout.h"
#include "storage/dberror.h"

namespace op::exchange {

namespace {

// Path, date, author and contact only display what the file holds.
QLineEdit *readOnlyBox(QWidget *parent) {
  auto *edit = new QLineEdit(parent);
  edit->setReadOnly(true);
  return edit;
}

}  // namespace

ImportTemplateDialog::ImportTemplateDialog(Database &db, QWidget *parent)
    : QDialog(parent),
      db_(db),
      path_(readOnlyBox(this)),
      choose_(new QPushButton(QStringLiteral("选择模版文件"), this)),
      category_(new QComboBox(this)),
      title_(new QLineEdit(this)),
      date_(readOnlyBox(this)),
      author_(readOnlyBox(this)),
      contact_(readOnlyBox(this)),
      ok_(new QPushButton(QStringLiteral("确定"), this)),
      cancel_(new QPushButton(QStringLiteral("取消"), this)) {
  setWindowTitle(QStringLiteral("导入模板"));
  category_->setEditable(true);
  // NoInsert keeps typed text out of the list, while currentText still hands the typed name to
  // import as a new category.
  category_->setInsertPolicy(QComboBox::NoInsert);
  category_->lineEdit()->setMaxLength(kBoxLength);
  title_->setMaxLength(kBoxLength);
  connect(choose_, &QPushButton::clicked, this, &ImportTemplateDialog::chooseFile);
  connect(ok_, &QPushButton::clicked, this, &ImportTemplateDialog::import);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  LayOutFileDialog(this, QStringLiteral("模板文件"), path_, choose_,
                   {{QStringLiteral("存放的分类"), category_},
                    {QStringLiteral("标题"), title_},
                    {QStringLiteral("创建日期"), date_},
                    {QStringLiteral("作者"), author_},
                    {QStringLiteral("联系信息"), contact_}},
                   ok_, cancel_);
  listTargets();
}

// A listing that fails leaves the box empty: the user may still type a new category.
void ImportTemplateDialog::listTargets() {
  try {
    targets_ = ExchangeRepository(db_).listImportTargets();
  } catch (const DbError &) {
    // "RPNULL" is the root the listing reports when no top-level category exists, so a typed
    // category is then created at the top level.
    targets_ = {};
    targets_.rootId = QStringLiteral("RPNULL");
  }
  for (const auto &category : targets_.categories) category_->addItem(category.title);
  if (category_->count() > 0) category_->setCurrentIndex(0);
}

QString ImportTemplateDialog::askOpenPath(QWidget *parent) {
  return QFileDialog::getOpenFileName(parent, QStringLiteral("选择模版文件"), QString(),
                                      QStringLiteral("QEL (*.QEL *.qel)"));
}

void ImportTemplateDialog::clearBoxes() {
  path_->clear();
  title_->clear();
  date_->clear();
  author_->clear();
  contact_->clear();
}

// A cancelled choice keeps the file read before.
void ImportTemplateDialog::chooseFile() {
  const QString chosen = chooseFile_(this);
  if (chosen.isEmpty()) return;
  loadFile(chosen);
}

bool ImportTemplateDialog::loadFile(const QString &path) {
  // The old file and boxes are cleared first, so after a failed read import refuses with "请选择模版文件"
  // instead of using the previous file.
  clearBoxes();
  path_->setText(QDir::toNativeSeparators(path));
  file_.reset();
  const QelReadResult result = readQelFile(path);
  if (!result.ok()) {
    showError(qelErrorMessage(result));
    return false;
  }
  file_ = result.file;
  const TQelFileInfo &info = file_->info;
  const ImportChoice proposed = proposedChoice(info, targets_);
  // Only a file that names a category moves the box; otherwise the user's current selection stays.
  if (!info.Dir.trimmed().isEmpty()) category_->setCurrentText(proposed.category);
  title_->setText(proposed.title);
  const QDateTime created = info.createDateTime();
  // An invalid header date leaves the box empty.
  date_->setText(created.isValid() ? created.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString());
  author_->setText(info.ExtInfo1);
  contact_->setText(info.ExtInfo2);
  return true;
}

void ImportTemplateDialog::import() {
  if (!file_) {
    showError(QStringLiteral("请选择模版文件"));
    return;
  }
  // The category is the combo's text, whether picked from the list or typed.
  const ImportChoice choice{category_->currentText(), title_->text()};
  if (const QString refused = importChoiceError(choice); !refused.isEmpty()) {
    showError(refused);
    return;
  }
  try {
    // importTemplate matches the category against targets_ and creates a new one otherwise; when
    // it throws DbError nothing is stored.
    importedId_ = importTemplate(db_, *file_, choice, targets_);
  } catch (const DbError &error) {
    // The window stays open with the file still loaded, so the import can be retried.
    showError(QStringLiteral("导入模板失败!\r\n") + error.message());
    return;
  }
  accept();
}

}  // namespace op::exchange
