// The main window's commands and captions, the tutorial list, the external launches, the wait window and
// the single-instance guard. No database.

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "app/appinfo.h"
#include "app/frmmain.h"
#include "app/frmwait.h"
#include "app/singleinstance.h"
#include "app/videolist.h"
#include "app/widgetmessagesink.h"
#include "core/ids.h"
#include "core/shellservices.h"
#include "testsupport/recording_sink.h"
#include "testsupport/test_database.h"

using namespace op::app;

namespace {

// This launcher records every URL and every tool start with its data folder. It returns the
// configured results so tests can drive both the success and the failure paths.
class RecordingLauncher : public ShellLauncher {
 public:
  bool openUrl(const QUrl &url) override {
    urls << url;
    // Setting opens to false models a desktop that cannot open the URL.
    return opens;
  }
  bool startTool(const QString &name, const QString &dataDir) override {
    tools << name;
    folders << dataDir;
    return startSucceeds;
  }
  QList<QUrl> urls;
  QStringList tools;
  QStringList folders;
  bool startSucceeds = true;
  bool opens = true;
};

// Stands in for the desktop's handler of file URLs.
class UrlRecorder : public QObject {
  Q_OBJECT
 public slots:
  // QDesktopServices::setUrlHandler calls its handler by slot name, which is why open is a public
  // slot.
  void open(const QUrl &url) { urls << url; }

 public:
  QList<QUrl> urls;
};

// Separators are skipped so only visible captions are compared. The helper works for menus, tool
// bars and tray menus alike, since each is a QWidget with actions.
QStringList menuCaptions(const QWidget *menu) {
  QStringList captions;
  for (QAction *action : menu->actions())
    if (!action->isSeparator()) captions << action->text();
  return captions;
}

// Opening for writing is enough to create an empty file. A failing QVERIFY returns only from this
// helper; the calling test goes on.
void touch(const QString &path) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
}

}  // namespace

class TestMainWindow : public QObject {
  Q_OBJECT

 private slots:
  void captionsAndMenus();
  void toolBarAndQuickBar();
  void laterCommandsDisabledUntilProvided();
  void tutorialVideos();
  void tutorialTabSwitchesPanel();
  void maintenanceTools_data();
  void maintenanceTools();
  void helpFile_data();
  void helpFile();
  void titlesAreTheirOwn();
  void trayIcon();
  void waitWindow();
  void singleInstance();
};

void TestMainWindow::captionsAndMenus() {
  TFrmMain window;
  // The expected title includes two spaces before Ver and one trailing space, compared exactly.
  QCOMPARE(window.windowTitle(), QString("Overprint 套打  Ver: 2.7 "));
  QVERIFY(window.windowState() & Qt::WindowMaximized);
  QMap<QString, QStringList> menus;
  // Each top-level menu title maps to its item captions. menus.value returns an empty list for a
  // missing title, so a renamed menu fails its comparison.
  for (QAction *action : window.menuBar()->actions()) menus[action->text()] = menuCaptions(action->menu());
  QCOMPARE(menus.value("文件"), (QStringList{"导入模板", "导出模板", "退出"}));
  QCOMPARE(menus.value("打印"), (QStringList{"打印", "快速连续打印", "打印预览", "打印上一次的内容(使用默认打印机)",
                                             "重复打印上一次内容(使用默认打印机)"}));
  QCOMPARE(menus.value("设置"), (QStringList{"Excel设置", "字典表设置", "流水号设置", "设置中心"}));
  QCOMPARE(menus.value("视图"), (QStringList{"超精简", "精简", "全功能"}));
  QCOMPARE(menus.value("系统"), (QStringList{"备份", "还原"}));
  // No entries that would open a placeholder address.
  QCOMPARE(menus.value("帮助"), (QStringList{"帮助文档", "关于"}));
  // Exactly six top-level menus means none exist beyond the ones checked.
  QCOMPARE(window.menuBar()->actions().size(), 6);
}

