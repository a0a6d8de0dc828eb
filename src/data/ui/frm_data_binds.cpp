/*
 * Lists the external data sources stored in the database in a read-only three-column grid and
 * mirrors the current row's title and password-masked value into the boxes below it. Each command
 * makes one repository change through commitChange, which commits it, or rolls it back and shows
 * the error. reload then reads the whole list again and selects a row. rows_ is the state the
 * commands share: grid row i shows rows_[i]. The file chooser, connection editor and new-source
 * runner are replaceable std::function members, and the constructor sets their defaults.
 */
#include "data/ui/frm_data_binds.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <exception>

#include "core/messagesink.h"
#include "data/connection_string.h"
#include "data/ui/connection_editor.h"
#include "data/ui/frm_new_conns.h"
#include "dictionary/pinyin.h"
#include "storage/database.h"

namespace op::data {

namespace {

const QString kWorkbookHint =
    QStringLiteral("选择一个excel文件，作为外部数据源；Excel文件必须符合规范，详情请查看帮助文件");
const QString kConnectionHint = QStringLiteral("配置数据库连接设置");

// what() is read as UTF-8, so error texts from the database layer keep non-ASCII characters.
QString errorText(const std::exception &e) {
  return QString::fromUtf8(e.what());
}

}  // namespace

TFrmDataBinds::TFrmDataBinds(Database &db, QWidget *parent) : QDialog(parent), db_(db) {
  setObjectName(QStringLiteral("TFrmDataBinds"));
  setWindowTitle(QStringLiteral("外部数据源设置"));
  auto *layout = new QGridLayout(this);
  grid_ = new QTableWidget(0, 3, this);
  grid_->setObjectName(QStringLiteral("DBGrid1"));
  grid_->setHorizontalHeaderLabels({QStringLiteral("编号"), QStringLiteral("标题"), QStringLiteral("外部数据文件")});
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->verticalHeader()->hide();
  grid_->setColumnWidth(0, 60);
  grid_->setColumnWidth(1, 180);
  layout->addWidget(grid_, 0, 0, 1, 3);
  layout->addWidget(new QLabel(QStringLiteral("标题"), this), 1, 0);
  title_ = new QLineEdit(this);
  title_->setObjectName(QStringLiteral("EdTitle"));
  layout->addWidget(title_, 1, 1, 1, 2);
  layout->addWidget(new QLabel(QStringLiteral("数据库连接参数"), this), 2, 0);
  value_ = new QLineEdit(this);
  value_->setObjectName(QStringLiteral("EdValue"));
  layout->addWidget(value_, 2, 1);
  choose_ = new QPushButton(QStringLiteral("..."), this);
  choose_->setObjectName(QStringLiteral("BtnChoose"));
  choose_->setFixedWidth(32);
  layout->addWidget(choose_, 2, 2);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  // Buttons are looked up later by their caption through button(), so these captions must match
  // the strings passed to button() exactly.
  for (const QString &caption :
       {QStringLiteral("新建"), QStringLiteral("修改"), QStringLiteral("删除"), QStringLiteral("关闭")}) {
    auto *button = new QPushButton(caption, this);
    buttons_ << button;
    buttons->addWidget(button);
  }
  layout->addLayout(buttons, 3, 0, 1, 3);
  layout->setColumnStretch(1, 1);
  button(QStringLiteral("修改"))->setToolTip(QStringLiteral("保存修改"));

  connect(choose_, &QPushButton::clicked, this, &TFrmDataBinds::chooseValue);
  connect(button(QStringLiteral("新建")), &QPushButton::clicked, this, &TFrmDataBinds::addSource);
  connect(button(QStringLiteral("修改")), &QPushButton::clicked, this, &TFrmDataBinds::saveChanges);
  connect(button(QStringLiteral("删除")), &QPushButton::clicked, this, &TFrmDataBinds::deleteSource);
  connect(button(QStringLiteral("关闭")), &QPushButton::clicked, this, &QDialog::accept);
  connect(grid_, &QTableWidget::currentCellChanged, this, &TFrmDataBinds::showCurrent);

  // The default chooser uses the same workbook filter as the new-source window.
  chooseFile_ = [](QWidget *owner) {
    return QFileDialog::getOpenFileName(owner, QString(), QString(), TFrmNewConns::kWorkbookFilter);
  };
  editConnection_ = [](const QString &start, QWidget *owner) { return EditConnection(start, owner); };
  // The default runner shows the window modally; addSource reads the window's fields only after
  // this returns.
  runNewSource_ = [](TFrmNewConns &window) { window.exec(); };
  reload(0);
  resize(720, 420);
}

TFrmDataBinds::~TFrmDataBinds() = default;

// Linear search by text; the first match wins, and an unknown caption yields nullptr.
QPushButton *TFrmDataBinds::button(const QString &caption) const {
  for (QPushButton *b : buttons_)
    if (b->text() == caption) return b;
  return nullptr;
}

int TFrmDataBinds::currentRow() const {
  const int row = grid_->currentRow();
  // Maps "no current cell" (-1) and any grid row with no matching entry in rows_ to -1, so callers
  // can index rows_ after a single check.
  return row >= 0 && row < rows_.size() ? row : -1;
}

void TFrmDataBinds::reload(int row) {
  try {
    // A failed read empties the list, so the grid shows no rows rather than stale ones.
    rows_ = DataBindRepository(db_).list();
  } catch (const std::exception &e) {
    rows_.clear();
    showError(QStringLiteral("调用失败:\r\n") + errorText(e));
  }
  // Blocks currentCellChanged while the grid is rebuilt, so showCurrent does not run on
  // half-filled rows; it is called once at the end instead.
  const QSignalBlocker quiet(grid_);
  grid_->setRowCount(int(rows_.size()));
  for (int i = 0; i < rows_.size(); ++i) {
    grid_->setItem(i, 0, new QTableWidgetItem(QString::number(rows_[i].id)));
    grid_->setItem(i, 1, new QTableWidgetItem(rows_[i].title));
    grid_->setItem(i, 2, new QTableWidgetItem(MaskPasswords(rows_[i].bindValue)));
  }
  // The requested row is clamped: after deleting the last of 5 rows, reload(4) sees 4 rows and
  // selects row 3. An empty list sets no current cell, and showCurrent clears the boxes.
  if (!rows_.isEmpty()) grid_->setCurrentCell(qBound(0, row, int(rows_.size()) - 1), 1);
  showCurrent();
}

void TFrmDataBinds::showCurrent() {
  const int row = currentRow();
  title_->setText(row < 0 ? QString() : rows_[row].title);
  value_->setText(row < 0 ? QString() : MaskPasswords(rows_[row].bindValue));
  const bool workbook = row >= 0 && rows_[row].bindType == kBindTypeWorkbook;
  // Workbook sources get the file-choice hint and every other bind type gets the connection hint.
  choose_->setToolTip(row < 0 ? QString() : workbook ? kWorkbookHint : kConnectionHint);
}

QString TFrmDataBinds::valueToStore() const {
  const int row = currentRow();
  // The box shows the value masked; if it still equals the masked stored value, the unmasked
  // stored value is returned, so saving an untouched row does not write the mask into the
  // database.
  if (row >= 0 && value_->text() == MaskPasswords(rows_[row].bindValue)) return rows_[row].bindValue;
  return value_->text();
}

bool TFrmDataBinds::commitChange(const std::function<void(DataBindRepository &)> &change) {
  try {
    // The repository is created inside the try, so a failure while creating it is also rolled back
    // and shown.
    DataBindRepository repository(db_);
    change(repository);
    db_.commit();
    return true;
  } catch (const std::exception &e) {
    // A failing rollback is ignored, so the message shows the change's own error.
    try {
      db_.rollback();
    } catch (const std::exception &) {
    }
    showError(QStringLiteral("调用失败:\r\n") + errorText(e));
    return false;
  }
}

void TFrmDataBinds::chooseValue() {
  const int row = currentRow();
  if (row < 0) return;
  const DataBindRow source = rows_[row];
  const QString chosen =
      source.bindType == kBindTypeWorkbook ? chooseFile_(this) : editConnection_(source.bindValue, this);
  if (chosen.isEmpty()) return;
  value_->setText(chosen);
  // The result is not checked: reload runs either way and replaces the box text with the stored
  // value.
  commitChange([&](DataBindRepository &repository) { repository.updateValue(source.innerId, chosen); });
  reload(row);
}

void TFrmDataBinds::saveChanges() {
  const int row = currentRow();
  if (row < 0) return;
  const QString title = title_->text();
  const QString value = valueToStore();
  const QString innerId = rows_[row].innerId;
  commitChange(
      [&](DataBindRepository &repository) { repository.update(innerId, title, value, PinyinInitials(title)); });
  reload(row);
}

void TFrmDataBinds::addSource() {
  TFrmNewConns window(this);
  window.setFileChooser(chooseFile_);
  window.setConnectionEditor(editConnection_);
  runNewSource_(window);
  const QString title = window.title();
  const QString value = window.value();
  // A cancelled window returns an empty value(), so cancelling ends here with the warning.
  if (value.trimmed().isEmpty()) {
    messageSink().show(MessageIcon::Warning, QStringLiteral("无法操作"), QStringLiteral("数据库连接参数不能为空"));
    return;
  }
  if (title.trimmed().isEmpty()) {
    messageSink().show(MessageIcon::Warning, QStringLiteral("无法操作"), QStringLiteral("标题不能为空"));
    return;
  }
  const int type = window.bindType();
  if (commitChange([&](DataBindRepository &repository) { repository.add(title, value, PinyinInitials(title), type); }))
    reload(int(rows_.size()));
}

void TFrmDataBinds::deleteSource() {
  const int row = currentRow();
  if (row < 0) return;
  // Nothing is removed unless the user confirms.
  if (!messageSink().ask(QStringLiteral("提示"), QStringLiteral("确定要删除?"))) return;
  const QString innerId = rows_[row].innerId;
  commitChange([&](DataBindRepository &repository) { repository.remove(innerId); });
  reload(row);
}

}  // namespace op::data
