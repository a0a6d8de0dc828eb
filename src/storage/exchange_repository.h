#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace op {

class Database;

// What the template exchange reads from and writes into the catalogue tables (this application's rows).
// Every value goes in as a bound parameter; failures throw DbError.
class ExchangeRepository {
 public:
  explicit ExchangeRepository(Database &db) : db_(db) {}

  // A template with what an export file carries: its title, the title of the category it is in, and
  // its two stored texts (storage text form; the custom data is empty when the template has none).
  struct ExportSource {
    QString title;
    QString categoryTitle;
    QString templateText;
    QString customText;
  };
  // nullopt when there is no such template.
  std::optional<ExportSource> readForExport(const QString &innerId);

  struct Category {
    QString innerId;
    QString title;
  };
  // The categories an import may go into, in row order, and the identity a new category hangs from: the
  // last top-level category, or "RPNULL" when there is none.
  struct ImportTargets {
    QString rootId;
    std::vector<Category> categories;
  };
  ImportTargets listImportTargets();

  struct ImportRow {
    QString templateId;
    QString categoryId;        // an existing category, or the new one below
    QString newCategoryTitle;  // non-empty: create the category categoryId under newCategoryParent first
    QString newCategoryParent;
    QString title;
    QString pym;
    QString templateText;  // storage text form
    QString customText;    // storage text form
    int itemType = 0;
  };
  // The category (when new), the template and its custom data in one transaction: all or nothing.
  void importTemplate(const ImportRow &row);

 private:
  Database &db_;
};

}  // namespace op
