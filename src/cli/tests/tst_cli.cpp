// overprint-cli as a user's script runs it: the real binary through QProcess on a temporary data folder
// holding a copy of the shipped database. Pages are looked at through pdftoppm, logged copies through the
// print history the command writes.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app/catalogue_wiring.h"
#include "app/frmmain.h"
#include "app/print_wiring.h"
#include "controls/checkbox.h"
#include "controls/combobox.h"
#include "controls/currency_edit.h"
#include "controls/date_edit.h"
#include "controls/edit.h"
#include "controls/field_kinds.h"
#include "controls/image.h"
#include "controls/personcard_edit.h"
#include "controls/zipcode_edit.h"
#include "core/codepage936.h"
#include "core/globalsettings.h"
#include "document/control_registry.h"
#include "document/document_writer.h"
#include "document/edit_panels.h"
#include "printing/history_store.h"
#include "printing/last_print_info.h"
#include "printing/printblock.h"
#include "printing/printrecord.h"
#include "printing/printtarget.h"
#include "serials/database_serial_store.h"
#include "storage/config_repository.h"
#include "testsupport/cli_process.h"
#include "testsupport/cups_queue.h"
#include "testsupport/ink_box.h"
#include "testsupport/recording_sink.h"
#include "testsupport/test_database.h"
#include "widgets/fillin_panel.h"

namespace {

// The page of a one-page PDF as an image; null when pdftoppm is not there.
QImage renderPdf(const QString &pdf, const QString &stem, int dpi = 60) {
  // The page is rendered at 60 dpi unless asked otherwise; -singlefile makes pdftoppm write
  // stem.png with no page number appended, which the return line loads.
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (pdftoppm.isEmpty()) return {};
  // A failed pdftoppm run also gives a null image.
  if (QProcess::execute(pdftoppm, {"-r", QString::number(dpi), "-png", "-singlefile", pdf, stem}) != 0) return {};
  return QImage(stem + QStringLiteral(".png"));
}

QByteArray fileBytes(const QString &path) {
  QFile file(path);
  // An unreadable or missing file reads as empty, so a comparison against expected bytes fails
  // instead of stopping the test.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  // A failed open records a test failure and returns from this helper only; the calling test goes
  // on.
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// The newest history record of a data folder's database.
std::optional<op::PrintRecord> lastRecord(const QString &databasePath) {
  // The database is opened fresh on each call so it sees the records that the command's own
  // process wrote.
  auto db = op::OpenDatabase(databasePath);
  op::PrintHistoryStore history(*db);
  const QVector<op::HistoryRow> rows = history.list(nullptr, 0, 1);
  if (rows.isEmpty()) return std::nullopt;
  return history.readRecord(rows.first().innerid);
}

int historyCount(const QString &databasePath) {
  auto db = op::OpenDatabase(databasePath);
  return op::PrintHistoryStore(*db).countAll();
}

// A print block with its creation time blanked: two prints of one copy differ only there.
QByteArray withoutCreateDate(QByteArray block) {
  // Eight bytes at the creation date offset are zeroed only when the block is at least a full
  // PrintInfo long; a shorter block is returned unchanged.
  if (block.size() >= op::PrintInfo::kSize) block.replace(op::PrintInfo::kOffCreateDate, 8, QByteArray(8, '\0'));
  return block;
}

QStringList itemTexts(const op::PrintRecord &record) {
  QStringList texts;
  // The list stays empty when the block's items cannot be read.
  if (const auto items = op::ReadPrintBlockItems(record.block))
    for (const op::PrintItem &item : *items) texts << item.text();
  return texts;
}

// A document file with a field of every kind that takes a value, on a white 400 × 300 picture; Edit1 sits at
// x = 200..300 so its ink shows where the page scale puts it.
QString writeKindsDocument(const QString &path) {
  // Kinds are registered before any field is made; design mode is switched on for the build and
  // the write, and afterwards restored to whatever it was.
  op::registerFieldKinds();
  const bool wasDesign = op::isDesignMode();
  op::setDesignMode(true);
  QString text;
  {
    // The document lives in this block so that it is gone before design mode is restored.
    op::TEditPanels document;
    document.SetName(QStringLiteral("EditPanels1"));
    // The white 400 × 300 picture sets the design's size and leaves no ink of its own, so only
    // fields darken a rendered page.
    QImage white(400, 300, QImage::Format_RGB32);
    white.fill(Qt::white);
    document.setPicture(white);
    const auto place = [&](op::QelField *field, const QString &name, const QRect &rect) {
      field->setName(name);
      field->setGeometry(rect);
    };
    // Edit1 starts at x 200, half of the 400-wide design, and is the only field above y 65.
    place(new op::TQELEdit(&document), "Edit1", {200, 20, 100, 40});
    place(new op::TQELCheckBox(&document), "CheckBox1", {10, 70, 20, 20});
    place(new op::TQELZipCodeEdit(&document), "ZipCodeEdit1", {10, 100, 120, 20});
    place(new op::TPersonCardCodeEdit(&document), "PersonCardCodeEdit1", {10, 130, 300, 20});
    place(new op::TQELComboBox(&document), "ComboBox1", {10, 160, 80, 20});
    place(new op::TQELImage(&document), "Image1", {10, 190, 40, 40});
    place(new op::TQELDateEdit(&document), "DateEdit1", {10, 240, 200, 20});
    place(new op::TQELCurrencyEdit(&document), "CurrencyEdit1", {10, 270, 100, 20});
    // The text is taken inside the block, while the document still exists.
    text = op::writeDocument(document, QStringLiteral(OP_STAGE_DIR "/default/qel.xml"), op::designRegistry());
  }
  op::setDesignMode(wasDesign);
  QFile file(path);
  // The path comes back empty when the file cannot be written; a test then runs the command with
  // no usable template.
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(text.toUtf8());
  return path;
}

// Leftmost column with dark ink in the rows above `below`; -1 for none.
int firstInkColumn(const QImage &page, int below) {
  // Columns are the outer loop, so the first x that holds any pixel with gray below 128 in rows 0
  // to below−1 wins.
  for (int x = 0; x < page.width(); ++x)
    for (int y = 0; y < qMin(below, page.height()); ++y)
      if (qGray(page.pixel(x, y)) < 128) return x;
  return -1;
}

}  // namespace

// Every test runs the real command binary on a fresh data folder; the two comparison tests also
// build the main window in this process on a second folder.
class TestCli : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TestDataFolder> folder;
  QString kDeliveryNote;

