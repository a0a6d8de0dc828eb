/*
 * Runs a QTreeWidget showing the stored catalogue of categories and templates, and carries out
 * creating, renaming and deleting nodes in it. Each item keeps its entry's kind, inner id, parent
 * id, md5, item type and short title in data roles, and later lookups read these back instead of
 * querying again. loadRoot loads the whole catalogue and loadChildren tops it up when a node is
 * clicked. Edits are stored first and reach the tree only on success, except renaming, which
 * updates the item first and reverts on failure. A design button placed by hover, and signals,
 * report which template to open, design or forget.
 */
#include "widgets/catalogue_tree.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QInputDialog>
#include <QMouseEvent>
#include <QStyle>

#include <stdexcept>

#include "core/base64.h"
#include "core/ids.h"
#include "core/messagesink.h"
#include "core/shellservices.h"
#include "dictionary/pinyin.h"
#include "document/control_registry.h"
#include "document/document_writer.h"
#include "document/edit_panels.h"
#include "document/settings_document.h"
#include "storage/database.h"
#include "widgets/catalogue_background.h"

namespace op {

namespace {

constexpr int kCategoryNameLimit = 20;  // names of 20 characters or more are refused
// Category labels below the top level get the '[目录]' suffix and are cut to this many characters,
// suffix included; the stored title is unaffected.
constexpr int kSubCategoryTextLength = 56;

// Used in place of the skeleton file when that file cannot be opened.
const QString kDefaultSkeleton = QStringLiteral("<?xml version=\"1.0\" encoding=\"gb2312\" ?>\r\n<Root/>");

// Returns nullopt on Cancel. OK with an empty field returns an empty string, which the callers
// refuse.
std::optional<QString> askWithInputBox(const QString &caption, const QString &prompt) {
  bool ok = false;
  const QString text =
      QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal, QString(), &ok);
  if (!ok) return std::nullopt;
  return text;
}

// The dialog runs check before accepting, so a request returned here has already passed it once.
std::optional<NewTemplateRequest> askWithDialog(TFrmNew::RequestCheck check) {
  TFrmNew dialog(QApplication::activeWindow());
  dialog.setRequestCheck(std::move(check));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.request();
}

// Text that does not parse counts as 1, not 0. An empty field gives 1 and passes the zero check, "
// 25 " gives 25, and "0" gives 0 and is refused.
int sizeValue(const QString &text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok ? value : 1;
}

QString readSkeleton(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return kDefaultSkeleton;
  return QString::fromUtf8(file.readAll());
}

// Depth-first in child order, so a template deep in an earlier branch wins over a shallower one in
// a later branch.
QTreeWidgetItem *firstTemplateUnder(QTreeWidgetItem *item) {
  for (int i = 0; i < item->childCount(); ++i) {
    QTreeWidgetItem *child = item->child(i);
    if (CatalogueTree::isTemplate(child)) return child;
    if (QTreeWidgetItem *found = firstTemplateUnder(child)) return found;
  }
  return nullptr;
}

}  // namespace

CatalogueTree::CatalogueTree(QTreeWidget *tree, Database &db, QString skeletonPath, QObject *parent)
    : QObject(parent),
      tree_(tree),
      db_(db),
      skeletonPath_(std::move(skeletonPath)),
      askText_(askWithInputBox),
      askNewTemplate_([this] {
        // acceptableRequest becomes the dialog's check, so a refused request keeps the dialog
        // open.
        return askWithDialog([this](const NewTemplateRequest &request) { return acceptableRequest(request); });
      }) {
  QStyle *style = tree_->style();
  // Icon slots: 0 closed category, 1 open category, 2 template, 3 template with item type 1.
  // applyIcon indexes by this order.
  icons_ = {style->standardIcon(QStyle::SP_DirClosedIcon), style->standardIcon(QStyle::SP_DirOpenIcon),
            style->standardIcon(QStyle::SP_FileIcon), style->standardIcon(QStyle::SP_FileDialogDetailedView)};
  // The button is a child of the viewport, so its coordinates match the mouse positions that the
  // event filter receives.
  designButton_ = new QToolButton(tree_->viewport());
  designButton_->setText(QStringLiteral("修改"));
  designButton_->setObjectName(QStringLiteral("catalogueDesignButton"));
  // Disabled until setDesignAvailable(true), but it is still shown on hover.
  designButton_->setEnabled(false);
  designButton_->hide();
  // Tracking is on for both tree and viewport, so MouseMove arrives without a button held.
  tree_->setMouseTracking(true);
  tree_->viewport()->setMouseTracking(true);
  tree_->viewport()->installEventFilter(this);

  // The hovered template is made current before the signal, so the selection matches what is being
  // designed.
  connect(designButton_, &QToolButton::clicked, this, [this] {
    if (!hovered_) return;
    tree_->setCurrentItem(hovered_);
    emit designRequested(innerId(hovered_), title(hovered_));
  });
  // A click first adds any children missing from the tree, then opens the item if it is a
  // template.
  connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
    loadChildren(item);
    openSelected();
  });
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] { openSelected(); });
  connect(tree_, &QTreeWidget::currentItemChanged, this, &CatalogueTree::currentChanged);
  connect(tree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) { applyIcon(item); });
  connect(tree_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) { applyIcon(item); });
}

