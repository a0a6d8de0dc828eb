/*
 * Drives the data-source windows through their widgets with QtTest: the new-source window, the
 * data-binds grid window and the connection editor. Each test builds a window over a temporary CSV
 * file or a TestDatabase. It swaps the file chooser, the new-source runner or the connection
 * editor for a lambda, so no modal dialog opens. It clicks buttons with QTest::mouseClick, then
 * checks the widgets, the lines a RecordingSink records and the rows DataBindRepository reads
 * back. Data-driven tests pair an _data method that adds rows with a test that reads each row
 * through QFETCH.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "data/ui/connection_editor.h"
#include "data/ui/frm_data_binds.h"
#include "data/ui/frm_new_conns.h"
#include "storage/database.h"
#include "storage/databind_repository.h"
#include "testsupport/recording_sink.h"
#include "testsupport/test_database.h"

using namespace op;
using namespace op::data;

namespace {

// Writes content to name inside dir and returns the full path. The path is returned even when the
// file could not be opened, and then nothing is written.
QString writeCsv(const QTemporaryDir &dir, const QString &name, const QByteArray &content) {
  const QString path = dir.filePath(name);
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(content);
  return path;
}

// Fills and confirms a new-source window the way a user does.
TFrmDataBinds::NewSourceRunner fillNewSource(const QString &title, int kind, bool confirm) {
  // Captures by value, so the runner stays valid after this helper returns. TFrmDataBinds calls it
  // with the window it created instead of showing that window.
  return [=](TFrmNewConns &window) {
    window.titleBox()->setText(title);  // typed through an input method
    window.kindList()->setCurrentIndex(kind);
    QTest::mouseClick(window.chooseButton(), Qt::LeftButton);
    QTest::mouseClick(confirm ? window.okButton() : window.cancelButton(), Qt::LeftButton);
  };
}

}  // namespace

class TstDataWindows : public QObject {
  Q_OBJECT

 private slots:
  void newSourceWindowTriesTheWorkbook_data();
  void newSourceWindowTriesTheWorkbook();
  void newSourceRules_data();
  void newSourceRules();
  void changeValueAndDelete();
  void passwordsAreMaskedAndKept();
  void connectionEditorRoundTrip();
};

void TstDataWindows::newSourceWindowTriesTheWorkbook_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QString>("message");
  // The "missing" row's empty content makes the test use a file name it never writes, so the
  // connection attempt has to fail.
  QTest::newRow("readable") << QByteArray("单号,收货人\n1,张三\n") << QStringLiteral("连接数据库成功!");
  QTest::newRow("missing") << QByteArray() << QStringLiteral("连接数据库失败!");
}

void TstDataWindows::newSourceWindowTriesTheWorkbook() {
  QFETCH(QByteArray, content);
  QFETCH(QString, message);
  QTemporaryDir dir;
  // Empty content selects a path in the temporary directory that is never created.
  const QString path =
      content.isEmpty() ? dir.filePath(QStringLiteral("无此文件.csv")) : writeCsv(dir, "订单.csv", content);
  TFrmNewConns window;
  // The chooser ignores its parent widget and returns path, so clicking the choose button fills
  // the value box without a dialog.
  window.setFileChooser([path](QWidget *) { return path; });
  QCOMPARE(window.windowTitle(), QStringLiteral("新建数据库联接"));
  QCOMPARE(window.kindList()->currentText(), QStringLiteral("Excel"));
  QTest::mouseClick(window.chooseButton(), Qt::LeftButton);
  QCOMPARE(window.valueBox()->text(), path);
  // startsWith is used because a cause may follow the message; the actual text is printed when the
  // check fails.
  QVERIFY2(window.messageLine()->text().startsWith(message), qPrintable(window.messageLine()->text()));
  // Both rows expect OK to confirm, the failed connection included, and bind type 0 for the
  // default Excel kind.
  QTest::mouseClick(window.okButton(), Qt::LeftButton);
  QVERIFY(window.confirmed());
  QCOMPARE(window.bindType(), 0);
}

void TstDataWindows::newSourceRules_data() {
  QTest::addColumn<QString>("title");
  QTest::addColumn<bool>("confirm");
  QTest::addColumn<QString>("message");
  QTest::addColumn<int>("rowsAdded");
  // "cancelled" leaves the inner window unconfirmed, so the grid window reports its warning and
  // adds no row. "no title" uses two spaces, so a title that trims to empty is refused with a
  // different warning.
  QTest::newRow("added") << QStringLiteral("订单表") << true << QString() << 1;
  QTest::newRow("cancelled") << QStringLiteral("订单表") << false << QStringLiteral("无法操作|数据库连接参数不能为空")
                             << 0;
  QTest::newRow("no title") << QStringLiteral("  ") << true << QStringLiteral("无法操作|标题不能为空") << 0;
}

void TstDataWindows::newSourceRules() {
  QFETCH(QString, title);
  QFETCH(bool, confirm);
  QFETCH(QString, message);
  QFETCH(int, rowsAdded);
  TestDatabase test;
  RecordingSink sink;
  QTemporaryDir dir;
  const QString path = writeCsv(dir, "订单.csv", "单号\n1\n");
  TFrmDataBinds window(*test.db);
  QCOMPARE(window.windowTitle(), QStringLiteral("外部数据源设置"));
  // Compares against the count before the click rather than a fixed number, so rows the window
  // already shows don't matter.
  const int before = window.grid()->rowCount();
  window.setFileChooser([path](QWidget *) { return path; });
  // Kind 0 is the first entry of the kind list, which the previous test shows is Excel.
  window.setNewSourceRunner(fillNewSource(title, 0, confirm));
  QTest::mouseClick(window.button(QStringLiteral("新建")), Qt::LeftButton);
  QCOMPARE(window.grid()->rowCount(), before + rowsAdded);
  // The sink records each message as "caption|text". A row with no expected message must leave the
  // sink empty.
  QCOMPARE(sink.lines(), message.isEmpty() ? QStringList() : QStringList{message});
  if (rowsAdded) {
    // The new source is current and stored with its pinyin initials.
    QCOMPARE(window.currentRow(), window.grid()->rowCount() - 1);
    QCOMPARE(window.titleBox()->text(), title);
    QCOMPARE(window.valueBox()->text(), path);
    QCOMPARE(window.chooseButton()->toolTip(),
             QStringLiteral("选择一个excel文件，作为外部数据源；Excel文件必须符合规范，详情请查看帮助文件"));
    const DataBindRow stored = DataBindRepository(*test.db).list().last();
    // Worked example: 订单表 gives D, D and B from its three characters, giving "DDB".
    QCOMPARE(stored.pym, QStringLiteral("DDB"));
    QCOMPARE(stored.bindType, 0);
  }
}

void TstDataWindows::changeValueAndDelete() {
  TestDatabase test;
  RecordingSink sink;
  QTemporaryDir dir;
  const QString first = writeCsv(dir, "a.csv", "A\n1\n");
  const QString second = writeCsv(dir, "b.csv", "B\n2\n");
  // Commits before the window is built, so the window's first load finds the bind as its last row.
  DataBindRepository(*test.db).add(QStringLiteral("甲"), first, QStringLiteral("J"), 0);
  test.db->commit();
  TFrmDataBinds window(*test.db);
  const int row = window.grid()->rowCount() - 1;
  // Making the row current fills the title and value boxes that the later clicks read.
  window.grid()->setCurrentCell(row, 1);
  // "..." stores the chosen workbook at once.
  window.setFileChooser([second](QWidget *) { return second; });
  QTest::mouseClick(window.chooseButton(), Qt::LeftButton);
  // No "修改" click happens before this check, so the choose button alone must have written the new
  // path.
  QCOMPARE(DataBindRepository(*test.db).list().last().bindValue, second);
  QCOMPARE(window.currentRow(), row);
  // "修改" stores the boxes.
  window.titleBox()->setText(QStringLiteral("乙表"));
  QTest::mouseClick(window.button(QStringLiteral("修改")), Qt::LeftButton);
  QCOMPARE(DataBindRepository(*test.db).list().last().title, QStringLiteral("乙表"));
  // 乙表 gives the initials "YB", so the initials are recomputed from the new title when it is
  // saved.
  QCOMPARE(DataBindRepository(*test.db).list().last().pym, QStringLiteral("YB"));
  // "删除" asks first; No keeps the row.
  sink.answers = {false, true};
  QTest::mouseClick(window.button(QStringLiteral("删除")), Qt::LeftButton);
  QCOMPARE(window.grid()->rowCount(), row + 1);
  QTest::mouseClick(window.button(QStringLiteral("删除")), Qt::LeftButton);
  QCOMPARE(window.grid()->rowCount(), row);
  // Both clicks asked, so the question comes before any delete and not only after Yes.
  QCOMPARE(sink.questions(), (QStringList{"提示|确定要删除?", "提示|确定要删除?"}));
}

void TstDataWindows::passwordsAreMaskedAndKept() {
  TestDatabase test;
  const QString connection =
      QStringLiteral("Provider=QPSQL;Host=127.0.0.1;Port=1;Database=orders;User ID=clerk;Password=s3cret");
  // Kind 1 makes this a database row, and the full connection string with its password is stored.
  DataBindRepository(*test.db).add(QStringLiteral("订单库"), connection, QStringLiteral("DDK"), 1);
  test.db->commit();
  TFrmDataBinds window(*test.db);
  const int row = window.grid()->rowCount() - 1;
  window.grid()->setCurrentCell(row, 1);
  // Neither the grid's value column nor the value box may show the password.
  QVERIFY(!window.grid()->item(row, 2)->text().contains(QStringLiteral("s3cret")));
  QVERIFY(!window.valueBox()->text().contains(QStringLiteral("s3cret")));
  QCOMPARE(window.chooseButton()->toolTip(), QStringLiteral("配置数据库连接设置"));
  // Saving a changed title keeps the stored password.
  window.titleBox()->setText(QStringLiteral("订单库2"));
  QTest::mouseClick(window.button(QStringLiteral("修改")), Qt::LeftButton);
  // The value box holds masked text, yet saving a title change leaves the stored string exactly as
  // it was.
  QCOMPARE(DataBindRepository(*test.db).list().last().bindValue, connection);
  // "..." on a database row edits the stored string.
  QString started;
  // Records the text the editor was started with and appends "x", so the stored value shows that
  // the editor's result was saved.
  window.setConnectionEditor([&started](const QString &start, QWidget *) {
    started = start;
    return start + QStringLiteral("x");
  });
  QTest::mouseClick(window.chooseButton(), Qt::LeftButton);
  // The editor receives the full stored string, not the masked text.
  QCOMPARE(started, connection);
  QCOMPARE(DataBindRepository(*test.db).list().last().bindValue, connection + QStringLiteral("x"));
}

void TstDataWindows::connectionEditorRoundTrip() {
  TFrmConnEditor editor;
  // The password contains a ';', the same character that separates the fields.
  editor.setConnection(
      QStringLiteral("Provider=QPSQL;Host=db.local;Port=5433;Database=orders;User ID=clerk;Password=p;w"));
  QCOMPARE(editor.kindList()->currentIndex(), int(TFrmConnEditor::PostgreSql));
  QCOMPARE(editor.hostBox()->text(), QStringLiteral("db.local"));
  QCOMPARE(editor.portBox()->value(), 5433);
  QCOMPARE(editor.databaseBox()->text(), QStringLiteral("orders"));
  QCOMPARE(editor.userBox()->text(), QStringLiteral("clerk"));
  TFrmConnEditor again;
  again.setConnection(editor.connection());
  // A fresh editor fed the first editor's built string must show the same password, so building
  // and parsing agree.
  QCOMPARE(again.passwordBox()->text(), editor.passwordBox()->text());
  QCOMPARE(again.databaseBox()->text(), QStringLiteral("orders"));

  // A refused connection says so on the message line and names the cause.
  TFrmConnEditor refused;
  // An SQLite file in a folder that does not exist must make the test button fail.
  refused.kindList()->setCurrentIndex(TFrmConnEditor::Sqlite);
  refused.databaseBox()->setText(QStringLiteral("/nonexistent/folder/x.db"));
  QTest::mouseClick(refused.testButton(), Qt::LeftButton);
  QVERIFY2(refused.messageLine()->text().startsWith(QStringLiteral("连接数据库失败!")),
           qPrintable(refused.messageLine()->text()));
  // The generic kind keeps the text as typed; the Oracle starting text is not supported.
  TFrmConnEditor other;
  other.setConnection(TFrmNewConns::startingText(3));
  // The Other kind is chosen because the text's provider is not one of the editor's kinds. The
  // text comes back unchanged, and the test button reports it as unsupported.
  QCOMPARE(other.kindList()->currentIndex(), int(TFrmConnEditor::Other));
  QCOMPARE(other.connection(), TFrmNewConns::startingText(3));
  QTest::mouseClick(other.testButton(), Qt::LeftButton);
  QVERIFY2(other.messageLine()->text().contains(QStringLiteral("不支持")), qPrintable(other.messageLine()->text()));
}

// QTEST_MAIN creates the application object that widgets need. The .moc include is required
// because a Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstDataWindows)
#include "tst_data_windows.moc"
