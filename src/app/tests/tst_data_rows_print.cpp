// Rows of a registered source printed from the main window: a workbook and a PostgreSQL table registered,
// a template's fields bound to their columns in the designer, the grid opened with the template, rows
// marked, and the marked rows printed one copy each into PDF files in place of the default printer.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app/catalogue_wiring.h"
#include "app/data_wiring.h"
#include "app/frmmain.h"
#include "app/print_wiring.h"
#include "controls/edit.h"
#include "controls/field_kinds.h"
#include "core/globalsettings.h"
#include "data/data_source.h"
#include "data/ui/data_grid_panel.h"
#include "designer/design_binding_group.h"
#include "designer/design_open.h"
#include "designer/design_panel.h"
#include "designer/design_window.h"
#include "document/field.h"
#include "printing/printtarget.h"
#include "printing/ui/print_preview_dialog.h"
#include "printing/ui/print_range_dialog.h"
#include "storage/database.h"
#include "storage/databind_repository.h"
#include "storage/datafolder.h"
#include "testsupport/postgres_server.h"
#include "testsupport/recording_sink.h"
#include "testsupport/template_fixture.h"
#include "testsupport/test_database.h"
#include "widgets/fillin_panel.h"

using namespace op;
using namespace op::app;

namespace {

void choose(QComboBox *list, const QString &text) {
  const int index = list->findText(text);
  QVERIFY2(index >= 0, qPrintable(text));
  list->setCurrentIndex(index);
  emit list->activated(index);
}

QString pdfText(const QString &pdf) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (tool.isEmpty()) return {};
  QProcess process;
  process.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Confirms the print-range dialog ("从第一条数据开始打印") whenever it shows.
void answerPrintRange(QObject *owner) {
  auto *timer = new QTimer(owner);
  QObject::connect(timer, &QTimer::timeout, [] {
    if (auto *dialog = qobject_cast<TFrmPrintType *>(QApplication::activeModalWidget())) dialog->accept();
  });
  timer->start(20);
}

}  // namespace

class TstDataRowsPrint : public QObject {
  Q_OBJECT

 private slots:
  void marksAndPrintsTheMarkedRows_data();
  void marksAndPrintsTheMarkedRows();
  void previewShowsTheMarkedRows();
};

namespace {

// Marks stored in the PostgreSQL table, read through the source's own reader.
int storedMarks(const QString &connection) {
  QString error;
  auto source = data::SourceFromConnection(connection, 1, &error);
  if (!source || !source->open(&error)) return -1;
  auto rows = source->rows(QStringLiteral("orders"), &error);
  if (!rows) return -1;
  const int mark = int(rows->columns().indexOf(QStringLiteral("boprint")));
  int marked = 0;
  for (data::SourceRow row; rows->next(row);) marked += row.cells.value(mark).trimmed() == QStringLiteral("1") ? 1 : 0;
  return marked;
}

// 200 orders registered as the source 订单 (a CSV file, or a PostgreSQL table when a connection is given), a
// template whose two edits the designer binds to 收货人 and 地址, and the main window with the template open,
// its grid read and every copy printed into a PDF file of its own in place of the default printer.
struct BoundTemplateWindow {
  TestDataFolder folder;
  RecordingSink sink;
  std::unique_ptr<Database> db;
  QByteArray csv;
  QString workbook;
  std::unique_ptr<TFrmMain> window;
  CatalogueWiring catalogue;
  PrintWiring *printing = nullptr;
  data::TDataGridPanel *grid = nullptr;
  QStringList pdfs;