void TestMainWindow::toolBarAndQuickBar() {
  TFrmMain window;
  // The tool bar is looked up by its object name.
  QToolBar *bar = window.findChild<QToolBar *>("mainToolBar");
  QVERIFY(bar);
  QCOMPARE(menuCaptions(bar), (QStringList{"导入模板", "导出模板", "打印", "快速连续打印", "打印预览", "Excel设置",
                                           "字典表设置", "设置中心", "用户管理", "修改设计模板", "历史纪录", "关于"}));
  // Every non-separator tool-bar action must carry an icon, and the failure message names the
  // action.
  for (QAction *action : bar->actions())
    QVERIFY2(action->isSeparator() || !action->icon().isNull(), qPrintable(action->text()));
  // The & marks the mnemonic letter in Qt captions, so P and Q are the keyboard accelerators.
  QCOMPARE(window.quickPrintButton()->text(), QString("&P打印"));
  QCOMPARE(window.quickContinuousButton()->text(), QString("&Q快速连续打印"));
  QCOMPARE(window.panelTabs()->count(), 2);
  QCOMPARE(window.panelTabs()->tabText(0), QString(" 操作面板 "));
  QCOMPARE(window.panelTabs()->tabText(1), QString(" 视频教程"));
  // With no database the catalogue tree is empty, and the four catalogue commands below are
  // disabled.
  QCOMPARE(window.catalogueTree()->topLevelItemCount(), 0);
  // The captions carry trailing padding spaces, which are compared exactly.
  for (auto [id, caption] :
       {std::pair{MainCommand::NewCategory, "新建类别  "}, std::pair{MainCommand::NewTemplate, "新建模版  "},
        std::pair{MainCommand::Rename, "重命名    "}, std::pair{MainCommand::DeleteTemplate, "删除模板   "}}) {
    QCOMPARE(window.command(id)->text(), QString::fromUtf8(caption));
    QVERIFY(!window.command(id)->isEnabled());
  }
}

void TestMainWindow::laterCommandsDisabledUntilProvided() {
  TFrmMain window;
  // Commands the window handles itself start enabled.
  for (MainCommand id : {MainCommand::Exit, MainCommand::ConfigCenter, MainCommand::Backup, MainCommand::Restore,
                         MainCommand::Help, MainCommand::About})
    QVERIFY(window.command(id)->isEnabled());
  // Print starts disabled, with a tooltip saying it is not yet provided.
  QAction *print = window.command(MainCommand::Print);
  QVERIFY(!print->isEnabled());
  QVERIFY(print->toolTip().contains("尚未提供"));
  QVERIFY(!window.quickPrintButton()->isEnabled());

  int printed = 0;
  // provideCommand enables both the menu action and the quick-print button and routes both to one
  // handler, so the two triggers below count 2.
  window.provideCommand(MainCommand::Print, [&] { ++printed; });
  QVERIFY(print->isEnabled());
  QVERIFY(window.quickPrintButton()->isEnabled());
  QVERIFY(!print->toolTip().contains("尚未提供"));
  print->trigger();
  QTest::mouseClick(window.quickPrintButton(), Qt::LeftButton);
  QCOMPARE(printed, 2);
}

