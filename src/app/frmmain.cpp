/*
 * The main window: a catalogue panel and a fill-in area side by side in a splitter, under a menu
 * bar and a toolbar. createActions makes every command as a disabled QAction and keeps it in
 * actions_ by its MainCommand. Menus, toolbar, link buttons and quick buttons all show those same
 * actions. provideCommand later attaches a handler to one and enables it. The window handles exit,
 * settings, backup, restore, help and about itself; the wiring functions provide others. Layout
 * changes arrive through applyLayout, and endProgram closes the window and asks for the quit.
 */
#include "app/frmmain.h"

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/appinfo.h"
#include "app/frmconfig.h"
#include "app/icons.h"
#include "app/videolist.h"
#include "core/messagesink.h"

namespace op::app {
namespace {

// Added to the tooltip of every command that has no handler yet.
const QString kNotYetThere = QStringLiteral("尚未提供");
// The catalogue panel's minimum width in every layout except the narrow one.
constexpr int kCataloguePanelMinimum = 230;

}  // namespace

TFrmMain::TFrmMain(QWidget *parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("TFrmMain"));
  setWindowIcon(appIcon(QStringLiteral("overprint")));
  // Without a window manager "maximised" means nothing: cover the screen's free area as well.
  if (const QScreen *screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
  setWindowState(Qt::WindowMaximized);
  // Actions come first because menus, toolbar, link buttons and quick buttons all look them up by
  // command, and an earlier lookup would find nothing.
  createActions();
  createMenus();
  createToolBar();

  splitter_ = new QSplitter(Qt::Horizontal, this);
  cataloguePanel_ = createCataloguePanel();
  splitter_->addWidget(cataloguePanel_);
  splitter_->addWidget(createFillInArea());
  // Only the fill-in side grows with the window; 260 and 1000 only set the starting proportion.
  splitter_->setStretchFactor(1, 1);
  splitter_->setSizes({260, 1000});
  splitter_->setChildrenCollapsible(false);
  setCentralWidget(splitter_);
  statusBar()->showMessage(QStringLiteral("就绪"));
  provideOwnCommands();
  // The tray icon is made before the captions are applied, so applyCaptions can set its tooltip
  // too.
  createTrayIcon(QSystemTrayIcon::isSystemTrayAvailable());
  applyCaptions();
}

TFrmMain::~TFrmMain() = default;

QAction *TFrmMain::makeAction(MainCommand id, const QString &caption, const QString &icon) {
  auto *action = new QAction(caption, this);
  if (!icon.isEmpty()) action->setIcon(appIcon(icon));
  action->setEnabled(false);
  // For example, "新建类别  " gets the tooltip "新建类别 (尚未提供)" until provideCommand replaces it.
  action->setToolTip(caption.trimmed() + QStringLiteral(" (") + kNotYetThere + QStringLiteral(")"));
  actions_.insert(id, action);
  return action;
}

void TFrmMain::createActions() {
  makeAction(MainCommand::ImportTemplate, QStringLiteral("导入模板"), QStringLiteral("import"));
  makeAction(MainCommand::ExportTemplate, QStringLiteral("导出模板"), QStringLiteral("export"));
  makeAction(MainCommand::Exit, QStringLiteral("退出"), QStringLiteral("exit"));
  makeAction(MainCommand::Print, QStringLiteral("打印"), QStringLiteral("print"));
  makeAction(MainCommand::QuickPrint, QStringLiteral("快速连续打印"), QStringLiteral("quickprint"));
  makeAction(MainCommand::PrintPreview, QStringLiteral("打印预览"), QStringLiteral("view"));
  makeAction(MainCommand::PrintLast, QStringLiteral("打印上一次的内容(使用默认打印机)"), QStringLiteral("printlast"));
  makeAction(MainCommand::RepeatLast, QStringLiteral("重复打印上一次内容(使用默认打印机)"),
             QStringLiteral("repeatlast"));
  makeAction(MainCommand::ExcelSettings, QStringLiteral("Excel设置"), QStringLiteral("excel"));
  makeAction(MainCommand::DictionarySettings, QStringLiteral("字典表设置"), QStringLiteral("dict"));
  makeAction(MainCommand::CounterSettings, QStringLiteral("流水号设置"), QStringLiteral("settings"));
  makeAction(MainCommand::ConfigCenter, QStringLiteral("设置中心"), QStringLiteral("settings"));
  // The group makes the three view actions exclusive, so checking one unchecks the others.
  auto *views = new QActionGroup(this);
  for (auto [id, caption] : {std::pair{MainCommand::ViewMinimal, QStringLiteral("超精简")},
                             std::pair{MainCommand::ViewCompact, QStringLiteral("精简")},
                             std::pair{MainCommand::ViewFull, QStringLiteral("全功能")}}) {
    QAction *view = makeAction(id, caption, {});
    view->setCheckable(true);
    views->addAction(view);
  }
  // Full is checked at start, matching the layout the catalogue wiring applies first.
  command(MainCommand::ViewFull)->setChecked(true);
  makeAction(MainCommand::Backup, QStringLiteral("备份"), QStringLiteral("backup"));
  makeAction(MainCommand::Restore, QStringLiteral("还原"), QStringLiteral("restore"));
  makeAction(MainCommand::Help, QStringLiteral("帮助文档"), QStringLiteral("help"));
  makeAction(MainCommand::About, QStringLiteral("关于"), QStringLiteral("about"));
  makeAction(MainCommand::UserAdmin, QStringLiteral("用户管理"), QStringLiteral("users"));
  makeAction(MainCommand::EditDesign, QStringLiteral("修改设计模板"), QStringLiteral("design"));
  makeAction(MainCommand::History, QStringLiteral("历史纪录"), QStringLiteral("history"));
  makeAction(MainCommand::NewCategory, QStringLiteral("新建类别  "), QStringLiteral("newfolder"));
  makeAction(MainCommand::NewTemplate, QStringLiteral("新建模版  "), QStringLiteral("newtemplate"));
  makeAction(MainCommand::Rename, QStringLiteral("重命名    "), QStringLiteral("rename"));
  makeAction(MainCommand::DeleteTemplate, QStringLiteral("删除模板   "), QStringLiteral("delete"));
  command(MainCommand::Print)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  command(MainCommand::Exit)->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
}

void TFrmMain::createMenus() {
  // Every id used here must have been made by createActions, because command(id) is added without
  // a check.
  auto add = [this](QMenu *menu, std::initializer_list<MainCommand> ids) {
    for (MainCommand id : ids) menu->addAction(command(id));
  };
  QMenu *file = menuBar()->addMenu(QStringLiteral("文件"));
  add(file, {MainCommand::ImportTemplate, MainCommand::ExportTemplate});
  file->addSeparator();
  add(file, {MainCommand::Exit});
  QMenu *print = menuBar()->addMenu(QStringLiteral("打印"));
  add(print, {MainCommand::Print, MainCommand::QuickPrint, MainCommand::PrintPreview});
  print->addSeparator();
  add(print, {MainCommand::PrintLast, MainCommand::RepeatLast});
  QMenu *settings = menuBar()->addMenu(QStringLiteral("设置"));
  add(settings, {MainCommand::ExcelSettings, MainCommand::DictionarySettings, MainCommand::CounterSettings});
  settings->addSeparator();
  add(settings, {MainCommand::ConfigCenter});
  add(menuBar()->addMenu(QStringLiteral("视图")),
      {MainCommand::ViewMinimal, MainCommand::ViewCompact, MainCommand::ViewFull});
  // UserAdmin, EditDesign and History appear only on the toolbar, and the four catalogue actions
  // appear only as link buttons.
  add(menuBar()->addMenu(QStringLiteral("系统")), {MainCommand::Backup, MainCommand::Restore});
  QMenu *help = menuBar()->addMenu(QStringLiteral("帮助"));
  add(help, {MainCommand::Help});
  help->addSeparator();
  add(help, {MainCommand::About});
}

void TFrmMain::createToolBar() {
  QToolBar *bar = toolBar_ = addToolBar(QStringLiteral("工具栏"));
  bar->setObjectName(QStringLiteral("mainToolBar"));
  bar->setMovable(false);
  bar->setIconSize(QSize(32, 32));
  bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  const std::initializer_list<std::initializer_list<MainCommand>> groups = {
      {MainCommand::ImportTemplate, MainCommand::ExportTemplate},
      {MainCommand::Print, MainCommand::QuickPrint, MainCommand::PrintPreview},
      {MainCommand::ExcelSettings, MainCommand::DictionarySettings, MainCommand::ConfigCenter},
      {MainCommand::UserAdmin, MainCommand::EditDesign, MainCommand::History},
      {MainCommand::About}};
  bool first = true;
  for (const auto &group : groups) {
    // Separators go only between groups, never before the first.
    if (!first) bar->addSeparator();
    first = false;
    for (MainCommand id : group) bar->addAction(command(id));
  }
}

QWidget *TFrmMain::createLinkButton(MainCommand id, QWidget *parent) {
  auto *button = new QToolButton(parent);
  // The default action gives the button its text, icon and enabled state, so the link turns on
  // when its command is provided.
  button->setDefaultAction(command(id));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  button->setIconSize(QSize(16, 16));
  button->setStyleSheet(
      QStringLiteral("QToolButton:enabled { color: #1f5fbf; } QToolButton:hover { text-decoration: underline; }"));
  return button;
}

QWidget *TFrmMain::createCataloguePanel() {
  auto *panel = new QWidget(this);
  panel->setMinimumWidth(kCataloguePanelMinimum);
  auto *layout = new QVBoxLayout(panel);
  layout->setContentsMargins(4, 4, 0, 4);
  layout->setSpacing(5);

  tabs_ = new QTabBar(panel);
  tabs_->addTab(appIcon(QStringLiteral("folder")), QStringLiteral(" 操作面板 "));
  tabs_->addTab(appIcon(QStringLiteral("video")), QStringLiteral(" 视频教程"));
  tabs_->setExpanding(false);
  layout->addWidget(tabs_);

  panelStack_ = new QStackedWidget(panel);
  auto *treePage = new QWidget(panelStack_);
  auto *treeLayout = new QVBoxLayout(treePage);
  treeLayout->setContentsMargins(0, 0, 0, 0);
  auto *links = new QGridLayout;
  links->setSpacing(0);
  links->addWidget(createLinkButton(MainCommand::NewCategory, treePage), 0, 0);
  links->addWidget(createLinkButton(MainCommand::NewTemplate, treePage), 0, 1);
  links->addWidget(createLinkButton(MainCommand::Rename, treePage), 1, 0);
  links->addWidget(createLinkButton(MainCommand::DeleteTemplate, treePage), 1, 1);
  links->setColumnStretch(2, 1);
  treeLayout->addLayout(links);
  tree_ = new QTreeWidget(treePage);
  tree_->setObjectName(QStringLiteral("catalogueTree"));
  tree_->setHeaderHidden(true);
  tree_->setIconSize(QSize(18, 18));
  treeLayout->addWidget(tree_, 1);
  panelStack_->addWidget(treePage);

  auto *videoPage = new QWidget(panelStack_);
  auto *videoLayout = new QVBoxLayout(videoPage);
  videoLayout->setContentsMargins(0, 0, 0, 0);
  auto *scroll = new QScrollArea(videoPage);
  scroll->setWidgetResizable(true);
  videos_ = new VideoTutorialPanel(scroll);
  scroll->setWidget(videos_);
  videoLayout->addWidget(scroll, 1);
  panelStack_->addWidget(videoPage);
  layout->addWidget(panelStack_, 1);

  // Index 1 is the video page; every other index, including -1 when the bar has no current tab,
  // shows the tree.
  connect(tabs_, &QTabBar::currentChanged, panelStack_,
          [this](int index) { panelStack_->setCurrentIndex(index == 1 ? 1 : 0); });
  // launcher_ must be set by the time a video is activated, because it is dereferenced here.
  connect(videos_, &VideoTutorialPanel::videoActivated, this,
          [this](const QString &path) { launcher_->openUrl(QUrl::fromLocalFile(path)); });
  return panel;
}

QWidget *TFrmMain::createFillInArea() {
  auto *area = new QWidget(this);
  auto *layout = new QVBoxLayout(area);
  layout->setContentsMargins(0, 4, 4, 4);
  layout->setSpacing(4);

  auto *quickBar = new QFrame(area);
  quickBar_ = quickBar;
  quickBar->setObjectName(QStringLiteral("quickBar"));
  quickBar->setFrameShape(QFrame::StyledPanel);
  auto *quickLayout = new QHBoxLayout(quickBar);
  quickLayout->setContentsMargins(6, 4, 6, 4);
  quickPrint_ = new QPushButton(appIcon(QStringLiteral("print")), QStringLiteral("&P打印"), quickBar);
  quickContinuous_ = new QPushButton(appIcon(QStringLiteral("quickprint")), QStringLiteral("&Q快速连续打印"), quickBar);
  // Each quick button mirrors its action: a click triggers it, and every change of the action
  // copies its enabled state and tooltip.
  for (auto [button, id] :
       {std::pair{quickPrint_, MainCommand::Print}, std::pair{quickContinuous_, MainCommand::QuickPrint}}) {
    QAction *action = command(id);
    button->setIconSize(QSize(20, 20));
    button->setMinimumHeight(30);
    // The state is copied once here as well, since changed fires only on later changes.
    button->setEnabled(action->isEnabled());
    button->setToolTip(action->toolTip());
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::changed, button, [button, action] {
      button->setEnabled(action->isEnabled());
      button->setToolTip(action->toolTip());
    });
    quickLayout->addWidget(button);
  }
  quickLayout->addStretch();
  layout->addWidget(quickBar);