  // Fails the running test when a step fails.
  void open(const QString &connection = {}) {
    GlobalSettings::instance().reset();
    registerFieldKinds();
    QFile::copy(QStringLiteral(OP_SOURCE_DIR "/resources/qel.xml"), folder.dir.filePath(QStringLiteral("qel.xml")));
    sink.answer = true;  // "继续打印?" before every row
    db = OpenDatabase(folder.databasePath());

    csv = "单号,收货人,地址,BoPrint\n";
    for (int i = 1; i <= 200; ++i) csv += QStringLiteral("%1,客户%1,北京路%1号,0\n").arg(i).toUtf8();
    workbook = folder.dir.filePath(QStringLiteral("orders.csv"));
    QFile file(workbook);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(csv);
    file.close();
    if (!connection.isEmpty())
      DataBindRepository(*db).add(QStringLiteral("订单"), connection, QStringLiteral("DD"), 1);
    else
      DataBindRepository(*db).add(QStringLiteral("订单"), workbook, QStringLiteral("DD"), 0);
    StoredTemplateSpec spec;
    spec.helpTexts = {QString(), QString()};
    const QString templateId = storeTemplate(*db, spec, folder.dir.filePath(QStringLiteral("qel.xml")));
    db->commit();
    bindInDesigner(templateId, spec.title);
    if (QTest::currentTestFailed()) return;

    window = std::make_unique<TFrmMain>();
    window->setDataDir(folder.path());
    window->setDatabase(db.get());
    window->show();
    catalogue = wireCatalogue(*window, *db);
    printing = wirePrinting(*window, *db, *catalogue.panel);
    printing->setPrinterOpener(
        [this](int, PrinterChoice &choice, const QPageLayout &page) -> std::unique_ptr<PrintTarget> {
          choice = PrinterChoice::Chosen;
          pdfs << folder.dir.filePath(QStringLiteral("copy%1.pdf").arg(pdfs.size() + 1));
          auto target = std::make_unique<PdfTarget>(pdfs.last(), 150);
          if (page.isValid()) target->setPageLayout(page);
          return target;
        });
    grid = wireData(*window, *db, *catalogue.panel, printing)->grid();
    QVERIFY(catalogue.panel->openTemplate(templateId, spec.title));
    QVERIFY(grid->waitForOpen());
  }

  // The designer binds the two edits to 收货人 and 地址.
  void bindInDesigner(const QString &templateId, const QString &title) {
    auto designer = prepareDesigner(*db, folder.path(), templateId, title);
    QVERIFY(designer);
    designer->show();
    QStringList columns = {QStringLiteral("收货人"), QStringLiteral("地址")};
    for (QelField *field : designer->panel()->fields()) {
      if (field->className() != QStringLiteral("TQELEdit")) continue;
      designer->selectField(field);
      DesignBindingGroup *group = designer->bindingGroup();
      QTest::mouseClick(group->kindButton(2), Qt::LeftButton);
      choose(group->sourceList(), QStringLiteral("订单"));
      choose(group->columnList(), columns.takeFirst());
    }
    QVERIFY(columns.isEmpty());
    QVERIFY(designer->save());
  }

  // Clears every mark, then marks the rows from `first` on with the space bar, as a user does.
  void markRows(int first, int count) {
    QTest::mouseClick(grid->clearAllButton(), Qt::LeftButton);
    for (int row = first; row < first + count; ++row) {
      grid->grid()->setCurrentIndex(grid->model().index(row, grid->model().printColumn()));
      QTest::keyClick(grid->grid(), Qt::Key_Space);
    }
  }

  // The texts of the open template's edits, in panel order.
  QStringList editTexts() const {
    QStringList texts;
    for (QelField *field : catalogue.panel->fields())
      if (auto *edit = qobject_cast<TQELEdit *>(field)) texts << edit->text();
    return texts;
  }
};

}  // namespace

void TstDataRowsPrint::marksAndPrintsTheMarkedRows_data() {
  QTest::addColumn<bool>("database");
  QTest::newRow("workbook") << false;
  QTest::newRow("PostgreSQL table") << true;
}

