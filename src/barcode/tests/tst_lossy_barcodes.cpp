// Barcodes whose bars do not carry their whole text: the command line says so and fails, a print run asks
// before printing such a copy, and a headless print refuses it unless told otherwise.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "controls/barcode_field.h"
#include "controls/field_kinds.h"
#include "printing/barcode_print.h"
#include "printing/history_store.h"
#include "printing/print_template.h"
#include "printing/printonecopy.h"
#include "storage/database.h"
#include "testsupport/cli_process.h"
#include "testsupport/template_fixture.h"

using namespace op;

namespace {

// A data folder holding the shipped database and a template with one barcode field carrying `text`.
QString prepareDataFolder(const QTemporaryDir &dir, int type, const QString &text) {
  // The database goes under db/ in the temporary folder, the same path the refusal test reopens to
  // count print history.
  QDir().mkpath(dir.filePath("db"));
  // A failed copy yields an empty id, which headlessPrintRefusesLossyBarcodes checks before
  // running the CLI.
  if (!QFile::copy(OP_STAGE_DIR "/default/db/QEL_DATA3.FDB", dir.filePath("db/QEL_DATA3.FDB"))) return {};
  // Owner read and write are set on the copy so the database can be written even if it kept
  // read-only permissions from the staged file.
  QFile::setPermissions(dir.filePath("db/QEL_DATA3.FDB"), QFile::ReadOwner | QFile::WriteOwner);
  auto db = OpenDatabase(dir.filePath("db/QEL_DATA3.FDB"));
  StoredTemplateSpec spec;
  // The lambda captures type and text by reference, so it is valid only while prepareDataFolder is
  // still running.
  spec.addFields = [&](TEditPanels &document) {
    auto *barcode = new TQel1dCode(&document);
    barcode->setGeometry(QRect(100, 100, 300, 120));
    barcode->setBarCodeType(type);
    barcode->setText(text);
  };
  // The returned id is what the print tests pass to --template.
  return storeTemplate(*db, spec, OP_SOURCE_DIR "/resources/qel.xml");
}

}  // namespace

