/*
 * Connects the exchange file format to the database. prepareExport reads one template and its
 * category into a QelContent, proposedChoice fills the import window from a file's header, and
 * importChoiceError checks the user's choice. importTemplate then writes the template through
 * ExchangeRepository, under an existing category or a new one.
 */
#include "exchange/template_exchange.h"

#include "core/ids.h"
#include "dictionary/pinyin.h"
#include "storage/database.h"

namespace op::exchange {

namespace {

const ExchangeRepository::Category *findCategory(const ExchangeRepository::ImportTargets &targets,
                                                 const QString &title) {
  // Returns the first category whose title matches regardless of case, so "report" finds "Report";
  // null when none matches.
  for (const auto &category : targets.categories)
    if (category.title.compare(title, Qt::CaseInsensitive) == 0) return &category;
  return nullptr;
}

}  // namespace

std::optional<QelContent> prepareExport(Database &db, const QString &innerId) {
  const auto source = ExchangeRepository(db).readForExport(innerId);
  if (!source) return std::nullopt;
  QelContent content;
  // Titles are cut to kBoxLength characters. Author and contact stay empty, and the creation time
  // is the moment the content is built.
  content.title = source->title.left(kBoxLength);
  content.category = source->categoryTitle.left(kBoxLength);
  content.templateText = source->templateText;
  content.customText = source->customText;
  return content;
}

QString exportTooLargeMessage(qint64 fileSize) {
  return QStringLiteral("模板太大，无法导出\r\n导出的文件有%1字节，能够导入的模板最大为: 8M =%2字节")
      .arg(fileSize)
      .arg(kQelSizeLimit);
}

QString importChoiceError(const ImportChoice &choice) {
  // The category is checked before the title, so with both blank only the category message is
  // given; whitespace alone counts as empty.
  if (choice.category.trimmed().isEmpty()) return QStringLiteral("存放的分类不能为空");
  if (choice.title.trimmed().isEmpty()) return QStringLiteral("模版名称不能为空");
  return {};
}

ImportChoice proposedChoice(const TQelFileInfo &info, const ExchangeRepository::ImportTargets &targets) {
  ImportChoice choice;
  choice.title = info.Title.trimmed().left(kBoxLength);
  const QString dir = info.Dir.trimmed();
  // An empty Dir falls back to the first existing category; with no categories the choice's
  // category stays empty.
  if (!dir.isEmpty())
    choice.category = dir.left(kBoxLength);
  else if (!targets.categories.empty())
    choice.category = targets.categories.front().title;
  return choice;
}

QString importTemplate(Database &db, const QelFile &file, const ImportChoice &choice,
                       const ExchangeRepository::ImportTargets &targets) {
  ExchangeRepository::ImportRow row;
  row.templateId = getId();
  row.title = choice.title.trimmed().left(kBoxLength);
  row.pym = PinyinInitials(row.title);
  row.templateText = file.templateText;
  row.customText = file.customText;
  const QString category = choice.category.trimmed().left(kBoxLength);
  // A matched category gets itemType 0. Otherwise the row carries a fresh id and the title for a
  // new category under targets.rootId, with itemType 1.
  if (const auto *existing = findCategory(targets, category)) {
    row.categoryId = existing->innerId;
    row.itemType = 0;
  } else {
    row.categoryId = getId();
    row.newCategoryTitle = category;
    row.newCategoryParent = targets.rootId;
    row.itemType = 1;
  }
  ExchangeRepository(db).importTemplate(row);
  return row.templateId;
}

}  // namespace op::exchange
