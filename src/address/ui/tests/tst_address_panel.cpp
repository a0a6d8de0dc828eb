// The address panel as the user works it: paste, click, read the report; the switch; the hand-over poll.
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "address/address_handover.h"
#include "address/ui/address_panel.h"
#include "controls/edit.h"
#include "core/codepage936.h"
#include "core/inifile.h"
#include "document/edit_panels.h"
#include "testsupport/recording_sink.h"

using namespace op;

namespace {

// A waybill's role fields: recipient, address, both telephones.
struct Waybill {
  Waybill() {
    // One edit for each role: 2 recipient, 4 address, 14 phones.
    for (int role : {2, 4, 14}) {
      auto *edit = new TQELEdit(&document);
      edit->setDbStoreFlag(role);
      edits << edit;
    }
  }
  AddressPanel::FieldSource source() {
    // The list is read from the document at each call, so it holds every QelField child present at
    // recognition time.
    return [this] { return document.findChildren<QelField *>(); };
  }
  QStringList texts() const {
    QStringList out;
    for (TQELEdit *edit : edits) out << edit->text();
    return out;
  }
  TEditPanels document;
  QList<TQELEdit *> edits;
};

// Labels with full-width colons, and lines split by LF as a text box gives them.
const QString kOrder =
    QStringLiteral("收货人：刘月红\n手机号码：13111111111\n收货地址：江苏省 南京市 鼓楼区 中山北路30号");
// With no landline the phones field gets the mobile alone.
const QStringList kFilled = {QStringLiteral("刘月红"), QStringLiteral("江苏省南京市鼓楼区中山北路30号"),
                             QStringLiteral("13111111111")};

void writeBytes(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  // On failure QVERIFY returns from this helper only, and the test goes on to fail on the missing
  // file.
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

}  // namespace

class TestAddressPanel : public QObject {
  Q_OBJECT

 private slots:
  void pasteFillsTheFields() {
    RecordingSink sink;
    Waybill waybill;
    AddressPanel panel(waybill.source());
    QSignalSpy filled(&panel, &AddressPanel::filled);
    // Text typed earlier must be replaced by the clipboard's text.
    panel.addressBox()->setPlainText(QStringLiteral("typed before"));
    QApplication::clipboard()->setText(kOrder);
    QTest::mouseClick(panel.recogniseButton(), Qt::LeftButton);
    QCOMPARE(panel.addressBox()->toPlainText(), kOrder);
    QCOMPARE(waybill.texts(), kFilled);
    QCOMPARE(filled.count(), 1);
    QVERIFY2(sink.messages.isEmpty(), qPrintable(sink.texts().join('|')));
    QCOMPARE(panel.recogniseButton()->toolTip(), QStringLiteral("请将淘宝地址拷贝到粘贴板，然后点此按钮"));
  }

  void reportNamesWhatIsMissing() {
    RecordingSink sink;
    Waybill waybill;
    AddressPanel panel(waybill.source());
    QApplication::clipboard()->setText(QStringLiteral("13800000000"));
    QTest::mouseClick(panel.recogniseButton(), Qt::LeftButton);
    // The mobile still fills the phones field while the recipient and address fields stay empty.
    QCOMPARE(waybill.texts(), (QStringList{"", "", "13800000000"}));
    QCOMPARE(sink.messages.size(), 1);
    QCOMPARE(sink.messages[0].icon, MessageIcon::Error);
    QCOMPARE(sink.messages[0].title, QStringLiteral("提示"));
    // Each missing piece gets a line of the report, each ending in CR LF.
    QCOMPARE(sink.messages[0].text, QStringLiteral("未找到收件人\r\n未找到地址\r\n"));
  }

  void emptyClipboardAsksForAnAddress() {
    RecordingSink sink;
    Waybill waybill;
    // The prefilled name shows that a blank clipboard leaves the fields untouched.
    waybill.edits[0]->setText(QStringLiteral("王五"));
    AddressPanel panel(waybill.source());
    panel.addressBox()->setPlainText(QStringLiteral("typed before"));
    QApplication::clipboard()->clear();
    QTest::mouseClick(panel.recogniseButton(), Qt::LeftButton);
    QCOMPARE(panel.addressBox()->toPlainText(), QString());
    QCOMPARE(sink.lines(), QStringList{QStringLiteral("提示|请将地址拷贝到粘贴板！")});
    QCOMPARE(sink.messages[0].icon, MessageIcon::Warning);
    QCOMPARE(waybill.edits[0]->text(), QStringLiteral("王五"));  // nothing filled
  }

