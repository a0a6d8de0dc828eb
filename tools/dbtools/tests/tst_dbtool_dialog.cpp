// The backup and the restore tool driven through their windows: a backup made with the backup window restores
// into another data folder with the restore window, and a broken backup leaves the live database as it was.

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "../dbtool_dialog.h"
#include "storage/catalogue_repository.h"
#include "storage/database.h"
#include "testsupport/test_database.h"

namespace {

// Answers the message boxes as they show, one after another, and keeps their texts.
void answerMessageBoxes(QString *texts, QList<QMessageBox::StandardButton> answers) {
  // With no answers left, no timer is armed and the recursion ends.
  if (answers.isEmpty()) return;
  // A message box runs its own event loop, so this timer fires while the box is open. The answers
  // list is captured by value and made mutable, so each step consumes its own copy.
  QTimer::singleShot(20, [texts, answers]() mutable {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    // No box is showing yet, so the same answers are re-armed and the check repeats every 20 ms
    // until a box appears.
    if (!box || !box->isVisible()) return answerMessageBoxes(texts, answers);
    *texts += box->text() + QLatin1Char('\n');
    // The first answer is used up; the following call arms the rest for the next box.
    box->button(answers.takeFirst())->click();
    answerMessageBoxes(texts, answers);
  });
}

QPushButton *buttonLabelled(QWidget &window, const QString &label) {
  for (auto *button : window.findChildren<QPushButton *>())
    if (button->text() == label) return button;
  return nullptr;
}

// Runs the window's action on `file` and collects the texts of the boxes it shows.
QString runTool(DbToolDialog &dialog, const QString &file, const QString &label,
                QList<QMessageBox::StandardButton> answers) {
  dialog.show();
  // The file edit is the dialog's only QLineEdit, so findChild reaches it.
  dialog.findChild<QLineEdit *>()->setText(file);
  QString texts;
  answerMessageBoxes(&texts, answers);
  QPushButton *run = buttonLabelled(dialog, label);
  if (!run) return QStringLiteral("no button ") + label;
  // The click does not return until every box it opens has been answered, so texts is complete by
  // then.
  QTest::mouseClick(run, Qt::LeftButton);
  return texts;
}

// A fixed identity, so markerTitle can find the category that addMarkerCategory made.
const QString kMarkerId = QStringLiteral("D0F0F0F0111122223333444455556666");

void addMarkerCategory(const TestDataFolder &folder, const QString &title) {
  op::Database db(folder.connection());
  op::CatalogueRepository(db).createCategory(kMarkerId, QStringLiteral("RPNULL"), title);
}

// The title of the marker category, empty when the database has none.
QString markerTitle(const TestDataFolder &folder) {
  op::Database db(folder.connection());
  for (const auto &entry : op::CatalogueRepository(db).loadTree())
    if (entry.innerId == kMarkerId) return entry.title;
  return {};
}

}  // namespace

class TestDbToolDialog : public QObject {
  Q_OBJECT

 private slots:
  void backupRestoresIntoAnotherFolder() {
    TestDataFolder source;
    addMarkerCategory(source, QStringLiteral("备份前的分类"));
    const QString backupFile = source.dir.filePath(QStringLiteral("copy.fbk"));
    DbToolDialog backup(DbToolDialog::Mode::Backup, source.path());
    QCOMPARE(runTool(backup, backupFile, QStringLiteral("备份"), {QMessageBox::Ok}), QStringLiteral("备份完成!\n"));
    QVERIFY(QFile::exists(backupFile));

    TestDataFolder target;
    DbToolDialog restore(DbToolDialog::Mode::Restore, target.path());
    // Yes answers the confirmation and Ok answers the result box; only the last text is checked,
    // since the confirmation text comes first.
    const QString texts = runTool(restore, backupFile, QStringLiteral("还原"), {QMessageBox::Yes, QMessageBox::Ok});
    QVERIFY2(texts.endsWith(QStringLiteral("还原完成!\n")), qPrintable(texts));
    // The .bak file shows that the database being replaced was moved aside.
    QVERIFY(QFile::exists(target.databasePath() + QStringLiteral(".bak")));
    QCOMPARE(markerTitle(target), QStringLiteral("备份前的分类"));
  }

  void brokenBackupLeavesTheDatabase_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    // An empty file, and a file of 500 copies of a text that is not a backup.
    QTest::newRow("not a backup") << QByteArray("这不是备份文件").repeated(500);
  }

  void brokenBackupLeavesTheDatabase() {
    QFETCH(QByteArray, content);
    TestDataFolder target;
    const QString file = target.dir.filePath(QStringLiteral("broken.fbk"));
    QFile broken(file);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(content);
    broken.close();
    addMarkerCategory(target, QStringLiteral("现有分类"));

    DbToolDialog restore(DbToolDialog::Mode::Restore, target.path());
    const QString texts = runTool(restore, file, QStringLiteral("还原"), {QMessageBox::Yes, QMessageBox::Ok});
    QVERIFY2(texts.contains(QStringLiteral("还原失败!")), qPrintable(texts));
    QCOMPARE(markerTitle(target), QStringLiteral("现有分类"));
    // No .bak file means the live database was never moved aside.
    QVERIFY(!QFile::exists(target.databasePath() + QStringLiteral(".bak")));
    // run returns before accept on failure, so the window is still shown.
    QVERIFY(restore.isVisible());
  }

  void declinedRestoreChangesNothing() {
    TestDataFolder target;
    addMarkerCategory(target, QStringLiteral("现有分类"));
    DbToolDialog restore(DbToolDialog::Mode::Restore, target.path());
    const QString texts =
        runTool(restore, target.dir.filePath(QStringLiteral("missing.fbk")), QStringLiteral("还原"), {QMessageBox::No});
    QVERIFY(texts.contains(QStringLiteral("确定要还原吗")));
    QCOMPARE(markerTitle(target), QStringLiteral("现有分类"));
  }
};

QTEST_MAIN(TestDbToolDialog)
#include "tst_dbtool_dialog.moc"