void TestMainWindow::tutorialVideos() {
  QTemporaryDir dir;
  // findTutorialVideos returns an empty list both when the video folder is missing and when it is
  // empty.
  QVERIFY(findTutorialVideos(dir.path()).isEmpty());  // no "video" folder
  QVERIFY(QDir(dir.path()).mkdir(kVideoFolder));
  QVERIFY(findTutorialVideos(dir.path()).isEmpty());  // an empty one
  // Only .mp4 and .wmv files count, with the extension matched regardless of case (C.WMV);
  // notes.txt is ignored.
  for (const char *name : {"b 打印.mp4", "a.wmv", "notes.txt", "C.WMV"}) touch(dir.filePath(QString("video/") + name));
  // A directory named like a video must be skipped.
  QVERIFY(QDir(dir.path()).mkdir("video/sub.wmv"));
  const QStringList videos = findTutorialVideos(dir.path());
  QStringList names;
  for (const QString &path : videos) names << QFileInfo(path).fileName();
  // The order a, b, C shows names sorted without regard to case; plain code-point order would put
  // C first.
  QCOMPARE(names, (QStringList{"a.wmv", "b 打印.mp4", "C.WMV"}));
  QVERIFY(QFileInfo(videos.first()).isAbsolute());

  RecordingLauncher launcher;
  TFrmMain window;
  window.setShellLauncher(&launcher);
  window.setTutorialVideos(videos);
  QCOMPARE(window.tutorialPanel()->videoCount(), 3);
  QStringList captions;
  QLabel *second = nullptr;
  for (QLabel *label : window.tutorialPanel()->findChildren<QLabel *>()) {
    if (label->text().contains("<a")) captions << label->text();
    if (label->text().contains("(2.) b 打印.mp4")) second = label;
  }
  QCOMPARE(captions.size(), 3);
  QVERIFY(second);
  // The tooltip joins its fixed caption and the full path with CR LF.
  QCOMPARE(second->toolTip(), "查看视频教程\r\n" + videos[1]);
  // Opened once, through the launcher only: nothing reaches the desktop's file handler directly.
  UrlRecorder desktop;
  // File URLs are routed to the recorder for the duration of the activation, so any direct desktop
  // open would be seen; the handler is removed right after.
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
  // The link text passed is empty, so the label's own video decides what opens.
  emit second->linkActivated(QString());
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  QCOMPARE(launcher.urls, QList<QUrl>{QUrl::fromLocalFile(videos[1])});
  QVERIFY(desktop.urls.isEmpty());
  // Setting an empty list removes every caption label.
  window.setTutorialVideos({});
  QCOMPARE(window.tutorialPanel()->findChildren<QLabel *>().size(), 0);
}

void TestMainWindow::tutorialTabSwitchesPanel() {
  TFrmMain window;
  // The tutorial panel follows the current tab: index 1 shows it and index 0 hides it.
  QVERIFY(!window.tutorialPanelShown());
  window.panelTabs()->setCurrentIndex(1);
  QVERIFY(window.tutorialPanelShown());
  window.panelTabs()->setCurrentIndex(0);
  QVERIFY(!window.tutorialPanelShown());
}

void TestMainWindow::maintenanceTools_data() {
  QTest::addColumn<int>("command");
  QTest::addColumn<bool>("answer");
  QTest::addColumn<bool>("starts");
  QTest::addColumn<QString>("question");
  QTest::addColumn<QString>("tool");
  // The question texts put CR LF between their lines and are compared exactly.
  const QString backupQuestion = "备份前要关闭程序。\r\n选择[是]关闭程序并执行备份";
  const QString restoreQuestion = "还原前要关闭程序。\r\n选择[是]关闭程序并执行还原";
  QTest::newRow("backup yes") << int(MainCommand::Backup) << true << true << backupQuestion << "DbBackupAdmin";
  // Rows with an empty tool expect no launch; the "tool missing" row makes the start return false.
  QTest::newRow("backup no") << int(MainCommand::Backup) << false << true << backupQuestion << QString();
  QTest::newRow("restore yes") << int(MainCommand::Restore) << true << true << restoreQuestion << "DbRestore_QEL";
  QTest::newRow("restore no") << int(MainCommand::Restore) << false << true << restoreQuestion << QString();
  QTest::newRow("tool missing") << int(MainCommand::Restore) << true << false << restoreQuestion << "DbRestore_QEL";
}

