// mkicons SVG ROOT SIZE...: renders the SVG as ROOT/<size>x<size>/apps/<name>.png for every size.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <cstdio>

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 4) {
    std::fputs("usage: mkicons SVG ROOT SIZE...\n", stderr);
    return 2;
  }
  const QString name = QFileInfo(args[1]).completeBaseName();
  for (int i = 3; i < args.size(); ++i) {
    // Each size is written to a folder of its own; for example 48 gives ROOT/48x48/apps.
    const int size = args[i].toInt();
    // A new reader for each size, because the scaled size must be set before reading and a reader
    // reads its image once.
    QImageReader reader(args[1]);
    reader.setScaledSize(QSize(size, size));
    const QImage image = reader.read();
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args[2]).arg(size);
    // The first failure stops the run with exit code 1. When mkpath or save fails, the reader's
    // error text can be empty.
    if (image.isNull() || !QDir().mkpath(folder) || !image.save(folder + u'/' + name + QStringLiteral(".png"))) {
      std::fprintf(stderr, "mkicons: cannot render %s at %d: %s\n", qPrintable(args[1]), size,
                   qPrintable(reader.errorString()));
      return 1;
    }
  }
  return 0;
}
