/*
 * Reads templates for export and writes imported templates into the catalogue tables, limited to
 * this application's rows through kAppId. readForExport reads the template row, then fetches its
 * category title and its custom data with readText. listImportTargets lists the categories an
 * import may choose from. importTemplate writes the optional new category, the template and its
 * custom data inside one transaction, so a failure leaves none of them behind.
 */
#include "storage/exchange_repository.h"

#include "core/ids.h"
#include "storage/catalogue_repository.h"
#include "storage/database.h"

namespace op {

namespace {

// Returns the named column of the first matching row, or an empty string when there is none; AppId
// is bound only when the SQL names it, so the same helper also serves the custom-data query, which
// is not filtered by application.
QString readText(Database &db, const QString &sql, const QString &column, const QString &key) {
  auto q = db.NewStatement(sql);
  q->bind(QStringLiteral("Key"), key);
  if (q->hasParameter(QStringLiteral("AppId"))) q->bind(QStringLiteral("AppId"), kAppId);
  q->open();
  QString text = q->next() ? q->text(column) : QString();
  q->close();
  return text;
}

}  // namespace

std::optional<ExchangeRepository::ExportSource> ExchangeRepository::readForExport(const QString &innerId) {
  ExportSource source;
  QString paraId;
  {
    auto q = db_.NewStatement(QStringLiteral(
        "select ID, InnerID, RPData, Title, ParaID from PP_Items where InnerID = :InnerID and APPID = :AppId"));
    q->bind(QStringLiteral("InnerID"), innerId);
    q->bind(QStringLiteral("AppId"), kAppId);
    q->open();
    // An unknown InnerID, or one that belongs to another application, gives nullopt.
    if (!q->next()) return std::nullopt;
    source.title = q->text(QStringLiteral("Title")).trimmed();
    source.templateText = q->text(QStringLiteral("RPData"));
    paraId = q->text(QStringLiteral("ParaID")).trimmed();
    q->close();
  }
  // The category the template is in (its own row, identified by the template's ParaID).
  source.categoryTitle =
      readText(db_, QStringLiteral("select Title from PP_List where InnerID = :Key and AppId = :AppId"),
               QStringLiteral("Title"), paraId)
          .trimmed();
  // Looked up by the template's own InnerID; empty when the template has no custom data row.
  source.customText =
      readText(db_, QStringLiteral("select InnerID, CustomData from PP_CustomData where InnerID = :Key"),
               QStringLiteral("CustomData"), innerId);
  return source;
}

ExchangeRepository::ImportTargets ExchangeRepository::listImportTargets() {
  ImportTargets targets;
  targets.rootId = QString::fromLatin1(kRootParent);
  auto q = db_.NewStatement(
      QStringLiteral("select ID, InnerID, ParaID, Title from PP_List where AppId = :AppId order by ID"));
  q->bind(QStringLiteral("AppId"), kAppId);
  q->open();
  while (q->next()) {
    const QString paraId = q->text(QStringLiteral("ParaID")).trimmed();
    // Rows with an empty ParaID are neither offered as targets nor taken as the root.
    if (paraId.isEmpty()) continue;
    const QString innerId = q->text(QStringLiteral("InnerID")).trimmed();
    // ParaID is upper-cased, so kRootParent matches in any case; each top-level row overwrites
    // rootId, so the last one in ID order wins, and with none rootId stays kRootParent.
    if (paraId.toUpper() == QLatin1String(kRootParent)) targets.rootId = innerId;
    targets.categories.push_back({innerId, q->text(QStringLiteral("Title")).trimmed()});
  }
  return targets;
}

void ExchangeRepository::importTemplate(const ImportRow &row) {
  db_.transaction([&] {
    // The category is inserted before the template, so the template's ParaID names a row written
    // in the same transaction.
    if (!row.newCategoryTitle.isEmpty()) {
      db_.execute(QStringLiteral("insert into PP_List (ID, InnerID, ParaID, Title, AppId) "
                                 "values (GEN_ID(GEN_PP_LIST_ID, 1), :InnerID, :ParaID, :Title, :AppId)"),
                  {{QStringLiteral("InnerID"), row.categoryId},
                   {QStringLiteral("ParaID"), row.newCategoryParent},
                   {QStringLiteral("Title"), row.newCategoryTitle},
                   {QStringLiteral("AppId"), kAppId}});
    }
    auto items = db_.NewStatement();
    // The template text goes in through ExecWithText as the RPData parameter; Md5 is computed from
    // the Latin-1 bytes of that same text.
    db_.ExecWithText(*items,
                     QStringLiteral("insert into PP_Items (ID, InnerID, ParaID, PYM, Title, Md5, ModiftyDate, RPData, "
                                    "ItemType, APPID) values (GEN_ID(GEN_PP_ITEMS_ID, 1), :InnerID, :ParaID, :PYM, "
                                    ":Title, :Md5, CURRENT_TIMESTAMP, :RPData, :ItemType, :AppId)"),
                     row.templateText, false, QStringLiteral("RPData"),
                     {{QStringLiteral("InnerID"), row.templateId},
                      {QStringLiteral("ParaID"), row.categoryId},
                      {QStringLiteral("PYM"), row.pym},
                      {QStringLiteral("Title"), row.title},
                      {QStringLiteral("Md5"), md5Hex(row.templateText.toLatin1())},
                      {QStringLiteral("ItemType"), row.itemType},
                      {QStringLiteral("AppId"), kAppId}});
    auto custom = db_.NewStatement();
    // A custom data row is inserted for every import, even when customText is empty.
    db_.ExecWithText(*custom,
                     QStringLiteral("insert into PP_CustomData (ID, InnerID, CustomData) "
                                    "values (GEN_ID(GEN_PP_CUSTOMDATA_ID, 1), :InnerID, :CustomData)"),
                     row.customText, false, QStringLiteral("CustomData"),
                     {{QStringLiteral("InnerID"), row.templateId}});
  });
}

}  // namespace op
