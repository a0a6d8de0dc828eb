/*
 * Connects the catalogue's design request and the EditDesign command to one opener. The opener
 * runs the designer and then reopens the template in the fill-in panel when it is the one shown.
 * The returned function opens a template by its identity alone and looks its title up in the
 * catalogue.
 */
#include "app/design_wiring.h"

#include <QStringList>

#include "app/catalogue_wiring.h"
#include "app/frmmain.h"
#include "core/messagesink.h"
#include "designer/design_open.h"
#include "storage/catalogue_repository.h"
#include "widgets/catalogue_tree.h"
#include "widgets/fillin_panel.h"

namespace op::app {

namespace {

QString titleOf(Database &db, const QString &innerId) {
  try {
    for (const CatalogueListing &listing : CatalogueRepository(db).listTemplates())
      if (listing.innerId == innerId) return listing.title;
  } catch (const std::exception &) {
    // the designer reports the template it cannot read
  }
  // An unknown identity or a failed read gives an empty title.
  return {};
}

}  // namespace

std::function<void(const QString &)> wireDesigner(TFrmMain &window, Database &db, const CatalogueWiring &catalogue) {
  FillInPanel *panel = catalogue.panel;
  auto open = [&window, &db, panel](const QString &innerId, const QString &title) {
    runDesigner(db, window.dataDir(), innerId, title, &window);
    // What was stored is shown again; an unsaved design leaves the template as it was.
    if (panel && panel->innerId() == innerId) panel->openTemplate(innerId, title);
  };
  CatalogueTree *tree = catalogue.catalogue;
  tree->setDesignAvailable(true);
  QObject::connect(tree, &CatalogueTree::designRequested, &window, open);
  window.provideCommand(MainCommand::EditDesign, [tree, open] {
    QTreeWidgetItem *item = tree->tree()->currentItem();
    if (!item || !CatalogueTree::isTemplate(item)) {
      showError(QStringLiteral("未选择模板"));
      return;
    }
    open(CatalogueTree::innerId(item), CatalogueTree::title(item));
  });
  // The returned function holds the database and window by reference and must not outlive them.
  return [open, &db](const QString &innerId) { open(innerId, titleOf(db, innerId)); };
}

QString designOption(const QStringList &arguments) {
  // Index 0, the program's path, is skipped; a "--design" with nothing after it is ignored and the
  // scan goes on.
  for (int i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == QLatin1String("--design") && i + 1 < arguments.size()) return arguments[i + 1];
    // 9 is the length of "--design=", so "--design=T1" gives "T1".
    if (arguments[i].startsWith(QLatin1String("--design="))) return arguments[i].mid(9);
  }
  return {};
}

}  // namespace op::app
