/*
 * Drives the catalogue tree against a fresh test database for each test, with a plain QTreeWidget
 * as the view and the qel.xml samples from the source tree. Messages go to a RecordingSink, read
 * back as lines of kind and text joined by a bar, and answer = true confirms questions. Text
 * prompts and the new-template dialog are replaced by askers returning fixed answers. The
 * exception is one test that fills the real dialog from a zero-time timer. Tests check the tree's
 * shape, the signals, the messages and what the repository stored.
 */
#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "controls/field_kinds.h"
#include "core/base64.h"
#include "document/document_reader.h"
#include "document/edit_panels.h"
#include "storage/database.h"
#include "testsupport/recording_sink.h"
#include "testsupport/test_database.h"
#include "widgets/catalogue_background.h"
#include "widgets/catalogue_new_template_dialog.h"
#include "widgets/catalogue_tree.h"

using op::CatalogueTree;

namespace {

}  // namespace

class TestCatalogueTree : public QObject {
  Q_OBJECT

 private:
  // Reset in cleanup in this order: the tree before the view it fills, both before the database it
  // uses.
  std::unique_ptr<TestDatabase> t;
  std::unique_ptr<QTreeWidget> widget;
  std::unique_ptr<CatalogueTree> tree;
  // Holds the picture files the tests make; it lives as long as the test object.
  QTemporaryDir files;

  // Writes a white image; BMP only for names ending .bmp, JPEG for any other name, so a .png or
  // .jpeg name still holds JPEG bytes.
  QString picture(const QString &name, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QString path = files.filePath(name);
    image.save(path, name.endsWith(".bmp") ? "BMP" : "JPG");
    return path;
  }
  void answer(const QString &text) {
    // Every later text prompt returns `text`, whatever its title and prompt.
    tree->setTextAsker([text](const QString &, const QString &) { return std::optional<QString>(text); });
  }

 private slots:
  void initTestCase() { op::registerFieldKinds(); }
  void init() {
    t = std::make_unique<TestDatabase>();
    widget = std::make_unique<QTreeWidget>();
    tree = std::make_unique<CatalogueTree>(widget.get(), *t->db, OP_SOURCE_DIR "/resources/qel.xml");
  }
  void cleanup() {
    tree.reset();
    widget.reset();
    t.reset();
  }

