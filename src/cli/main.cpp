#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

#include "cli/command.h"
#include "storage/database.h"

namespace op::cli {

std::map<QString, CommandInfo> &commands() {
  static std::map<QString, CommandInfo> registry;
  return registry;
}

void printError(const QString &message) {
  std::fputs(message.toUtf8().constData(), stderr);
  std::fputc('\n', stderr);
}

void printLine(const QString &text) {
  std::fputs(text.toUtf8().constData(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace op::cli

namespace {

// Qt's own notices (a missing XDG_RUNTIME_DIR, font look-ups) are not the command's words: a script reading
// the output sees only what the command says. OVERPRINT_QT_MESSAGES=1 lets them through for debugging.
QtMessageHandler qtDefaultHandler = nullptr;

void dropQtNotices(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  if ((type == QtCriticalMsg || type == QtFatalMsg) && qtDefaultHandler) qtDefaultHandler(type, context, message);
}

int usage() {
  op::cli::printError("用法: overprint-cli [--data-dir DIR] [--user NAME] COMMAND [ARGS...]");
  for (const auto &[name, info] : op::cli::commands()) op::cli::printError("  " + info.usage);
  return 2;
}

// Ends the command. Once a server was used, the database client library's exit handler waits 50 ms although
// every connection is closed by then; a script printing one waybill per call would pay that every time.
int finish(int code) {
  if (!op::Database::serverAttached() || op::Database::openCount() > 0) return code;
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace

int main(int argc, char **argv) {
  // Drawing text and pictures needs a GUI application; no window is ever shown.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIntValue("OVERPRINT_QT_MESSAGES") == 0)
    qtDefaultHandler = qInstallMessageHandler(dropQtNotices);
  QGuiApplication app(argc, argv);
  // Same name as the program, so both resolve the same per-user data folder.
  QGuiApplication::setApplicationName(QStringLiteral("overprint"));
  QStringList args = app.arguments().mid(1);

  op::cli::CommandContext context;
  context.dataDir = qEnvironmentVariable("OVERPRINT_DATA_DIR");
  while (!args.isEmpty() && args.first().startsWith("--")) {
    const QString option = args.takeFirst();
    if (option == "--data-dir" && !args.isEmpty()) {
      context.dataDir = args.takeFirst();
    } else if (option.startsWith("--data-dir=")) {
      context.dataDir = option.mid(int(sizeof "--data-dir=") - 1);
    } else if (option == "--user" && !args.isEmpty()) {
      context.user = args.takeFirst();
    } else {
      op::cli::printError("未知选项: " + option);
      return usage();
    }
  }
  if (args.isEmpty() || args.first() == "help") return usage();
  const QString name = args.takeFirst();
  const auto found = op::cli::commands().find(name);
  if (found == op::cli::commands().end()) {
    op::cli::printError("未知命令: " + name);
    return usage();
  }
  context.args = args;
  return finish(found->second.run(context));
}