void TestMainWindow::maintenanceTools() {
  QFETCH(int, command);
  QFETCH(bool, answer);
  QFETCH(bool, starts);
  QFETCH(QString, question);
  QFETCH(QString, tool);
  RecordingSink sink;
  // The sink's answer stands for the user's yes or no to the question box.
  sink.answer = answer;
  RecordingLauncher launcher;
  launcher.startSucceeds = starts;
  TFrmMain window;
  // The data folder is expected to reach the tool unchanged.
  window.setDataDir("/data/folder");
  window.setShellLauncher(&launcher);
  // The spy counts quitRequested, the window's request to end the program.
  QSignalSpy quit(&window, &TFrmMain::quitRequested);
  window.command(MainCommand(command))->trigger();

  QCOMPARE(sink.messages.first().title, QString("提示"));
  QCOMPARE(sink.messages.first().text, question);
  QCOMPARE(launcher.tools, tool.isEmpty() ? QStringList() : QStringList{tool});
  if (!tool.isEmpty()) QCOMPARE(launcher.folders, QStringList{"/data/folder"});
  // The program ends only when the tool has been started; a failed start says so and keeps running.
  QCOMPARE(quit.count(), !tool.isEmpty() && starts ? 1 : 0);
  // A failed start adds a second message, titled 错误, after the question.
  QCOMPARE(sink.messages.size(), !tool.isEmpty() && !starts ? 2 : 1);
  if (sink.messages.size() == 2) QCOMPARE(sink.messages[1].title, QString("错误"));
}

void TestMainWindow::helpFile_data() {
  QTest::addColumn<bool>("launcherOpens");
  QTest::newRow("desktop opens it") << true;
  QTest::newRow("no desktop launcher") << false;
}

// 帮助文档 opens the help page; where nothing can open it the user is told where it is.
void TestMainWindow::helpFile() {
  QFETCH(bool, launcherOpens);
  RecordingSink sink;
  RecordingLauncher launcher;
  launcher.opens = launcherOpens;
  TFrmMain window;
  window.setDataDir("/data/folder");
  window.setShellLauncher(&launcher);
  window.command(MainCommand::Help)->trigger();
  // Help tries exactly once to open help/help.html under the data folder, as a file URL.
  QCOMPARE(launcher.urls, QList<QUrl>{QUrl::fromLocalFile("/data/folder/help/help.html")});
  QCOMPARE(sink.messages.size(), launcherOpens ? 0 : 1);
  if (!launcherOpens) {
    QCOMPARE(sink.messages[0].title, QString("提示"));
    QVERIFY2(sink.messages[0].text.contains("/data/folder/help/help.html"), qPrintable(sink.messages[0].text));
  }
  // No label in the window may contain 下载.
  for (QLabel *label : window.findChildren<QLabel *>())
    QVERIFY2(!label->text().contains("下载"), qPrintable(label->text()));
  // The help file must exist in the staged default folder named by the build-time OP_STAGE_DIR.
  QVERIFY(QFile::exists(QStringLiteral(OP_STAGE_DIR "/default/") + kHelpFile));
}

// Only the main window's caption names the product: the desktop adds nothing to other windows' titles
// (it appends the application display name when one is set).
void TestMainWindow::titlesAreTheirOwn() {
  TFrmMain window;
  window.applyCaptions();
  QCOMPARE(window.windowTitle(), QString("Overprint 套打  Ver: 2.7 "));
  // Because the display name equals the application name, the desktop adds nothing extra to other
  // windows' titles.
  QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
  op::app::WidgetMessageSink messages;
  // The message box is modal and blocks inside show. This zero-delay timer fires once that inner
  // event loop runs, checks that the title is only 错误, and closes the box so show returns.
  QTimer::singleShot(0, [] {
    if (QWidget *box = QApplication::activeModalWidget()) {
      QCOMPARE(box->windowTitle(), QString("错误"));
      box->close();
    }
  });
  messages.show(op::MessageIcon::Error, "错误", "读取模版数据失败!");
}

