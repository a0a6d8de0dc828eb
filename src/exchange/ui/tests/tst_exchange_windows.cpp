// The export and import windows driven through their buttons on a copy of the shipped database, with the
// file dialogs answered by the test: captions and limits, every message, and the files and rows they make.

#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QInputMethodEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "core/base64.h"
#include "core/ids.h"
#include "exchange/qel_file.h"
#include "exchange/ui/export_dialog.h"
#include "exchange/ui/import_dialog.h"
#include "storage/database.h"
#include "testsupport/ink_box.h"
#include "testsupport/recording_sink.h"
#include "testsupport/test_database.h"

using namespace op::exchange;

namespace {

// The content each export window starts from and each exchange file is built from by default;
// tests compare read-back fields against a fresh call, so these values must stay fixed.
QelContent sampleContent() {
  QelContent content;
  content.title = QStringLiteral("快递单");
  content.category = QStringLiteral("物流");
  content.templateText = op::documentToStorageText(QStringLiteral("<?xml version=\"1.0\"?><DOC/>"));
  content.customText = op::documentToStorageText(QStringLiteral("<root/>"));
  return content;
}

// An unreadable or missing file gives an empty array, so it compares unequal to "old" instead of
// stopping the test.
QByteArray fileBytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when every byte was written; Truncate makes a rewrite of an existing path drop any
// longer old tail.
bool writeBytes(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Chinese text arrives as an input method's commit, as it does from a real input method.
void typeText(QLineEdit *box, const QString &text) {
  // The commit goes through the box's own input handling, so its length limit applies and a
  // selected text is replaced, which is how the title test swaps the whole title.
  QInputMethodEvent event;
  event.setCommitString(text);
  QCoreApplication::sendEvent(box, &event);
}

// Labels in form order, one per row whose label item is a QLabel; a dialog without a form layout
// yields an empty list.
QStringList formLabels(const QDialog &dialog) {
  QStringList labels;
  const auto *form = dialog.findChild<QFormLayout *>();
  for (int row = 0; form && row < form->rowCount(); ++row)
    if (auto *label = qobject_cast<QLabel *>(form->itemAt(row, QFormLayout::LabelRole)->widget()))
      labels << label->text();
  return labels;
}

}  // namespace

// Each test function gets a fresh database copy, sink and temporary folder from init and loses
// them in cleanup, so rows and files never carry over between tests.
class TestExchangeWindows : public QObject {
  Q_OBJECT

  std::unique_ptr<TestDatabase> t;
  // As the expected values show, each message shown is recorded as caption and text joined by "|",
  // questions are kept apart, and answer is what a question receives.
  std::unique_ptr<RecordingSink> sink;
  std::unique_ptr<QTemporaryDir> dir;

  // The chooser returns chosenPath whatever it is asked, so a click on the browse button fills the
  // path box with it, or leaves it empty for an empty chosenPath.
  std::unique_ptr<ExportTemplateDialog> openExport(const QString &chosenPath) {
    auto dialog = std::make_unique<ExportTemplateDialog>(sampleContent());
    dialog->setPathChooser([chosenPath](QWidget *, const QString &) { return chosenPath; });
    dialog->show();
    return dialog;
  }
  // An empty chosenPath is what the chooser returns on cancel, so the window is left with no file.
  std::unique_ptr<ImportTemplateDialog> openImport(const QString &chosenPath) {
    auto dialog = std::make_unique<ImportTemplateDialog>(*t->db);
    dialog->setFileChooser([chosenPath](QWidget *) { return chosenPath; });
    dialog->show();
    return dialog;
  }
  // Writes a file built as the exporter builds it into the temporary folder; returns its path, or
  // an empty string when writing failed.
  QString exchangeFile(const QString &name, const QelContent &content = sampleContent()) {
    const QString path = dir->filePath(name);
    return writeBytes(path, buildQelFile(content)) ? path : QString();
  }

 private slots:
  void init() {
    t = std::make_unique<TestDatabase>();
    sink = std::make_unique<RecordingSink>();
    dir = std::make_unique<QTemporaryDir>();
  }
  // QtTest calls this after every test function, a failed one too; dropping the QTemporaryDir
  // removes the folder with all files the test made.
  void cleanup() {
    sink.reset();
    t.reset();
    dir.reset();
  }

  void exportWindowCaptions() {
    auto dialog = openExport({});
    QCOMPARE(dialog->windowTitle(), QStringLiteral("导出模板"));
    QCOMPARE(formLabels(*dialog), (QStringList{"模板保存路径", "标题", "分类", "作者", "联系信息"}));
    QCOMPARE(dialog->browseButton()->text(), QStringLiteral("..."));
    QCOMPARE(dialog->browseButton()->toolTip(), QStringLiteral("选择文件储存路径"));
    QCOMPARE(dialog->okButton()->text(), QStringLiteral("确定"));
    QCOMPARE(dialog->cancelButton()->text(), QStringLiteral("取消"));
    QCOMPARE(dialog->titleBox()->text(), QStringLiteral("快递单"));
    QCOMPARE(dialog->categoryBox()->text(), QStringLiteral("物流"));
    // Every text box of the export window takes at most 64 characters.
    for (QLineEdit *box : {dialog->titleBox(), dialog->categoryBox(), dialog->authorBox(), dialog->contactBox()})
      QCOMPARE(box->maxLength(), 64);
    keepForInspection(dialog->grab().toImage(), QStringLiteral("export_window.png"));
  }