// Each test runs the command-line program against its own temporary folder; exit code 3 is the
// barcode command's result for lossy text and 0 for text the bars carry whole.
class TestLossyBarcodes : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before the first test function, ahead of any template built in prepareDataFolder.
  void initTestCase() { registerFieldKinds(); }

  // Each row gives the symbology name, the text, whether to pass --checksum, the expected exit
  // code and a piece of stderr expected for lossy rows; an empty report skips that check. Empty
  // text fails with 3 too, not with a usage error.
  void barcodeCommand_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("checksum");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("report");
    QTest::newRow("Code 39 whole") << "Code39"
                                   << "ABC-12" << false << 0 << QString();
    QTest::newRow("Code 39 lower case") << "Code39"
                                        << "abc" << false << 3 << "第1-3个字符“abc”被跳过";
    QTest::newRow("Code 39 Chinese") << "Code39" << QStringLiteral("中文") << false << 3
                                     << QStringLiteral("第1-2个字符“中文”被跳过");
    QTest::newRow("Code 39 empty") << "Code39"
                                   << "" << false << 3 << "条码内容为空";
    QTest::newRow("Code 128A lower case") << "Code128A"
                                          << "abc" << false << 3 << "第1-3个字符“abc”被编码为“   ”";
    QTest::newRow("Code 128C letters") << "Code128C"
                                       << "AB" << false << 3 << "第1-2个字符“AB”被编码为“00”";
    QTest::newRow("EAN-13 empty") << "EAN13"
                                  << "" << false << 3 << "条码内容为空";
    // Six digits plus seven padding zeros make the thirteen that EAN-13 draws; in the long row the
    // fourteenth digit is dropped instead.
    QTest::newRow("EAN-13 short") << "EAN13"
                                  << "123456" << false << 3 << "前面补了7个“0”";
    QTest::newRow("EAN-13 long") << "EAN13"
                                 << "69012345678921" << false << 3 << "第14个字符“1”被忽略";
    // Eleven digits with --checksum succeed, so the computed check digit is not reported as a
    // loss.
    QTest::newRow("UPC-A eleven digits and check") << "UPC_A"
                                                   << "03600029145" << true << 0 << QString();
  }
  void barcodeCommand() {
    QFETCH(QString, type);
    QFETCH(QString, text);
    QFETCH(bool, checksum);
    QFETCH(int, exitCode);
    QFETCH(QString, report);
    QTemporaryDir dir;
    // --modules sends the pattern to stdout, so no output file is needed.
    QStringList args{"barcode", "--type", type, "--text", text, "--modules"};
    if (checksum) args << "--checksum";
    const CliResult result = runCli(dir.path(), args);
    QVERIFY2(result.exitCode == exitCode, qPrintable(result.err));
    QVERIFY(!result.out.trimmed().isEmpty());  // the bars are written either way
    // Matched as a substring because the command prefixes the report with its own message.
    if (!report.isEmpty()) QVERIFY2(result.err.contains(report), qPrintable(result.err));
  }

  // The UPC-A check digit of 03600029145 is 2: odd places 0+6+0+2+1+5=14, times 3 gives 42, plus
  // even places 3+0+0+9+4=16 gives 58, and 60-58=2; so the eleven digits with --checksum must give
  // the same modules as 036000291452 typed in full.
  void upcAElevenDigitsSayTheTwelveDigitNumber() {
    QTemporaryDir dir;
    const CliResult eleven =
        runCli(dir.path(), {"barcode", "--type", "UPC_A", "--text", "03600029145", "--checksum", "--modules"});
    const CliResult twelve = runCli(dir.path(), {"barcode", "--type", "UPC_A", "--text", "036000291452", "--modules"});
    QCOMPARE(eleven.exitCode, 0);
    QCOMPARE(eleven.out, twelve.out);
  }

  // A headless print refuses a copy with such a barcode before printing anything; --lossy-barcodes prints it.
  void headlessPrintRefusesLossyBarcodes() {
    QTemporaryDir dir;
    const QString id = prepareDataFolder(dir, bcCode39, QStringLiteral("abc"));
    QVERIFY(!id.isEmpty());
    const QString pdf = dir.filePath("out.pdf");
    // Without --lossy-barcodes the print must fail, and stderr names the barcode text, its
    // symbology and the skipped characters.
    const CliResult refused = runCli(dir.path(), {"print", "--template", id, "--out", pdf});
    QVERIFY(refused.exitCode != 0);
    QVERIFY2(refused.err.contains(QStringLiteral("条码内容无法完整编码")) &&
                 refused.err.contains(QStringLiteral("条码“abc”(Code39): 第1-3个字符“abc”被跳过")),
             qPrintable(refused.err));
    {
      // Opened in its own block so the handle is closed before the next CLI run uses the same
      // file; zero history rows show the refusal came before anything was recorded.
      auto db = OpenDatabase(dir.filePath("db/QEL_DATA3.FDB"));
      QCOMPARE(PrintHistoryStore(*db).countAll(), 0);
    }
    // The same template prints once the option is given, into the same PDF path.
    const CliResult printed = runCli(dir.path(), {"print", "--template", id, "--lossy-barcodes", "--out", pdf});
    QVERIFY2(printed.exitCode == 0, qPrintable(printed.err));
    QVERIFY(printed.out.contains(QStringLiteral("已打印 1 份")));
  }

  void headlessPrintOfAWholeBarcode() {
    QTemporaryDir dir;
    // Upper-case letters are within Code 39, so no option is needed for the print to succeed.
    const QString id = prepareDataFolder(dir, bcCode39, QStringLiteral("ABC"));
    const CliResult printed = runCli(dir.path(), {"print", "--template", id, "--out", dir.filePath("o.pdf")});
    QVERIFY2(printed.exitCode == 0, qPrintable(printed.err));
  }
};

QTEST_MAIN(TestLossyBarcodes)
#include "tst_lossy_barcodes.moc"