// Where the desktop has a tray, the icon's pop-up offers "关于 Overprint 套打", which shows the About box.
void TestMainWindow::trayIcon() {
  TFrmMain window;
  // At construction a tray icon exists only where the system tray is available.
  QCOMPARE(window.trayIcon() != nullptr, QSystemTrayIcon::isSystemTrayAvailable());
  // After createTrayIcon(true) the test expects an icon with a context menu even where no tray is
  // available.
  window.createTrayIcon(true);
  QSystemTrayIcon *tray = window.trayIcon();
  QVERIFY(tray);
  QVERIFY(tray->contextMenu());
  QCOMPARE(menuCaptions(tray->contextMenu()), QStringList{"关于 Overprint 套打"});
  QString aboutText;
  // Using the same timer pattern, the About box text is read and the box closed so trigger
  // returns.
  QTimer::singleShot(0, [&] {
    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
      aboutText = box->text();
      box->close();
    }
  });
  tray->contextMenu()->actions().first()->trigger();
  QVERIFY2(aboutText.contains("Ver: 2.7"), qPrintable(aboutText));
}

void TestMainWindow::waitWindow() {
  WidgetWaitPresenter presenter;
  op::TCommFun &services = op::TCommFun::instance();
  services.setWaitPresenter(&presenter);
  // HideWait with nothing shown creates no window.
  services.HideWait();  // nothing shown: nothing happens
  QVERIFY(!presenter.window());

  op::ShowWait("请稍等! 正在存盘...");
  QVERIFY(presenter.window());
  QCOMPARE(presenter.window()->size(), QSize(399, 112));
  QCOMPARE(presenter.window()->text(), QString("请稍等! 正在存盘..."));
  QVERIFY(presenter.window()->windowFlags() & Qt::FramelessWindowHint);
  // A second ShowWait while one is shown reuses the window, leaving a single TFrmWait among the
  // top-level widgets.
  op::ShowWait("加载模板...");  // at most one window
  const auto windows = QApplication::topLevelWidgets();
  QCOMPARE(std::count_if(windows.begin(), windows.end(), [](QWidget *w) { return qobject_cast<TFrmWait *>(w); }), 1);
  op::HideWait();
  QVERIFY(!presenter.window());

  try {
    // WaitGuard shows the window when constructed and hides it when destroyed, so the stack
    // unwinding from the throw hides it.
    op::WaitGuard wait("保存模板设置...");
    QVERIFY(presenter.window());
    throw std::runtime_error("failure");
  } catch (const std::runtime_error &) {
  }
  QVERIFY(!presenter.window());
  QVERIFY(!services.waitShown());
  // The presenter is detached before it is destroyed at the end of the test.
  services.setWaitPresenter(nullptr);

  // GetID yields an upper-case identifier that differs on each call.
  const QString id = services.GetID();
  QVERIFY(op::isIdentifier(id));
  QCOMPARE(id, id.toUpper());
  QVERIFY(id != services.GetID());
}

void TestMainWindow::singleInstance() {
  QTemporaryDir dir;
  SingleInstance first(dir.path());
  // No instance listens yet, so activateRunning finds none; listen then makes first the running
  // instance.
  QVERIFY(!first.activateRunning());
  QVERIFY(first.listen());
  QSignalSpy activated(&first, &SingleInstance::activationRequested);
  // The trailing slash must map to the same server name, so second reaches first and first emits
  // activationRequested.
  SingleInstance second(dir.path() + "/");  // the same folder written differently
  QVERIFY(second.activateRunning());
  // QTRY_COMPARE spins the event loop until the signal arrives or the wait times out.
  QTRY_COMPARE(activated.count(), 1);
  QTemporaryDir other;
  QVERIFY(SingleInstance::serverName(other.path()) != SingleInstance::serverName(dir.path()));
  // A different folder yields a different server name and finds no running instance.
  QVERIFY(!SingleInstance(other.path()).activateRunning());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