  auto *scroll = new QScrollArea(area);
  // This object name lets the data wiring find the scroll area and put its grid below it in this
  // column.
  scroll->setObjectName(QStringLiteral("fillInArea"));
  scroll->setWidgetResizable(true);
  // The rule colours the widget inside the viewport, which is the fill-in host, behind the panel.
  scroll->setStyleSheet(QStringLiteral("QScrollArea#fillInArea > QWidget > QWidget { background: #e9edf1; }"));
  fillInHost_ = new QWidget(scroll);
  auto *hostLayout = new QVBoxLayout(fillInHost_);
  auto *placeholder = new QLabel(QStringLiteral("请在左侧选择一个模版"), fillInHost_);
  // The catalogue wiring finds the placeholder by this name and hides it.
  placeholder->setObjectName(QStringLiteral("fillInPlaceholder"));
  placeholder->setAlignment(Qt::AlignCenter);
  placeholder->setStyleSheet(QStringLiteral("color: #7a8794; font-size: 14pt;"));
  hostLayout->addWidget(placeholder);
  scroll->setWidget(fillInHost_);
  layout->addWidget(scroll, 1);
  return area;
}

void TFrmMain::provideCommand(MainCommand id, std::function<void()> handler) {
  QAction *action = command(id);
  // An id without an action is ignored.
  if (!action) return;
  // Each call adds one more connection, so providing the same command twice runs both handlers.
  connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
  // The tooltip loses its not-provided suffix and becomes the trimmed caption.
  action->setToolTip(action->text().trimmed());
  action->setEnabled(true);
}

