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
  GlobalSettings::instance().reset();
  registerFieldKinds();
  TestDataFolder folder;
  QFile::copy(QStringLiteral(OP_SOURCE_DIR "/resources/qel.xml"), folder.dir.filePath(QStringLiteral("qel.xml")));
  RecordingSink sink;
  sink.answer = true;  // "继续打印?" before every row
  auto db = OpenDatabase(folder.databasePath());

  // 200 orders in a workbook or a database table, registered as a source.
  QByteArray csv = "单号,收货人,地址,BoPrint\n";
  for (int i = 1; i <= 200; ++i) csv += QStringLiteral("%1,客户%1,北京路%1号,0\n").arg(i).toUtf8();
  const QString workbook = folder.dir.filePath(QStringLiteral("orders.csv"));
  QFile file(workbook);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(csv);
  file.close();
  if (database)
    DataBindRepository(*db).add(QStringLiteral("订单"), postgres.connection(), QStringLiteral("DD"), 1);
  else
    DataBindRepository(*db).add(QStringLiteral("订单"), workbook, QStringLiteral("DD"), 0);
  StoredTemplateSpec spec;
  spec.helpTexts = {QString(), QString()};
  const QString templateId = storeTemplate(*db, spec, folder.dir.filePath(QStringLiteral("qel.xml")));
  db->commit();

  // The designer binds the two edits to 收货人 and 地址.
  {
    auto designer = prepareDesigner(*db, folder.path(), templateId, spec.title);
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

  TFrmMain window;
  window.setDataDir(folder.path());
  window.setDatabase(db.get());
  window.show();
  const CatalogueWiring catalogue = wireCatalogue(window, *db);
  PrintWiring *printing = wirePrinting(window, *db, *catalogue.panel);
  QStringList pdfs;
  printing->setPrinterOpener([&](int, PrinterChoice &choice, const QPageLayout &page) -> std::unique_ptr<PrintTarget> {
    choice = PrinterChoice::Chosen;
    pdfs << folder.dir.filePath(QStringLiteral("copy%1.pdf").arg(pdfs.size() + 1));
    auto target = std::make_unique<PdfTarget>(pdfs.last(), 150);
    if (page.isValid()) target->setPageLayout(page);
    return target;
  });
  DataWiring *data = wireData(window, *db, *catalogue.panel, printing);
  data::TDataGridPanel *grid = data->grid();

  QVERIFY(catalogue.panel->openTemplate(templateId, spec.title));
  QVERIFY(grid->waitForOpen());
  QCOMPARE(grid->height(), DataWiring::kGridHeight);
  QCOMPARE(grid->recordCount()->text(), QStringLiteral("200行 "));
  QCOMPARE(grid->model().headerData(grid->model().printColumn(), Qt::Horizontal, Qt::DisplayRole).toString(),
           QStringLiteral("<打印>"));
  QVERIFY(sink.messages.isEmpty());

  // Clear every mark, then mark rows 11 to 60 with the space bar, as a user does.
  QTest::mouseClick(grid->clearAllButton(), Qt::LeftButton);
  for (int row = 10; row < 60; ++row) {
    grid->grid()->setCurrentIndex(grid->model().index(row, grid->model().printColumn()));
    QTest::keyClick(grid->grid(), Qt::Key_Space);
  }
  QCOMPARE(grid->model().markedCount(), 50);
  // A database table keeps the marks; a workbook is never written.
  if (database) QCOMPARE(storedMarks(postgres.connection()), 50);
  QCOMPARE(QFile(workbook).size(), qint64(csv.size()));

  grid->autoPrint()->setChecked(true);
  answerPrintRange(&window);
  window.command(MainCommand::QuickPrint)->trigger();
  QCOMPARE(pdfs.size(), 50);
  QCOMPARE(sink.questions().size(), 50);  // paced before every row, as every data-row run is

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

QTEST_MAIN(TstDataRowsPrint)
#include "tst_data_rows_print.moc"
