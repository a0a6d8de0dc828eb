// Address recognition in the running program: a shop order pasted into the panel of the fill-in area fills the
// waybill sample's recipient, address and telephone fields, and the printed page shows them in their boxes.

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "address/ui/address_panel.h"
#include "app/frmmain.h"
#include "app/print_wiring.h"
#include "app/startup.h"
#include "controls/edit.h"
#include "core/globalsettings.h"
#include "document/edit_panels.h"
#include "printing/printtarget.h"
#include "testsupport/recording_sink.h"
#include "testsupport/test_database.h"
#include "widgets/fillin_panel.h"

using namespace op::app;

namespace {

// Order text with labelled recipient, phone and address; the expected table below maps it to roles
// 2, 4 and 14, with the address spaces removed.
const QString kOrder =
    QStringLiteral("收货人：刘月红，手机号码：13111111111，收货地址：江苏省 南京市 鼓楼区 中山北路30号");

// Writes a picture only when OP_SCREENSHOT_DIR is set, so ordinary runs leave no files.
void screenshot(QWidget &window, const QString &name) {
  const QString folder = qEnvironmentVariable("OP_SCREENSHOT_DIR");
  if (!folder.isEmpty()) window.grab().save(QDir(folder).filePath(name));
}

// Succeeds only when exactly one item in the whole tree has this text and, after the click, the
// fill-in panel shows that title.
bool openSample(TFrmMain &window, const QString &title) {
  const QList<QTreeWidgetItem *> found =
      window.catalogueTree()->findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
  if (found.size() != 1) return false;
  QTreeWidget *tree = window.catalogueTree();
  // Scrolled into view first, so that visualItemRect gives a point inside the viewport for the
  // click.
  tree->scrollToItem(found[0]);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found[0]).center());
  auto *panel = window.findChild<op::FillInPanel *>();
  return panel && panel->title() == title;
}

// First edit whose dbStoreFlag equals the role; fields of other classes are skipped, and nullptr
// is returned when none matches.
op::TQELEdit *editWithRole(op::FillInPanel &panel, int role) {
  for (op::QelField *field : panel.fields())
    if (auto *edit = qobject_cast<op::TQELEdit *>(field); edit && edit->dbStoreFlag() == role) return edit;
  return nullptr;
}

struct Word {
  QRectF box;  // points
  QString text;
};