void TFrmMain::provideOwnCommands() {
  provideCommand(MainCommand::Exit, [this] { endProgram(); });
  provideCommand(MainCommand::ConfigCenter, [this] { openSettings(); });
  provideCommand(MainCommand::Backup, [this] { backup(); });
  provideCommand(MainCommand::Restore, [this] { restore(); });
  provideCommand(MainCommand::Help, [this] { openHelp(); });
  provideCommand(MainCommand::About, [this] { showAbout(); });
}

// Only the window's own caption carries the product name: dialogs and message boxes keep their titles.
void TFrmMain::applyCaptions() {
  setWindowTitle(kProductName + versionSuffix());
  if (tray_) tray_->setToolTip(kProductName);
}

void TFrmMain::applyLayout(const MainWindowLayout &layout) {
  toolBar_->setVisible(layout.toolBarVisible);
  quickBar_->setVisible(layout.quickBarVisible);
  // The narrow layout keeps a 1-pixel sliver of the catalogue panel.
  const bool narrow = layout.treeWidth <= 1;
  // For example, treeWidth 1 with a 1200-pixel splitter holds the panel at 0 to 1 pixel, and the
  // sizes become {1, 1199}.
  cataloguePanel_->setMinimumWidth(narrow ? 0 : kCataloguePanelMinimum);
  cataloguePanel_->setMaximumWidth(narrow ? 1 : QWIDGETSIZE_MAX);
  // When the splitter has no width yet, the window's width stands in.
  const int total = splitter_->width() > 0 ? splitter_->width() : width();
  // The first share never falls below the panel's minimum: in a wide layout a treeWidth of 200
  // gives 230.
  splitter_->setSizes({qMax(layout.treeWidth, cataloguePanel_->minimumWidth()), qMax(total - layout.treeWidth, 1)});
}

