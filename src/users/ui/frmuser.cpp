/*
 * Shows the active users in a read-only three-column table and lets an administrator change them
 * one at a time. users_ holds the rows in the same order as the table, and currentUser() maps the
 * table's current row back into it. Each button handler takes the current user, calls one
 * UserAdministration operation and shows its notice. When something was stored, it calls listUsers
 * to reload users_ and the table, keeping that user current by number. The password boxes and "保存"
 * stay disabled until "修改密码" is pressed, and saving disables them again.
 */
#include "users/ui/frmuser.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QVBoxLayout>

#include "core/messagesink.h"
#include "storage/dberror.h"
#include "users/ui/password_box.h"
#include "users/user_administration.h"

namespace op::users {
namespace {

// The input box of the window: the text as typed, nothing when it was cancelled.
std::optional<QString> askText(QWidget *parent, const QString &prompt) {
  // An accepted empty entry comes back as an empty string, not nullopt, so the caller's operation
  // decides whether it is refused.
  bool ok = false;
  const QString text = QInputDialog::getText(parent, QStringLiteral("请输入"), prompt, QLineEdit::Normal, QString(), &ok);
  if (!ok) return std::nullopt;
  return text;
}

QTableWidgetItem *cell(const QString &text) {
  auto *item = new QTableWidgetItem(text);
  // Without ItemIsEditable the cells cannot be edited in place; data changes only through the
  // buttons.
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return item;
}

}  // namespace

TFrmUser::TFrmUser(Database &db, QWidget *parent) : QDialog(parent), db_(db) {
  setWindowTitle(QStringLiteral("用户管理"));
  setModal(true);
  // The controls must exist before listUsers, which fills grid_ and sets admin_ through
  // rowChanged.
  buildControls();
  listUsers();
}

void TFrmUser::buildControls() {
  grid_ = new QTableWidget(0, 3, this);
  grid_->setHorizontalHeaderLabels({QStringLiteral("用户编号"), QStringLiteral("用户名"), QStringLiteral("用户打印编码")});
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->setColumnWidth(1, 160);

  password_ = newPasswordBox(QStringLiteral("请输入密码"), this);
  confirm_ = newPasswordBox(QStringLiteral("请再次输入密码"), this);
  admin_ = new QCheckBox(QStringLiteral("管理员权限"), this);
  newUser_ = new QPushButton(QStringLiteral("新建用户"), this);
  changePassword_ = new QPushButton(QStringLiteral("修改密码"), this);
  save_ = new QPushButton(QStringLiteral("保存"), this);
  delete_ = new QPushButton(QStringLiteral("删除"), this);
  printCode_ = new QPushButton(QStringLiteral("修改用户打印编码"), this);
  close_ = new QPushButton(QStringLiteral("关闭"), this);
  setPasswordEditing(false);

  auto *boxes = new QGridLayout;
  boxes->addWidget(new QLabel(QStringLiteral("密码"), this), 0, 0);
  boxes->addWidget(password_, 0, 1);
  boxes->addWidget(new QLabel(QStringLiteral("确认密码"), this), 1, 0);
  boxes->addWidget(confirm_, 1, 1);
  boxes->addWidget(admin_, 0, 2);
  boxes->setColumnStretch(1, 1);

  auto *buttons = new QHBoxLayout;
  for (QPushButton *button : {newUser_, changePassword_, save_, delete_, printCode_}) buttons->addWidget(button);
  buttons->addStretch();
  buttons->addWidget(close_);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(grid_);
  layout->addLayout(boxes);
  layout->addLayout(buttons);
  resize(620, 400);

  // The row and column numbers the signal carries are dropped; rowChanged reads the current row
  // itself.
  connect(grid_, &QTableWidget::currentCellChanged, this, &TFrmUser::rowChanged);
  connect(newUser_, &QPushButton::clicked, this, &TFrmUser::addUser);
  connect(changePassword_, &QPushButton::clicked, this, &TFrmUser::startPasswordChange);
  connect(save_, &QPushButton::clicked, this, &TFrmUser::savePassword);
  connect(delete_, &QPushButton::clicked, this, &TFrmUser::deleteUser);
  connect(admin_, &QCheckBox::clicked, this, &TFrmUser::adminClicked);
  connect(printCode_, &QPushButton::clicked, this, &TFrmUser::changePrintCode);
  connect(close_, &QPushButton::clicked, this, &QDialog::close);
}

void TFrmUser::listUsers(int userId) {
  try {
    users_ = UserAdministration(db_).activeUsers();
  } catch (const DbError &error) {
    // A failed read shows the database notice and leaves an empty table, so every handler then
    // finds no current user.
    users_.clear();
    showUserNotice(databaseFailureNotice(error.message()));
  }
  // Blocking grid_'s signals keeps currentCellChanged from calling rowChanged while users_ and the
  // rows disagree; rowChanged runs once at the end instead.
  const QSignalBlocker blocker(grid_);
  grid_->setRowCount(int(users_.size()));
  // Row 0 is the fallback when no listed user has the number `userId`, as after a deletion, which
  // passes no number.
  int current = 0;
  for (int row = 0; row < users_.size(); ++row) {
    const UserRow &user = users_[row];
    grid_->setItem(row, 0, cell(QString::number(user.userId)));
    grid_->setItem(row, 1, cell(user.name));
    grid_->setItem(row, 2, cell(user.printCode));
    if (user.userId == userId) current = row;
  }
  // With no users there is no current cell, so currentUser() returns nullptr and rowChanged
  // unchecks the box.
  if (!users_.isEmpty()) grid_->setCurrentCell(current, 0);
  rowChanged();
}

// The pointer refers into users_ and is invalidated by the next listUsers, so handlers copy userId
// before reloading.
const UserRow *TFrmUser::currentUser() const {
  const int row = grid_->currentRow();
  return row >= 0 && row < users_.size() ? &users_[row] : nullptr;
}

// Setting the box from the row is not a click, so it stores nothing.
void TFrmUser::rowChanged() {
  const UserRow *user = currentUser();
  // Only the exact kUserIsAdmin value ticks the box; any other stored value, or no current user,
  // leaves it unticked.
  admin_->setChecked(user && user->isAdmin == kUserIsAdmin);
}

void TFrmUser::addUser() {
  const std::optional<QString> name = askText(this, QStringLiteral("新建用户名:"));
  if (!name) return;
  const UserChange change = UserAdministration(db_).addUser(*name);
  if (change.notice) showUserNotice(*change.notice);
  // The number is read before listUsers replaces users_, so the row that was current stays
  // current; the new user is not selected.
  if (change.done) listUsers(currentUser() ? currentUser()->userId : 0);
}

void TFrmUser::setPasswordEditing(bool editing) {
  password_->setEnabled(editing);
  confirm_->setEnabled(editing);
  save_->setEnabled(editing);
  changePassword_->setEnabled(!editing);
}

void TFrmUser::startPasswordChange() {
  setPasswordEditing(true);
  password_->setFocus();
}

void TFrmUser::savePassword() {
  // Editing ends first, so the boxes and "保存" are disabled even when no user is current or the
  // change is refused.
  setPasswordEditing(false);
  const UserRow *user = currentUser();
  if (!user) return;
  const int userId = user->userId;
  const UserChange change = UserAdministration(db_).setPassword(*user, password_->text(), confirm_->text());
  if (change.notice) showUserNotice(*change.notice);
  if (change.done) listUsers(userId);
}

void TFrmUser::deleteUser() {
  const UserRow *user = currentUser();
  // With no current user nothing is asked; a "no" answer stores nothing.
  if (!user || !askYesNo(QStringLiteral("确定要删除用户?"))) return;
  const UserChange change = UserAdministration(db_).deleteUser(*user);
  if (change.notice) showUserNotice(*change.notice);
  // The deleted user is no longer listed, so the first row becomes current.
  if (change.done) listUsers();
}

void TFrmUser::adminClicked(bool checked) {
  const UserRow *user = currentUser();
  if (!user) return;
  // Reloading happens even when the change was refused, and the copied number keeps the same user
  // current.
  const int userId = user->userId;
  const UserChange change = UserAdministration(db_).setAdmin(*user, checked);
  if (change.notice) showUserNotice(*change.notice);
  listUsers(userId);  // also puts the box back when nothing was stored
}

void TFrmUser::changePrintCode() {
  const UserRow *user = currentUser();
  if (!user) return;
  const int userId = user->userId;
  const std::optional<QString> code = askText(this, QStringLiteral("用户打印编码:"));
  // Cancelling leaves the code as it was; any accepted text, blanks included, is judged by
  // setPrintCode.
  if (!code) return;
  const UserChange change = UserAdministration(db_).setPrintCode(*user, *code);
  if (change.notice) showUserNotice(*change.notice);
  if (change.done) listUsers(userId);
}

}  // namespace op::users