  CliResult run(const QStringList &args, const QProcessEnvironment &extra = {}) {
    // The child's environment loses XDG_RUNTIME_DIR, then takes each variable in extra, which
    // replaces any value it already had.
    return runCli(folder->path(), args, {}, std::nullopt, 120000, [&](QProcessEnvironment &env) {
      env.remove(QStringLiteral("XDG_RUNTIME_DIR"));  // as under cron or in a container
      for (const QString &key : extra.keys()) env.insert(key, extra.value(key));
    });
  }
  QString path(const QString &name) const { return folder->dir.filePath(name); }
  // A sample's InnerID by its title, as `list` shows it (the shipped database makes fresh identities).
  QString templateId(const QString &title) {
    const CliResult listed = run({"list"});
    for (const QString &line : listed.out.split('\n')) {
      // Only a line of exactly three tab-separated columns whose third is the title counts, and
      // its first column is the InnerID; no match gives an empty string.
      const QStringList columns = line.split('\t');
      if (columns.size() == 3 && columns[2] == title) return columns[0];
    }
    return {};
  }

 private slots:
  void init() {
    folder = std::make_unique<TestDataFolder>();
    // The ID is looked up again for each test, because each fresh copy gives the samples new
    // InnerIDs.
    kDeliveryNote = templateId(QStringLiteral("送货单"));  // 241 × 140 mm
    QVERIFY(!kDeliveryNote.isEmpty());
  }
  void cleanup() { folder.reset(); }