void TFrmMain::createTrayIcon(bool trayAvailable) {
  // Once the icon exists a second call does nothing, and no icon is made when there is no tray.
  if (!trayAvailable || tray_) return;
  tray_ = new QSystemTrayIcon(windowIcon(), this);
  tray_->setToolTip(kProductName);
  auto *menu = new QMenu(this);
  QAction *about = menu->addAction(QStringLiteral("关于 ") + kProductName);
  about->setObjectName(QStringLiteral("trayAbout"));
  // The tray menu's about entry opens the same box as the help menu's About.
  connect(about, &QAction::triggered, this, &TFrmMain::showAbout);
  tray_->setContextMenu(menu);
  tray_->show();
}

void TFrmMain::setTutorialVideos(const QStringList &paths) {
  videos_->setVideos(paths);
}

bool TFrmMain::tutorialPanelShown() const {
  // True only while the video page is in front.
  return panelStack_->currentIndex() == 1;
}

void TFrmMain::openSettings() {
  // The dialog gets the data folder's Config.ini, so its sign-in and server boxes are shown; if
  // db_ is null, the database part shows only defaults.
  TFrmConfig dialog(db_, this, QDir(dataDir_).filePath(kConfigFile));
  dialog.exec();
}

// Without a desktop launcher the user still learns where the help file is.
void TFrmMain::openHelp() {
  const QString path = QDir(dataDir_).filePath(kHelpFile);
  if (launcher_->openUrl(QUrl::fromLocalFile(path))) return;
  showNotice(QStringLiteral("无法打开帮助文档，请用浏览器打开这个文件:\r\n") + QDir::toNativeSeparators(path));
}

