/*
 * Gives the window its template export and import commands. Export reads the catalogue's selected
 * template through prepareExport and shows it in the export dialog. Import runs the import dialog
 * and reloads the catalogue after an accepted import.
 */
#include "app/exchange_wiring.h"

#include <QTreeWidget>

#include "app/frmmain.h"
#include "core/messagesink.h"
#include "exchange/template_exchange.h"
#include "exchange/ui/export_dialog.h"
#include "exchange/ui/import_dialog.h"
#include "storage/dberror.h"
#include "widgets/catalogue_tree.h"

namespace op::app {

void exportSelectedTemplate(Database &db, CatalogueTree &catalogue, QWidget *parent) {
  QTreeWidgetItem *selected = catalogue.tree()->currentItem();
  if (!selected || !CatalogueTree::isTemplate(selected)) {
    showError(QStringLiteral("未选择模板"));
    return;
  }
  std::optional<exchange::QelContent> content;
  try {
    content = exchange::prepareExport(db, CatalogueTree::innerId(selected));
  } catch (const DbError &error) {
    showError(QStringLiteral("读取模板失败\r\n") + error.message());
    return;
  }
  // A result with no content and no error still means the template could not be read.
  if (!content) {
    showError(QStringLiteral("读取模板失败"));
    return;
  }
  exchange::ExportTemplateDialog dialog(*content, parent);
  dialog.exec();
}

bool importTemplateFile(Database &db, CatalogueTree &catalogue, QWidget *parent) {
  exchange::ImportTemplateDialog dialog(db, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The whole tree is reloaded so the imported template appears; a cancelled dialog leaves the
  // tree untouched and returns false.
  catalogue.loadRoot();
  return true;
}

void wireExchange(TFrmMain &window, Database &db, CatalogueTree &catalogue) {
  // Both handlers hold the window, database and catalogue by reference.
  window.provideCommand(MainCommand::ExportTemplate,
                        [&window, &db, &catalogue] { exportSelectedTemplate(db, catalogue, &window); });
  window.provideCommand(MainCommand::ImportTemplate,
                        [&window, &db, &catalogue] { importTemplateFile(db, catalogue, &window); });
}

}  // namespace op::app
