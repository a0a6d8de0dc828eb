/*
 * Runs the start-up in a fixed order: data folder, single-instance check, main window, workbook
 * access probe, database, settings and schema check, users and sign-in, serial counters, then the
 * wiring of catalogue, printing, address recognition, exchange, data and designer. A failed stage
 * discards the window and returns an outcome instead of going on. runProgram installs the message
 * sink and wait presenter around the sequence, turns the outcome into an exit code and, when
 * ready, shows the window, schedules screenshots or a design window when asked, and runs the event
 * loop.
 */
#include "app/startup.h"
#include "app/termination_signals.h"
#include "serials/database_serial_store.h"
#include "serials/ui/frm_gen_setting.h"
#include "storage/counters_repository.h"

#include <QDebug>
#include <QDir>
#include <QTimer>

#include "app/address_wiring.h"
#include "app/appinfo.h"
#include "app/catalogue_wiring.h"
#include "app/configstore.h"
#include "app/data_wiring.h"
#include "app/design_wiring.h"
#include "app/exchange_wiring.h"
#include "app/frmmain.h"
#include "app/frmwait.h"
#include "app/print_wiring.h"
#include "app/screenshots.h"
#include "app/singleinstance.h"
#include "app/videolist.h"
#include "app/widgetmessagesink.h"
#include "core/current_error.h"
#include "core/globalsettings.h"
#include "core/messagesink.h"
#include "storage/database.h"
#include "storage/datafolder.h"
#include "storage/users_repository.h"
#include "users/ui/frmlogin.h"

namespace op::app {

QString databaseFailureMessage(const QString &error) {
  return QStringLiteral("连接数据库失败! \r\n程序无法启动...\r\n错误信息:") + error;
}

QString dataDirOption(const QStringList &arguments) {
  // Starts at 1 to skip the program name; the first match wins, and "--data-dir=" is 11
  // characters, so mid(11) is the value. With neither form the environment variable is used, empty
  // when unset.
  for (int i = 1; i < arguments.size(); ++i) {
    const QString &argument = arguments[i];
    if (argument == QLatin1String("--data-dir") && i + 1 < arguments.size()) return arguments[i + 1];
    if (argument.startsWith(QLatin1String("--data-dir="))) return argument.mid(11);
  }
  return qEnvironmentVariable("OVERPRINT_DATA_DIR");
}

StartupSequence::StartupSequence() = default;

// The window and the serial store work on the database, so they are destroyed before it.
StartupSequence::~StartupSequence() {
  window_.reset();
  serialStore_.reset();
  db_.reset();
}

bool StartupSequence::prepareDataFolder(const QString &option) {
  try {
    dataDir_ = DataFolder::prepare(option).root();
    return true;
  } catch (const std::exception &error) {
    showError(QStringLiteral("无法使用数据文件夹!\r\n程序无法启动...\r\n错误信息:") + QString::fromUtf8(error.what()));
    return false;
  }
}

bool StartupSequence::openDatabase() {
  try {
    db_ = OpenDatabase(DataFolder(dataDir_).connection());
    return true;
  } catch (const DbError &error) {
    showError(databaseFailureMessage(error.message()));
  } catch (const std::exception &error) {
    showError(databaseFailureMessage(QString::fromUtf8(error.what())));
  }
  return false;
}

// The user table gets the sign-in key column when the database predates it; then the sign-in, when
// Config.ini asks for one, and the tool bar's 用户管理.
bool StartupSequence::prepareUsers(const Options &options) {
  try {
    // A failed upgrade is shown but does not stop the start.
    UsersRepository(*db_).addPasswordKeyColumnIfMissing();
  } catch (const DbError &error) {
    showError(QStringLiteral("无法升级用户表:\r\n") + error.message());
  }
  if (signInAtStart(QDir(dataDir_).filePath(kConfigFile))) {
    // options.signIn replaces the sign-in dialog; a refused sign-in ends the start as
    // SignInCancelled.
    const bool signedIn = options.signIn ? options.signIn(*db_) : users::signInAtStart(*db_);
    if (!signedIn) return false;
  }
  Database *db = db_.get();
  TFrmMain *window = window_.get();
  // The raw pointers stay valid while this sequence owns the window and the database.
  window_->provideCommand(MainCommand::UserAdmin, [db, window] { users::openUserAdministration(*db, window); });
  return true;
}

// Serial fields read and advance their counters on the program's database; 设置 › 流水号设置 sets them.
void StartupSequence::wireSerials() {
  // Kept until the destructor, which resets it before the database.
  serialStore_ = std::make_unique<SerialStoreScope>(*db_);
  Database *db = db_.get();
  TFrmMain *window = window_.get();
  window_->provideCommand(MainCommand::CounterSettings, [db, window] {
    CountersRepository counters(*db);
    TFrmGenSetting dialog(counters, window);
    dialog.exec();
  });
}

StartupSequence::Outcome StartupSequence::run(const Options &options) {
  if (!prepareDataFolder(options.dataDir)) return Outcome::Failed;
  if (options.singleInstance) {
    instance_ = std::make_unique<SingleInstance>(dataDir_);
    // A running instance has been asked to come forward, so this start ends; a failed listen is
    // ignored and the start goes on without accepting later starts.
    if (instance_->activateRunning()) return Outcome::AlreadyRunning;
    instance_->listen();
  }

  window_ = std::make_unique<TFrmMain>();  // maximised from the start
  window_->setDataDir(dataDir_);
  try {
    // Any exception is caught here, so a failed probe never stops the start.
    excelType_ = resolveExcelType(dataDir_, options.probe);
  } catch (...) {
    // The workbook access method stays unknown; reading workbooks asks again. The cause goes to the log.
    qWarning().noquote() << QStringLiteral("无法确定 Excel 工作簿的读取方式:") << currentErrorText();
  }
  window_->setTutorialVideos(findTutorialVideos(dataDir_));
  window_->applyCaptions();

  // Each failing stage drops the window, so no half-built window is left behind.
  if (!openDatabase()) {
    window_.reset();
    return Outcome::Failed;
  }
  window_->setDatabase(db_.get());
  if (!loadSettingsAndCheckSchema(*db_, GlobalSettings::instance())) {
    window_.reset();
    return Outcome::Failed;
  }
  if (!prepareUsers(options)) {
    window_.reset();
    return Outcome::SignInCancelled;
  }
  wireSerials();
  // The catalogue's panel is needed by printing, address recognition and data, and data also gets
  // the print wiring, so this order is required.
  const CatalogueWiring catalogue = wireCatalogue(*window_, *db_);  // loads the tree, opens the first template
  PrintWiring *printing = wirePrinting(*window_, *db_, *catalogue.panel);
  wireAddressRecognition(*window_, *catalogue.panel);
  wireExchange(*window_, *db_, *catalogue.catalogue);
  wireData(*window_, *db_, *catalogue.panel, printing);
  openDesigner_ = wireDesigner(*window_, *db_, catalogue);
  return Outcome::Ready;
}

// An error that escapes an event handler is shown once the event is finished with, never dropped.
bool OverprintApplication::notify(QObject *receiver, QEvent *event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    const QString text = currentErrorText();
    qWarning().noquote() << text;
    QTimer::singleShot(0, this, [text] { messageSink().show(MessageIcon::Error, QStringLiteral("错误"), text); });
    return false;
  }
}