void TstDataRowsPrint::marksAndPrintsTheMarkedRows() {
  QFETCH(bool, database);
  TestPostgres postgres;
  if (database) {
    const QString reason = postgres.start();
    if (!reason.isEmpty()) QSKIP(qPrintable(QStringLiteral("PostgreSQL cannot start: ") + reason));
    const QString failure = postgres.execute(QStringLiteral(
        "create table orders (id integer primary key, 单号 integer, 收货人 varchar(40), 地址 varchar(80), boprint "
        "integer);"
        "insert into orders select i, i, '客户' || i, '北京路' || i || '号', 0 from generate_series(1, 200) i;"));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
  }
  BoundTemplateWindow w;
  w.open(database ? postgres.connection() : QString());
  if (QTest::currentTestFailed()) return;
  data::TDataGridPanel *grid = w.grid;
  QCOMPARE(grid->height(), DataWiring::kGridHeight);
  QCOMPARE(grid->recordCount()->text(), QStringLiteral("200行 "));
  QCOMPARE(grid->model().headerData(grid->model().printColumn(), Qt::Horizontal, Qt::DisplayRole).toString(),
           QStringLiteral("<打印>"));
  QVERIFY(w.sink.messages.isEmpty());

  // Rows 11 to 60 marked.
  w.markRows(10, 50);
  QCOMPARE(grid->model().markedCount(), 50);
  // A database table keeps the marks; a workbook is never written.
  if (database) QCOMPARE(storedMarks(postgres.connection()), 50);
  QCOMPARE(QFile(w.workbook).size(), qint64(w.csv.size()));

  grid->autoPrint()->setChecked(true);
  answerPrintRange(w.window.get());
  w.window->command(MainCommand::QuickPrint)->trigger();
  const QStringList &pdfs = w.pdfs;
  QCOMPARE(pdfs.size(), 50);
  QCOMPARE(w.sink.questions().size(), 50);  // paced before every row, as every data-row run is

  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
    QSKIP("pdftotext (poppler-utils) is not installed");
  for (int i = 0; i < pdfs.size(); ++i) {
    const QString text = pdfText(pdfs[i]);
    const int order = 11 + i;
    QVERIFY2(
        text.contains(QStringLiteral("客户%1").arg(order)) && text.contains(QStringLiteral("北京路%1号").arg(order)),
        qPrintable(QStringLiteral("%1: %2").arg(pdfs[i], text)));
    QVERIFY2(!text.contains(QStringLiteral("客户%1\n").arg(order - 1)), qPrintable(text));
  }
}

// 打印预览 with the grid's automatic run on shows what 快速连续打印 would print: a page for each marked row,
// drawn from that row, while the grid stays on its row; closing the preview fills the fields from it again.
void TstDataRowsPrint::previewShowsTheMarkedRows() {
  BoundTemplateWindow w;
  w.open();
  if (QTest::currentTestFailed()) return;
  w.markRows(10, 3);
  w.grid->setCurrentRow(0);
  QCOMPARE(w.editTexts(), QStringList({"客户1", "北京路1号"}));

  w.window->command(MainCommand::PrintPreview)->trigger();
  auto *preview = w.window->findChild<TFrmPrintPreview *>();
  QVERIFY(preview);
  QCOMPARE(preview->pageCount(), 1);  // without the automatic run: the one copy of the fields as they are
  preview->close();
  QTRY_VERIFY(!w.window->findChild<TFrmPrintPreview *>());

  w.grid->autoPrint()->setChecked(true);
  w.window->command(MainCommand::PrintPreview)->trigger();
  preview = w.window->findChild<TFrmPrintPreview *>();
  QVERIFY(preview);
  QCOMPARE(preview->pageCount(), 3);
  QList<QImage> pages;
  for (int page = 0; page < 3; ++page) {
    if (page > 0) QTest::mouseClick(preview->nextButton(), Qt::LeftButton);
    QCOMPARE(preview->currentPage(), page);
    // The page was drawn from its row: the fields hold that row's texts.
    QCOMPARE(w.editTexts(),
             QStringList({QStringLiteral("客户%1").arg(11 + page), QStringLiteral("北京路%1号").arg(11 + page)}));
    pages << preview->pageAsPrinted(page);
  }
  QVERIFY(pages[0] != pages[1] && pages[1] != pages[2]);
  QCOMPARE(w.grid->currentRow(), 0);
  preview->close();
  QTRY_VERIFY(!w.window->findChild<TFrmPrintPreview *>());
  QCOMPARE(w.editTexts(), QStringList({"客户1", "北京路1号"}));
}

QTEST_MAIN(TstDataRowsPrint)
#include "tst_data_rows_print.moc"