CatalogueTree::~CatalogueTree() {
  if (tree_) tree_->viewport()->removeEventFilter(this);
}

void CatalogueTree::setDesignAvailable(bool available) {
  designButton_->setEnabled(available);
}

void CatalogueTree::setIcons(const std::array<QIcon, 4> &icons) {
  icons_ = icons;
  // Items already in the tree get the new icons at once.
  for (QTreeWidgetItemIterator it(tree_); *it; ++it) applyIcon(*it);
}

bool CatalogueTree::isTemplate(const QTreeWidgetItem *item) {
  return item && item->data(0, KindRole).toInt() == CatalogueEntry::Template;
}

QString CatalogueTree::innerId(const QTreeWidgetItem *item) {
  return item ? item->data(0, InnerIdRole).toString() : QString();
}

QString CatalogueTree::title(const QTreeWidgetItem *item) {
  return item ? item->data(0, TitleRole).toString() : QString();
}

QTreeWidgetItem *CatalogueTree::makeItem(const CatalogueEntry &entry) const {
  auto *item = new QTreeWidgetItem;
  item->setData(0, KindRole, int(entry.kind));
  item->setData(0, InnerIdRole, entry.innerId);
  item->setData(0, ParaIdRole, entry.paraId);
  item->setData(0, Md5Role, entry.md5);
  item->setData(0, ItemTypeRole, entry.itemType);
  // TitleRole holds the title cut to kNodeTitleLength, while the visible text and the tooltip keep
  // it whole.
  item->setData(0, TitleRole, entry.title.left(kNodeTitleLength));
  item->setText(0, entry.title);
  item->setToolTip(0, entry.title);
  applyIcon(item);
  return item;
}

void CatalogueTree::applyIcon(QTreeWidgetItem *item) const {
  if (isTemplate(item))
    item->setIcon(0, icons_[item->data(0, ItemTypeRole).toInt() == 1 ? 3 : 2]);
  else
    item->setIcon(0, icons_[item->isExpanded() ? 1 : 0]);
}

// Builds each subtree recursively before attaching it, then adds all siblings in one call. A null
// parent makes them top-level items, and only non-top-level categories get the suffixed label.
void CatalogueTree::addEntries(QTreeWidgetItem *parent, const std::vector<CatalogueEntry> &entries) {
  QList<QTreeWidgetItem *> items;
  items.reserve(qsizetype(entries.size()));
  for (const CatalogueEntry &entry : entries) {
    QTreeWidgetItem *item = makeItem(entry);
    if (!entry.isTemplate() && parent)
      item->setText(0, (entry.title + QStringLiteral("[目录]")).left(kSubCategoryTextLength));
    addEntries(item, entry.children);
    items << item;
  }
  if (parent)
    parent->addChildren(items);
  else
    tree_->addTopLevelItems(items);
}

void CatalogueTree::loadRoot() {
  hovered_ = nullptr;
  designButton_->hide();
  tree_->clear();
  try {
    // On DbError the tree is left empty and the error is shown.
    addEntries(nullptr, CatalogueRepository(db_).loadTree());
  } catch (const DbError &) {
    showError(QStringLiteral("初始化模版列表失败!"));
  }
  // Auto-expand on hover during a drag is turned off, and everything loaded is expanded.
  tree_->setAutoExpandDelay(-1);
  tree_->expandAll();
  // After every reload the first template in display order is selected and opened, if there is
  // one.
  if (QTreeWidgetItem *first = firstTemplate()) {
    tree_->setCurrentItem(first);
    openSelected();
  }
}