  // The window and the command print the same copy of the sample delivery note: the same scaled print block,
  // the same scale factors and the same page.
  void windowAndCommandPrintTheSameCopy() {
    const CliResult cli = run({"print", "--template", kDeliveryNote, "--out", path("cli.pdf")});
    QVERIFY2(cli.exitCode == 0, qPrintable(cli.err));
    // The command leaves LastPrintInfo.dat in the data folder, and it is read here together with
    // the folder's Config.ini.
    const auto cliLast = op::ReadLastPrintInfo(path("LastPrintInfo.dat"), path("Config.ini"));
    QVERIFY(cliLast);
    const auto cliRecord = lastRecord(folder->databasePath());
    QVERIFY(cliRecord);
    // The scale factors are compared to three decimals: 1.139 horizontally and 1.138 vertically.
    QCOMPARE(qRound(cliRecord->info.BkX * 1000), 1139);
    QCOMPARE(qRound(cliRecord->info.BkY * 1000), 1138);

    // A second data folder keeps the window's history and files apart from the command's.
    TestDataFolder windowFolder;
    {
      RecordingSink sink;
      // Settings are reset so the window reads them from its own folder's database, not from an
      // earlier test's.
      op::GlobalSettings::instance().reset();
      auto db = op::OpenDatabase(windowFolder.databasePath());
      const op::SerialStoreScope serials(*db);  // as the program's start-up installs it
      op::app::TFrmMain window;
      window.setDataDir(windowFolder.path());
      window.setDatabase(db.get());
      op::app::CatalogueWiring catalogue = op::app::wireCatalogue(window, *db);
      QVERIFY(catalogue.panel->openTemplate(kDeliveryNote, QStringLiteral("送货单")));
      op::app::PrintWiring *printing = op::app::wirePrinting(window, *db, *catalogue.panel);
      const QString pdf = windowFolder.dir.filePath("window.pdf");
      // In place of a printer dialog, the opener reports a chosen printer and returns a PDF target
      // on the window folder's file, using the page layout the window asks for.
      printing->setPrinterOpener(
          [&](int, op::PrinterChoice &choice, const QPageLayout &page) -> std::unique_ptr<op::PrintTarget> {
            choice = op::PrinterChoice::Chosen;
            auto target = std::make_unique<op::PdfTarget>(pdf, 300);
            target->setPageLayout(page);
            return target;
          });
      QVERIFY(printing->printSingle());
      // Any message the window raised fails the test with its text.
      for (const RecordedMessage &message : sink.messages) QVERIFY2(false, qPrintable(message.text));
      // The window's PDF is copied into the command's folder so both pages are rendered side by
      // side there.
      QVERIFY(QFile::copy(pdf, path("window.pdf")));
    }
    const auto windowRecord = lastRecord(windowFolder.databasePath());
    QVERIFY(windowRecord);
    QCOMPARE(windowRecord->info.BkX, cliRecord->info.BkX);
    QCOMPARE(windowRecord->info.BkY, cliRecord->info.BkY);
    // Apart from the creation time, the stored blocks are the same byte for byte.
    QCOMPARE(withoutCreateDate(windowRecord->block), withoutCreateDate(cliRecord->block));
    const auto windowLast =
        op::ReadLastPrintInfo(windowFolder.dir.filePath("LastPrintInfo.dat"), windowFolder.dir.filePath("Config.ini"));
    QVERIFY(windowLast);
    QCOMPARE(withoutCreateDate(windowLast->block), withoutCreateDate(cliLast->block));  // scaled to the printer
    // The left and top offsets saved with the last print must agree as well.
    QCOMPARE(windowLast->left, cliLast->left);
    QCOMPARE(windowLast->top, cliLast->top);

    // Both PDFs are rendered at 60 dpi and compared pixel for pixel; without pdftoppm the byte
    // checks above have already run.
    const QImage cliPage = renderPdf(path("cli.pdf"), path("cli"));
    if (cliPage.isNull()) QSKIP("pdftoppm (poppler-utils) is not installed");
    QCOMPARE(renderPdf(path("window.pdf"), path("window")), cliPage);
  }

  // overprint-cli print --printer on a real CUPS queue (CUPS-PDF) asks for the delivery note's own page:
  // 241 x 140 mm landscape, nothing turned or scaled, the right side on the page just as on the PDF the
  // command writes itself.
  void printerGetsTheTemplatesPage() {
    // The PDF the command writes itself is the reference page for the queue's output.
    const CliResult own = run({"print", "--template", kDeliveryNote, "--out", path("own.pdf")});
    QVERIFY2(own.exitCode == 0, qPrintable(own.err));
    const QImage ownPage = renderPdf(path("own.pdf"), path("own"));
    if (ownPage.isNull()) QSKIP("pdftoppm (poppler-utils) is not installed");

    TestCupsQueue queue(QStringLiteral("overprint-cli"));
    // start returns an empty reason when the queue is up; any other reason skips the test.
    if (const QString reason = queue.start(); !reason.isEmpty()) QSKIP(qPrintable(reason));
    QProcessEnvironment cups;
    // CUPS_SERVER points the child process at the test queue's server in place of the system's.
    cups.insert(QStringLiteral("CUPS_SERVER"), queue.server());
    const CliResult printed = run({"print", "--template", kDeliveryNote, "--printer", queue.name()}, cups);
    QVERIFY2(printed.exitCode == 0, qPrintable(printed.err));
    QVERIFY2(printed.err.isEmpty(), qPrintable(printed.err));
    const QString pdf = queue.waitForPdf(0);
    QVERIFY(!pdf.isEmpty());
    // The queue's PDF must keep the delivery note's own 241 × 140 mm page.
    QCOMPARE(pdfPageSizeMm(pdf), QSize(241, 140));
    const QImage page = renderPdf(pdf, path("queue"));
    // CUPS rounds the page to whole points: at most a pixel apart.
    QVERIFY(qAbs(page.width() - ownPage.width()) <= 1 && qAbs(page.height() - ownPage.height()) <= 1);
    const QRect ink = inkBox(page.convertToFormat(QImage::Format_RGB32));
    const QRect ownInk = inkBox(ownPage.convertToFormat(QImage::Format_RGB32));
    // Each corner of the ink box may move at most 3 pixels, counting the x and y distances
    // together.
    QVERIFY2((ink.topLeft() - ownInk.topLeft()).manhattanLength() <= 3 &&
                 (ink.bottomRight() - ownInk.bottomRight()).manhattanLength() <= 3,
             qPrintable(QString("ink (%1,%2)-(%3,%4), on the own page (%5,%6)-(%7,%8)")
                            .arg(ink.left())
                            .arg(ink.top())
                            .arg(ink.right())
                            .arg(ink.bottom())
                            .arg(ownInk.left())
                            .arg(ownInk.top())
                            .arg(ownInk.right())
                            .arg(ownInk.bottom())));
    // The page is 241 mm wide and an A4 sheet is 210 mm, so ink past 212/241 of the width shows
    // nothing was cut to A4; at 60 dpi a width near 569 pixels puts that limit near column 500.
    QVERIFY(ink.right() > page.width() * 212 / 241);  // beyond an A4 page's width

    // A queue that CUPS does not know makes the command exit 1 and name the queue on standard
    // error.
    const CliResult unknown = run({"print", "--template", kDeliveryNote, "--printer", "no-such-queue"}, cups);
    QCOMPARE(unknown.exitCode, 1);
    QVERIFY2(unknown.err.contains("no-such-queue"), qPrintable(unknown.err));
  }

