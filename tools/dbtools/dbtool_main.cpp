/*
 * Shared entry point of the backup and restore tools: it takes the data folder from "--data-dir
 * PATH" or "--data-dir=PATH" (a later option overrides an earlier one, and a trailing "--data-dir"
 * with no value is ignored), resolves it, and shows the dialog in the given mode until the
 * application quits.
 */
#include "dbtool_main.h"

#include <QApplication>

#include "storage/datafolder.h"

int runDbTool(int argc, char **argv, DbToolDialog::Mode mode) {
  QApplication app(argc, argv);
  QString dataDir;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--data-dir" && i + 1 < args.size())
      dataDir = args[++i];
    else if (args[i].startsWith("--data-dir="))
      dataDir = args[i].section('=', 1);
  }
  const op::DataFolder folder(op::DataFolder::resolve(dataDir));
  DbToolDialog dialog(mode, folder.root());
  dialog.show();
  return app.exec();
}