void TFrmMain::showAbout() {
  QMessageBox box(this);
  box.setWindowTitle(QStringLiteral("关于 ") + kProductName);
  box.setIconPixmap(appIcon(QStringLiteral("overprint")).pixmap(64, 64));
  // The product name heads the box and the version line follows it, for example "Ver: 2.7".
  box.setText(QStringLiteral("<h3>%1</h3><p>%2</p>").arg(kProductName, versionText()));
  box.setInformativeText(QStringLiteral("把填写好的内容准确地打印到预先印制好的单据上。\n数据文件夹: %1")
                             .arg(QDir::toNativeSeparators(dataDir_)));
  box.setStandardButtons(QMessageBox::Ok);
  // The one button carries the caption 确定 instead of the platform's own text.
  box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
  box.exec();
}

void TFrmMain::backup() {
  // Backup and restore differ only in their question and tool; both go through launchToolAndQuit.
  launchToolAndQuit(QStringLiteral("备份前要关闭程序。\r\n选择[是]关闭程序并执行备份"), kBackupTool);
}

void TFrmMain::restore() {
  launchToolAndQuit(QStringLiteral("还原前要关闭程序。\r\n选择[是]关闭程序并执行还原"), kRestoreTool);
}

void TFrmMain::launchToolAndQuit(const QString &question, const QString &tool) {
  // Answering no leaves everything as it is.
  if (!askYesNo(question)) return;
  // If the tool does not start, the program keeps running and shows where the tool was expected.
  if (!launcher_->startTool(tool, dataDir_)) {
    showError(QStringLiteral("无法启动 %1!\r\n请确认它在程序文件夹中: %2")
                  .arg(tool, QDir::toNativeSeparators(ShellLauncher::toolPath(tool))));
    return;
  }
  // The program ends only after the tool has started.
  endProgram();
}

void TFrmMain::endProgram() {
  close();
  // quitRequested is emitted after the window has closed, for the listener that ends the program.
  emit quitRequested();
}

}  // namespace op::app