  // Browse fills the path box and its tooltip, the author is replaced by a long text, and OK
  // writes the file, shows one notice and accepts the window.
  void exportWritesTheFileFromTheBoxes() {
    const QString path = dir->filePath(QStringLiteral("out.QEL"));
    auto dialog = openExport(path);
    QTest::mouseClick(dialog->browseButton(), Qt::LeftButton);
    QCOMPARE(dialog->pathBox()->text(), path);
    QCOMPARE(dialog->pathBox()->toolTip(), path);
    dialog->authorBox()->clear();
    typeText(dialog->authorBox(), QString(40, QChar(0x5F20)));  // 40 characters: 80 bytes, cut to 32
    typeText(dialog->contactBox(), QStringLiteral("电话 010-1234"));
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);

    // The only message is the notice with the path after a CRLF, so no error was shown on the way.
    QCOMPARE(sink->lines(), QStringList{"提示|文件被创建在:\r\n" + path});
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    const QelReadResult read = parseQelFile(fileBytes(path));
    QVERIFY(read.ok());
    QCOMPARE(read.file.info.Title, QStringLiteral("快递单"));
    QCOMPARE(read.file.info.Dir, QStringLiteral("物流"));
    // 32 bytes hold 16 of the two-byte characters, so the stored author keeps 16 of the 40 typed.
    QCOMPARE(read.file.info.ExtInfo1, QString(16, QChar(0x5F20)));
    QCOMPARE(read.file.info.ExtInfo2, QStringLiteral("电话 010-1234"));
    QCOMPARE(read.file.templateText, sampleContent().templateText);
    QCOMPARE(read.file.customText, sampleContent().customText);
    // The creation time is taken at export; a minute's margin lets a slow run pass.
    QVERIFY(qAbs(read.file.info.createDateTime().secsTo(QDateTime::currentDateTime())) < 60);
  }