  // A global offset pushes the form's right side off its page: the command names those fields and prints
  // nothing unless --off-page asks to print anyway.
  void fieldsOffThePageAreNamed_data() {
    QTest::addColumn<int>("offsetMm");
    QTest::addColumn<bool>("offPage");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("named");
    QTest::addColumn<QStringList>("notNamed");
    // Columns of each row: the offset in mm, whether --off-page is given, the exit code, and the
    // words that must and must not appear on standard error.
    QTest::newRow("on the page") << 0 << false << 0 << QStringList() << QStringList();
    QTest::newRow("pushed right: refused")
        << 40 << false << 1 << QStringList{"CurrencyEdit1(", "--off-page"} << QStringList{"Edit2("};
    // With --off-page the off-page field is still named, but the hint to use --off-page is not,
    // and the copy prints.
    QTest::newRow("pushed right, --off-page: printed")
        << 40 << true << 0 << QStringList{"CurrencyEdit1("} << QStringList{"Edit2(", "用 --off-page"};
    // A negative offset pushes the left side off instead, so Edit2 is named and CurrencyEdit1 is
    // not.
    QTest::newRow("pushed left: the left side named")
        << -40 << false << 1 << QStringList{"Edit2("} << QStringList{"CurrencyEdit1("};
  }
  void fieldsOffThePageAreNamed() {
    QFETCH(int, offsetMm);
    QFETCH(bool, offPage);
    QFETCH(int, exitCode);
    QFETCH(QStringList, named);
    QFETCH(QStringList, notNamed);
    {
      // The settings are written in a block so the connection is closed before the command opens
      // the database.
      auto db = op::OpenDatabase(folder->databasePath());
      op::ConfigRepository config(*db);
      // The global offset is switched on only for a non-zero offset; the zero row runs with it
      // off.
      config.replaceQuietly(op::kConfigUseGlobalOffset, offsetMm != 0 ? 1 : 0);
      config.replaceQuietly(op::kConfigGlobalOffsetX, offsetMm);
      config.replaceQuietly(op::kConfigGlobalOffsetUnit, 1);
    }
    const int before = historyCount(folder->databasePath());
    // Edit2 is given text so the left-hand field carries a value in every row.
    QStringList args{"print", "--template", kDeliveryNote, "--set", "Edit2=左边的字", "--out", path("moved.pdf")};
    if (offPage) args << "--off-page";
    const CliResult result = run(args);
    QCOMPARE(result.exitCode, exitCode);
    for (const QString &word : named) QVERIFY2(result.err.contains(word), qPrintable(result.err));
    for (const QString &word : notNamed) QVERIFY2(!result.err.contains(word), qPrintable(result.err));
    // When there is nothing to name, standard error must be empty.
    if (named.isEmpty()) QVERIFY2(result.err.isEmpty(), qPrintable(result.err));
    // The output file exists, and one copy is logged, only when the run succeeds.
    QCOMPARE(QFile::exists(path("moved.pdf")), exitCode == 0);
    QCOMPARE(historyCount(folder->databasePath()), before + (exitCode == 0 ? 1 : 0));
  }

