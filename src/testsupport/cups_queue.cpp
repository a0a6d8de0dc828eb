/*
 * Drives a private CUPS server for print tests through a shell script and reads back the PDFs its
 * queue writes. start runs the script, takes the server address and output folder from its
 * KEY=value output, and points both the environment and the CUPS library at that server. The
 * destructor stops the server and resets the library only if start got that far. pdfs and
 * waitForPdf poll the output folder, so a test counts the PDFs before printing and then waits for
 * more.
 */
#include "testsupport/cups_queue.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <cups/cups.h>
#include <unistd.h>

namespace op::testsupport {

namespace {

QString script() {
  return QStringLiteral(OP_SOURCE_DIR "/scripts/cups-test-env.sh");
}

}  // namespace

QSize pdfPageSizeMm(const QString &pdf) {
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {pdf});
  if (!info.waitForFinished(30000)) return {};
  const QString out = QString::fromUtf8(info.readAllStandardOutput());
  // pdfinfo reports points; at 72 points and 25.4 mm per inch, 595.28 x 841.89 pts rounds to 210 x
  // 297 mm.
  const QRegularExpressionMatch m = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+) pts").match(out);
  if (!m.hasMatch()) return {};
  return QSize(qRound(m.captured(1).toDouble() * 25.4 / 72), qRound(m.captured(2).toDouble() * 25.4 / 72));
}

TestCupsQueue::~TestCupsQueue() {
  if (!started_) return;
  QProcess::execute(script(), {"stop", dir_.path(), name_});
  cupsSetServer(nullptr);
}

QString TestCupsQueue::start() {
  if (geteuid() != 0) return QStringLiteral("cupsd with the CUPS-PDF backend needs root; run the tests as root");
  QProcess process;
  process.start(script(), {"start", dir_.path(), name_});
  // A nonzero exit or a 30-second timeout returns the script's error text and leaves started_
  // false, so the destructor runs no stop.
  if (!process.waitForFinished(30000) || process.exitCode() != 0)
    return "cupsd could not be started: " + QString::fromUtf8(process.readAllStandardError());
  started_ = true;
  for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
    if (line.startsWith("CUPS_SERVER=")) server_ = line.mid(12);
    if (line.startsWith("CUPS_PDF_OUT=")) out_ = line.mid(13);
  }
  qputenv("CUPS_SERVER", server_.toUtf8());
  cupsSetServer(server_.toUtf8().constData());  // the library keeps the first server it was told
  return {};
}

QStringList TestCupsQueue::pdfs() const {
  QStringList list;
  // QDir::Time sorts newest first, which waitForPdf relies on when it takes first().
  for (const QString &file : QDir(out_).entryList({"*.pdf"}, QDir::Files, QDir::Time))
    list << QDir(out_).filePath(file);
  return list;
}

QString TestCupsQueue::waitForPdf(int before) const {
  // Up to 600 waits of 100 ms, about one minute, with events processed during each wait.
  for (int i = 0; i < 600 && pdfs().size() <= before; ++i) QTest::qWait(100);
  if (pdfs().size() <= before) return {};
  QThread::msleep(500);  // the backend finishes writing
  return pdfs().first();
}

}  // namespace op::testsupport