  void clearEmptiesTheBox() {
    Waybill waybill;
    AddressPanel panel(waybill.source());
    panel.addressBox()->setPlainText(kOrder);
    QTest::mouseClick(panel.clearButton(), Qt::LeftButton);
    QCOMPARE(panel.addressBox()->toPlainText(), QString());
  }

  // The switch decides by the stored value; the panel starts hidden whatever it holds.
  void switchFollowsTheStoredValue() {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("Config.ini"));
    // The stored value says shown before the switch exists, yet the host must start hidden.
    QVERIFY(IniFile(config).writeInteger("letter", "smartaddr", 1));
    QWidget host;
    QPushButton button;
    AddressPanelSwitch toggle(&button, &host, config);
    QVERIFY(host.isHidden());
    QCOMPARE(button.text(), QStringLiteral("显示淘宝地址识别"));
    // The first click reads 1, so it hides the host and writes 0.
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(host.isHidden());
    QCOMPARE(button.text(), QStringLiteral("显示淘宝地址识别"));
    QCOMPARE(IniFile(config).readInteger("letter", "smartaddr", -1), 0);
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(!host.isHidden());
    QCOMPARE(button.text(), QStringLiteral("隐藏淘宝地址识别"));
    QCOMPARE(IniFile(config).readInteger("letter", "smartaddr", -1), 1);
  }

  void handOverFilesAreRecognised_data() {
    QTest::addColumn<QByteArray>("bytes");
    // The hand-over text is accepted in GBK as well as in UTF-8.
    QTest::newRow("GBK") << cp936::encode(kOrder);
    QTest::newRow("UTF-8") << kOrder.toUtf8();
  }
  void handOverFilesAreRecognised() {
    QFETCH(QByteArray, bytes);
    RecordingSink sink;
    QTemporaryDir dir;
    Waybill waybill;
    QWidget window;
    AddressPanel panel(waybill.source(), &window);
    AddressHandOverPoll poll(panel, dir.path(), &window);
    writeBytes(dir.filePath(kAddressHandOverText), bytes);
    QVERIFY(IniFile(dir.filePath(kAddressHandOverIni)).writeInteger("addr", "flag", 1));
    // The timer fires every 300 ms, so up to 2 s is allowed for the fill to appear.
    QTRY_COMPARE_WITH_TIMEOUT(waybill.texts(), kFilled, 2000);
    // Taking the hand-over resets the flag to 0.
    QCOMPARE(IniFile(dir.filePath(kAddressHandOverIni)).readInteger("addr", "flag", -1), 0);
    QVERIFY(panel.addressBox()->toPlainText().startsWith(QStringLiteral("收货人：刘月红\n")));
    QVERIFY(sink.messages.isEmpty());
  }

  void blankHandOverSaysSo() {
    RecordingSink sink;
    QTemporaryDir dir;
    Waybill waybill;
    AddressPanel panel(waybill.source());
    // A null window makes bringToFront return at once.
    AddressHandOverPoll poll(panel, dir.path(), nullptr);
    writeBytes(dir.filePath(kAddressHandOverText), " \r\n");
    QVERIFY(IniFile(dir.filePath(kAddressHandOverIni)).writeInteger("addr", "flag", 1));
    // poll is called directly rather than waiting for the timer.
    poll.poll();
    QCOMPARE(sink.lines(), QStringList{QStringLiteral("提示|选择的地址无数据")});
    QCOMPARE(IniFile(dir.filePath(kAddressHandOverIni)).readInteger("addr", "flag", -1), 0);
  }
};

// QTEST_MAIN creates a full QApplication, which the widgets and the clipboard need.
QTEST_MAIN(TestAddressPanel)
#include "tst_address_panel.moc"