void CatalogueTree::loadChildren(QTreeWidgetItem *item) {
  if (!item) return;
  QSet<QString> present;
  // Ids already shown are trimmed and skipped below, so clicking a node again does not duplicate
  // its children.
  for (int i = 0; i < item->childCount(); ++i) present.insert(innerId(item->child(i)).trimmed());
  try {
    std::vector<CatalogueEntry> missing;
    for (CatalogueEntry &entry : CatalogueRepository(db_).loadChildren(innerId(item))) {
      if (present.contains(entry.innerId)) continue;
      // Each missing node also gets its own children loaded, one level down, which addEntries
      // attaches below it.
      entry.children = CatalogueRepository(db_).loadChildren(entry.innerId);
      missing.push_back(std::move(entry));
    }
    // Missing nodes go in front, keeping their display order among themselves.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
      QTreeWidgetItem *child = makeItem(*it);
      if (!it->isTemplate()) child->setText(0, (it->title + QStringLiteral("[目录]")).left(kSubCategoryTextLength));
      addEntries(child, it->children);
      // Missing A, B, C are inserted at index 0 as C, then B, then A, giving A, B, C ahead of the
      // existing children.
      item->insertChild(0, child);
    }
  } catch (const DbError &error) {
    messageSink().show(MessageIcon::Error, QStringLiteral("加载模版失败!"),
                       QStringLiteral("加载模版失败!\r\n产生此问题的原因可能是底图过大\r\n") + error.message());
  }
}

QTreeWidgetItem *CatalogueTree::firstTemplate() const {
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
    QTreeWidgetItem *top = tree_->topLevelItem(i);
    if (isTemplate(top)) return top;
    if (QTreeWidgetItem *found = firstTemplateUnder(top)) return found;
  }
  return nullptr;
}

void CatalogueTree::openSelected() {
  QTreeWidgetItem *item = tree_->currentItem();
  // Categories are ignored, so clicking one opens nothing.
  if (isTemplate(item)) emit openTemplateRequested(innerId(item), title(item));
}

void CatalogueTree::currentChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous) {
  // Clearing ForegroundRole returns the previous item to the default colour, while the current
  // item is drawn in blue.
  if (previous) previous->setData(0, Qt::ForegroundRole, QVariant());
  if (current) current->setForeground(0, QBrush(Qt::blue));
}

void CatalogueTree::newTemplate() {
  // With nothing selected the first top-level item is the reference; an empty tree refuses.
  QTreeWidgetItem *reference = tree_->currentItem();
  if (!reference) reference = tree_->topLevelItem(0);
  if (!reference) {
    showError(QStringLiteral("未选择类别 无法新建模版"));
    return;
  }
  const std::optional<NewTemplateRequest> request = askNewTemplate_();
  // The request is checked again here, whatever check the asker already ran.
  if (!request || !acceptableRequest(*request)) return;
  if (!createTemplateNode(*request, sizeValue(request->length), sizeValue(request->width), reference)) return;
  // createTemplateNode made the new item current, so this opens it.
  openSelected();
}

bool CatalogueTree::acceptableRequest(const NewTemplateRequest &request) const {
  if (request.name.trimmed().isEmpty()) {
    showError(QStringLiteral("模版名称不能为空"));
    return false;
  }
  if (sizeValue(request.length) == 0 || sizeValue(request.width) == 0) {
    showError(QStringLiteral("模版长度或宽度不能为0"));
    return false;
  }
  if (!isSupportedBackgroundFile(request.picturePath)) {
    showError(QStringLiteral("不支持选择的文件类型\r\n请选择.JPG | .BMP 类型"));
    return false;
  }
  // The background is converted, and shrunk if asked, only to measure the stored size;
  // createTemplateNode converts it again.
  const QByteArray jpeg = backgroundJpeg(request.picturePath, request.shrink);
  if (jpeg.isEmpty()) {
    showError(QStringLiteral("无法读取背景图片\r\n请选择一个完好的.JPG | .BMP 图片"));
    return false;
  }
  // The storage text is built with a fresh id only to measure its length.
  const qsizetype stored =
      newTemplateStorageText(request.name, request.name.left(kNodeTitleLength), getId(), jpeg).size();
  if (stored > kMaxStoredTextLength) {
    showError(dataTooLargeMessage(stored));
    return false;
  }
  return true;
}

QString CatalogueTree::newTemplateStorageText(const QString &documentTitle, const QString &title,
                                              const QString &innerId, const QByteArray &jpeg) const {
  // An empty document with its title, background and id set is written onto the skeleton with no
  // fields, and then TITLE is set to the short title.
  TEditPanels document;
  document.SetTitle(documentTitle);
  if (!jpeg.isEmpty()) document.setPictureBytes(jpeg);
  document.SetDBID(innerId);
  const ControlRegistry noFields;
  const QString text = settingsdoc::setValue(writeDocumentOnSkeleton(document, readSkeleton(skeletonPath_), noFields),
                                             QStringLiteral("TITLE"), title, true);
  return documentToStorageText(text);
}