  void exportAsksBeforeReplacing_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("no keeps the file and the window") << false;
    QTest::newRow("yes replaces the file") << true;
  }
  // With "no" the window stays open and the file keeps its three bytes; with "yes" the window
  // closes and the file is rewritten.
  void exportAsksBeforeReplacing() {
    QFETCH(bool, answer);
    const QString path = dir->filePath(QStringLiteral("old.QEL"));
    QVERIFY(writeBytes(path, "old"));
    sink->answer = answer;
    auto dialog = openExport(path);
    QTest::mouseClick(dialog->browseButton(), Qt::LeftButton);
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    // The question is asked exactly once in both rows, before anything is written.
    QCOMPARE(sink->questions(), QStringList{"警告|文件以存在\r\n是否覆盖?"});
    QCOMPARE(dialog->isVisible(), !answer);
    QCOMPARE(fileBytes(path) == "old", !answer);
  }

  void exportRefusals_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::newRow("no path") << QString() << "错误|请选择模板保存路径";
    // A file inside a folder that does not exist, so opening it for writing fails.
    QTest::newRow("folder missing") << "missing/out.QEL"
                                    << "错误|导出模板失败，无法写入文件:";
  }
  void exportRefusals() {
    QFETCH(QString, path);
    QFETCH(QString, message);
    const QString full = path.isEmpty() ? QString() : dir->filePath(path);
    auto dialog = openExport(full);
    QTest::mouseClick(dialog->browseButton(), Qt::LeftButton);
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    QCOMPARE(sink->lines().size(), 1);
    // Only the prefix is compared because the message goes on after the colon; the failing line is
    // printed when it does not match.
    QVERIFY2(sink->lines().first().startsWith(message), qPrintable(sink->lines().first()));
    QVERIFY(dialog->isVisible());
    // Neither the file nor the missing folder is created by a refused export.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
  }

  void importWindowCaptionsAndCategories() {
    auto dialog = openImport({});
    QCOMPARE(dialog->windowTitle(), QStringLiteral("导入模板"));
    QCOMPARE(formLabels(*dialog), (QStringList{"模板文件", "存放的分类", "标题", "创建日期", "作者", "联系信息"}));
    QCOMPARE(dialog->chooseButton()->text(), QStringLiteral("选择模版文件"));
    QVERIFY(dialog->pathBox()->isReadOnly());
    QVERIFY(dialog->categoryBox()->isEditable());
    // On the shipped database the category box starts at "我的模板".
    QCOMPARE(dialog->categoryBox()->currentText(), QStringLiteral("我的模板"));
    QCOMPARE(dialog->titleBox()->maxLength(), 64);
    for (QLineEdit *box : {dialog->dateBox(), dialog->authorBox(), dialog->contactBox()}) QVERIFY(box->isReadOnly());
    // OK before any file was read is refused with one message and the window stays open.
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    QCOMPARE(sink->lines(), QStringList{"错误|请选择模版文件"});
    QVERIFY(dialog->isVisible());
  }

  void importShowsTheHeaderAndStoresTheTemplate() {
    QelContent content = sampleContent();
    content.author = QStringLiteral("张三");
    content.contact = QStringLiteral("010-1234");
    content.created = QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0));
    const QString path = exchangeFile(QStringLiteral("a.qel"), content);
    auto dialog = openImport(path);
    QTest::mouseClick(dialog->chooseButton(), Qt::LeftButton);
    QCOMPARE(sink->lines(), QStringList());
    QCOMPARE(dialog->pathBox()->text(), path);
    // After reading, the category box switches to the file's own category.
    QCOMPARE(dialog->categoryBox()->currentText(), QStringLiteral("物流"));
    QCOMPARE(dialog->titleBox()->text(), QStringLiteral("快递单"));
    // The header's creation time is shown as year-month-day and seconds.
    QCOMPARE(dialog->dateBox()->text(), QStringLiteral("2024-03-05 14:30:00"));
    QCOMPARE(dialog->authorBox()->text(), QStringLiteral("张三"));
    QCOMPARE(dialog->contactBox()->text(), QStringLiteral("010-1234"));
    keepForInspection(dialog->grab().toImage(), QStringLiteral("import_window.png"));

    // Selecting first makes the commit replace the file's title instead of adding to it.
    dialog->titleBox()->selectAll();
    typeText(dialog->titleBox(), QStringLiteral("新快递单"));
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    QCOMPARE(sink->lines(), QStringList());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QVERIFY(op::isIdentifier(dialog->importedId()));
    // Joins the new item to its category row through ParaID, so one row proves the edited title,
    // not the file's, was stored under the file's category.
    auto q = t->db->NewStatement(QStringLiteral(
        "select i.Title, i.ItemType, l.Title as Category from PP_Items i join PP_List l on l.InnerID = i.ParaID "
        "where i.InnerID = :I"));
    q->bind("I", dialog->importedId());
    q->open();
    QVERIFY(q->next());
    QCOMPARE(q->text("Title"), QStringLiteral("新快递单"));
    QCOMPARE(q->text("Category"), QStringLiteral("物流"));
    QCOMPARE(q->toInt("ItemType"), 1);
  }

  void importRefusesBadFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // Each bad file is the good file cut short or with one byte changed, so each row fails exactly
    // one check of the reader.
    const QByteArray good = buildQelFile(sampleContent());
    QByteArray foreign = good;
    // Changing byte 20 gives a header the reader refuses as coming from another application, as
    // the expected message shows.
    foreign[20] = 21;
    QByteArray huge = good;
    huge[15] = char(0x7F);  // DataLen beyond 8 MB
    QTest::newRow("760 bytes") << good.left(760) << "错误|读取模板不完整!";
    QTest::newRow("APPId 21") << foreign << "错误|不是Overprint 套打使用的模板";
    QTest::newRow("too large") << huge << "错误|文件过大,无法打开\r\n能够读取最大的模板: 8M =8388608字节";
  }
  void importRefusesBadFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const QString path = dir->filePath(QStringLiteral("bad.QEL"));
    QVERIFY(writeBytes(path, bytes));
    const int before = op::CountRows(*t->db, QStringLiteral("PP_Items"));
    auto dialog = openImport(path);
    QTest::mouseClick(dialog->chooseButton(), Qt::LeftButton);
    QCOMPARE(sink->lines(), QStringList{message});
    // A refused file fills no box.
    QCOMPARE(dialog->titleBox()->text(), QString());
    // Cleared so the next comparison sees only the message from OK.
    sink->clear();
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    QCOMPARE(sink->lines(), QStringList{"错误|请选择模版文件"});
    QVERIFY(dialog->isVisible());
    // No item row was added by the refused file or by OK.
    QCOMPARE(op::CountRows(*t->db, QStringLiteral("PP_Items")), before);
  }

  // An empty category or title is refused before anything is stored.
  void importRefusesEmptyChoices() {
    auto dialog = openImport(exchangeFile(QStringLiteral("a.QEL")));
    QTest::mouseClick(dialog->chooseButton(), Qt::LeftButton);
    // Only the title is cleared; the category still holds the file's.
    dialog->titleBox()->clear();
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    QCOMPARE(sink->lines(), QStringList{"错误|模版名称不能为空"});
    QVERIFY(dialog->isVisible());
  }
};

// QTEST_MAIN with widgets builds a QApplication, which the dialogs need.
QTEST_MAIN(TestExchangeWindows)
#include "tst_exchange_windows.moc"