  // The shipped samples load and the first template in tree order is opened.
  void loadOpensFirstTemplate() {
    QSignalSpy opened(tree.get(), &CatalogueTree::openTemplateRequested);
    // Loading the root also opens the first template, so exactly one signal whose second argument
    // is that template's name.
    tree->loadRoot();
    QCOMPARE(widget->topLevelItemCount(), 1);
    QCOMPARE(widget->topLevelItem(0)->childCount(), 3);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened[0][1].toString(), QString("送货单"));
  }

  void categoryNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // 19 characters are accepted, 20 refused with the length message, blanks refused; an accepted
    // name adds a second top-level item, placed first.
    QTest::newRow("19 characters") << QString(19, QChar(u'类')) << "";
    QTest::newRow("20 characters") << QString(20, QChar(u'类')) << "错误|分类名称过长，最长20";
    QTest::newRow("blanks") << "   "
                            << "错误|分类名称不能为空";
  }
  void categoryNames() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    RecordingSink sink;
    sink.answer = true;
    tree->loadRoot();
    // Without a current item the category is made at the top level.
    widget->setCurrentItem(nullptr);
    answer(name);
    tree->newCategory();
    QCOMPARE(sink.lines().join(";"), message);
    QCOMPARE(widget->topLevelItemCount(), message.isEmpty() ? 2 : 1);
    if (message.isEmpty()) QCOMPARE(widget->topLevelItem(0)->text(0), name);
  }

  void newTemplateWithEmptyTree() {
    RecordingSink sink;
    sink.answer = true;
    // No loadRoot, so the tree is empty and no category can be current.
    tree->newTemplate();
    QCOMPARE(sink.lines(), QStringList({"错误|未选择类别 无法新建模版"}));
  }

  // Selected template: the new one goes last into its category; the background is redrawn 800 wide.
  void newTemplateBesideTemplate() {
    RecordingSink sink;
    sink.answer = true;
    tree->loadRoot();
    QTreeWidgetItem *category = widget->topLevelItem(0);
    widget->setCurrentItem(category->child(0));
    const QString path = picture("bg.bmp", QSize(400, 300));
    tree->setNewTemplateAsker([path] {
      // A name with quotes and an apostrophe, two sizes and the 400x300 BMP; the first size ends
      // up in REALWIDTH.
      return std::optional<op::NewTemplateRequest>({"O'Neil \"单\"", "200", "100", path, true});
    });
    QSignalSpy opened(tree.get(), &CatalogueTree::openTemplateRequested);
    tree->newTemplate();
    QCOMPARE(sink.lines(), QStringList());
    QCOMPARE(category->childCount(), 4);
    // Index 3: appended after the three sample templates.
    QTreeWidgetItem *added = category->child(3);
    QCOMPARE(added->text(0), QString("O'Neil \"单\""));
    QCOMPARE(opened.size(), 1);
    op::CatalogueRepository repo(*t->db);
    const QString stored = op::documentFromStorageText(*repo.readTemplateData(CatalogueTree::innerId(added)));
    auto document = op::readDocument(stored);
    QVERIFY(document);
    // The 400x300 background is stored scaled to 800x600.
    QCOMPARE(document->picture().size(), QSize(800, 600));
    const QString custom = op::documentFromStorageText(*repo.readCustomData(CatalogueTree::innerId(added)));
    QVERIFY(custom.contains("<REALWIDTH VALUE=\"200\"/>"));
  }

  void newTemplateRefusals_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("message");
    QTest::newRow("jpeg extension") << "bg.jpeg"
                                    << "单"
                                    << "100"
                                    << "错误|不支持选择的文件类型\r\n请选择.JPG | .BMP 类型";
    QTest::newRow("no name") << "bg.jpg"
                             << "  "
                             << "100"
                             << "错误|模版名称不能为空";
    QTest::newRow("zero length") << "bg.jpg"
                                 << "单"
                                 << "0"
                                 << "错误|模版长度或宽度不能为0";
  }
  void newTemplateRefusals() {
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(QString, length);
    QFETCH(QString, message);
    RecordingSink sink;
    sink.answer = true;
    tree->loadRoot();
    const QString path = picture(file, QSize(10, 10));
    // [=] copies the row's values into the asker, which outlives this scope.
    tree->setNewTemplateAsker([=] { return std::optional<op::NewTemplateRequest>({name, length, "100", path, true}); });
    tree->newTemplate();
    QCOMPARE(sink.lines(), QStringList({message}));
    // A refusal adds nothing: the sample category still has three templates.
    QCOMPARE(widget->topLevelItem(0)->childCount(), 3);
  }

  // The real dialog: a refused picture keeps it open with what was typed; a good one then creates the template.
  void newTemplateDialogStaysOpenOnRefusedPicture_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong type") << "bg.png"
                                << "错误|不支持选择的文件类型\r\n请选择.JPG | .BMP 类型";
    QTest::newRow("not a picture") << "junk.jpg"
                                   << "错误|无法读取背景图片\r\n请选择一个完好的.JPG | .BMP 图片";
  }
  void newTemplateDialogStaysOpenOnRefusedPicture() {
    QFETCH(QString, file);
    QFETCH(QString, message);
    RecordingSink sink;
    sink.answer = true;
    tree->loadRoot();
    QString refused = files.filePath(file);
    // PNG row: real JPEG bytes under a .png name, so only the extension is wrong; otherwise junk
    // bytes under .jpg, so only the content is wrong.
    if (file.endsWith(".png")) {
      refused = picture("bg.jpg", QSize(40, 30));
      QVERIFY(QFile::copy(refused, files.filePath(file)));
      refused = files.filePath(file);
    } else {
      QFile junk(refused);
      QVERIFY(junk.open(QIODevice::WriteOnly));
      junk.write("not a picture at all");
    }
    const QString good = picture("good.jpg", QSize(40, 30));
    QStringList seen;  // what the dialog held after each click
    // Runs once newTemplate's modal dialog is up: OK with the refused picture, then what the
    // dialog still shows, then OK with the good picture.
    QTimer::singleShot(0, [&] {
      auto *dialog = qobject_cast<op::TFrmNew *>(QApplication::activeModalWidget());
      if (!dialog) return;
      dialog->nameEdit()->setText("入库单");
      dialog->lengthEdit()->setText("210");
      dialog->setPicturePath(refused);
      QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
      seen << QString::number(dialog->isVisible()) + "|" + dialog->nameEdit()->text() + "|" +
                  dialog->lengthEdit()->text();
      dialog->setPicturePath(good);
      QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
      seen << QString::number(dialog->isVisible());
      // Closes a dialog still open so newTemplate returns and the test can finish.
      if (dialog->isVisible()) dialog->reject();
    });
    tree->newTemplate();
    // Still open with the typed name and length after the refusal, closed after the good picture.
    QCOMPARE(seen, QStringList({"1|入库单|210", "0"}));
    QCOMPARE(sink.lines(), QStringList({message}));
    // The template was created exactly once, anywhere in the tree.
    QCOMPARE(widget->findItems("入库单", Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
  }

  void backgroundScaling_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("scaled");
    // Each picture is scaled to 800 wide with the height in proportion; 3x2 gives 800*2/3 =
    // 533.33, truncated to 533.
    QTest::newRow("grows") << QSize(400, 300) << QSize(800, 600);
    QTest::newRow("shrinks") << QSize(1600, 1200) << QSize(800, 600);
    QTest::newRow("truncates") << QSize(3, 2) << QSize(800, 533);
  }
  void backgroundScaling() {
    QFETCH(QSize, size);
    QFETCH(QSize, scaled);
    QImage image(size, QImage::Format_RGB32);
    QCOMPARE(op::scaleBackground(image).size(), scaled);
  }

  // A category with nodes under it is refused before the database is asked; a template is deleted.
  void deleteGuards() {
    RecordingSink sink;
    sink.answer = true;
    tree->loadRoot();
    QTreeWidgetItem *category = widget->topLevelItem(0);
    widget->setCurrentItem(category);
    tree->deleteSelected();
    // The confirmation question comes first; only after it is answered is the non-empty category
    // refused.
    QCOMPARE(sink.lines().size(), 2);  // the confirmation, then the refusal
    QCOMPARE(sink.lines().last(), QString("错误|此节点不为空，无法删除，请先删除子节点?"));
    QSignalSpy deleted(tree.get(), &CatalogueTree::templateDeleted);
    const QString id = CatalogueTree::innerId(category->child(0));
    widget->setCurrentItem(category->child(0));
    tree->deleteSelected();
    QCOMPARE(deleted.size(), 1);
    // Three samples minus the deleted one; its stored data is gone too.
    QCOMPARE(category->childCount(), 2);
    QVERIFY(!op::CatalogueRepository(*t->db).readTemplateData(id));
  }
};

QTEST_MAIN(TestCatalogueTree)
#include "tst_catalogue_tree.moc"