bool CatalogueTree::createTemplateNode(const NewTemplateRequest &request, int length, int width,
                                       QTreeWidgetItem *reference) {
  const QByteArray jpeg = backgroundJpeg(request.picturePath, request.shrink);
  WaitGuard wait(QStringLiteral("请稍等! 正在创建模板..."));
  CatalogueEntry entry;
  entry.kind = CatalogueEntry::Template;
  entry.innerId = getId();
  entry.title = request.name.left(kNodeTitleLength);
  // A template reference puts the new template beside it under the same parent, and a category
  // reference puts it inside. A top-level template has no parent, so it becomes the parent itself.
  QTreeWidgetItem *parent = isTemplate(reference) ? reference->parent() : reference;
  if (!parent) parent = reference;
  entry.paraId = innerId(parent);

  // REALWIDTH takes the dialog's horizontal length and REALHEIGHT its vertical width; print
  // offsets start at 0.
  QString custom =
      settingsdoc::setValue(readSkeleton(skeletonPath_), QStringLiteral("REALWIDTH"), QString::number(length), true);
  custom = settingsdoc::setValue(custom, QStringLiteral("REALHEIGHT"), QString::number(width), true);
  custom = settingsdoc::setValue(custom, QStringLiteral("PRINTLEFT"), QStringLiteral("0"), true);
  custom = settingsdoc::setValue(custom, QStringLiteral("PRINTTOP"), QStringLiteral("0"), true);

  const QString stored = newTemplateStorageText(request.name, entry.title, entry.innerId, jpeg);
  if (stored.size() > kMaxStoredTextLength) {
    showError(dataTooLargeMessage(stored.size()));
    return false;
  }
  try {
    // Both texts go in one repository call. A std::length_error from it is reported like an
    // oversized template.
    CatalogueRepository(db_).createTemplate(entry.innerId, entry.paraId, entry.title, PinyinInitials(entry.title),
                                            stored, documentToStorageText(custom));
  } catch (const DbError &error) {
    showError(QStringLiteral("新建模版失败!\r\n") + error.message());
    return false;
  } catch (const std::length_error &) {
    showError(dataTooLargeMessage(stored.size()));
    return false;
  }
  // Item type 1 selects icon slot 3. md5 is taken over the Latin-1 bytes of the stored text.
  entry.itemType = 1;
  entry.md5 = md5Hex(stored.toLatin1());
  QTreeWidgetItem *item = makeItem(entry);
  // The tree changes only after storing succeeded.
  parent->addChild(item);
  parent->setExpanded(true);
  tree_->setCurrentItem(item);
  return true;
}

void CatalogueTree::newCategory() {
  const std::optional<QString> answer = askText_(QStringLiteral("请输入"), QStringLiteral("类别名称:"));
  if (!answer) return;
  if (answer->trimmed().isEmpty()) {
    showError(QStringLiteral("分类名称不能为空"));
    return;
  }
  // Measured untrimmed: 19 characters pass and 20 are refused.
  if (answer->size() >= kCategoryNameLimit) {
    showError(QStringLiteral("分类名称过长，最长20"));
    return;
  }
  CatalogueEntry entry;
  entry.kind = CatalogueEntry::Category;
  entry.innerId = getId();
  entry.title = *answer;
  QTreeWidgetItem *selected = tree_->currentItem();
  // A selected template places the new category beside it and a selected category nests it inside.
  // No selection, or a top-level template, puts it at the root with kRootParent as parent id.
  QTreeWidgetItem *parent = isTemplate(selected) ? selected->parent() : selected;
  entry.paraId = parent ? innerId(parent) : QString::fromLatin1(kRootParent);
  try {
    CatalogueRepository(db_).createCategory(entry.innerId, entry.paraId, entry.title);
  } catch (const DbError &error) {
    showError(QStringLiteral("新建类别失败!\r\n") + error.message());
    return;
  }
  QTreeWidgetItem *item = makeItem(entry);
  // New categories go first among their siblings.
  if (parent)
    parent->insertChild(0, item);
  else
    tree_->insertTopLevelItem(0, item);
}

void CatalogueTree::setNodeTitle(QTreeWidgetItem *item, const QString &text) {
  // No '[目录]' suffix is added here, even for categories.
  item->setData(0, TitleRole, text.left(kNodeTitleLength));
  item->setText(0, text);
  item->setToolTip(0, text);
}

