// 文件 › 导出模板 and 导入模板 from the main window's actions on a data folder with the sample templates: what
// export needs selected, and an import that lands in the rebuilt catalogue tree.

#include <QApplication>
#include <QTreeWidgetItemIterator>

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "app/catalogue_wiring.h"
#include "app/exchange_wiring.h"
#include "app/frmmain.h"
#include "exchange/qel_file.h"
#include "exchange/ui/export_dialog.h"
#include "exchange/ui/import_dialog.h"
#include "testsupport/recording_sink.h"
#include "testsupport/test_database.h"
#include "widgets/catalogue_tree.h"

using namespace op::app;

namespace {

// Runs `step` on the modal dialog of type T once it is shown.
template <typename T>
void whenShown(std::function<void(T *)> step) {
  // The command's trigger() only returns after the dialog closes, so this check runs from inside
  // the dialog's own event loop; until the dialog is the active modal widget, it is retried every
  // 20 ms.
  QTimer::singleShot(0, [step] {
    auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
    if (!dialog) {
      QTimer::singleShot(20, [step] { whenShown<T>(step); });
      return;
    }
    step(dialog);
  });
}

// Walks every item, categories included, and keeps the titles of those CatalogueTree marks as
// templates; const_cast because the iterator needs a non-const tree.
QStringList templateTitles(const QTreeWidget *tree) {
  QStringList titles;
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it)
    if (op::CatalogueTree::isTemplate(*it)) titles << op::CatalogueTree::title(*it);
  return titles;
}

}  // namespace

class TestExchangeCommands : public QObject {
  Q_OBJECT

  std::unique_ptr<TestDataFolder> folder;
  std::unique_ptr<RecordingSink> sink;
  std::unique_ptr<op::Database> db;
  std::unique_ptr<TFrmMain> window;
  CatalogueWiring catalogue;
  QTemporaryDir files;

 private slots:
  // Each test gets a fresh data folder, database and window, so an import in one test is never
  // seen by the next.
  void init() {
    folder = std::make_unique<TestDataFolder>();
    sink = std::make_unique<RecordingSink>();
    db = op::OpenDatabase(folder->databasePath());
    window = std::make_unique<TFrmMain>();
    window->setDataDir(folder->path());
    window->setDatabase(db.get());
    catalogue = wireCatalogue(*window, *db);
    wireExchange(*window, *db, *catalogue.catalogue);
  }
  void cleanup() {
    // Torn down in reverse order: the window holds a pointer to the database, and the database
    // file lives in the folder.
    window.reset();
    db.reset();
    sink.reset();
    folder.reset();
  }

  void exportNeedsATemplateSelected() {
    QTreeWidget *tree = window->catalogueTree();
    QVERIFY(window->command(MainCommand::ExportTemplate)->isEnabled());
    tree->setCurrentItem(tree->topLevelItem(0));  // a category
    QVERIFY(!op::CatalogueTree::isTemplate(tree->currentItem()));
    window->command(MainCommand::ExportTemplate)->trigger();
    QCOMPARE(sink->lines(), QStringList{"错误|未选择模板"});
  }

  // Export the selected sample, import the file under a new title: the tree is rebuilt and shows both.
  void exportThenImportThroughTheMenu() {
    QTreeWidget *tree = window->catalogueTree();
    // Relies on the wiring leaving a template selected in the sample catalogue.
    QTreeWidgetItem *selected = tree->currentItem();
    QVERIFY(selected && op::CatalogueTree::isTemplate(selected));
    const QString title = op::CatalogueTree::title(selected);
    const int templatesBefore = int(templateTitles(tree).size());
    const QString path = files.filePath("sample.QEL");

    whenShown<op::exchange::ExportTemplateDialog>([path](op::exchange::ExportTemplateDialog *dialog) {
      // The path chooser is replaced so that Browse fills in the path without a file dialog.
      dialog->setPathChooser([path](QWidget *, const QString &) { return path; });
      QTest::mouseClick(dialog->browseButton(), Qt::LeftButton);
      QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    });
    window->command(MainCommand::ExportTemplate)->trigger();
    // The \r\n line break is part of the expected message text.
    QCOMPARE(sink->lines(), QStringList{"提示|文件被创建在:\r\n" + path});
    QCOMPARE(op::exchange::readQelFile(path).file.info.Title, title);

    whenShown<op::exchange::ImportTemplateDialog>([path](op::exchange::ImportTemplateDialog *dialog) {
      dialog->setFileChooser([path](QWidget *) { return path; });
      QTest::mouseClick(dialog->chooseButton(), Qt::LeftButton);
      dialog->titleBox()->setText(QStringLiteral("导入的副本"));
      QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    });
    window->command(MainCommand::ImportTemplate)->trigger();
    // Exactly one message from the import; its text is not checked here.
    QCOMPARE(sink->lines().size(), 1);
    const QStringList titles = templateTitles(tree);
    // One more template than before shows the tree was rebuilt after the import.
    QCOMPARE(titles.size(), templatesBefore + 1);
    QVERIFY(titles.contains(QStringLiteral("导入的副本")));
  }
};

QTEST_MAIN(TestExchangeCommands)
#include "tst_exchange_commands.moc"