// The words of a one-page PDF with their boxes, from pdftotext; empty when it is not there.
QList<Word> pdfWords(const QString &pdf) {
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (pdftotext.isEmpty()) return {};
  QProcess process;
  // With -bbox, pdftotext writes one word element per word with its box in points; the pattern
  // captures the four coordinates and the text.
  process.start(pdftotext, {"-bbox", pdf, "-"});
  process.waitForFinished(60000);
  static const QRegularExpression word(QStringLiteral(
      "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
  QList<Word> words;
  const QString xml = QString::fromUtf8(process.readAllStandardOutput());
  for (auto it = word.globalMatch(xml); it.hasNext();) {
    const auto m = it.next();
    words.append({QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                         QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                  m.captured(5)});
  }
  return words;
}

}  // namespace

class TestAddressWindow : public QObject {
  Q_OBJECT

 private slots:
  // Resets the global settings before each test function, so one test's settings cannot carry into
  // the next.
  void init() { op::GlobalSettings::instance().reset(); }

  void pastedOrderFillsAndPrintsTheWaybill() {
    TestDataFolder folder;
    RecordingSink sink;
    StartupSequence startup;
    StartupSequence::Options options;
    options.dataDir = folder.path();
    options.singleInstance = false;
    // The probe is a lambda answering -1 for any path, so the Config.ini step does not depend on
    // the machine.
    options.probe = [](const QString &) { return -1; };
    QCOMPARE(startup.run(options), StartupSequence::Outcome::Ready);
    TFrmMain &window = *startup.window();
    // Shown and sized before any click, so tree items and buttons have rectangles on screen for
    // QTest::mouseClick.
    window.showNormal();
    window.resize(1280, 900);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(openSample(window, QStringLiteral("快递单")));
    auto &panel = *window.findChild<op::FillInPanel *>();

    // The panel starts hidden; the switch at the right of the offset row shows it.
    auto *address = window.findChild<op::AddressPanel *>();
    auto *toggle = window.findChild<QPushButton *>(QStringLiteral("addressPanelSwitch"));
    QVERIFY(address && toggle);
    QVERIFY(!address->isVisible());
    QCOMPARE(toggle->text(), QStringLiteral("显示淘宝地址识别"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    QVERIFY(address->isVisible());
    QCOMPARE(toggle->text(), QStringLiteral("隐藏淘宝地址识别"));

    // The order goes on the clipboard before the click, since recognition is expected to read it
    // from there.
    QApplication::clipboard()->setText(kOrder);
    QTest::mouseClick(address->recogniseButton(), Qt::LeftButton);
    // Any message recorded by the sink fails the test and is shown joined with |.
    QVERIFY2(sink.messages.isEmpty(), qPrintable(sink.texts().join('|')));
    const QList<QPair<int, QString>> expected = {{2, QStringLiteral("刘月红")},
                                                 {4, QStringLiteral("江苏省南京市鼓楼区中山北路30号")},
                                                 {14, QStringLiteral("13111111111")}};
    for (const auto &[role, text] : expected) {
      op::TQELEdit *edit = editWithRole(panel, role);
      QVERIFY(edit);
      QCOMPARE(edit->text(), text);
    }
    QCOMPARE(editWithRole(panel, 1)->text(), QString());  // no company in the order
    // A short wait lets pending paint events run before the screenshot.
    QTest::qWait(50);
    screenshot(window, QStringLiteral("address-panel.png"));

    // 快速连续打印 into a PDF: each value lies inside its field's box on the page.
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("waybill.pdf"));
    auto *printing = window.findChild<PrintWiring *>();
    QVERIFY(printing);
    // Every print goes to a 300 dpi PdfTarget at this path, keeping the page layout when a valid
    // one is passed.
    printing->setPrinterOpener([&pdf](int, op::PrinterChoice &choice, const QPageLayout &page) {
      choice = op::PrinterChoice::Chosen;
      auto target = std::make_unique<op::PdfTarget>(pdf, 300);
      if (page.isValid()) target->setPageLayout(page);
      return std::unique_ptr<op::PrintTarget>(std::move(target));
    });
    window.command(MainCommand::QuickPrint)->trigger();
    QVERIFY2(QFile::exists(pdf), qPrintable(sink.texts().join('|')));
    if (const QString folderOut = qEnvironmentVariable("OP_SCREENSHOT_DIR"); !folderOut.isEmpty()) {
      // Removed first because QFile::copy does not overwrite an existing file.
      QFile::remove(QDir(folderOut).filePath(QStringLiteral("address-waybill.pdf")));
      QFile::copy(pdf, QDir(folderOut).filePath(QStringLiteral("address-waybill.pdf")));
    }
    const QList<Word> words = pdfWords(pdf);
    if (words.isEmpty()) QSKIP("pdftotext is not installed");
    const op::TEditPanels &document = *panel.currentDocument();
    // Page width in millimetres is turned into points (×72/25.4) and divided by the document width
    // in pixels; for example, 230 mm is about 652 pt, and over 870 pixels that gives about 0.749
    // pt per pixel.
    const double pointsPerPixel = panel.documentSettings().realWidth * 72.0 / 25.4 / document.Width();
    for (const auto &[role, text] : expected) {
      const QRectF box(QRectF(editWithRole(panel, role)->geometry()).topLeft() * pointsPerPixel,
                       QSizeF(editWithRole(panel, role)->geometry().size()) * pointsPerPixel);
      const auto found =
          std::find_if(words.begin(), words.end(), [&](const Word &w) { return text.startsWith(w.text); });
      QVERIFY2(found != words.end(), qPrintable(text));
      QVERIFY2(
          box.adjusted(-2, -2, 2, 2).contains(found->box),
          qPrintable(QStringLiteral("%1 at %2,%3 outside its box").arg(text).arg(found->box.x()).arg(found->box.y())));
    }
  }
};

QTEST_MAIN(TestAddressWindow)
#include "tst_address_window.moc"