void CatalogueTree::renameSelected() {
  QTreeWidgetItem *item = tree_->currentItem();
  if (!item) return;
  const std::optional<QString> answer = askText_(QStringLiteral("请输入"), QStringLiteral("类别名称:"));
  if (!answer) return;
  if (answer->trimmed().isEmpty()) {
    showError(QStringLiteral("新名称不能为空"));
    return;
  }
  if (answer->size() >= kCategoryNameLimit) {
    showError(QStringLiteral("新名称过长，最长20"));
    return;
  }
  const QString oldText = item->text(0);
  const QString oldTitle = title(item);
  // The new name is shown before storing is tried; the catch puts back the old text and title.
  setNodeTitle(item, *answer);
  try {
    if (isTemplate(item))
      CatalogueRepository(db_).renameTemplate(innerId(item), *answer);
    else
      CatalogueRepository(db_).renameCategory(innerId(item), *answer);
  } catch (const DbError &) {
    // The stored name is unchanged: show it again.
    item->setData(0, TitleRole, oldTitle);
    item->setText(0, oldText);
    showError(isTemplate(item) ? QStringLiteral("更改模版名称失败") : QStringLiteral("更改分类名称失败"));
  }
}

void CatalogueTree::deleteSelected() {
  QTreeWidgetItem *item = tree_->currentItem();
  if (!item) return;
  // Confirmation is asked before the children check, so a non-empty node is refused only after the
  // user agrees.
  if (!askYesNo(QStringLiteral("确定要删除?"))) return;
  // Any child item in the tree blocks deletion before the database is consulted.
  if (item->childCount() > 0) {
    messageSink().show(MessageIcon::Information, QStringLiteral("错误"),
                       QStringLiteral("此节点不为空，无法删除，请先删除子节点?"));
    return;
  }
  try {
    CatalogueRepository repository(db_);
    if (isTemplate(item)) {
      repository.deleteTemplate(innerId(item));
    } else {
      // A category is also checked in the database for templates filed under it.
      if (repository.categoryHasTemplates(innerId(item))) {
        showError(QStringLiteral("分类中含有模板，请先删除模板再删除 分类"));
        return;
      }
      repository.deleteCategory(innerId(item));
    }
  } catch (const DbError &) {
    showError(QStringLiteral("删除模版失败"));
    return;
  }
  // hovered_ is cleared before the item is freed, so the design button cannot act on a deleted
  // item.
  if (hovered_ == item) {
    hovered_ = nullptr;
    designButton_->hide();
  }
  // The id is read before delete, since the item is gone afterwards.
  const QString deletedId = isTemplate(item) ? innerId(item) : QString();
  delete item;
  if (!deletedId.isEmpty()) emit templateDeleted(deletedId);
  // Whatever item the tree makes current after the deletion opens only if it is a template.
  openSelected();
}

bool CatalogueTree::eventFilter(QObject *watched, QEvent *event) {
  if (watched == tree_->viewport()) {
    if (event->type() == QEvent::MouseMove)
      placeDesignButton(static_cast<QMouseEvent *>(event)->position().toPoint());
    else if (event->type() == QEvent::Leave && !designButton_->underMouse())
      designButton_->hide();
  }
  return QObject::eventFilter(watched, event);
}

void CatalogueTree::placeDesignButton(const QPoint &viewportPos) {
  // Movement over the button itself leaves it where it is.
  if (designButton_->geometry().contains(viewportPos)) return;
  QTreeWidgetItem *item = tree_->itemAt(viewportPos);
  if (!isTemplate(item)) {
    designButton_->hide();
    return;
  }
  const QRect rect = tree_->visualItemRect(item);
  if (rect.left() == 0 && rect.top() == 0) return;  // keeps its previous state
  hovered_ = item;
  // Right end of the label: the item's left edge plus icon width, a 4-pixel gap and the text
  // width.
  const int textRight =
      rect.left() + tree_->iconSize().width() + 4 + QFontMetrics(tree_->font()).horizontalAdvance(item->text(0));
  // 20 pixels past the text or 5 pixels from the right edge, whichever is further right. For
  // example, text ending at 150 in a 400-wide viewport with a 40-wide button gives max(170, 355) =
  // 355.
  const int left = qMax(textRight + 20, tree_->viewport()->width() - designButton_->width() - 5);
  designButton_->move(left, rect.top() - 2);
  designButton_->show();
  // Raised so that items redrawn on the viewport do not cover it.
  designButton_->raise();
}

}  // namespace op