int runProgram(QApplication &application) {
  QApplication::setApplicationName(QStringLiteral("overprint"));
  WidgetMessageSink messages;
  setMessageSink(&messages);
  WidgetWaitPresenter waits;
  TCommFun::instance().setWaitPresenter(&waits);

  int exitCode = 1;
  {
    StartupSequence startup;
    StartupSequence::Options options;
    options.dataDir = dataDirOption(application.arguments());
    switch (startup.run(options)) {
      case StartupSequence::Outcome::AlreadyRunning:
      case StartupSequence::Outcome::SignInCancelled:
        // Another instance running or a cancelled sign-in are ordinary ends, so the code is 0.
        exitCode = 0;
        break;
      case StartupSequence::Outcome::Failed:
        exitCode = 1;
        break;
      case StartupSequence::Outcome::Ready: {
        TFrmMain *window = startup.window();
        QObject::connect(window, &TFrmMain::quitRequested, &application, &QApplication::quit);
        QObject::connect(startup.instanceGuard(), &SingleInstance::activationRequested, window, [window] {
          // Only the minimised flag is cleared; other window states such as maximised are kept.
          window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
          window->show();
          window->raise();
          window->activateWindow();
        });
        window->showMaximized();
        if (const QString folder = screenshotsOption(application.arguments()); !folder.isEmpty())
          QTimer::singleShot(0, window, [&startup, &application, folder] {
            application.exit(takeScreenshots(startup, folder) ? 0 : 1);
          });
        if (const QString designId = designOption(application.arguments()); !designId.isEmpty())
          QTimer::singleShot(0, window, [&startup, designId] { startup.openDesigner(designId); });
        // A signal that came during the start-up has already ended every event loop there was.
        exitCode = terminationSignal() ? 0 : application.exec();
        break;
      }
    }
  }
  TCommFun::instance().setWaitPresenter(nullptr);
  setMessageSink(nullptr);
  // Ended by a signal: the shell's convention for it, once everything has been closed properly.
  if (const int signal = terminationSignal()) return 128 + signal;
  return exitCode;
}

}  // namespace op::app