  // Rows that must not print: refused before the first copy with the place named, nothing logged, the old
  // output file untouched.
  void badRowsPrintNothing_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("words");
    // Each row gives the CSV bytes, or a device path, and the words the error must contain.
    QTest::newRow("column matching no field") << QByteArray("Edit2,Nope\nA,B\n") << QStringList{"Nope"};
    // Row A is valid; the bad cell in row B must stop the run before A prints.
    QTest::newRow("money cell") << QByteArray(
                                       "Edit2,CurrencyEdit1,DateEdit1\nA,11.00,2024-01-31\nB,abc,2024-02-28\nC,,\n")
                                << QStringList{"第 2 行", "CurrencyEdit1", "abc"};
    QTest::newRow("date cell") << QByteArray("Edit2,DateEdit1\nA,2024-01-31\nB,2024-02-30\n")
                               << QStringList{"第 2 行", "DateEdit1", "2024-02-30"};
    // The quote opened on the third line never closes, so the record runs to the end of the file.
    QTest::newRow("unclosed quote") << QByteArray("Edit2\nA\n\"B\nC\n") << QStringList{"第 3 行", "引号"};
    QTest::newRow("header only") << QByteArray("Edit2,CurrencyEdit1\n") << QStringList{"没有数据行"};
    // This is little-endian UTF-16 text after its byte order mark: the 16 bytes are the 8
    // characters of Edit2\nA\n at two bytes each, without the terminator.
    QTest::newRow("utf-16") << (QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(u"Edit2\nA\n"), 16))
                            << QStringList{"UTF-16"};
    // /dev/zero is one record with no end; the command must give up at 1 MiB instead of reading
    // forever.
    QTest::newRow("endless record") << QByteArray("/dev/zero") << QStringList{"1 MiB"};
  }
  void badRowsPrintNothing() {
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, words);
    QString rows = path("rows.csv");
    // A device path is passed as it stands; any other content is written into rows.csv.
    if (csv.startsWith("/dev/"))
      rows = QString::fromLatin1(csv);
    else
      writeFile(rows, csv);
    // An old output holding OLD shows whether the refused run touched it.
    writeFile(path("out.pdf"), "OLD");
    const int before = historyCount(folder->databasePath());
    const CliResult result = run({"print", "--template", kDeliveryNote, "--rows", rows, "--out", path("out.pdf")});
    QVERIFY(result.exitCode != 0);
    for (const QString &word : words) QVERIFY2(result.err.contains(word), qPrintable(result.err));
    QCOMPARE(fileBytes(path("out.pdf")), QByteArray("OLD"));
    QCOMPARE(historyCount(folder->databasePath()), before);
    // Only out.pdf may match *.pdf*, so no temporary or partial file is left beside it.
    QCOMPARE(QDir(folder->path()).entryList({"*.pdf*"}, QDir::Files), QStringList{"out.pdf"});
  }

  // Every row sets every column: a quote inside a field is a character, an empty cell clears its field.
  void everyRowSetsEveryColumn() {
    // Row 2 holds an unquoted 5" pipe, with the quote as a plain character, and two empty cells;
    // row 4 quotes a comma.
    writeFile(path("rows.csv"),
              "Edit2,CurrencyEdit1,DateEdit1\nN1,11.00,2024-01-31\n5\" pipe,,\nN3,3.00,2024-03-01\n\"N,4\",4.00,\n");
    const int before = historyCount(folder->databasePath());
    const CliResult result =
        run({"print", "--template", kDeliveryNote, "--rows", path("rows.csv"), "--out", path("rows.pdf")});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // Four rows give four logged copies.
    QCOMPARE(historyCount(folder->databasePath()), before + 4);
    auto db = op::OpenDatabase(folder->databasePath());
    op::PrintHistoryStore history(*db);
    // The copies by the row's first cell (rows logged in one go need not list in row order).
    QHash<QString, QString> copies;
    // The first four records the history lists are read and told apart by which first cell their
    // texts contain.
    for (const op::HistoryRow &row : history.list(nullptr, 0, 4)) {
      const QStringList texts = itemTexts(*history.readRecord(row.innerid));
      for (const char *first : {"N1", "5\" pipe", "N3", "N,4"})
        if (texts.contains(first)) copies.insert(first, texts.join('|'));
    }
    QCOMPARE(copies.size(), 4);
    // 11.00 prints in words that contain 壹拾壹元, and the date 2024-01-31 shows its day 31.
    QVERIFY2(copies["N1"].contains(QStringLiteral("壹拾壹元")) && copies["N1"].contains("31"),
             qPrintable(copies["N1"]));
    const QString cleared = copies["5\" pipe"];
    // The row after N1 prints neither its money nor its date: empty cells clear the fields, so
    // nothing carries over.
    QVERIFY2(!cleared.contains(QStringLiteral("壹拾壹元")) && !cleared.contains("31"), qPrintable(cleared));
    // 3.00 prints as 叁元.
    QVERIFY2(copies["N3"].contains(QStringLiteral("叁元")), qPrintable(copies["N3"]));
  }

  // A CSV saved by a spreadsheet on a Chinese system is code page 936, not UTF-8: its text prints as written.
  void codePage936Rows() {
    // The shop name is encoded to code page 936 bytes, while the header stays ASCII.
    writeFile(path("rows.csv"),
              QByteArray("Edit2,CurrencyEdit1\n") + op::cp936::encode(QStringLiteral("示例五金店")) + ",5\n");
    const CliResult result =
        run({"print", "--template", kDeliveryNote, "--rows", path("rows.csv"), "--out", path("rows.pdf")});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    const auto record = lastRecord(folder->databasePath());
    QVERIFY(record);
    // The logged copy holds the name as Unicode text, so the bytes were read as code page 936.
    QVERIFY2(itemTexts(*record).contains(QStringLiteral("示例五金店")), qPrintable(itemTexts(*record).join('|')));
  }

  // Each kind takes its text form in --set; a refused value names the field and what it takes.
  void everyKindTakesItsTextForm_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("taken");
    // Each row gives the field's name, the text passed with --set, and whether the command takes
    // it.
    QTest::newRow("check box 1") << "CheckBox1"
                                 << "1" << true;
    QTest::newRow("check box true") << "CheckBox1"
                                    << "true" << true;
    // A check box takes 1, true, √ and 0, but not yes.
    QTest::newRow("check box tick") << "CheckBox1" << QStringLiteral("√") << true;
    QTest::newRow("check box 0") << "CheckBox1"
                                 << "0" << true;
    QTest::newRow("check box yes") << "CheckBox1"
                                   << "yes" << false;
    QTest::newRow("postal code") << "ZipCodeEdit1"
                                 << "100080" << true;
    QTest::newRow("postal code letters") << "ZipCodeEdit1"
                                         << "10008A" << false;
    // A postal code is six digits, so letters and a seventh digit are refused.
    QTest::newRow("postal code too long") << "ZipCodeEdit1"
                                          << "1000801" << false;
    QTest::newRow("id card with X") << "PersonCardCodeEdit1"
                                    << "11010519491231002X" << true;
    // An X is taken only as the last of the ID number's 18 characters.
    QTest::newRow("id card X inside") << "PersonCardCodeEdit1"
                                      << "1101051949123100X2" << false;
    QTest::newRow("list box") << "ComboBox1" << QStringLiteral("顺丰") << true;
    QTest::newRow("image file") << "Image1"
                                << "IMAGE" << true;
    QTest::newRow("image missing") << "Image1"
                                   << "/nonexistent.png" << false;
    QTest::newRow("date") << "DateEdit1"
                          << "2024-02-29" << true;
    // 2023 is not a leap year, so February 29 is refused, while 2024-02-29 is taken.
    QTest::newRow("date invalid") << "DateEdit1"
                                  << "2023-02-29" << false;
    QTest::newRow("money") << "CurrencyEdit1"
                           << "1234.56" << true;
    QTest::newRow("money text") << "CurrencyEdit1"
                                << "abc" << false;
  }
  void everyKindTakesItsTextForm() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, taken);
    const QString document = writeKindsDocument(path("kinds.xml"));
    // The IMAGE row runs with a 16 × 16 black PNG written into the data folder, which is an
    // existing image file.
    if (value == "IMAGE") {
      QImage picture(16, 16, QImage::Format_RGB32);
      picture.fill(Qt::black);
      QVERIFY(picture.save(path("picture.png")));
      value = path("picture.png");
    }
    const CliResult fields = run({"fields", "--template", document});
    // The fields output must list the key at the start of a line, followed by a tab.
    QVERIFY2(fields.out.contains(QStringLiteral("\n%1\t").arg(key)), qPrintable(fields.out + fields.err));
    const CliResult result =
        run({"render", "--template", document, "--set", key + "=" + value, "--dpi", "50", "--out", path("k.png")});
    // A taken value gives exit 0 and the PNG; a refused one gives neither, and the error names
    // both the key and the value.
    QCOMPARE(result.exitCode == 0, taken);
    QCOMPARE(QFile::exists(path("k.png")), taken);
    if (!taken) QVERIFY2(result.err.contains(key) && result.err.contains(value), qPrintable(result.err));
  }

  // --paper is the real size the design scales to: Edit1 (design x 200 of 400) lands at half the page width.
  void renderPaperScalesTheDesign() {
    const QString document = writeKindsDocument(path("kinds.xml"));
    const CliResult result = run({"render", "--template", document, "--set", "Edit1=WWWW", "--paper", "200x150",
                                  "--dpi", "100", "--out", path("paper.png")});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    const QImage page(path("paper.png"));
    // At 100 dpi a 200 × 150 mm page is 200 / 25.4 × 100 ≈ 787 by 150 / 25.4 × 100 ≈ 591 pixels.
    QCOMPARE(page.size(), QSize(787, 591));
    const int ink = firstInkColumn(page, 130);  // only Edit1 lies above design y 65
    // Design x 200 of 400 is half of 787, about column 393; allowing up to 420 leaves room for the
    // glyph's side bearing.
    QVERIFY2(ink >= 393 && ink < 420, qPrintable(QString::number(ink)));
  }

  // A document file whose field stores a value beyond its limit is refused, naming the field, the property and
  // the value; nothing is written.
  void valuesBeyondLimitsRefuseTheRun_data() {
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value");
    // Each row gives the property overwritten in Edit1's element and the out-of-range value put
    // there.
    QTest::newRow("font size") << "FontSize"
                               << "100000";
    QTest::newRow("left") << "Left"
                          << "2147483647";
    QTest::newRow("rotation") << "FontExtStyle"
                              << "-900";
  }
  void valuesBeyondLimitsRefuseTheRun() {
    QFETCH(QString, property);
    QFETCH(QString, value);
    QFile file(writeKindsDocument(path("kinds.xml")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    // The lazy match runs from the TQELEdit element to the first tag of the property, and group 1
    // keeps everything up to VALUE=".
    const QRegularExpression stored(QStringLiteral("(<TQELEdit TYPE=\"CLASS\">.*?<%1 VALUE=\")[^\"]*").arg(property),
                                    QRegularExpression::DotMatchesEverythingOption);
    QVERIFY(text.contains(stored));
    // \1 puts the kept prefix back, so only the old value is replaced.
    text.replace(stored, QStringLiteral("\\1") + value);
    writeFile(path("bad.xml"), text.toUtf8());
    const CliResult result = run({"render", "--template", path("bad.xml"), "--out", path("bad.png")});
    // The run must give exit 1, an error naming the field, the property and the value, and no
    // output file.
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains("Edit1") && result.err.contains(property) && result.err.contains(value),
             qPrintable(result.err));
    QVERIFY(!QFile::exists(path("bad.png")));
  }

  // Outputs that would destroy data or that the target cannot write are refused before anything is opened.
  void refusedOutputs_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("out");
    // Each row gives the command and an output path inside the data folder.
    QTest::newRow("print onto the database") << "print"
                                             << "db/QEL_DATA3.FDB";
    QTest::newRow("print into db/") << "print"
                                    << "db/copy.pdf";
    QTest::newRow("print onto its rows") << "print"
                                         << "rows.pdf";
    QTest::newRow("print a png") << "print"
                                 << "out.png";
    QTest::newRow("render onto the database") << "render"
                                              << "db/QEL_DATA3.FDB";
    QTest::newRow("render into db/") << "render"
                                     << "db/page.png";
    QTest::newRow("render a text file") << "render"
                                        << "out.txt";
  }
  void refusedOutputs() {
    QFETCH(QString, command);
    QFETCH(QString, out);
    // The rows file is named rows.pdf so that the "print onto its rows" row has a target that is
    // also its input.
    writeFile(path("rows.pdf"), "Edit2\nA\n");
    // The database bytes are kept to prove the refused run never wrote to it.
    const QByteArray database = fileBytes(folder->databasePath());
    QStringList args{command, "--template", kDeliveryNote, "--out", path(out)};
    // Only print takes --rows.
    if (command == "print") args << "--rows" << path("rows.pdf");
    const CliResult result = run(args);
    QVERIFY(result.exitCode != 0);
    QVERIFY2(result.err.contains(path(out)), qPrintable(result.err));
    QCOMPARE(fileBytes(folder->databasePath()), database);
    QCOMPARE(fileBytes(path("rows.pdf")), QByteArray("Edit2\nA\n"));
    // The database and rows.pdf existed before the run; every other refused output must not be
    // created.
    QVERIFY(out.startsWith("db/QEL") || out == "rows.pdf" || !QFile::exists(path(out)));
  }

  void fieldsListsTheColumns() {
    const CliResult result = run({"fields", "--template", kDeliveryNote});
    QCOMPARE(result.exitCode, 0);
    // Lines of fields give the key, the name and the kind, then more columns; a label is listed
    // with - in place of a key.
    for (const QString &row :
         {QStringLiteral("\nEdit2\tEdit2\tTQELEdit\t"),
          QStringLiteral("\nCurrencyEdit1\tCurrencyEdit1\tTQELCurrencyEdit\t"),
          QStringLiteral("\nDateEdit1\tDateEdit1\tTQELDateEdit\t"), QStringLiteral("\n-\tLabel1\t")})
      QVERIFY2(result.out.contains(row), qPrintable(row));
    // An InnerID that matches no template makes fields fail.
    QVERIFY(run({"fields", "--template", "0123456789ABCDEF0123456789ABCDEF"}).exitCode != 0);
  }

  // The calibration page of the delivery note: its real size, the grid's numbered 10 mm lines, every field
  // named in its rectangle; the window's "打印校准页" prints the same page.
  void calibrationPage() {
    const CliResult cli = run({"calibrate", "--template", kDeliveryNote, "--out", path("calibrate.pdf")});
    QVERIFY2(cli.exitCode == 0, qPrintable(cli.err));
    const QSize page = pdfPageSizeMm(path("calibrate.pdf"));
    // pdfPageSizeMm gives an invalid size when pdfinfo is missing.
    if (!page.isValid()) QSKIP("pdfinfo (poppler-utils) is not installed");
    QCOMPARE(page, QSize(241, 140));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {"-layout", path("calibrate.pdf"), "-"});
    QVERIFY(text.waitForFinished(60000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    // 230 and 130 are grid line numbers inside the 241 × 140 mm page; 120.5,70 is half of each
    // side.
    for (const QString &word : {QStringLiteral("Edit2"), QStringLiteral("CurrencyEdit1"), QStringLiteral("DateEdit1"),
                                QStringLiteral("230"), QStringLiteral("130"), QStringLiteral("120.5,70")})
      QVERIFY2(words.contains(word), qPrintable(word + QStringLiteral(" missing in:\n") + words));

    TestDataFolder windowFolder;
    {
      RecordingSink sink;
      op::GlobalSettings::instance().reset();
      auto db = op::OpenDatabase(windowFolder.databasePath());
      op::app::TFrmMain window;
      window.setDataDir(windowFolder.path());
      window.setDatabase(db.get());
      op::app::CatalogueWiring catalogue = op::app::wireCatalogue(window, *db);
      QVERIFY(catalogue.panel->openTemplate(kDeliveryNote, QStringLiteral("送货单")));
      op::app::PrintWiring *printing = op::app::wirePrinting(window, *db, *catalogue.panel);
      printing->setPrinterOpener(
          [&](int mode, op::PrinterChoice &choice, const QPageLayout &page) -> std::unique_ptr<op::PrintTarget> {
            // Only mode 0 gets a PDF target; any other mode is answered with nullptr.
            if (mode != 0) return nullptr;  // the user picks the printer
            choice = op::PrinterChoice::Chosen;
            auto target = std::make_unique<op::PdfTarget>(path("window-calibrate.pdf"), 300);
            target->setPageLayout(page);
            return target;
          });
      const int logged = printing->history().countAll();
      // The window's calibration button is clicked as a user would click it.
      catalogue.panel->offsetRow().calibrate->click();
      for (const RecordedMessage &message : sink.messages) QVERIFY2(false, qPrintable(message.text));
      QCOMPARE(printing->history().countAll(), logged);  // not a copy of the form
    }
    const QImage cliPage = renderPdf(path("calibrate.pdf"), path("calibrate"));
    QVERIFY(!cliPage.isNull());
    keepForInspection(cliPage, QStringLiteral("calibration_page.png"));
    QCOMPARE(renderPdf(path("window-calibrate.pdf"), path("window-calibrate")), cliPage);

    // An unknown template fails and leaves no x.pdf; a calibrate run without --out exits 2.
    QVERIFY(run({"calibrate", "--template", "0123456789ABCDEF0123456789ABCDEF", "--out", path("x.pdf")}).exitCode != 0);
    QCOMPARE(run({"calibrate", "--template", kDeliveryNote}).exitCode, 2);
    QVERIFY(!QFile::exists(path("x.pdf")));
  }

  // Nothing but the command's own words on its output streams, also without a runtime folder.
  void onlyItsOwnOutput() {
    const CliResult listed = run({"list"});
    QCOMPARE(listed.exitCode, 0);
    QVERIFY2(listed.err.isEmpty(), qPrintable(listed.err));
    QVERIFY(listed.out.contains(kDeliveryNote));
  }
};

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
