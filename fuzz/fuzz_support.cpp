#include "fuzz_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace op::fuzz {

void startApplication() {
  if (QCoreApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz";
  static char *argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // lives as long as the process
}

// Scratch files live in memory where it can: a disk file system flushes a file rewritten in place on every
// close, which would slow every run to the disk's pace.
QString scratchPath(const QString &name) {
  static const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                                  : QDir::tempPath();
  static QTemporaryDir folder(base + QStringLiteral("/op-fuzz-XXXXXX"));
  return folder.filePath(name);
}

QString scratchFile(const QString &name, const uint8_t *data, size_t size) {
  const QString path = scratchPath(name);
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    file.write(reinterpret_cast<const char *>(data), qint64(size));
  return path;
}

}  // namespace op::fuzz
