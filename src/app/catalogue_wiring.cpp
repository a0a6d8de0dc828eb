/*
 * Builds the fill-in panel in the main window's fill-in host and the catalogue tree over the
 * window's tree widget, then joins them: opening a template in the tree opens it in the panel, and
 * deleting the open template closes it. It also gives the window the handlers for the catalogue,
 * dictionary and view commands, and applies the full layout. Both built objects are returned. The
 * command lambdas hold the window and database by reference, so both must outlive the window's
 * actions.
 */
#include "app/catalogue_wiring.h"
#include "controls/serial_compose.h"
#include "serials/ui/serial_run_panel.h"

#include <QLayout>

#include "app/frmmain.h"
#include "app/icons.h"
#include "controls/field_kinds.h"
#include "dictionary/ui/dict_dialog.h"
#include "storage/database.h"
#include "storage/datafolder.h"
#include "widgets/catalogue_tree.h"
#include "widgets/fillin_panel.h"

namespace op::app {

CatalogueWiring wireCatalogue(TFrmMain &window, Database &db) {
  registerFieldKinds();
  CatalogueWiring wiring;

  QWidget *host = window.fillInHost();
  // The placeholder label is only hidden, not removed, so the panel takes its place in the host's
  // layout.
  if (QWidget *placeholder = host->findChild<QWidget *>(QStringLiteral("fillInPlaceholder"))) placeholder->hide();
  wiring.panel = new FillInPanel(host);
  wiring.panel->setDatabase(&db);
  // Serial fields bring their run-time settings into the side bar, on the store installed at start-up.
  wiring.panel->setSidePanelFactory([](QelField &field, QString &caption) -> QWidget * {
    SerialStore *store = serialStore();
    // When no serial store is installed, the factory gives no side widget.
    return store ? createSerialRunPanel(field, caption, *store) : nullptr;
  });
  host->layout()->addWidget(wiring.panel);

  wiring.catalogue =
      new CatalogueTree(window.catalogueTree(), db, DataFolder(window.dataDir()).documentSkeletonPath(), &window);
  wiring.catalogue->setIcons({appIcon(QStringLiteral("folder")), appIcon(QStringLiteral("folder")),
                              appIcon(QStringLiteral("template")), appIcon(QStringLiteral("template"))});
  FillInPanel *panel = wiring.panel;
  QObject::connect(wiring.catalogue, &CatalogueTree::openTemplateRequested, panel,
                   [panel](const QString &innerId, const QString &title) { panel->openTemplate(innerId, title); });
  QObject::connect(wiring.catalogue, &CatalogueTree::templateDeleted, panel, [panel](const QString &innerId) {
    // Only the open template is closed; deleting any other template leaves the panel as it is.
    if (panel->innerId() == innerId) panel->closeTemplate();
  });

  CatalogueTree *catalogue = wiring.catalogue;
  window.provideCommand(MainCommand::NewCategory, [catalogue] { catalogue->newCategory(); });
  window.provideCommand(MainCommand::NewTemplate, [catalogue] { catalogue->newTemplate(); });
  window.provideCommand(MainCommand::Rename, [catalogue] { catalogue->renameSelected(); });
  window.provideCommand(MainCommand::DeleteTemplate, [catalogue] { catalogue->deleteSelected(); });
  window.provideCommand(MainCommand::DictionarySettings, [&window, &db] {
    TFrmDict dictionaries(db, &window);
    dictionaries.exec();
  });

  for (auto [id, layout] : {std::pair{MainCommand::ViewMinimal, FillInLayout::Minimal},
                            std::pair{MainCommand::ViewCompact, FillInLayout::Compact},
                            std::pair{MainCommand::ViewFull, FillInLayout::Full}})
    window.provideCommand(id, [&window, panel, layout] { window.applyLayout(panel->applyLayout(layout)); });
  // Starting with the full layout matches the view action that the window checks when it starts.
  window.applyLayout(panel->applyLayout(FillInLayout::Full));

  // The tree is filled only after its signals reach the panel and the commands are in place.
  catalogue->loadRoot();
  return wiring;
}

}  // namespace op::app
