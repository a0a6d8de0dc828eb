/*
 * Starts outside programs without holding up the program: links go to the desktop's handler and
 * helper tools are started detached, each launch going through startUnblocked.
 */
#include "app/shelllauncher.h"
#include "app/termination_signals.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace op::app {

bool ShellLauncher::openUrl(const QUrl &url) {
  return startUnblocked([&url] { return QDesktopServices::openUrl(url); });
}

// Beside the program in the build tree and portable use; an installation keeps its tools in
// "<prefix>/libexec/overprint".
QString ShellLauncher::toolPath(const QString &name) {
  const QDir folder(QCoreApplication::applicationDirPath());
  const QString beside = folder.filePath(name);
  const QString installed = QDir::cleanPath(folder.filePath(QStringLiteral("../libexec/overprint/") + name));
  // The installed path wins only when nothing sits beside the program and the installed tool
  // exists; when neither exists the path beside the program is returned.
  return !QFileInfo::exists(beside) && QFileInfo::exists(installed) ? installed : beside;
}

bool ShellLauncher::startTool(const QString &name, const QString &dataDir) {
  QProcess process;
  process.setProgram(toolPath(name));
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The tool learns the data folder from OVERPRINT_DATA_DIR, the same variable dataDirOption falls
  // back to.
  environment.insert(QStringLiteral("OVERPRINT_DATA_DIR"), dataDir);
  process.setProcessEnvironment(environment);
  return startUnblocked([&process] { return process.startDetached(); });
}

}  // namespace op::app
