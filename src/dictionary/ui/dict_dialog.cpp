/*
 * Builds two dialogs over the dictionary repository: an editor that shows dictionaries
 * (categories) on the left and the current one's entries on the right, and a read-only picker over
 * a given entry list. In the editor every command writes through repo_ at once and then reloads
 * its cached vectors, dictionaries_ and entries_. These vectors must stay row-for-row in step with
 * the two grids, because lookups map the grid's current row straight to a vector index. mode_
 * (None, New, Change) gates which buttons are enabled. It also controls whether moving the current
 * entry may overwrite the boxes.
 */
#include "dictionary/ui/dict_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QVBoxLayout>

#include "core/ids.h"
#include "core/messagesink.h"
#include "dictionary/pinyin.h"
#include "storage/database.h"

namespace op {

namespace {

// Every grid is read-only and selects one whole row at a time, so currentRow() is the only
// selection state the dialogs read.
QTableWidget *makeGrid(const QStringList &headers, QWidget *parent) {
  auto *grid = new QTableWidget(0, int(headers.size()), parent);
  grid->setHorizontalHeaderLabels(headers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setStretchLastSection(true);
  return grid;
}

void setCell(QTableWidget *grid, int row, int column, const QString &text) {
  grid->setItem(row, column, new QTableWidgetItem(text));
}

// Column order is id, title, data; the editor and the picker both rely on row i showing
// entries[i].
void fillEntryGrid(QTableWidget *grid, const std::vector<DictionaryEntry> &entries) {
  grid->setRowCount(int(entries.size()));
  for (int row = 0; row < int(entries.size()); ++row) {
    setCell(grid, row, 0, QString::number(entries[row].id));
    setCell(grid, row, 1, entries[row].title);
    setCell(grid, row, 2, entries[row].dictData);
  }
}

// A cancelled box gives nullopt; OK on an empty box gives an empty string, which the caller must
// reject itself.
std::optional<QString> askWithInputBox(QWidget *parent, const QString &title, const QString &prompt) {
  bool ok = false;
  const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, QString(), &ok);
  if (!ok) return std::nullopt;
  return text;
}

}  // namespace

TFrmDict::TFrmDict(Database &db, QWidget *parent) : QDialog(parent), db_(db), repo_(db) {
  setWindowTitle(QStringLiteral("数据字典"));
  // The default asker opens a real input box; setNameAsker can replace it so tests run without a
  // modal dialog.
  askName_ = [this](const QString &title, const QString &prompt) { return askWithInputBox(this, title, prompt); };

  auto *layout = new QVBoxLayout(this);
  auto *grids = new QHBoxLayout;
  auto *left = new QVBoxLayout;
  auto *dictButtons = new QHBoxLayout;
  // Each command button goes into buttons_, so button(caption) can later find it by its exact
  // caption text.
  auto makeButton = [this](const QString &caption, void (TFrmDict::*slot)()) {
    auto *button = new QPushButton(caption, this);
    connect(button, &QPushButton::clicked, this, slot);
    buttons_ << button;
    return button;
  };
  dictButtons->addWidget(makeButton(QStringLiteral("+添加分类"), &TFrmDict::addDictionary));
  dictButtons->addWidget(makeButton(QStringLiteral("-删除分类"), &TFrmDict::deleteDictionary));
  left->addLayout(dictButtons);
  dictGrid_ = makeGrid({QStringLiteral("分类")}, this);
  left->addWidget(dictGrid_);
  grids->addLayout(left, 1);
  entryGrid_ = makeGrid({QStringLiteral("序号"), QStringLiteral("字典标题"), QStringLiteral("字典数据")}, this);
  grids->addWidget(entryGrid_, 3);
  layout->addLayout(grids, 1);

  hint_ = new QLabel(QStringLiteral("字典标题会复制到字典数据，可再修改字典数据"), this);
  layout->addWidget(hint_);
  auto *boxes = new QGridLayout;
  titleLabel_ = new QLabel(QStringLiteral("字典标题"), this);
  dataLabel_ = new QLabel(QStringLiteral("字典数据"), this);
  titleBox_ = new QLineEdit(this);
  titleBox_->setMaxLength(kDictEntryTitleLength);
  dataBox_ = new QLineEdit(this);
  dataBox_->setMaxLength(kDictEntryDataLength);
  boxes->addWidget(titleLabel_, 0, 0);
  boxes->addWidget(titleBox_, 0, 1);
  boxes->addWidget(dataLabel_, 1, 0);
  boxes->addWidget(dataBox_, 1, 1);
  layout->addLayout(boxes);
  auto *entryButtons = new QHBoxLayout;
  entryButtons->addStretch();
  entryButtons->addWidget(makeButton(QStringLiteral("新建"), &TFrmDict::newEntry));
  entryButtons->addWidget(makeButton(QStringLiteral("修改"), &TFrmDict::changeEntry));
  entryButtons->addWidget(makeButton(QStringLiteral("取消"), &TFrmDict::cancelEdit));
  entryButtons->addWidget(makeButton(QStringLiteral("保存"), &TFrmDict::saveEntry));
  entryButtons->addWidget(makeButton(QStringLiteral("删除"), &TFrmDict::deleteEntry));
  auto *close = new QPushButton(QStringLiteral("关闭"), this);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  // The close button is also listed in buttons_, but setSelectionMode never hides it, so it stays
  // usable in selection mode.
  buttons_ << close;
  entryButtons->addWidget(close);
  layout->addLayout(entryButtons);

  // Typing a title copies it into the data box.
  connect(titleBox_, &QLineEdit::textEdited, dataBox_, &QLineEdit::setText);
  // Switching category drops any unsaved edit first, then selects the first entry of the new
  // category, or none when no category row is current (row -1).
  connect(dictGrid_, &QTableWidget::currentCellChanged, this, [this](int row) {
    if (mode_ != Mode::None) cancelEdit();
    reloadEntries(row >= 0 ? 0 : -1);
  });
  // While editing, moving in the entry grid must not overwrite what the user is typing in the
  // boxes.
  connect(entryGrid_, &QTableWidget::currentCellChanged, this, [this] {
    if (mode_ == Mode::None) showCurrentEntry();
  });
  connect(entryGrid_, &QTableWidget::cellDoubleClicked, this, [this] {
    if (selecting_) accept();
  });

  // Runs after all buttons exist, because setEditing and reloadDictionaries look them up by
  // caption and dereference the result.
  setEditing(false);
  reloadDictionaries(0);
  resize(720, 480);
}

// Linear search by caption; returns nullptr for an unknown caption, and the callers in this file
// dereference the result directly.
QPushButton *TFrmDict::button(const QString &caption) const {
  for (QPushButton *b : buttons_)
    if (b->text() == caption) return b;
  return nullptr;
}

void TFrmDict::setSelectionMode(bool selecting) {
  selecting_ = selecting;
  // The close button is left out of this list, so it stays visible.
  for (const char *caption : {"+添加分类", "-删除分类", "新建", "修改", "保存", "取消", "删除"})
    button(QString::fromUtf8(caption))->setVisible(!selecting);
  for (QWidget *w : {static_cast<QWidget *>(titleBox_), static_cast<QWidget *>(dataBox_),
                     static_cast<QWidget *>(titleLabel_), static_cast<QWidget *>(dataLabel_)})
    w->setVisible(!selecting);
  hint_->setText(selecting ? QStringLiteral("请选择一条数据,请在字典表设置中修改数据")
                           : QStringLiteral("字典标题会复制到字典数据，可再修改字典数据"));
}

int TFrmDict::currentRow(QTableWidget *grid) const {
  return grid->currentRow();
}

// The bounds check covers an empty grid (row -1) and a grid whose rows do not match the cached
// list.
std::optional<Dictionary> TFrmDict::currentDictionary() const {
  const int row = dictGrid_->currentRow();
  if (row < 0 || row >= int(dictionaries_.size())) return std::nullopt;
  return dictionaries_[row];
}

std::optional<DictionaryEntry> TFrmDict::selectedEntry() const {
  const int row = entryGrid_->currentRow();
  if (row < 0 || row >= int(entries_.size())) return std::nullopt;
  return entries_[row];
}

// The grid's signals are blocked while it is refilled, so the category-change handler does not
// cancel edits or reload entries halfway. Entries are reloaded explicitly at the end instead. The
// requested row is clamped: row 3 with two categories selects row 1, and row -1 selects row 0.
void TFrmDict::reloadDictionaries(int row) {
  try {
    dictionaries_ = repo_.dictionaries();
  } catch (const DbError &) {
    dictionaries_.clear();  // the window still opens; the list stays empty
  }
  const QSignalBlocker block(dictGrid_);
  dictGrid_->setRowCount(int(dictionaries_.size()));
  for (int i = 0; i < int(dictionaries_.size()); ++i) setCell(dictGrid_, i, 0, dictionaries_[i].title);
  if (!dictionaries_.empty()) dictGrid_->setCurrentCell(qBound(0, row, int(dictionaries_.size()) - 1), 0);
  // Keeps 新建 disabled until a category exists, matching the rule in setEditing.
  button(QStringLiteral("新建"))->setEnabled(mode_ == Mode::None && !dictionaries_.empty());
  reloadEntries(0);
}

// Pass row -1 to leave no entry current, which also clears both boxes. Otherwise the row is
// clamped into the list, and column 1 (title) becomes the current cell.
void TFrmDict::reloadEntries(int row) {
  const std::optional<Dictionary> dictionary = currentDictionary();
  entries_.clear();
  if (dictionary) {
    try {
      entries_ = repo_.entries(dictionary->innerId);
    } catch (const DbError &error) {
      showError(QStringLiteral("读取字典数据失败!\r\n") + error.message());
    }
  }
  {
    const QSignalBlocker block(entryGrid_);
    fillEntryGrid(entryGrid_, entries_);
    if (!entries_.empty() && row >= 0) entryGrid_->setCurrentCell(qBound(0, row, int(entries_.size()) - 1), 1);
  }
  // Runs after the blocker is gone, so the boxes always show whatever the refill left current.
  showCurrentEntry();
}

// Shows trimmed values, so padding stored in the database does not appear in the boxes.
void TFrmDict::showCurrentEntry() {
  const std::optional<DictionaryEntry> entry = selectedEntry();
  titleBox_->setText(entry ? entry->title.trimmed() : QString());
  dataBox_->setText(entry ? entry->dictData.trimmed() : QString());
}

// Turning editing on leaves mode_ untouched; newEntry and changeEntry set it right after this
// call.
void TFrmDict::setEditing(bool editing) {
  // A new entry needs a category to go into.
  button(QStringLiteral("新建"))->setEnabled(!editing && !dictionaries_.empty());
  button(QStringLiteral("修改"))->setEnabled(!editing);
  button(QStringLiteral("删除"))->setEnabled(!editing);
  button(QStringLiteral("取消"))->setEnabled(editing);
  button(QStringLiteral("保存"))->setEnabled(editing);
  titleBox_->setEnabled(editing);
  dataBox_->setEnabled(editing);
  if (!editing) mode_ = Mode::None;
}

// The name is stored as typed, not trimmed; only an all-blank name is refused. Blank names go to
// the message sink with the 提示 caption, while an over-long name goes through showError.
void TFrmDict::addDictionary() {
  const std::optional<QString> name = askName_(QStringLiteral("提示"), QStringLiteral("请输入新分类名称"));
  if (!name) return;
  if (name->trimmed().isEmpty()) {
    messageSink().show(MessageIcon::Error, QStringLiteral("提示"), QStringLiteral("请输入有效的分类名称"));
    return;
  }
  if (name->size() > kDictionaryNameLength) {
    showError(QStringLiteral("新分类名称过长，最长25"));
    return;
  }
  // The remembered row is only a position: after the reload, the clamped same index is selected,
  // not necessarily the same category.
  const int row = dictGrid_->currentRow();
  try {
    if (repo_.appDictionaryExists(*name)) {
      messageSink().show(MessageIcon::Error, QString(), QStringLiteral("分类名称已存在"));
      reloadDictionaries(row);
      return;
    }
    repo_.addDictionary(getId(), *name);
  } catch (const DbError &error) {
    showError(QStringLiteral("添加分类失败!\r\n") + error.message());
  }
  reloadDictionaries(row);
}

void TFrmDict::deleteDictionary() {
  const std::optional<Dictionary> dictionary = currentDictionary();
  // The confirmation is asked even when no category is current; the missing category is only
  // checked afterwards.
  if (!askYesNo(QStringLiteral("确定删除?\r\n删除将导致子项无效!"))) return;
  if (!dictionary) return;
  const int row = dictGrid_->currentRow();
  try {
    repo_.deleteDictionary(dictionary->innerId);
  } catch (const DbError &error) {
    showError(QStringLiteral("删除分类失败!\r\n") + error.message());
  }
  // Reloads even after a failed delete, so the grid reflects what the database now holds.
  reloadDictionaries(row);
  titleBox_->clear();
  dataBox_->clear();
}

void TFrmDict::newEntry() {
  setEditing(true);
  titleBox_->clear();
  dataBox_->clear();
  // The boxes are cleared before mode_ becomes New. The entry-grid handler is inactive as soon as
  // setEditing has run, because mode_ is no longer None.
  mode_ = Mode::New;
  titleBox_->setFocus();
}

void TFrmDict::changeEntry() {
  setEditing(true);
  mode_ = Mode::Change;
  titleBox_->setFocus();
}

void TFrmDict::cancelEdit() {
  setEditing(false);
  showCurrentEntry();
}

// On success the mode is reset and the same category and entry row are reselected. On failure the
// method returns early, so the dialog stays in edit mode with the typed text.
void TFrmDict::saveEntry() {
  if (mode_ == Mode::None) return;
  const int dictRow = dictGrid_->currentRow();
  int entryRow = entryGrid_->currentRow();
  try {
    if (mode_ == Mode::New) {
      const std::optional<Dictionary> dictionary = currentDictionary();
      if (!dictionary) {
        showError(QStringLiteral("保存失败!\r\n请先添加分类"));
        return;
      }
      repo_.addEntry(
          {0, getId(), titleBox_->text(), dataBox_->text(), PinyinInitials(titleBox_->text()), dictionary->innerId});
      // This assumes the repository lists the new entry last: with two entries, row 2 (the third)
      // becomes current after the reload.
      entryRow = int(entries_.size());  // the new entry is the last one
    } else {
      const std::optional<DictionaryEntry> entry = selectedEntry();
      if (entry) repo_.updateEntry(entry->innerId, titleBox_->text(), dataBox_->text());
    }
  } catch (const DbError &error) {
    // The typed texts stay in the boxes so that nothing is lost.
    showError(QStringLiteral("保存失败!\r\n") + error.message());
    return;
  }
  setEditing(false);
  {
    // Blocked so that reselecting the category does not trigger the category-change handler, which
    // would reload entries at row 0 and lose entryRow.
    const QSignalBlocker block(dictGrid_);
    if (dictRow >= 0) dictGrid_->setCurrentCell(dictRow, 0);
  }
  reloadEntries(entryRow);
}

void TFrmDict::deleteEntry() {
  const std::optional<DictionaryEntry> entry = selectedEntry();
  if (!askYesNo(QStringLiteral("确定删除?"))) return;
  if (!entry) return;
  const int row = entryGrid_->currentRow();
  try {
    repo_.deleteEntry(entry->innerId);
  } catch (const DbError &error) {
    showError(QStringLiteral("删除失败!\r\n") + error.message());
  }
  // Reloading at the old row relies on clamping: deleting the last of three rows makes the new
  // last row (row 1) current.
  reloadEntries(row);
  titleBox_->clear();
  dataBox_->clear();
}

// The picker owns its own copy of the entries and starts with the first row current, so pick()
// returns the first entry unless the user moves.
TFrmDictFind::TFrmDictFind(std::vector<DictionaryEntry> entries, QWidget *parent)
    : QDialog(parent), entries_(std::move(entries)) {
  setWindowTitle(QStringLiteral("选择数据"));
  auto *layout = new QVBoxLayout(this);
  grid_ = makeGrid({QStringLiteral("序号"), QStringLiteral("字典标题"), QStringLiteral("字典数据")}, this);
  fillEntryGrid(grid_, entries_);
  if (!entries_.empty()) grid_->setCurrentCell(0, 1);
  layout->addWidget(grid_, 1);
  auto *bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(QStringLiteral("请在字典表设置中修改数据"), this));
  bottom->addStretch();
  auto *close = new QPushButton(QStringLiteral("关闭"), this);
  bottom->addWidget(close);
  layout->addLayout(bottom);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  // A double click and 关闭 both accept, so pick() reads whatever row was current at that moment.
  connect(grid_, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
  resize(520, 360);
}

std::optional<DictionaryEntry> TFrmDictFind::pick() const {
  const int row = grid_->currentRow();
  if (row < 0 || row >= int(entries_.size())) return std::nullopt;
  return entries_[row];
}

}  // namespace op
